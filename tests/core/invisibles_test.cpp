// What an editor does not show: Unicode's Default_Ignorable_Code_Point at
// the edges of its ranges, the characters drawn as nothing besides it, and
// how each invisible character is told; ordinary text is none of it, and
// neither is what the system's Unicode added after Qt's own tables, while a
// code those tables do not know is told as unknown.
#include "core/invisibles.h"

#include <gtest/gtest.h>

using namespace kelba;

// The cases sit on both sides of each range's edges. 0x180B to 0x180F are in and 0x1810 is out;
// the reserved 0x2065 is in and 0xFFF9 is out. The null notehead and the Khitan filler show
// nothing yet are left out of the property.
TEST(Invisibles, TheDefaultIgnorablePropertyHoldsItsRangesAndNothingBeside) {
    const struct {
        const char* que;
        char32_t c;
        bool ignorable;
    } casos[] = {
        {"the soft hyphen", 0x00AD, true},
        {"the not sign before it", 0x00AC, false},
        {"the registered sign after it", 0x00AE, false},
        {"the combining grapheme joiner", 0x034F, true},
        {"the acute accent, a mark that shows", 0x0301, false},
        {"the Arabic letter mark", 0x061C, true},
        {"the Hangul choseong filler", 0x115F, true},
        {"the Hangul jungseong filler", 0x1160, true},
        {"the Hangul letter after the fillers", 0x1161, false},
        {"a Khmer inherent vowel", 0x17B5, true},
        {"a Mongolian variation selector", 0x180B, true},
        {"the Mongolian vowel separator", 0x180E, true},
        {"the fourth Mongolian variation selector", 0x180F, true},
        {"the Mongolian digit zero after them", 0x1810, false},
        {"the blank before the zero-width space", 0x200A, false},
        {"the zero-width space", 0x200B, true},
        {"the right-to-left mark", 0x200F, true},
        {"the hyphen after it", 0x2010, false},
        {"the line separator, no ignorable", 0x2028, false},
        {"the left-to-right embedding", 0x202A, true},
        {"the right-to-left override", 0x202E, true},
        {"the narrow no-break space after it", 0x202F, false},
        {"the medium mathematical space", 0x205F, false},
        {"the word joiner", 0x2060, true},
        {"the reserved code among them", 0x2065, true},
        {"the nominal digit shapes", 0x206F, true},
        {"the superscript zero after it", 0x2070, false},
        {"the Hangul filler", 0x3164, true},
        {"the first variation selector", 0xFE00, true},
        {"the sixteenth variation selector", 0xFE0F, true},
        {"the vertical comma after it", 0xFE10, false},
        {"the byte-order mark", 0xFEFF, true},
        {"the halfwidth Hangul filler", 0xFFA0, true},
        {"a reserved code before the specials", 0xFFF0, true},
        {"the last of them", 0xFFF8, true},
        {"the interlinear annotation anchor, a format character", 0xFFF9, false},
        {"the first shorthand format control", 0x1BCA0, true},
        {"the last shorthand format control", 0x1BCA3, true},
        {"the musical begin beam", 0x1D173, true},
        {"the musical end phrase", 0x1D17A, true},
        {"the musical note before them", 0x1D172, false},
        {"the null notehead, drawn as nothing but no ignorable", 0x1D159, false},
        {"the first code of the tags' plane", 0xE0000, true},
        {"the language tag", 0xE0001, true},
        {"a tag letter", 0xE0041, true},
        {"the first variation selector past the first plane", 0xE0100, true},
        {"the last ignorable code", 0xE0FFF, true},
        {"the code after it", 0xE1000, false},
        {"a letter", U'A', false},
        {"the Ñ", U'Ñ', false},
        {"the Khitan filler, drawn as nothing but no ignorable", 0x16FE4, false},
    };
    // Each failure names the character through its description.
    for (const auto& c : casos) EXPECT_EQ(IgnorablePorDefecto(c.c), c.ignorable) << c.que;
}

// The file that derives the property counts 4,174 code points in it.
TEST(Invisibles, TheDefaultIgnorablePropertyCountsTheCodePointsUnicodeCounts) {
    // Every code point is scanned, surrogates included. char32_t holds 0x110000, so the loop ends
    // instead of wrapping.
    int n = 0;
    // A true result adds 1 and a false one adds 0, so n counts the ignorables.
    for (char32_t c = 0; c <= 0x10FFFF; ++c) n += IgnorablePorDefecto(c);
    EXPECT_EQ(n, 4174);
}

// This covers only characters outside the property that show nothing. The Hangul filler belongs to
// the property and so answers false here, and the neighbours 0x2801, 0x1D158 and 0x1DAA0 check
// each edge.
TEST(Invisibles, WhatIsDrawnAsNothingBesideThePropertyIsNamedOneByOne) {
    const struct {
        const char* que;
        char32_t c;
        bool nada;
    } casos[] = {
        {"the blank Braille pattern", 0x2800, true},
        {"the first Braille dot", 0x2801, false},
        {"the Egyptian full blank", 0x13441, true},
        {"the Egyptian half blank", 0x13442, true},
        {"the Khitan small script filler", 0x16FE4, true},
        {"the null notehead", 0x1D159, true},
        {"the void notehead before it", 0x1D158, false},
        {"the first SignWriting fill modifier", 0x1DA9B, true},
        {"the last SignWriting fill modifier", 0x1DA9F, true},
        {"the SignWriting code between fill and rotation", 0x1DAA0, false},
        {"the first SignWriting rotation modifier", 0x1DAA1, true},
        {"the last SignWriting rotation modifier", 0x1DAAF, true},
        {"the Devanagari gap filler, which is drawn", 0xA8F9, false},
        {"the ideographic space, a blank that shows as one", 0x3000, false},
        {"the no-break space", 0x00A0, false},
        {"the Hangul filler, which the property holds", 0x3164, false},
    };
    for (const auto& c : casos) EXPECT_EQ(DibujadoComoNada(c.c), c.nada) << c.que;
}

namespace {
// Several codes share these two descriptions. EXPECT_STREQ compares the text, so the returned
// string must read exactly like these.
const char* const kReservado = "un código que Unicode aparta para caracteres que no se ven";
const char* const kNoCaracter = "un código que Unicode reserva y que no es carácter";
}  // namespace

// How each is told: the C1 controls apart from the other controls, the format
// characters as such, and what shows nothing or a box by what it is.
TEST(Invisibles, EachInvisibleCharacterIsToldByWhatItIs) {
    using K = ClaseInvisible;
    const struct {
        const char* que;
        char32_t c;
        K clase;
        // Null for every class but SinFigura. EXPECT_STREQ treats two null pointers as equal, so a
        // null here also demands a null que.
        const char* descripcion;  // for SinFigura
    } casos[] = {
        {"a TAB", U'\t', K::Control, nullptr},
        {"an escape", 0x1B, K::Control, nullptr},
        {"a DEL", 0x7F, K::Control, nullptr},
        {"the first C1 control", 0x80, K::ControlC1, nullptr},
        {"the last C1 control", 0x9F, K::ControlC1, nullptr},
        {"the soft hyphen", 0xAD, K::Formato, nullptr},
        {"the zero-width joiner", 0x200D, K::Formato, nullptr},
        {"the right-to-left override", 0x202E, K::Formato, nullptr},
        {"the paragraph separator", 0x2029, K::Formato, nullptr},
        {"an Arabic number sign, a format character the property leaves out", 0x0600, K::Formato, nullptr},
        {"a tag letter", 0xE0041, K::Formato, nullptr},
        {"the Hangul filler", 0x3164, K::SinFigura, "un relleno del alfabeto coreano, que se ve en blanco"},
        {"a variation selector", 0xFE0F, K::SinFigura,
         "un selector de variante, que no se ve y cambia la figura de la letra anterior"},
        {"a Mongolian variation selector", 0x180D, K::SinFigura,
         "un selector de variante del mongol, que no se ve y cambia la figura de la letra anterior"},
        {"the combining grapheme joiner", 0x034F, K::SinFigura, "el unidor de grafemas, que no se ve"},
        {"a Khmer inherent vowel", 0x17B4, K::SinFigura, "una vocal inherente del jemer, que no se ve"},
        {"the reserved ignorable U+2065", 0x2065, K::SinFigura, kReservado},
        {"a reserved ignorable of the tags' plane", 0xE0FFF, K::SinFigura, kReservado},
        {"the blank Braille pattern", 0x2800, K::SinFigura, "el braille en blanco"},
        {"the Khitan small script filler", 0x16FE4, K::SinFigura, "el relleno de la escritura kitán, que no se ve"},
        {"the null notehead", 0x1D159, K::SinFigura, "la cabeza de nota nula de la música, que no se ve"},
        {"a SignWriting fill modifier", 0x1DA9B, K::SinFigura,
         "un modificador de relleno de SignWriting, que no se ve y cambia la figura del signo anterior"},
        {"a SignWriting rotation modifier", 0x1DAA5, K::SinFigura,
         "un modificador de giro de SignWriting, que no se ve y cambia la figura del signo anterior"},
        {"the Egyptian full blank", 0x13441, K::SinFigura, "un blanco de los jeroglíficos egipcios, que se ve en blanco"},
        {"a noncharacter", 0xFDD0, K::SinFigura, kNoCaracter},
        {"the last code of a plane", 0x10FFFF, K::SinFigura, kNoCaracter},
        {"a code of private use", 0xE000, K::SinFigura, "de uso privado, sin figura propia"},
        {"a surrogate's code", 0xD800, K::SinFigura, kNoCaracter},
        {"a format control of Unicode 15", 0x13439, K::Formato, nullptr},
        {"the Egyptian half blank, of Unicode 15", 0x13442, K::SinFigura,
         "un blanco de los jeroglíficos egipcios, que se ve en blanco"},
        {"a code no Unicode has given a character", 0x0378, K::Desconocido, nullptr},
        {"a code of a plane no Unicode has filled", 0x50000, K::Desconocido, nullptr},
    };
    // Every case, a code no Unicode has given a character among them, must come back as some
    // class, never as an empty optional. 0x0600 is a format character even though the property
    // leaves it out.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        const std::optional<Invisible> i = CaracterInvisible(c.c);
        // An empty optional ends the whole test here, before i is dereferenced.
        ASSERT_TRUE(i.has_value());
        EXPECT_EQ(i->clase, c.clase);
        EXPECT_STREQ(i->que, c.descripcion);
    }
}

// What a school writes in its names, receipts and catalogues passes: Spanish
// letters and their accents, Ñ and Ü, ¿ ¡ « », the quotes, dashes and euro of
// a word processor, blanks of every width, an emoji without a selector and a
// flag, a letter with its accent typed apart.
TEST(Invisibles, OrdinaryTextIsNotInvisible) {
    // The blanks of other widths (U+00A0, U+2002, U+2009, U+202F, U+3000), the pair of regional
    // indicators and the acute typed apart must all pass.
    const QString textos[] = {
        QStringLiteral("¿CUÁNTO CUESTA? ¡SÍ! Ñandú, pingüino, ÁÉÍÓÚÜÑ áéíóúüñ"),
        QStringLiteral("“GRACIAS” – POR SU PAGO — € 250.00 «NOTA» ‘a’ … ° º ª § ¶ · ×÷±"),
        QStringLiteral("A\u00A0B\u2002C\u2009D\u202FE\u3000F"),
        QStringLiteral("\U0001F600 \U0001F44D \U0001F1F2\U0001F1FD \u2764 \u263A"),
        QStringLiteral("Panaderi\u0301a"),
        QStringLiteral("ÇÀÈÌÒÙÂÊÎÔÛ ß Ø Å Æ Œ ½ ¼ ² ³ µ"),
    };
    // toUcs4 yields whole code points, so a character outside the basic plane is checked once and
    // not as two surrogate halves. A failure names the code and the text it came from.
    for (const QString& t : textos)
        for (const char32_t c : t.toUcs4())
            EXPECT_FALSE(CaracterInvisible(c).has_value()) << CodigoCaracter(c).toStdString() << " en " << t.toStdString();
}

// Characters the system's Unicode knows are what they are, also those newer
// than the tables Qt carries (Unicode 14): what a phone offers today is
// written in a start file, and an emoji or letter of Unicode 15 shows in an
// editor as itself.
TEST(Invisibles, CharactersOfUnicode15AreNotInvisible) {
    // Passing here means the lookup rests on tables newer than Qt's own. 0x0CF3 is a mark that is
    // drawn beside its letter and is still not invisible.
    const struct {
        const char* que;
        char32_t c;
    } casos[] = {
        {"the pink heart, an emoji a phone offers", 0x1FA77},
        {"the shaking face", 0x1FAE8},
        {"the wireless symbol", 0x1F6DC},
        {"a small Hiragana letter", 0x1B132},
        {"a Kawi letter", 0x11F04},
        {"a Nag Mundari letter", 0x1E4D0},
        {"a Cyrillic modifier letter", 0x1E030},
        {"a Kaktovik numeral", 0x1D2C0},
        {"an ideograph of the CJK extension H", 0x31350},
        {"a Kannada sign written beside its letter", 0x0CF3},
    };
    for (const auto& c : casos) EXPECT_FALSE(CaracterInvisible(c.c).has_value()) << c.que;
}

// At least four upper-case hex digits are written after U+, and more only when the code needs
// them: 0x1B gives U+001B and 0x16FE4 keeps all five.
TEST(Invisibles, ACodeIsWrittenAsACharacterMapNamesIt) {
    EXPECT_EQ(CodigoCaracter(0x1B), QStringLiteral("U+001B"));
    EXPECT_EQ(CodigoCaracter(0xFE0F), QStringLiteral("U+FE0F"));
    EXPECT_EQ(CodigoCaracter(0x16FE4), QStringLiteral("U+16FE4"));
    EXPECT_EQ(CodigoCaracter(0x10FFFF), QStringLiteral("U+10FFFF"));
}
