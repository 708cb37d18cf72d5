// The re-enrolment receipt as the recorder keeps it: five rows down, the
// smaller header, the week paid, the IVA split and no cash rows.
#include "lifecycle/recibo_reingreso.h"
#include "platform/print/recorder.h"
#include "support/razon.h"

#include <gtest/gtest.h>

using namespace kelba;
using namespace kelba::lifecycle;

namespace {

// Keys are row numbers of the campus lines: 1 to 3 fill the header, 11 and 13 are footer notices,
// and 17 prefixes the cashier's name. The golden text shows each one in place, with 11 at row
// 20.20, 13 at 21.60 and 17 joined to the operator at 22.30.
LineasRazon campus() {
    return test::lineasRazon({
        {1, QStringLiteral("INSTITUTO VELMORA")},
        {2, QStringLiteral("PLANTEL CENTRO")},
        {3, QStringLiteral("AV. JUAREZ 120")},
        {11, QStringLiteral("PAGO NO REEMBOLSABLE")},
        {13, QStringLiteral("GRACIAS")},
        {17, QStringLiteral("Le atendio: ")},
    });
}

// The amount is whole pesos and the rate is in hundredths of a percent, so 1600 is 16%. Folio type
// 0 is the case where ln11 prints; the test with type 1 drops it.
ReciboReingreso recibo(qint64 pesos, qint64 tasa) {
    ReciboReingreso r;
    r.folio = 1531;
    r.credencial = QStringLiteral("110601A01");
    r.nombre = QStringLiteral("RUIZ SOTO ANA");
    r.semana = QStringLiteral("6");
    r.importe = Money::pesos(pesos);
    r.tasaIva = TasaIva::centesimas(tasa);
    r.tipoFolio = 0;
    r.operador = QStringLiteral("ANA CAJERA");
    // Monday 28 January 2013, printed in the footer as "lunes, 28-enero-2013".
    r.fecha = QDate(2013, 1, 28);
    return r;
}

// Draws through a Printer that writes into a Recorder. The document is ended before the recorder's
// last page is read, so the page returned is the finished receipt.
print::Page dibujar(const LineasRazon& l, const ReciboReingreso& r) {
    auto rec = std::make_shared<print::Recorder>();
    print::Printer p(rec);
    dibujarReciboReingreso(p, l, r);
    p.endDoc();
    return rec->lastPage();
}

// Each expected line is "row|text": the row is the vertical position and the leading spaces give
// the column. After the larger ln01 the next row is a full 1.00 further on; the rows below it step
// by 0.70 or 1.00. The three amount lines go between the week row at 13.80 and the amount in words
// at 18.50.
QString golden(const QStringList& importes, const QString& letra) {
    QStringList l{
        QStringLiteral("5.00|  INSTITUTO VELMORA"),
        QStringLiteral("6.00|          PLANTEL CENTRO"),
        QStringLiteral("6.70|          AV. JUAREZ 120"),
        QStringLiteral("7.40|============================="),
        QStringLiteral("8.10|                    Folio: 1531"),
        QStringLiteral("9.10|Credencial: 110601A01"),
        QStringLiteral("10.10|RUIZ SOTO ANA"),
        QStringLiteral("11.10|Concepto: COLEGIATURA DE REINGRESO"),
        QStringLiteral("12.10|No. Colegiatura(s) que paga: 1"),
        QStringLiteral("13.10|Detalle de Colegiatura(s) pagada(s):"),
        QStringLiteral("13.80|6"),
    };
    l << importes;
    l << QStringLiteral("18.50|") + letra << QStringLiteral("19.50|=============================")
      << QStringLiteral("20.20|        PAGO NO REEMBOLSABLE") << QStringLiteral("20.90|        lunes, 28-enero-2013")
      << QStringLiteral("21.60|GRACIAS") << QStringLiteral("22.30|      Le atendio: ANA CAJERA");
    return l.join(QLatin1Char('\n'));
}

}  // namespace

// At a zero rate the subtotal equals the total and the I.V.A. line reads $0.00.
TEST(ReciboReingreso, FiveHundredAtZeroPercent) {
    const print::Page page = dibujar(campus(), recibo(500, 0));
    EXPECT_EQ(print::cellLines(page).join(QLatin1Char('\n')).toStdString(),
              golden({QStringLiteral("14.80|       SUBTOTAL --->  $500.00"),
                      QStringLiteral("15.80|         I.V.A. --->    $0.00"),
                      QStringLiteral("16.80|          TOTAL --->  $500.00")},
                     QStringLiteral("(QUINIENTOS PESOS 00/100 M.N.)"))
                  .toStdString());
}

// The total is taken as IVA-inclusive. 500 / 1.16 = 431.034 gives a subtotal of 431.03, and the
// I.V.A. is the remainder, 68.97, so the two lines still add up to $500.00.
TEST(ReciboReingreso, FiveHundredAtSixteenPercent) {
    const print::Page page = dibujar(campus(), recibo(500, 1600));
    EXPECT_EQ(print::cellLines(page).join(QLatin1Char('\n')).toStdString(),
              golden({QStringLiteral("14.80|       SUBTOTAL --->  $431.03"),
                      QStringLiteral("15.80|         I.V.A. --->   $68.97"),
                      QStringLiteral("16.80|          TOTAL --->  $500.00")},
                     QStringLiteral("(QUINIENTOS PESOS 00/100 M.N.)"))
                  .toStdString());
}

// A partial payment splits the same way: 200 / 1.16 = 172.41, and 200 − 172.41 = 27.59.
TEST(ReciboReingreso, PartialPaymentOfTwoHundredAtSixteenPercent) {
    const print::Page page = dibujar(campus(), recibo(200, 1600));
    EXPECT_EQ(print::cellLines(page).join(QLatin1Char('\n')).toStdString(),
              golden({QStringLiteral("14.80|       SUBTOTAL --->  $172.41"),
                      QStringLiteral("15.80|         I.V.A. --->   $27.59"),
                      QStringLiteral("16.80|          TOTAL --->  $200.00")},
                     QStringLiteral("(DOSCIENTOS PESOS 00/100 M.N.)"))
                  .toStdString());
}

TEST(ReciboReingreso, FontsFolioColumnAndAmountsEndingAtTwentyNine) {
    const print::Page page = dibujar(campus(), recibo(500, 1600));
    const print::TextItem* folio = page.find(QStringLiteral("Folio: 1531"));
    ASSERT_NE(folio, nullptr);
    // Column 20 matches the 20 spaces in front of "Folio: 1531" in the golden text.
    EXPECT_DOUBLE_EQ(folio->cells.x(), 20);
    EXPECT_EQ(folio->fontName, QStringLiteral("Courier New"));
    EXPECT_DOUBLE_EQ(folio->size, 9);
    const print::TextItem* ln01 = page.find(QStringLiteral("INSTITUTO VELMORA"));
    ASSERT_NE(ln01, nullptr);
    // The header uses size 10 for ln01 and size 8 for ln02.
    EXPECT_DOUBLE_EQ(ln01->size, 10);
    EXPECT_DOUBLE_EQ(page.find(QStringLiteral("PLANTEL CENTRO"))->size, 8);
    const print::TextItem* semana = page.find(QStringLiteral("6"));
    ASSERT_NE(semana, nullptr);
    EXPECT_EQ(semana->fontName, QStringLiteral("Courier New"));
    EXPECT_DOUBLE_EQ(semana->size, 8);
    for (const QString& cifra : {QStringLiteral("$431.03"), QStringLiteral("$68.97"), QStringLiteral("$500.00")}) {
        const print::TextItem* t = page.find(cifra);
        ASSERT_NE(t, nullptr) << cifra.toStdString();
        // Start column plus length minus one is the column of the last character, so every amount
        // ends in column 28. For example, "$500.00" (7 characters) starts at 22, and "$68.97" (6
        // characters) starts at 23.
        EXPECT_DOUBLE_EQ(t->cells.x() + cifra.size() - 1, 28) << cifra.toStdString();
        EXPECT_EQ(t->fontName, QStringLiteral("Courier10 BT Bold"));
        EXPECT_DOUBLE_EQ(t->size, 10);
    }
    const print::TextItem* letra = page.findStartingWith(QStringLiteral("(QUINIENTOS"));
    ASSERT_NE(letra, nullptr);
    EXPECT_EQ(letra->fontName, QStringLiteral("Courier New"));
    EXPECT_DOUBLE_EQ(letra->size, 8);
    // A re-enrolment receipt has no cash-tendered or change rows.
    EXPECT_EQ(page.findStartingWith(QStringLiteral("Efectivo")), nullptr);
    EXPECT_EQ(page.findStartingWith(QStringLiteral("Cambio")), nullptr);
}

TEST(ReciboReingreso, FewCampusLinesAndAnotherFolioType) {
    // Only ln01, ln02 and ln17: the rule follows ln02 by 0.7 rows, and the
    // footer holds only ln17 with the cashier; folio type 1 leaves ln11 out
    // and in an empty ln01 the header keeps size 8.
    LineasRazon l;
    l[2] = QStringLiteral("PLANTEL CENTRO");
    l[11] = QStringLiteral("PAGO NO REEMBOLSABLE");
    l[17] = QStringLiteral("Le atendio: ");
    ReciboReingreso r = recibo(500, 1600);
    r.tipoFolio = 1;
    const print::Page page = dibujar(l, r);
    const QStringList lineas = print::cellLines(page);
    // With ln01 empty, ln02 is the first cell and keeps row 6.00. The rule follows at 6.70, which
    // is 0.70 above its row in the full header.
    EXPECT_EQ(lineas.value(0), QStringLiteral("6.00|          PLANTEL CENTRO"));
    EXPECT_EQ(lineas.value(1), QStringLiteral("6.70|============================="));
    EXPECT_DOUBLE_EQ(page.find(QStringLiteral("PLANTEL CENTRO"))->size, 8);
    EXPECT_EQ(page.find(QStringLiteral("PAGO NO REEMBOLSABLE")), nullptr);
    // Everything below the header moves up by the same 0.70, so the rule sits at 18.80 instead of
    // 19.50. Type 1 drops ln11 and ln13 is absent, so the date comes right after the rule and the
    // cashier line comes after the date.
    EXPECT_EQ(lineas.mid(lineas.size() - 3).join(QLatin1Char('\n')),
              QStringLiteral("18.80|=============================\n"
                             "19.50|        lunes, 28-enero-2013\n"
                             "20.20|      Le atendio: ANA CAJERA"));
}
