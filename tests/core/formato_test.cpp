/*
 * Tests the rounding and formatting helpers that turn centavos and dates into text. Doubles round
 * half to even at a chosen number of places. Integer division rounds either half to even or half
 * away from zero, and a zero divisor throws. Day and month names come out in Spanish whatever the
 * default locale says, and date and amount patterns are spelled out letter by letter against a
 * known output.
 */
#include "core/formato.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace kelba;

TEST(Redondeo, HalvesGoToTheEvenNeighbour) {
    // Only exact halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. 2.4 and 2.6 are not
    // ties and round to the nearer one, with the sign kept.
    const std::pair<double, double> casos[] = {{0.5, 0},  {1.5, 2},  {2.5, 2},  {-0.5, 0}, {-1.5, -2},
                                               {-2.5, -2}, {2.4, 2}, {2.6, 3}, {-2.6, -3}, {3.5, 4}};
    for (const auto& [valor, esperado] : casos) EXPECT_EQ(redondearPar(valor), esperado) << valor;
    // Exact binary halves at other places.
    EXPECT_DOUBLE_EQ(redondearPar(0.125, 2), 0.12);
    EXPECT_DOUBLE_EQ(redondearPar(0.375, 2), 0.38);
    // 12.0625 lies halfway between 12.062 and 12.063, and the even last digit 2 wins.
    EXPECT_DOUBLE_EQ(redondearPar(12.0625, 3), 12.062);
}

TEST(Redondeo, CentavosToPesosAndExactDivision) {
    // 250 centavos is 2.50 pesos and rounds to 2, while 350 rounds to 4. 249 and 251 fall either
    // side of the half and give 2 and 3.
    const std::pair<qint64, qint64> centavos[] = {{50, 0},   {150, 2},   {250, 2},   {350, 4},  {-50, 0},
                                                  {-150, -2}, {-250, -2}, {249, 2},  {251, 3},  {-251, -3},
                                                  {120000, 1200}, {0, 0}};
    for (const auto& [c, p] : centavos) EXPECT_EQ(pesosRedondeados(c), p) << c;
    // 7/2 is 3.5 and gives 4, and 5/2 is 2.5 and gives 2. Signs only set the sign of the quotient:
    // 5/-2 gives -2 and -7/-2 gives 4.
    EXPECT_EQ(dividirRedondeoPar(7, 2), 4);
    EXPECT_EQ(dividirRedondeoPar(5, 2), 2);
    EXPECT_EQ(dividirRedondeoPar(5, -2), -2);
    EXPECT_EQ(dividirRedondeoPar(-7, -2), 4);
    EXPECT_EQ(dividirRedondeoPar(10, 3), 3);
    EXPECT_EQ(dividirRedondeoPar(-10, 3), -3);
    // A zero divisor throws std::invalid_argument instead of returning a quotient.
    EXPECT_THROW(dividirRedondeoPar(1, 0), std::invalid_argument);
}

TEST(Redondeo, HalvesAwayFromZeroForDisplay) {
    // numerator / denominator -> quotient; the half-to-even one beside it where they differ.
    const struct {
        // 825/10 is 82.5 and rounds to 83 here, while half to even gives 82, as checked below. A
        // negative numerator or a negative divisor both give -83.
        qint64 n, d, lejos;
    } casos[] = {{825, 10, 83}, {835, 10, 84}, {746, 10, 75}, {744, 10, 74}, {-825, 10, -83},
                 {825, -10, -83}, {5, 2, 3},     {4, 2, 2},     {0, 7, 0},     {1000, 10, 100}};
    for (const auto& c : casos) EXPECT_EQ(dividirRedondeoLejosDeCero(c.n, c.d), c.lejos) << c.n << "/" << c.d;
    EXPECT_EQ(dividirRedondeoPar(825, 10), 82);
    EXPECT_THROW(dividirRedondeoLejosDeCero(1, 0), std::invalid_argument);
}

class FechasEnEspanol : public ::testing::Test {
protected:
    // The host speaks English; the names must not follow it.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    // Restoring the C locale keeps the English default from leaking into tests that run after this
    // fixture.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

TEST_F(FechasEnEspanol, DayAndMonthNamesComeFromTheFixedTable) {
    const char* dias[] = {"lunes", "martes", "miércoles", "jueves", "viernes", "sábado", "domingo"};
    // 4 March 2013 is a Monday, so i from 0 to 6 walks Monday through Sunday.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(nombreDia(QDate(2013, 3, 4 + i)), QString::fromUtf8(dias[i]));
    const char* meses[] = {"enero", "febrero", "marzo", "abril", "mayo", "junio", "julio",
                           "agosto", "septiembre", "octubre", "noviembre", "diciembre"};
    const char* cortos[] = {"ene", "feb", "mar", "abr", "may", "jun", "jul", "ago", "sep", "oct", "nov", "dic"};
    for (int m = 1; m <= 12; ++m) {
        EXPECT_EQ(nombreMes(m), QString::fromUtf8(meses[m - 1]));
        EXPECT_EQ(nombreMesCorto(m), QString::fromUtf8(cortos[m - 1]));
    }
    // A month number outside 1..12 gives an empty name, not a wrapped one.
    EXPECT_TRUE(nombreMes(0).isEmpty());
    EXPECT_TRUE(nombreMes(13).isEmpty());
}

TEST_F(FechasEnEspanol, PatternsTheWindowsAndReceiptsUse) {
    const struct {
        QDate fecha;
        const char* patron;
        const char* esperado;
    } casos[] = {
        {QDate(2013, 3, 4), "dddd, dd-mmmm-yyyy", "lunes, 04-marzo-2013"},
        {QDate(2024, 9, 14), "dddd, dd-mmmm-yyyy", "sábado, 14-septiembre-2024"},
        {QDate(2013, 3, 4), "dd/mmm/yyyy", "04/mar/2013"},
        {QDate(2025, 1, 1), "dddd, dd/mmmm/yy", "miércoles, 01/enero/25"},
        {QDate(2013, 3, 4), "dddd, dd mmmm yyyy", "lunes, 04 marzo 2013"},
        {QDate(2024, 12, 31), "dddd, dd-mmmm-yy", "martes, 31-diciembre-24"},
        {QDate(2024, 2, 9), "dd/mm/yyyy", "09/02/2024"},
        {QDate(2024, 2, 9), "d/m/yyyy ddd", "9/2/2024 vie"},
        {QDate(2024, 2, 9), "DD/MMMM/YYYY", "09/febrero/2024"},
    };
    // dddd and ddd are the full and short day names, mmmm and mmm the full and short month names.
    // mm and dd pad to two digits while m and d do not, and yy keeps the last two digits of the
    // year. Upper case reads as lower case.
    for (const auto& c : casos)
        EXPECT_EQ(formatoFecha(c.fecha, QString::fromUtf8(c.patron)), QString::fromUtf8(c.esperado)) << c.patron;
    // An invalid date formats as an empty string.
    EXPECT_TRUE(formatoFecha(QDate(), QStringLiteral("dd/mm/yyyy")).isEmpty());
}

TEST(FormatoImporte, NumberPatternsOfTheReceipts) {
    const struct {
        qint64 centavos;
        const char* patron;
        const char* esperado;
    } casos[] = {
        {150000, "0,0.00", "1,500.00"}, {500, "0,0.00", "05.00"},       {123456789, "0,0.00", "1,234,567.89"},
        {-150000, "0,0.00", "-1,500.00"}, {150000, "0.00", "1500.00"},  {0, "0.00", "0.00"},
        {7, "0.00", "0.07"},            {250, "0", "2"},                {350, "0", "4"},
        {100000, "#,##0.00", "1,000.00"}, {12345, "0.000", "123.450"},  {125, "0.0", "1.2"},
    };
    // The two zeros of 0,0.00 ask for two integer digits, so 500 centavos shows as 05.00. The last
    // shown decimal rounds half to even: 125 centavos with 0.0 gives 1.2, and 350 with 0 gives 4.
    for (const auto& c : casos)
        EXPECT_EQ(formatoImporte(c.centavos, QString::fromUtf8(c.patron)), QString::fromUtf8(c.esperado))
            << c.centavos << " " << c.patron;
}
