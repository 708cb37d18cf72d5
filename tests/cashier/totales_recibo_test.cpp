// The totals block of every receipt, by the kind of the cashier that prints
// it, and the one reading of the rate of `iva`.
#include "cashier/totales_recibo.h"
#include "support/dbtest.h"

#include <gtest/gtest.h>

using namespace kelba;
using namespace kelba::cashier;

namespace {

TEST(TotalesRecibo, EachCashiersKindPrintsItsBlockItsOwnWay) {
    struct Caso {
        const char* nombre;
        ClaseTotales clase;
        qint64 centavos;
        qint64 centesimas;  // the rate as read
        const char *subtotal, *iva, *total;
        qint64 totalCentavos;  // the total its words name
    } casos[] = {
        {"tuition weeks", ClaseTotales::Colegiatura, 40000, 1600, "344.83", "55.17", "400.00", 40000},
        {"tuition, no rate", ClaseTotales::Colegiatura, 40000, 0, "400.00", "0.00", "400.00", 40000},
        // The tuition receipts take the rate to the whole percent, halves to
        // the even one: 16.50 % splits at 16 %, 17.50 % at 18 %, 0.40 % at 0.
        {"tuition at 16.50 %", ClaseTotales::Colegiatura, 100000, 1650, "862.07", "137.93", "1000.00", 100000},
        {"tuition at 17.50 %", ClaseTotales::Colegiatura, 40000, 1750, "338.98", "61.02", "400.00", 40000},
        {"tuition at 0.40 %", ClaseTotales::Colegiatura, 40000, 40, "400.00", "0.00", "400.00", 40000},
        // "0,0.00" keeps two integer digits.
        {"tuition, odd amount", ClaseTotales::Colegiatura, 500, 1600, "4.31", "00.69", "5.00", 500},
        {"instalment at a rate", ClaseTotales::Abono, 20000, 1600, "200.00", "00.00", "200.00", 20000},
        {"instalment, no rate", ClaseTotales::Abono, 20000, 0, "200.00", "0.00", "200.00", 20000},
        {"repeated charge", ClaseTotales::CobroRepetido, 120000, 1600, "1034.48", "165.52", "1,200.00", 120000},
        // The total is the amount to whole pesos, a half to the even peso.
        {"repeated charge, a half", ClaseTotales::CobroRepetido, 45050, 1600, "388.36", "62.14", "450.00", 45000},
        {"repeated charge at 16.50 %", ClaseTotales::CobroRepetido, 100000, 1650, "862.07", "137.93", "1,000.00",
         100000},
        // The first payment takes the rate to the hundredth.
        {"first payment", ClaseTotales::PrimerPago, 35000, 1600, "301.72", "48.28", "350.00", 35000},
        {"first payment at 16.50 %", ClaseTotales::PrimerPago, 100000, 1650, "858.37", "141.63", "1000.00", 100000},
        {"first payment, no rate", ClaseTotales::PrimerPago, 150000, 0, "1500.00", "0", "1500.00", 150000},
        {"registration part", ClaseTotales::Reporte, 150000, 1600, "1293.10", "206.90", "1,500.00", 150000},
        {"registration part, no rate", ClaseTotales::Reporte, 50000, 0, "500.00", "0", "500.00", 50000},
        {"re-enrolment", ClaseTotales::Reingreso, 50000, 1600, "431.03", "68.97", "500.00", 50000},
        {"re-enrolment, no rate", ClaseTotales::Reingreso, 50000, 0, "500.00", "0.00", "500.00", 50000},
        {"re-enrolment at 16.50 %", ClaseTotales::Reingreso, 100000, 1650, "858.37", "141.63", "1,000.00", 100000},
        {"re-enrolment, one peso", ClaseTotales::Reingreso, 100, 1600, "0.86", "00.14", "01.00", 100},
        {"re-enrolment, a half", ClaseTotales::Reingreso, 35050, 1600, "302.16", "48.34", "350.00", 35000},
        // 0.11: the subtotal 0.095 goes to 0.10; the IVA's 0.015 goes to 0.02
        // part by part, while by difference it is 0.01.
        {"first payment, 11 centavos", ClaseTotales::PrimerPago, 11, 1600, "0.10", "00.02", "0.11", 11},
        {"re-enrolment, 11 centavos", ClaseTotales::Reingreso, 11, 1600, "0.10", "00.01", "00.00", 0},
        // No tax whatever the rate.
        {"no tax", ClaseTotales::SinIva, 15000, 1600, "150.00", "0.00", "150.00", 15000},
        {"no tax, centavos", ClaseTotales::SinIva, 123450, 0, "1234.50", "0.00", "1234.50", 123450},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const TotalesRecibo t = totalesRecibo(c.clase, Money::centavos(c.centavos), TasaIva::centesimas(c.centesimas));
        EXPECT_EQ(t.textoSubtotal, QString::fromLatin1(c.subtotal));
        EXPECT_EQ(t.textoIva, QString::fromLatin1(c.iva));
        EXPECT_EQ(t.textoTotal, QString::fromLatin1(c.total));
        EXPECT_EQ(t.total, Money::centavos(c.totalCentavos));
        EXPECT_FALSE(t.conEfectivo);  // no cash rows unless asked for
    }
}

TEST(TotalesRecibo, TheWordsNameTheTotalPrinted) {
    EXPECT_EQ(totalesRecibo(ClaseTotales::CobroRepetido, Money::centavos(45050), TasaIva::porcentaje(16)).conLetra(),
              QStringLiteral("(CUATROCIENTOS CINCUENTA PESOS 00/100 M.N.)"));
    EXPECT_EQ(totalesRecibo(ClaseTotales::Colegiatura, Money::pesos(33000), TasaIva::porcentaje(16)).conLetra(),
              QStringLiteral("(TREINTA Y TRES MIL PESOS 00/100 M.N.)"));
}

TEST(TotalesRecibo, TheCashRowsAsTheCashierGaveThemOrAsAReprintRepeatsThem) {
    struct Caso {
        const char* nombre;
        ClaseTotales clase;
        qint64 centavos;
        FilasEfectivo filas;
        bool conEfectivo;
        const char *efectivo, *cambio;
    } casos[] = {
        {"tuition", ClaseTotales::Colegiatura, 80000, FilasEfectivo::pago(Money::pesos(1000), Money::pesos(200)), true,
         "1000.00", "200.00"},
        // The registration part writes its cash as its total, "0,0.00".
        {"registration part", ClaseTotales::Reporte, 150000, FilasEfectivo::pago(Money::pesos(1500), Money()), true,
         "1,500.00", "0.00"},
        {"first payment", ClaseTotales::PrimerPago, 150000,
         FilasEfectivo::pago(Money::pesos(2000), Money::pesos(500)), true, "2000.00", "500.00"},
        {"other income", ClaseTotales::SinIva, 15000, FilasEfectivo::pago(Money::pesos(500), Money::pesos(350)), true,
         "500.00", "350.00"},
        // A reprint repeats the amount in plain figures, whatever the kind.
        {"reprint of a registration part", ClaseTotales::Reporte, 150000, FilasEfectivo::reimpresion(), true,
         "1500.00", "0.00"},
        {"reprint of a repeated charge", ClaseTotales::CobroRepetido, 45050, FilasEfectivo::reimpresion(), true,
         "450.50", "0.00"},
        {"re-enrolment", ClaseTotales::Reingreso, 50000, FilasEfectivo::ninguna(), false, "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const TotalesRecibo t =
            totalesRecibo(c.clase, Money::centavos(c.centavos), TasaIva::porcentaje(16), c.filas);
        EXPECT_EQ(t.conEfectivo, c.conEfectivo);
        EXPECT_EQ(t.textoEfectivo, QString::fromLatin1(c.efectivo));
        EXPECT_EQ(t.textoCambio, QString::fromLatin1(c.cambio));
    }
}

TEST(TasaIva, TheWholePercentRoundsHalvesToTheEvenPercent) {
    EXPECT_EQ(TasaIva::centesimas(1650).alPorcentajeEntero(), TasaIva::porcentaje(16));
    EXPECT_EQ(TasaIva::centesimas(1750).alPorcentajeEntero(), TasaIva::porcentaje(18));
    EXPECT_EQ(TasaIva::centesimas(1651).alPorcentajeEntero(), TasaIva::porcentaje(17));
    EXPECT_EQ(TasaIva::centesimas(40).alPorcentajeEntero(), TasaIva());
    EXPECT_EQ(TasaIva::porcentaje(16).alPorcentajeEntero(), TasaIva::porcentaje(16));
}

// ---- the rate of `iva` ----------------------------------------------------------

class TasaIvaTest : public test::DbTest {};
KELBA_DB_TEST_SUITE(TasaIvaTest);

TEST_P(TasaIvaTest, TheFirstRowsRateToTheHundredthOrNoneWithoutARow) {
    const db::Statement s = sentenciaTasaIva();
    EXPECT_FALSE(tasaIvaDe(conn().query(s.sql, s.params)).has_value());
    conn().exec(QStringLiteral("INSERT INTO iva (id, bdiva) VALUES (2, 8), (1, 16.5)"));
    const std::optional<TasaIva> t = tasaIvaDe(conn().query(s.sql, s.params));
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(*t, TasaIva::centesimas(1650));
    // The same column read beside others, and a Null one.
    const db::Recordset r = conn().query(QStringLiteral("SELECT 1, (SELECT bdiva FROM iva WHERE id = 2)"));
    EXPECT_EQ(tasaIvaDe(r.value(0, 1)), TasaIva::porcentaje(8));
    EXPECT_FALSE(tasaIvaDe(QVariant()).has_value());
}

}  // namespace
