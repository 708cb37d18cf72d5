/*
 * Checks cNum2Text, which writes an amount given as text in Spanish words with a chosen unit,
 * gender and width. It also checks ImporteConLetra, which turns the same text into an upper-case
 * line in parentheses ending in 00/100 M.N., and the helpers Pluralizar and ConvDecimal. Texts
 * that are not numbers, or are too long, are expected to throw std::invalid_argument.
 */
#include "core/numeros.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace kelba;

namespace {

// Width 0 leaves the words unpadded, with 2 decimals, and both peso and centavo are masculine; the
// tests pass 1 for masculine and 0 for feminine.
QString pesos(const QString& texto) {
    cNum2Text n;
    return n.Numero2Letra(texto, 0, 2, QStringLiteral("peso"), QStringLiteral("centavo"), 1, 1);
}

// mostrado is left empty where a case checks only the words.
struct Caso {
    const char* texto;
    const char* palabras;
    const char* mostrado;
};

}  // namespace

// The displayed line is the words in capitals with their accents kept, and 00/100 M.N. is appended
// even when the centavos are spelled out. An empty text reads as zero and a leading minus as
// menos.
TEST(Numero2Letra, CashierAmountsInWordsAndTheirShownLine) {
    const Caso casos[] = {
        {"1", "un peso", "(UN PESO 00/100 M.N.)"},
        {"21", "veintiun pesos", "(VEINTIUN PESOS 00/100 M.N.)"},
        {"100", "cien pesos", "(CIEN PESOS 00/100 M.N.)"},
        {"101", "ciento un pesos", "(CIENTO UN PESOS 00/100 M.N.)"},
        {"115", "ciento quince pesos", "(CIENTO QUINCE PESOS 00/100 M.N.)"},
        {"116", "ciento dieciseis pesos", "(CIENTO DIECISEIS PESOS 00/100 M.N.)"},
        {"1000", "mil pesos", "(MIL PESOS 00/100 M.N.)"},
        {"1500", "mil quinientos pesos", "(MIL QUINIENTOS PESOS 00/100 M.N.)"},
        {"21000", "veintiún mil pesos", "(VEINTIÚN MIL PESOS 00/100 M.N.)"},
        {"100000", "cien mil pesos", "(CIEN MIL PESOS 00/100 M.N.)"},
        {"1000000", "un millón pesos", "(UN MILLÓN PESOS 00/100 M.N.)"},
        {"1500000", "un millón quinientos mil pesos", "(UN MILLÓN QUINIENTOS MIL PESOS 00/100 M.N.)"},
        {"2000000", "dos millones pesos", "(DOS MILLONES PESOS 00/100 M.N.)"},
        {"1000000000", "mil millones pesos", "(MIL MILLONES PESOS 00/100 M.N.)"},
        {"1500.50", "mil quinientos pesos con cincuenta centavos",
         "(MIL QUINIENTOS PESOS CON CINCUENTA CENTAVOS 00/100 M.N.)"},
        {"1.01", "un peso con un centavo", "(UN PESO CON UN CENTAVO 00/100 M.N.)"},
        {"1.00", "un peso", "(UN PESO 00/100 M.N.)"},
        {"0", "cero pesos", "(CERO PESOS 00/100 M.N.)"},
        {"", "cero pesos", "(CERO PESOS 00/100 M.N.)"},
        {"-5", "menos cinco pesos", "(MENOS CINCO PESOS 00/100 M.N.)"},
    };
    for (const Caso& c : casos) {
        const QString texto = QString::fromUtf8(c.texto);
        EXPECT_EQ(pesos(texto), QString::fromUtf8(c.palabras)) << c.texto;
        EXPECT_EQ(ImporteConLetra(texto), QString::fromUtf8(c.mostrado)) << c.texto;
    }
}

// A stand-alone 22 is veintidos without an accent, while before mil or millones it takes one
// (veintidós mil). A comma with three digits after it groups thousands, otherwise it is the
// decimal point. 12.345 keeps two decimals, so it gives thirty-four centavos.
TEST(Numero2Letra, EdgesOfGroupsAccentsDecimalsAndSeparators) {
    const Caso casos[] = {
        {"200", "doscientos pesos", ""},
        {"199", "ciento noventa y nueve pesos", ""},
        {"100100", "cien mil cien pesos", ""},
        {"22", "veintidos pesos", ""},
        {"22000", "veintidós mil pesos", ""},
        {"23000000", "veintitrés millones pesos", ""},
        {"26026", "veintiséis mil veintiseis pesos", ""},
        {"1999999", "un millón novecientos noventa y nueve mil novecientos noventa y nueve pesos", ""},
        {"999999999999", "novecientos noventa y nueve mil novecientos noventa y nueve millones novecientos "
                         "noventa y nueve mil novecientos noventa y nueve pesos", ""},
        {"0.5", "cero pesos con cincuenta centavos", ""},
        {".5", "cero pesos con cincuenta centavos", ""},
        {"12,5", "doce pesos con cincuenta centavos", ""},
        {"12.345", "doce pesos con treinta y cuatro centavos", ""},
        {"1,234.50", "mil doscientos treinta y cuatro pesos con cincuenta centavos", ""},
        // Thousands separators are never read as the decimal point.
        {"1,234,567", "un millón doscientos treinta y cuatro mil quinientos sesenta y siete pesos", ""},
        {"1,234", "mil doscientos treinta y cuatro pesos", ""},
        {" 350 ", "trescientos cincuenta pesos", ""},
        {"-5.50", "menos cinco pesos con cincuenta centavos", ""},
    };
    for (const Caso& c : casos) EXPECT_EQ(pesos(QString::fromUtf8(c.texto)), QString::fromUtf8(c.palabras)) << c.texto;
}

// Empty unit texts give the bare number words.
TEST(Numero2Letra, WithoutUnitsAndInFeminine) {
    cNum2Text n;
    // The certificate of studies: day and year with no unit, masculine.
    EXPECT_EQ(n.Numero2Letra(QStringLiteral("2012"), 0, 2, QString(), QString(), 1, 1), QStringLiteral("dos mil doce"));
    // Masculine with no unit keeps the shortened veintiun.
    EXPECT_EQ(n.Numero2Letra(QStringLiteral("21"), 0, 2, QString(), QString(), 1, 1), QStringLiteral("veintiun"));
    // Feminine changes una, veintiuna and the hundreds, but millones stays masculine: 21000000 is
    // veintiún and 201000000 is doscientos un.
    const Caso femeninos[] = {
        {"1", "una", ""},
        {"21", "veintiuna", ""},
        {"200", "doscientas", ""},
        {"1000", "mil", ""},
        {"1500", "mil quinientas", ""},
        {"21000000", "veintiún millones", ""},
        {"201000000", "doscientos un millones", ""},
        {"300000000", "trescientos millones", ""},
    };
    for (const Caso& c : femeninos)
        EXPECT_EQ(n.Numero2Letra(QString::fromUtf8(c.texto), 0, 2, QString(), QString(), 0, 0),
                  QString::fromUtf8(c.palabras))
            << c.texto;
    // A feminine unit is pluralized as well: libra becomes libras.
    EXPECT_EQ(n.Numero2Letra(QStringLiteral("2"), 0, 2, QStringLiteral("libra"), QString(), 0, 0),
              QStringLiteral("dos libras"));
}

// Two passes over calls with varying genders compare a reused object against a fresh one each
// time. Any state left by one call, including the last call of the first pass, would show up in
// the next.
TEST(Numero2Letra, OneObjectGivesTheSameWordsAsFreshOnesWhateverCameBefore) {
    struct Llamada {
        const char* texto;
        int sexoMoneda, sexoCentimos;
    };
    const Llamada llamadas[] = {{"201.21", 1, 0}, {"200", 1, 1}, {"221.01", 0, 1},
                                {"201", 0, 0},    {"1", 1, 1},   {"21000000.21", 0, 0}};
    cNum2Text reusado;
    for (int vuelta = 0; vuelta < 2; ++vuelta)
        for (const Llamada& l : llamadas) {
            cNum2Text nuevo;
            const QString t = QString::fromUtf8(l.texto);
            EXPECT_EQ(reusado.Numero2Letra(t, 0, 2, QStringLiteral("peso"), QStringLiteral("centavo"), l.sexoMoneda,
                                           l.sexoCentimos),
                      nuevo.Numero2Letra(t, 0, 2, QStringLiteral("peso"), QStringLiteral("centavo"), l.sexoMoneda,
                                         l.sexoCentimos))
                << l.texto << " " << l.sexoMoneda << l.sexoCentimos;
        }
    cNum2Text n;
    // Each gender applies to its own part: masculine pesos with feminine centavos gives veintiuna
    // centavos.
    EXPECT_EQ(n.Numero2Letra(QStringLiteral("201.21"), 0, 2, QStringLiteral("peso"), QStringLiteral("centavo"), 1, 0),
              QStringLiteral("doscientos un pesos con veintiuna centavos"));
}

// Width 12 pads un peso, 7 characters, with five blanks; width 5 cuts the words to their first
// five characters.
TEST(Numero2Letra, FixedWidthPadsOrCuts) {
    cNum2Text n;
    EXPECT_EQ(n.Numero2Letra(QStringLiteral("1"), 12, 2, QStringLiteral("peso")), QStringLiteral("un peso     "));
    EXPECT_EQ(n.Numero2Letra(QStringLiteral("1500"), 5, 2, QStringLiteral("peso")), QStringLiteral("mil q"));
}

// Each bad text must throw from both the word writer and the displayed line.
TEST(Numero2Letra, TextsThatAreNotNumbersOrTooLargeAreRefused) {
    for (const char* t : {"abc", "12a", "1.2.3", "--5"}) {
        EXPECT_THROW(pesos(QString::fromUtf8(t)), std::invalid_argument) << t;
        EXPECT_THROW(ImporteConLetra(QString::fromUtf8(t)), std::invalid_argument) << t;
    }
    // Thirteen digits would lose the leading one and print a smaller amount.
    EXPECT_THROW(pesos(QStringLiteral("1000000000000")), std::invalid_argument);
}

// The singular appears only for 1 or 01, and then the unit comes back as given. Otherwise the
// plural is wrapped in blanks, and dólar takes es. A lower-case s is added even to PESO, and a
// blank unit comes back unchanged. The third argument chooses between pluralizing every word and
// only the last one.
TEST(Pluralizar, SingularOnlyForExactlyOne) {
    cNum2Text n;
    EXPECT_EQ(n.Pluralizar(QStringLiteral("2"), QStringLiteral(" peso ")), QStringLiteral(" pesos "));
    EXPECT_EQ(n.Pluralizar(QStringLiteral("1"), QStringLiteral(" peso ")), QStringLiteral(" peso "));
    EXPECT_EQ(n.Pluralizar(QStringLiteral("01"), QStringLiteral("centavo")), QStringLiteral("centavo"));
    EXPECT_EQ(n.Pluralizar(QString(), QStringLiteral("peso")), QStringLiteral(" pesos "));
    EXPECT_EQ(n.Pluralizar(QStringLiteral("3"), QStringLiteral("dólar")), QStringLiteral(" dólares "));
    EXPECT_EQ(n.Pluralizar(QStringLiteral("3"), QStringLiteral("PESO")), QStringLiteral(" PESOs "));
    EXPECT_EQ(n.Pluralizar(QStringLiteral("3"), QStringLiteral("  ")), QStringLiteral("  "));
    EXPECT_EQ(n.Pluralizar(QStringLiteral("3"), QStringLiteral("peso oro"), true), QStringLiteral(" pesos oros "));
    EXPECT_EQ(n.Pluralizar(QStringLiteral("3"), QStringLiteral("peso oro"), false), QStringLiteral(" peso oros "));
}

// Blanks are removed. A comma followed by exactly three digits is dropped as a thousands
// separator; any other comma becomes the point, so 12,5 gives 12.5 while 1,234 gives 1234.
TEST(ConvDecimal, NormalisesToThePointAndDropsThousandsSeparators) {
    cNum2Text n;
    const std::pair<const char*, const char*> casos[] = {
        {"1,234.50", "1234.50"}, {",5", ".5"},          {"12,5", "12.5"},   {"1,234,567", "1234567"},
        {"1,234", "1234"},       {" 1 500 ", "1500"},   {"1500", "1500"},   {"1,234,567.89", "1234567.89"},
    };
    for (const auto& [entrada, salida] : casos)
        EXPECT_EQ(n.ConvDecimal(QString::fromUtf8(entrada)), QString::fromUtf8(salida)) << entrada;
    // The overload with two output strings reports the decimal separator and the other one.
    QString dec, otro;
    n.ConvDecimal(QStringLiteral("1"), dec, otro);
    EXPECT_EQ(dec, QStringLiteral("."));
    EXPECT_EQ(otro, QStringLiteral(","));
}

// Takes the amount as whole centavos: 150050 is 1500.50, and 120000, having no centavos, leaves
// out the CON part.
TEST(ImporteConLetra, FromCentavosKeptByTheProgram) {
    EXPECT_EQ(ImporteConLetraCentavos(150050),
              QStringLiteral("(MIL QUINIENTOS PESOS CON CINCUENTA CENTAVOS 00/100 M.N.)"));
    EXPECT_EQ(ImporteConLetraCentavos(120000), QStringLiteral("(MIL DOSCIENTOS PESOS 00/100 M.N.)"));
    EXPECT_EQ(ImporteConLetraCentavos(0), QStringLiteral("(CERO PESOS 00/100 M.N.)"));
}
