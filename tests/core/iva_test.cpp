/*
 * Tests splitting an amount that already includes IVA into subtotal and IVA, at a rate given in
 * hundredths of a percent. Under CadaParte each part is rounded by itself. Under IvaPorDiferencia
 * the IVA is what the rounded subtotal leaves of the amount. Both rules give the same subtotal,
 * and the parts are first worked in thousandths, then rounded to centavos.
 */
#include "core/iva.h"

#include <gtest/gtest.h>

using namespace kelba;

TEST(DesglosarIva, EachRuleReachesTheCentavoItsOwnWay) {
    struct Caso {
        qint64 centavos, centesimas;
        qint64 subtotal;
        qint64 ivaCadaParte, ivaPorDiferencia;
    } casos[] = {
        // 100 / 1.16 = 86.2068... -> 86.207 -> 86.21; the IVA 13.793 -> 13.79.
        {10000, 1600, 8621, 1379, 1379},
        // 1 / 1.16 = 0.862 -> 0.86; the IVA 0.138 -> 0.14 either way.
        {100, 1600, 86, 14, 14},
        // 0.05 / 1.16 = 0.0431 -> 0.043 -> 0.04; the IVA 0.007 -> 0.01.
        {5, 1600, 4, 1, 1},
        // 0.21 / 2 = 0.105 -> 0.10 (the even centavo); the IVA 0.105 -> 0.10
        // part by part, 0.21 - 0.10 = 0.11 by difference.
        {21, 10000, 10, 10, 11},
        // 0.25 / 1.5 = 0.16666 -> 0.167 -> 0.17; the IVA 0.083 -> 0.08 either way.
        {25, 5000, 17, 8, 8},
        {50000, 0, 50000, 0, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.centavos);
        const Money m = Money::centavos(c.centavos);
        // centesimas(1600) is 16 %; the same amount and rate go through both rules.
        const DesgloseIva a = DesglosarIva(m, TasaIva::centesimas(c.centesimas), RedondeoIva::CadaParte);
        const DesgloseIva b = DesglosarIva(m, TasaIva::centesimas(c.centesimas), RedondeoIva::IvaPorDiferencia);
        EXPECT_EQ(a.subtotal, Money::centavos(c.subtotal));
        EXPECT_EQ(b.subtotal, Money::centavos(c.subtotal));
        EXPECT_EQ(a.iva, Money::centavos(c.ivaCadaParte));
        EXPECT_EQ(b.iva, Money::centavos(c.ivaPorDiferencia));
        // By difference the two parts always add back to the amount: 10 + 11 = 21 in the 0.21
        // case.
        EXPECT_EQ(b.subtotal + b.iva, m);
        // Part by part, the total stays the given amount even where subtotal and IVA sum to less,
        // as with 10 + 10 in the 0.21 case.
        EXPECT_EQ(a.total, m);
        // In thousandths the parts add up exactly, before any rounding to centavos.
        EXPECT_EQ(a.subtotalMilesimos + a.ivaMilesimos, a.totalMilesimos);
    }
}

TEST(DesglosarIva, ARateReadsTheSameInEveryUnit) {
    EXPECT_EQ(TasaIva::porcentaje(16), TasaIva::centesimas(1600));
    // deColumna reads an amount column holding 16.00 as the rate 16 %.
    EXPECT_EQ(TasaIva::deColumna(*Money::parse(QStringLiteral("16.00"))), TasaIva::porcentaje(16));
    EXPECT_TRUE(TasaIva::porcentaje(0).esCero());
    // 16.5 % only in hundredths: 1000 / 1.165 = 858.369 -> 858.37.
    EXPECT_EQ(DesglosarIva(Money::pesos(1000), TasaIva::deColumna(*Money::parse(QStringLiteral("16.50"))),
                           RedondeoIva::CadaParte)
                  .subtotal,
              Money::centavos(85837));
}

// At -100 % or below, 1 + rate would be zero or negative. The split then keeps the whole amount as
// subtotal and leaves the IVA at zero.
TEST(DesglosarIva, ARateOfMinusOneHundredOrLessLeavesTheAmountWhole) {
    for (qint64 p : {-100, -150}) {
        const DesgloseIva d = DesglosarIva(Money::pesos(100), TasaIva::porcentaje(p), RedondeoIva::CadaParte);
        EXPECT_EQ(d.subtotal, Money::pesos(100)) << p;
        EXPECT_EQ(d.iva, Money()) << p;
    }
}
