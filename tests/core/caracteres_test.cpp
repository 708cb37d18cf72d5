// What a character is, from the system's Unicode tables: their version, the
// marks drawn over a letter, and the composed and decomposed forms, also of
// characters newer than Qt's own tables.
#include "core/caracteres.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace kelba;

// A version as Unicode names it, and one that knows what a phone offers
// today (the pink heart of Unicode 15): the start file's check rests on it.
TEST(Caracteres, TheTablesAreOfUnicode15OrNewerAndSayTheirVersionAsUnicodeNamesIt) {
    const QString v = VersionUnicode();
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral(R"(^(\d+)\.(\d+)(\.[1-9]\d*)?$)")).match(v);
    ASSERT_TRUE(m.hasMatch()) << v.toStdString();
    EXPECT_GE(m.captured(1).toInt() * 100 + m.captured(2).toInt(), 1500) << v.toStdString();
}

TEST(Caracteres, AMarkOverALetterIsToldFromOneWrittenBesideIt) {
    const struct {
        const char* que;
        char32_t c;
        bool sobre;
    } casos[] = {
        {"the acute accent typed apart", 0x0301, true},
        {"the diaeresis typed apart", 0x0308, true},
        {"the enclosing circle", 0x20DD, true},
        {"a Cyrillic mark of Unicode 15", 0x1E08F, true},
        {"an Arabic mark of Unicode 15", 0x10EFD, true},
        {"a Kannada sign of Unicode 15 written beside its letter", 0x0CF3, false},
        {"the Devanagari visarga, written beside", 0x0903, false},
        {"the acute accent as a letter of its own", 0x00B4, false},
        {"the modifier letter acute", 0x02CA, false},
        {"a letter", U'A', false},
    };
    for (const auto& c : casos) EXPECT_EQ(MarcaSobreLetra(c.c), c.sobre) << c.que;
}

// Each text in both forms: letters and their accents joined or apart, the
// marks under and over a letter in Unicode's order (a mark of Unicode 15
// among them, whose order Qt's older tables do not know), a Hangul syllable.
TEST(Caracteres, ATextInItsComposedAndDecomposedForms) {
    const struct {
        const char* que;
        const char16_t* texto;
        const char16_t* compuesta;
        const char16_t* descompuesta;
    } casos[] = {
        {"an í typed apart", u"Panaderi\u0301a", u"Panadería", u"Panaderi\u0301a"},
        {"an Ñ whole", u"PEÑA", u"PEÑA", u"PEN\u0303A"},
        {"a U with a diaeresis and an accent", u"\u01D7", u"\u01D7", u"U\u0308\u0301"},
        {"the dot below before the accent over", u"a\u0301\u0323", u"\u1EA1\u0301", u"a\u0323\u0301"},
        {"the dot below before a mark of Unicode 15", u"a\U0001E08F\u0323", u"\u1EA1\U0001E08F", u"a\u0323\U0001E08F"},
        {"a Hangul syllable", u"\uD55C", u"\uD55C", u"\u1112\u1161\u11AB"},
        {"the pink heart, as it is", u"\U0001FA77", u"\U0001FA77", u"\U0001FA77"},
        {"nothing", u"", u"", u""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        const QString texto = QString::fromUtf16(c.texto);
        EXPECT_EQ(FormaCompuesta(texto), QString::fromUtf16(c.compuesta));
        EXPECT_EQ(FormaDescompuesta(texto), QString::fromUtf16(c.descompuesta));
    }
}

// A text much longer in its decomposed form than as given: nothing is cut.
TEST(Caracteres, ADecomposedTextLongerThanTheGivenOneIsWhole) {
    const QString texto = QString(QStringLiteral("\u01D7")).repeated(1000);
    const QString d = FormaDescompuesta(texto);
    EXPECT_EQ(d, QString(QStringLiteral("U\u0308\u0301")).repeated(1000));
    EXPECT_EQ(FormaCompuesta(d), texto);
}
