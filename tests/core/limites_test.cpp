// The limits every save checks before it writes: texts for their columns,
// amounts for NUMERIC(12,2), typed amounts with their decimals.
#include "core/limites.h"

#include "core/caracteres.h"

#include <gtest/gtest.h>

using namespace kelba;

TEST(Limites, TextsAreMeasuredInCharactersAndANulIsRefused) {
    const struct {
        QString texto;
        int largo;
        std::optional<QString> defecto;
    } casos[] = {
        {QString(), 5, std::nullopt},
        {QStringLiteral("PEÑA"), 4, std::nullopt},
        {QStringLiteral("ÁÉÍÓÚ"), 5, std::nullopt},
        {QString::fromUtf8("\xF0\x9F\x98\x80\xF0\x9F\x98\x80"), 2, std::nullopt},  // two characters outside the basic plane
        {QStringLiteral("abcdef"), 5, QStringLiteral("Nombre: admite a lo más 5 caracteres y tiene 6. No se grabó nada.")},
        {QStringLiteral("a") + QChar(0), 5,
         QStringLiteral("Nombre: contiene un carácter nulo, que no puede grabarse. No se grabó nada.")},
    };
    for (const auto& c : casos) EXPECT_EQ(DefectoTexto(QStringLiteral("Nombre"), c.texto, c.largo), c.defecto) << c.texto.toStdString();
    EXPECT_THROW(RevisarTexto(QStringLiteral("Nombre"), QStringLiteral("abcdef"), 5), ValorRechazado);
    EXPECT_NO_THROW(RevisarTexto(QStringLiteral("Nombre"), QStringLiteral("abcde"), 5));
}

// What a field holds that the screen does not show, or that the program's
// Unicode tables do not know, is refused as the school's start file refuses
// it, naming the field and the code: a code of a newer Unicode (U+50000,
// U+1FAF9 in a first name), the direction override and the zero-width space,
// a selector after a letter, a joiner between letters, a TAB, a line break
// in a field of one line. An emoji with its selector, its skin tone, its
// joiners, its keycap or the tags of its flag is what it shows, and a field
// of several lines keeps its line breaks.
TEST(Limites, CharactersTheScreenDoesNotShowAreRefusedNamingTheFieldAndTheCode) {
    const QString desconocido = QStringLiteral(
        "%1: tiene el carácter %2, que no conocen las tablas de caracteres de este programa (Unicode %3): puede "
        "ser de una versión de Unicode más nueva o un código que aún no tiene carácter, y el programa no puede saber "
        "cómo se ve ni cómo se imprimiría: bórrelo. No se grabó nada.");
    const QString invisible = QStringLiteral(
        "%1: tiene el carácter invisible %2 (de control o de formato), que la pantalla no muestra y que cambiaría lo "
        "que se imprime: bórrelo. No se grabó nada.");
    const QString selector = QStringLiteral(
        "Nombre: tiene el carácter U+FE0F (un selector de variante, que no se ve y cambia la figura de la letra "
        "anterior), que la pantalla no muestra o muestra como un recuadro y que cambiaría lo que se imprime: bórrelo. "
        "No se grabó nada.");
    const QString salto = QStringLiteral(
        "%1: tiene un salto de línea (%2), que este campo de un solo renglón no admite. No se grabó nada.");
    const struct {
        const char* que;
        const char* campo;
        QString texto;
        Renglones renglones;
        std::optional<QString> defecto;
    } casos[] = {
        {"a plane no Unicode has filled", "Nombre", QStringLiteral("ANA") + QString::fromUcs4(U"\U00050000"), Renglones::Uno,
         desconocido.arg(QStringLiteral("Nombre"), QStringLiteral("U+50000"), VersionUnicode())},
        {"a code newer than the tables, in a first name", "Nombre", QString::fromUcs4(U"ANA \U0001FAF9"), Renglones::Uno,
         desconocido.arg(QStringLiteral("Nombre"), QStringLiteral("U+1FAF9"), VersionUnicode())},
        {"the right-to-left override", "Domicilio", QString::fromUcs4(U"\u202EOLUBIT 5"), Renglones::Uno,
         invisible.arg(QStringLiteral("Domicilio"), QStringLiteral("U+202E"))},
        {"a zero-width space", "Concepto", QString::fromUcs4(U"COLE\u200BGIATURA"), Renglones::Varios,
         invisible.arg(QStringLiteral("Concepto"), QStringLiteral("U+200B"))},
        {"a NUL", "Nombre", QStringLiteral("AN") + QChar(0) + QStringLiteral("A"), Renglones::Varios,
         QStringLiteral("Nombre: contiene un carácter nulo, que no puede grabarse. No se grabó nada.")},
        {"a selector after a letter", "Nombre", QString::fromUcs4(U"ANA\uFE0F"), Renglones::Uno, selector},
        {"a joiner between letters", "Nombre", QString::fromUcs4(U"AN\u200DA"), Renglones::Uno,
         invisible.arg(QStringLiteral("Nombre"), QStringLiteral("U+200D"))},
        {"a joiner after an emoji and nothing after it", "Nombre", QString::fromUcs4(U"ANA \U0001F469\u200D"),
         Renglones::Uno, invisible.arg(QStringLiteral("Nombre"), QStringLiteral("U+200D"))},
        {"a TAB", "Ciudad", QStringLiteral("PUEBLA\tPUE"), Renglones::Varios,
         QStringLiteral("Ciudad: tiene un tabulador (U+0009), que no se imprime como el blanco que se ve: escriba "
                        "blancos en su lugar. No se grabó nada.")},
        {"a line break in a field of one line", "Domicilio", QStringLiteral("TULIPANES 5\nCENTRO"), Renglones::Uno,
         salto.arg(QStringLiteral("Domicilio"), QStringLiteral("U+000A"))},
        {"a carriage return in a field of one line", "Domicilio", QStringLiteral("TULIPANES 5\r"), Renglones::Uno,
         salto.arg(QStringLiteral("Domicilio"), QStringLiteral("U+000D"))},
        // A line break as a Windows program writes it is a line break; a
        // carriage return of its own, or one that does not lead an LF, is not.
        {"CR LF line breaks in a field of several lines", "Concepto", QStringLiteral("BECA\r\nSEP\r\n"),
         Renglones::Varios, std::nullopt},
        {"CR LF and LF mixed in a field of several lines", "Concepto", QStringLiteral("BECA\r\nSEP\nAUTORIZADA"),
         Renglones::Varios, std::nullopt},
        {"a carriage return alone in a field of several lines", "Concepto", QStringLiteral("BECA\rSEP"),
         Renglones::Varios, invisible.arg(QStringLiteral("Concepto"), QStringLiteral("U+000D"))},
        {"a carriage return ending a field of several lines", "Concepto", QStringLiteral("BECA\r"), Renglones::Varios,
         invisible.arg(QStringLiteral("Concepto"), QStringLiteral("U+000D"))},
        {"two carriage returns before an LF", "Concepto", QStringLiteral("BECA\r\r\nSEP"), Renglones::Varios,
         invisible.arg(QStringLiteral("Concepto"), QStringLiteral("U+000D"))},
        {"an LF before a carriage return", "Concepto", QStringLiteral("BECA\n\rSEP"), Renglones::Varios,
         invisible.arg(QStringLiteral("Concepto"), QStringLiteral("U+000D"))},
        {"a CR LF in a field of one line", "Domicilio", QStringLiteral("TULIPANES 5\r\nCENTRO"), Renglones::Uno,
         salto.arg(QStringLiteral("Domicilio"), QStringLiteral("U+000D"))},
        {"line breaks in a field of several lines", "Concepto", QStringLiteral("BECA DEL 50%\nAUTORIZADA\n"),
         Renglones::Varios, std::nullopt},
        {"a heart with its emoji selector", "Nombre", QString::fromUcs4(U"ANA \u2764\uFE0F"), Renglones::Uno, std::nullopt},
        {"a smile asked in text style", "Nombre", QString::fromUcs4(U"ANA \u263A\uFE0E"), Renglones::Uno, std::nullopt},
        {"a thumb with its skin tone", "Nombre", QString::fromUcs4(U"\U0001F44D\U0001F3FD"), Renglones::Uno, std::nullopt},
        {"a family joined", "Nombre", QString::fromUcs4(U"\U0001F468\u200D\U0001F469\u200D\U0001F467"), Renglones::Uno,
         std::nullopt},
        {"a woman technologist with her skin tone", "Nombre", QString::fromUcs4(U"\U0001F469\U0001F3FE\u200D\U0001F4BB"),
         Renglones::Uno, std::nullopt},
        {"a rainbow flag", "Nombre", QString::fromUcs4(U"\U0001F3F3\uFE0F\u200D\U0001F308"), Renglones::Uno, std::nullopt},
        {"a keycap", "Nombre", QString::fromUcs4(U"#\uFE0F\u20E3 1\uFE0F\u20E3"), Renglones::Uno, std::nullopt},
        {"the flag of Scotland in tags", "Nombre",
         QString::fromUcs4(U"\U0001F3F4\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F"), Renglones::Uno,
         std::nullopt},
        {"the flag of Mexico", "Nombre", QString::fromUcs4(U"\U0001F1F2\U0001F1FD"), Renglones::Uno, std::nullopt},
        {"Spanish letters, marks typed apart and blanks", "Nombre",
         QString::fromUcs4(U"MUÑOZ PEÑA Ü ¿¡ Panaderi\u0301a A\u00A0B"), Renglones::Uno, std::nullopt},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        EXPECT_EQ(DefectoTexto(QString::fromUtf8(c.campo), c.texto, 100, c.renglones), c.defecto);
    }
    // Refused before its length is told, and by the rule's own refusal.
    EXPECT_EQ(DefectoTexto(QStringLiteral("Nombre"), QString::fromUcs4(U"\u200B") + QString(80, QLatin1Char('A')), 60),
              invisible.arg(QStringLiteral("Nombre"), QStringLiteral("U+200B")));
    EXPECT_THROW(RevisarTexto(QStringLiteral("Nombre"), QString::fromUcs4(U"\u202E"), 60), ValorRechazado);
    EXPECT_NO_THROW(RevisarTexto(QStringLiteral("Concepto"), QStringLiteral("A\nB"), 60, Renglones::Varios));
    // A CR LF is kept as typed, and both its characters count in the column.
    EXPECT_EQ(DefectoTexto(QStringLiteral("Concepto"), QStringLiteral("AB\r\nC"), 4, Renglones::Varios),
              QStringLiteral("Concepto: admite a lo más 4 caracteres y tiene 5. No se grabó nada."));
}

// A text typed to look something up is refused in the save's own words when
// it holds a NUL, wherever it stands; a long text is looked up, not refused.
TEST(Limites, ALookUpRefusesANulInTheSavesWords) {
    const QString nulo = QString(QChar(0));
    for (const QString& texto : {QStringLiteral("A") + nulo + QStringLiteral("B"), nulo, QStringLiteral("ANA") + nulo,
                                 nulo + QStringLiteral("ANA")}) {
        EXPECT_EQ(DefectoBusqueda(QStringLiteral("Nombre"), texto), DefectoTexto(QStringLiteral("Nombre"), texto, 60));
        EXPECT_EQ(DefectoBusqueda(QStringLiteral("Nombre"), texto),
                  QStringLiteral("Nombre: contiene un carácter nulo, que no puede grabarse. No se grabó nada."));
        EXPECT_THROW(RevisarBusqueda(QStringLiteral("Nombre"), texto), ValorRechazado);
    }
    for (const QString& texto : {QString(), QStringLiteral("MUÑOZ"), QString(200, QLatin1Char('A')), QStringLiteral("100%_!")}) {
        EXPECT_EQ(DefectoBusqueda(QStringLiteral("Nombre"), texto), std::nullopt) << texto.toStdString();
        EXPECT_NO_THROW(RevisarBusqueda(QStringLiteral("Nombre"), texto));
    }
}

TEST(Limites, AmountsWithinTheColumnAndPositiveWhereAsked) {
    const QString mayor = QStringLiteral("Importe: excede el máximo de $9,999,999,999.99. No se grabó nada.");
    const QString cero = QStringLiteral("Importe: debe ser mayor que cero. No se grabó nada.");
    EXPECT_EQ(DefectoImporte(QStringLiteral("Importe"), Money::centavos(999'999'999'999)), std::nullopt);
    EXPECT_EQ(DefectoImporte(QStringLiteral("Importe"), Money::centavos(1'000'000'000'000)), mayor);
    EXPECT_EQ(DefectoImporte(QStringLiteral("Importe"), Money::centavos(-1'000'000'000'000)), mayor);
    EXPECT_EQ(DefectoImporte(QStringLiteral("Importe"), Money()), std::nullopt);
    EXPECT_EQ(DefectoImporte(QStringLiteral("Importe"), Money(), true), cero);
    EXPECT_EQ(DefectoImporte(QStringLiteral("Importe"), Money::centavos(-1), true), cero);
    EXPECT_EQ(DefectoImporte(QStringLiteral("Importe"), Money::centavos(1), true), std::nullopt);
    EXPECT_THROW(RevisarImporte(QStringLiteral("Importe"), Money(), true), ValorRechazado);
    // A price may be 0, never less, and stays within the column.
    EXPECT_EQ(DefectoImporteNoNegativo(QStringLiteral("Precio"), Money()), std::nullopt);
    EXPECT_EQ(DefectoImporteNoNegativo(QStringLiteral("Precio"), Money::pesos(-50)),
              QStringLiteral("Precio: no puede ser negativo. No se grabó nada."));
    EXPECT_EQ(DefectoImporteNoNegativo(QStringLiteral("Precio"), Money::centavos(1'000'000'000'000)),
              QStringLiteral("Precio: excede el máximo de $9,999,999,999.99. No se grabó nada."));
}

TEST(Limites, ATypedAmountKeepsAtMostTwoDecimals) {
    const QString decimales = QStringLiteral("Importe: admite a lo más dos decimales. No se grabó nada.");
    const struct {
        const char* texto;
        std::optional<QString> defecto;
    } casos[] = {
        {"0.004", decimales},
        {"12.345 ", decimales},
        {"12.50", std::nullopt},
        {"$ 1,250.5", std::nullopt},
        {"9999999999.99", std::nullopt},
        {"10000000000", QStringLiteral("Importe: excede el máximo de $9,999,999,999.99. No se grabó nada.")},
        {"abc", std::nullopt},  // not an amount at all: its caller's to say
    };
    for (const auto& c : casos)
        EXPECT_EQ(DefectoImporteTecleado(QStringLiteral("Importe"), QString::fromLatin1(c.texto)), c.defecto) << c.texto;
}
