#include "core/money.h"

#include <gtest/gtest.h>

using namespace kelba;

TEST(Money, ParsesTheTextsCashiersTypeAndDatabasesReturn) {
    struct Caso {
        const char* texto;
        std::optional<qint64> centavos;
    } casos[] = {
        {"1234.5", 123450},      {"1,234.50", 123450}, {"$ 1,234.50", 123450}, {"  300 ", 30000},
        {".5", 50},              {"-3", -300},         {"0.125", 12},          {"0.135", 14},
        {"0.1251", 13},          {"2.005", 200},       {"1,23", std::nullopt}, {"", std::nullopt},
        {"abc", std::nullopt},   {"1.2.3", std::nullopt}, {"12345678901234567", std::nullopt},
    };
    for (const Caso& c : casos) {
        const auto m = Money::parse(QString::fromUtf8(c.texto));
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
    for (int i = 0; i < 55; ++i) total += Money::pesos(600);
    EXPECT_EQ(total, Money::pesos(33000));
    EXPECT_EQ((Money::pesos(1000) - Money::centavos(40050)).formato(QStringLiteral("0,0.00")), QStringLiteral("599.50"));
    EXPECT_LT(Money::pesos(400), Money::pesos(1000));
    EXPECT_EQ(Money::centavos(250).pesosRedondeados(), 2);
    EXPECT_EQ(Money::centavos(350).pesosRedondeados(), 4);
}
