// The other-income receipt as the recorder keeps it: header, folio, the
// concept in pieces, totals, words, date and footer.
#include "platform/print/recorder.h"
#include "studio/recibo_otros_ingresos.h"
#include "support/razon.h"

#include <gtest/gtest.h>

using namespace kelba;
using namespace kelba::studio;

namespace {

LineasRazon campus() {
    return test::lineasRazon({
        {1, QStringLiteral("INSTITUTO VELMORA")},
        {2, QStringLiteral("  PLANTEL CENTRO  ")},  // trimmed, centred
        {3, QStringLiteral("AV. JUAREZ 120")},
        {6, QStringLiteral("TEL 33-3615-0000 ")},  // as stored, centred on its trimmed length
        {7, QStringLiteral("RFC IVE-900101-AB1   ")},  // 18 trimmed: column 8.5
        {11, QStringLiteral("NO SE APLICA A ESTE RECIBO")},
        {13, QStringLiteral("GRACIAS POR SU PAGO")},
        {17, QStringLiteral("Le atendio: ")},
    });
}

// A charge of 150 pesos paid with 500. The change of 350 is set here, not derived, and it is
// printed as given.
ReciboOtrosIngresos recibo() {
    ReciboOtrosIngresos r;
    r.folio = 1234;
    r.fecha = QDate(2025, 3, 10);
    r.credencial = QStringLiteral("250301A01");
    r.nombre = QStringLiteral("LUISA PEREZ SOTO");
    r.concepto = QStringLiteral("CONSTANCIA DE ESTUDIOS CON SELLO1");  // 33 characters: 43 with the label
    r.importe = Money::pesos(150);
    r.efectivo = Money::pesos(500);
    r.cambio = Money::pesos(350);
    r.operador = QStringLiteral("ANA RUIZ");
    return r;
}

}  // namespace

// Each item is listed as "y|text", with leading spaces standing for the x column.
TEST(ReciboOtrosIngresos, LayoutOnTheRecorder) {
    auto rec = std::make_shared<print::Recorder>();
    {
        // The block ends the Printer after endDoc, before the recorder is read.
        print::Printer p(rec);
        dibujarReciboOtrosIngresos(p, campus(), recibo());
        p.endDoc();
    }
    // Everything fits on one page.
    ASSERT_EQ(rec->count(), 1);
    const print::Page& page = rec->lastPage();
    const QStringList expected{
        QStringLiteral("0.00|  INSTITUTO VELMORA"),
        QStringLiteral("1.00|          PLANTEL CENTRO"),
        QStringLiteral("1.70|          AV. JUAREZ 120"),
        QStringLiteral("2.40|         TEL 33-3615-0000"),
        QStringLiteral("3.10|        RFC IVE-900101-AB1"),
        QStringLiteral("3.80|============================="),
        QStringLiteral("4.50|                    Folio: 1234"),
        QStringLiteral("5.50|Credencial:  250301A01"),
        QStringLiteral("6.50|LUISA PEREZ SOTO"),
        QStringLiteral("7.50|Concepto: CONSTANCIA DE ESTUDIOS"),
        QStringLiteral("8.50|CON SELLO1"),
        QStringLiteral("9.50|       SUBTOTAL --->  $150.00"),
        QStringLiteral("10.50|         I.V.A. --->    $0.00"),
        QStringLiteral("11.50|          TOTAL --->  $150.00"),
        QStringLiteral("12.50|-----------------------------"),
        QStringLiteral("13.50|       Efectivo --->  $500.00"),
        QStringLiteral("14.50|         Cambio --->  $350.00"),
        QStringLiteral("16.20|(CIENTO CINCUENTA PESOS 00/100 M.N.)"),
        QStringLiteral("17.20|============================="),
        QStringLiteral("17.90|        lunes, 10-marzo-2025"),
        QStringLiteral("18.60|GRACIAS POR SU PAGO"),
        QStringLiteral("19.30|       Le atendio: ANA RUIZ"),
    };
    EXPECT_EQ(print::cellLines(page).join(QLatin1Char('\n')).toStdString(),
              expected.join(QLatin1Char('\n')).toStdString());
    // ln07 sits on a half column; the folio ends at column 31.
    const print::TextItem* ln07 = page.findStartingWith(QStringLiteral("RFC IVE"));
    ASSERT_NE(ln07, nullptr);
    EXPECT_DOUBLE_EQ(ln07->cells.x(), 8.5);
    EXPECT_EQ(ln07->text, QStringLiteral("RFC IVE-900101-AB1   "));
    const print::TextItem* folio = page.find(QStringLiteral("Folio: 1234"));
    ASSERT_NE(folio, nullptr);
    // The folio is right-aligned: "Folio: 1234" is 11 characters starting at 20, so it ends at 31.
    EXPECT_DOUBLE_EQ(folio->cells.x() + folio->text.size(), 31.0);
    EXPECT_EQ(folio->fontName, QStringLiteral("Courier New"));
    // Only the first header line is checked for size 10.
    EXPECT_EQ(page.find(QStringLiteral("INSTITUTO VELMORA"))->size, 10);
    EXPECT_EQ(page.find(QStringLiteral("NO SE APLICA A ESTE RECIBO")), nullptr);
    // recibo() never sets cancelado, so no cancel mark is drawn.
    EXPECT_EQ(page.find(kMarcaCancelado), nullptr);
}

// The first concept line takes 23 characters of the concept after "Concepto: ", and the rest goes
// to the next line. In the layout test the cut falls on the space after ESTUDIOS, leaving "CON
// SELLO1".
TEST(ReciboOtrosIngresos, FortyCharacterConceptSplitsTwentyThreeAndSeventeen) {
    auto rec = std::make_shared<print::Recorder>();
    ReciboOtrosIngresos r = recibo();
    r.concepto = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCD");
    {
        print::Printer p(rec);
        dibujarReciboOtrosIngresos(p, campus(), r);
        p.endDoc();
    }
    const print::Page& page = rec->lastPage();
    EXPECT_NE(page.find(QStringLiteral("Concepto: ABCDEFGHIJKLMNOPQRSTUVW")), nullptr);
    EXPECT_NE(page.find(QStringLiteral("XYZ0123456789ABCD")), nullptr);
}

TEST(ReciboOtrosIngresos, ACancelledChargeSaysSo) {
    auto rec = std::make_shared<print::Recorder>();
    ReciboOtrosIngresos r = recibo();
    r.cancelado = true;
    {
        print::Printer p(rec);
        dibujarReciboOtrosIngresos(p, campus(), r);
        p.endDoc();
    }
    // The only change from the layout test is cancelado = true, which adds the kMarcaCancelado
    // item.
    const print::TextItem* marca = rec->lastPage().find(kMarcaCancelado);
    ASSERT_NE(marca, nullptr);
    // A larger y means further down the page, so the mark must be drawn below the concept.
    EXPECT_GT(marca->cells.y(), rec->lastPage().findStartingWith(QStringLiteral("Concepto: "))->cells.y());
}
