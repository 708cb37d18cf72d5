/*
 * Checks Money, which holds an amount as a whole count of centavos: parse reads typed or stored
 * text into it, and the factories, arithmetic, rounding and text forms are compared against exact
 * centavo values.
 */
#include "core/money.h"

#include <gtest/gtest.h>

using namespace kelba;

// Each case pairs a text with its centavos, or with nullopt for a refusal. A third decimal rounds
// half to even: 0.125 is 12.5 centavos and gives 12, 0.135 gives 14, and 0.1251, being past the
// half, gives 13. Seventeen whole digits are refused, sixteen are not.
TEST(Money, ParsesTheTextsCashiersTypeAndDatabasesReturn) {
    struct Caso {
        const char* texto;
        std::optional<qint64> centavos;
    } casos[] = {
        {"1234.5", 123450},      {"1,234.50", 123450}, {"$ 1,234.50", 123450}, {"  300 ", 30000},
        {".5", 50},              {"-3", -300},         {"0.125", 12},          {"0.135", 14},
        {"0.1251", 13},          {"2.005", 200},       {"1,23", std::nullopt}, {"", std::nullopt},
        {"abc", std::nullopt},   {"1.2.3", std::nullopt}, {"12345678901234567", std::nullopt},
        // The server's plain texts, and their edges.
        {"0", 0},                {"-0.50", -50},       {"+7", 700},            {"5.", 500},
        {"1234567890123456", 123456789012345600},      {"12345678901234567.5", std::nullopt},
        {"-", std::nullopt},     {".", std::nullopt},  {"1.-5", std::nullopt}, {"1٢", std::nullopt},
        {"9.99", 999},           {"-12.345", -1234},   {"- 5", -500},  {"1e3", std::nullopt},
    };
    for (const Caso& c : casos) {
        const auto m = Money::parse(QString::fromUtf8(c.texto));
        // ASSERT ends the test on a mismatch, so the dereference below never reads an empty
        // expected value.
        ASSERT_EQ(m.has_value(), c.centavos.has_value()) << c.texto;
        if (m) {
            EXPECT_EQ(m->centavos(), *c.centavos) << c.texto;
        }
    }
}

TEST(Money, DecimalFormIsWhatNumericColumnsTake) {
    EXPECT_EQ(Money::centavos(123450).decimal(), QStringLiteral("1234.50"));
    EXPECT_EQ(Money::centavos(-5).decimal(), QStringLiteral("-0.05"));
    EXPECT_EQ(Money::pesos(33000).decimal(), QStringLiteral("33000.00"));
}

TEST(Money, ArithmeticStaysExactBeyondSixteenBits) {
    // 55 weeks of 600 pesos: the sum a 16-bit total would overflow.
    Money total;
    // 55 times 600 pesos is 33000 pesos, past 32767, the largest signed 16-bit value.
    for (int i = 0; i < 55; ++i) total += Money::pesos(600);
    EXPECT_EQ(total, Money::pesos(33000));
    // 1000 pesos minus 400.50 leaves 59950 centavos, shown as 599.50.
    EXPECT_EQ((Money::pesos(1000) - Money::centavos(40050)).formato(QStringLiteral("0,0.00")), QStringLiteral("599.50"));
    EXPECT_LT(Money::pesos(400), Money::pesos(1000));
    // Whole pesos round half to even: 2.50 gives 2 and 3.50 gives 4.
    EXPECT_EQ(Money::centavos(250).pesosRedondeados(), 2);
    EXPECT_EQ(Money::centavos(350).pesosRedondeados(), 4);
}

// redondeadoAPesos rounds half to even (350.50 to 350, 351.50 to 352), and negatives round the
// same way, while sinCentavos cuts toward zero, so -350.99 becomes -350.
TEST(Money, WholePesosRoundHalvesToEvenOrDropTheCentavos) {
    struct Caso {
        qint64 centavos, redondeado, sinCentavos;
    } casos[] = {
        {35050, 35000, 35000}, {35150, 35200, 35100}, {35099, 35100, 35000}, {35049, 35000, 35000},
        {0, 0, 0},             {-35050, -35000, -35000}, {-35099, -35100, -35000},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(Money::centavos(c.centavos).redondeadoAPesos(), Money::centavos(c.redondeado)) << c.centavos;
        EXPECT_EQ(Money::centavos(c.centavos).sinCentavos(), Money::centavos(c.sinCentavos)) << c.centavos;
    }
}

// textoPesos drops the decimals only when the centavos are zero. textoMonedaDosCifras pads the
// whole pesos to two digits after the sign, so -0.50 shows as $-00.50. textoSinCeros trims
// trailing zeros.
TEST(Money, EachTextKeepsTheCentavos) {
    struct Caso {
        qint64 centavos;
        const char *importe, *pesos, *moneda, *dosCifras, *sinCeros;
    } casos[] = {
        {0, "0.00", "0", "$0.00", "$00.00", "0"},
        {500, "5.00", "5", "$5.00", "$05.00", "5"},
        {40050, "400.50", "400.50", "$400.50", "$400.50", "400.5"},
        {40025, "400.25", "400.25", "$400.25", "$400.25", "400.25"},
        {123456700, "1234567.00", "1234567", "$1,234,567.00", "$1,234,567.00", "1234567"},
        {-10000, "-100.00", "-100", "$-100.00", "$-100.00", "-100"},
        {-50, "-0.50", "-0.50", "$-0.50", "$-00.50", "-0.5"},
    };
    for (const Caso& c : casos) {
        const Money m = Money::centavos(c.centavos);
        EXPECT_EQ(m.textoImporte(), QLatin1String(c.importe)) << c.centavos;
        EXPECT_EQ(m.textoPesos(), QLatin1String(c.pesos)) << c.centavos;
        EXPECT_EQ(m.textoMoneda(), QLatin1String(c.moneda)) << c.centavos;
        EXPECT_EQ(m.textoMonedaDosCifras(), QLatin1String(c.dosCifras)) << c.centavos;
        EXPECT_EQ(m.textoSinCeros(), QLatin1String(c.sinCeros)) << c.centavos;
    }
}
