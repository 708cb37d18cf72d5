// A receipt named as its paper names it. A new student's two receipts of one
// payment, both folio 1 of the campus, as the new-student save writes them:
// the registration part ("Reporte Efectivo Alta.", 300.00, under the shift's
// series bdfoli0, bdfact 2) and the payment ("Inscrip. y/o 1er. Coleg.",
// 730.00, under folioIns). The choice of the cancellation and of the reprint
// lists each by its paper's concept, its series and the amount the choice
// acts on; each acts on the one chosen alone, and the reprint prints each as
// it was printed.
#include "recibos_fixture.h"
#include "eleccion.h"
#include "cashier/concepto_recibo.h"
#include "receipts/factura.h"
#include "receipts/facturacion.h"
#include "receipts/frmFacturaRecibos.h"
#include "receipts/frmReimprimeRecibo.h"
#include "receipts/frmcancelaciones.h"
#include "receipts/reimpresion.h"
#include "server/marca_factura.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace kelba;
using namespace kelba::receipts;

namespace {
const QString kAnaPapel = QStringLiteral("210101A01");
const QString kConceptoReportePapel = QStringLiteral("Reporte Efectivo Alta.");
const QString kConceptoPrimerPagoPapel = QStringLiteral("Inscrip. y/o 1er. Coleg.");
const QString kCanceladaPapel = QStringLiteral("Se ha generado la cancelación satisfactoriamente");
}  // namespace

class PapelReciboTest : public test::RecibosBase {
protected:
    void SetUp() override {
        RecibosBase::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        alumno(kAnaPapel, 1, QDate(2021, 3, 8));
        // An earlier week, so that neither receipt is her only income.
        cobro({.cred = kAnaPapel, .folio = 7, .semana = 9, .fecha = QDate(2021, 3, 8)});
        // The registration row first, as the save writes it, then the payment's.
        cobro({.cred = kAnaPapel, .folio = 1, .come = QStringLiteral("CPCI"), .semana = 10, .pesos = 300, .fact = 2,
               .serie = QStringLiteral("bdfoli0")});
        cobro({.cred = kAnaPapel, .folio = 1, .come = QStringLiteral("CPCI"), .semana = 10, .pesos = 730, .fact = 1,
               .serie = QStringLiteral("folioIns")});
        primerPago(kAnaPapel, 1, 1);
    }

    // What the choice lists for the two receipts: the payment's (the latest
    // row) first.
    static test::RecibosListados listadoEsperado() {
        const QStringList comun{kAnaPapel, QStringLiteral("RUIZ SOTO ANA"), QStringLiteral("15/marzo/2021")};
        return {comun + QStringList{kConceptoPrimerPagoPapel, QStringLiteral("Inscripciones"), QStringLiteral("$730.00"),
                                    QStringLiteral("(2021) - 10")},
                comun + QStringList{kConceptoReportePapel, QStringLiteral("Tipo de folio 0"), QStringLiteral("$300.00"),
                                    QStringLiteral("(2021) - 10")}};
    }

    // "serie code amount" of the folio's rows, in the order written.
    QStringList filas() {
        QStringList out;
        const db::Recordset r = conn().query(
            QStringLiteral("SELECT bdserie, bdcome, bdimpc FROM cobros WHERE bdfoli = 1 ORDER BY id"));
        for (const auto& f : r.rows())
            out << QStringLiteral("%1 %2 %3").arg(f[0].toString(), f[1].toString(), db::moneyFromVariant(f[2]).decimal());
        return out;
    }

    // The first-payment cancellation, from the folio to OK, choosing `fila`
    // when the folio names several: "total shown", and what the choice listed.
    QString cancelarPrimerPago(std::optional<int> fila, test::RecibosListados* listados = nullptr) {
        frmcancelaciones w;
        w.Parametros(QString(), true);
        if (fila) test::elegirRecibo(ui.script, *fila, listados);
        w.txtfoli->setText(QStringLiteral("1"));
        int enter = 13;
        w.txtfoli_KeyPress(enter);
        if (!w.Command1->isEnabled()) return ui.script.texts().join(QLatin1Char('|'));
        const QString total = w.Label13->text();
        ui.script.queueAnswer(ui::Answer::Ok);
        w.Command1->click();
        EXPECT_EQ(ui.script.texts().last(), kCanceladaPapel);
        ui.script.clear();
        return total;
    }

    // The reprint of folio 1, choosing `fila`: the page it drew, as lines of cells.
    QStringList reimprimir(int fila, test::RecibosListados* listados = nullptr, QString* documento = nullptr) {
        frmReimprimeRecibo w;
        test::elegirRecibo(ui.script, fila, listados);
        w.txtfoli->setText(QStringLiteral("1"));
        w.txtcred->setText(kAnaPapel);
        w.dtpFechaCobro->setDate(kHoy);
        w.cmdRecuperar->click();
        if (!w.cmdImprimir->isEnabled()) return ui.script.texts();
        impresora->clear();
        w.cmdImprimir->click();
        if (impresora->count() != 1) return ui.script.texts();
        if (documento) *documento = impresora->last().name;
        ui.script.clear();
        return print::cellLines(impresora->lastPage());
    }
};
KELBA_DB_TEST_SUITE(PapelReciboTest);

TEST_P(PapelReciboTest, TheCancellationListsEachReceiptAsItsPaperAndCancelsTheOneChosen) {
    test::RecibosListados listados;
    EXPECT_EQ(cancelarPrimerPago(1, &listados), QStringLiteral("300.00"));
    EXPECT_EQ(listados, listadoEsperado());
    // The registration alone is cancelled; the payment stays, whole.
    EXPECT_EQ(filas(), (QStringList{QStringLiteral("bdfoli0 CANCCPCI 300.00"), QStringLiteral("folioIns CPCI 730.00")}));
    EXPECT_EQ(contar(QStringLiteral("cancelaAbono")), 1);

    // The payment is then the folio's only first payment: found without a choice.
    EXPECT_EQ(cancelarPrimerPago(std::nullopt), QStringLiteral("730.00"));
    EXPECT_EQ(filas(),
              (QStringList{QStringLiteral("bdfoli0 CANCCPCI 300.00"), QStringLiteral("folioIns CANCCPCI 730.00")}));
}

TEST_P(PapelReciboTest, ChoosingThePaymentCancelsItsRowAloneWithTheAmountShown) {
    test::RecibosListados listados;
    EXPECT_EQ(cancelarPrimerPago(0, &listados), QStringLiteral("730.00"));
    EXPECT_EQ(listados, listadoEsperado());
    EXPECT_EQ(filas(), (QStringList{QStringLiteral("bdfoli0 CPCI 300.00"), QStringLiteral("folioIns CANCCPCI 730.00")}));
}

// The registration receipt is reprinted as "Reporte Efectivo Alta." with its
// 300.00, its block as the registration's paper printed it; the payment's as
// "Inscrip. y/o 1er. Coleg." with its 730.00.
TEST_P(PapelReciboTest, TheReprintListsBothAndPrintsEachAsItWasPrinted) {
    test::RecibosListados listados;
    QString documento;
    const QStringList reporte = reimprimir(1, &listados, &documento);
    EXPECT_EQ(listados, listadoEsperado());
    EXPECT_EQ(reporte.mid(5, 12), (QStringList{
                                      QStringLiteral("4.10|Credencial:  ") + kAnaPapel,
                                      QStringLiteral("5.10|RUIZ SOTO ANA"),
                                      QStringLiteral("6.10|Concepto: Reporte Efectivo Alta."),
                                      QStringLiteral("7.10|Importe del Pago: $300.00"),
                                      // The registration's paper prints no weeks, nor does its reprint.
                                      QStringLiteral("8.10|       SUBTOTAL --->  $258.62"),
                                      QStringLiteral("9.10|         I.V.A. --->   $41.38"),
                                      QStringLiteral("10.10|          TOTAL --->  $300.00"),
                                      QStringLiteral("11.10|-----------------------------"),
                                      QStringLiteral("12.10|       Efectivo --->  $300.00"),
                                      QStringLiteral("13.10|         Cambio --->    $0.00"),
                                      QStringLiteral("14.80|(TRESCIENTOS PESOS 00/100 M.N.)"),
                                      QStringLiteral("15.80|============================="),
                                  }))
        << reporte.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(documento, QStringLiteral("reimpresion recibo de reporte de alta folio 1 ") + kAnaPapel);

    const QStringList pago = reimprimir(0, &listados, &documento);
    EXPECT_EQ(listados, listadoEsperado());
    EXPECT_EQ(pago.mid(7, 2), (QStringList{QStringLiteral("6.10|Concepto: Inscrip. y/o 1er. Coleg."),
                                           QStringLiteral("7.10|Importe del Pago: $730.00")}))
        << pago.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(pago.contains(QStringLiteral("10.10|          TOTAL --->  $730.00")))
        << pago.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(documento, QStringLiteral("reimpresion recibo de primer pago folio 1 ") + kAnaPapel);
    // Reprinting writes nothing.
    EXPECT_EQ(filas(), (QStringList{QStringLiteral("bdfoli0 CPCI 300.00"), QStringLiteral("folioIns CPCI 730.00")}));
}

// The registration receipt invoiced on its own keeps what it is: the invoice
// marks its row as the registration's, invoiced; looked up again for its
// invoice, reprinted or cancelled, it is still "Reporte Efectivo Alta." with
// its 300.00, and the day's invoice still lists its folio apart. The
// payment's receipt of the number keeps its own mark.
TEST_P(PapelReciboTest, TheRegistrationReceiptInvoicedOnItsOwnKeepsItsName) {
    conn().exec(QStringLiteral("INSERT INTO rfc (bdcred, bdnomb, bddomi, bdciud, bdrfc) "
                               "VALUES (?, 'LUZ SOTO', 'AV. VALLARTA 10', 'GUADALAJARA', 'SOLL-800101-XY1')"),
                {kAnaPapel});
    const auto marcas = [this] {
        QStringList out;
        const db::Recordset r =
            conn().query(QStringLiteral("SELECT bdserie, bdfact FROM cobros WHERE bdfoli = 1 ORDER BY id"));
        for (const auto& f : r.rows()) out << f[0].toString() + QLatin1Char(' ') + f[1].toString();
        return out;
    };
    const auto facturar = [this](test::RecibosListados* listados) {
        frmFacturaRecibos w;
        test::elegirRecibo(ui.script, 1, listados);
        w.txtfoli->setText(QStringLiteral("1"));
        int enter = 13;
        w.txtfoli_KeyPress(enter);
        EXPECT_EQ(w.Label13->text(), QStringLiteral("300.00"));
        EXPECT_TRUE(w.Command1->isEnabled()) << ui.script.texts().join(QLatin1Char('|')).toStdString();
        ui.script.clear();
        w.Command1->click();
        EXPECT_EQ(ui.script.texts().value(1), kImpresionEnviada);
        ui.script.clear();
    };
    test::RecibosListados listados;
    facturar(&listados);
    EXPECT_EQ(listados, listadoEsperado());
    const QStringList facturadas{QStringLiteral("bdfoli0 %1").arg(int(server::factura::RegistroFacturada)),
                                 QStringLiteral("folioIns %1").arg(int(server::factura::Ordinaria))};
    EXPECT_EQ(marcas(), facturadas);

    // Invoiced already: found again under its own name, and its invoice
    // printed again writes nothing.
    facturar(&listados);
    EXPECT_EQ(listados, listadoEsperado());
    EXPECT_EQ(marcas(), facturadas);
    EXPECT_EQ(impresora->count(), 2);

    // The day's invoice sums the payment and lists the folio apart for its
    // registration part.
    const RecibosDelDia d = LeerRecibosDelDia(conn(), 1, kHoy);
    EXPECT_EQ(d.exceptuados, QList<qint64>{1});
    EXPECT_EQ(d.total, Money::pesos(730));

    // The reprint lists and prints it as its paper.
    const QStringList reporte = reimprimir(1, &listados);
    EXPECT_EQ(listados, listadoEsperado());
    EXPECT_TRUE(reporte.contains(QStringLiteral("6.10|Concepto: Reporte Efectivo Alta.")))
        << reporte.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(reporte.contains(QStringLiteral("7.10|Importe del Pago: $300.00")))
        << reporte.join(QLatin1Char('\n')).toStdString();

    // So does the cancellation's choice, which cancels it alone.
    EXPECT_EQ(cancelarPrimerPago(1, &listados), QStringLiteral("300.00"));
    EXPECT_EQ(listados, listadoEsperado());
    EXPECT_EQ(filas(), (QStringList{QStringLiteral("bdfoli0 CANCCPCI 300.00"), QStringLiteral("folioIns CPCI 730.00")}));
}

// The choice and the reprint name the two parts by the cashier kit's own
// concepts, those the first payment's papers print.
TEST(ConceptoRecibo, TheFirstPaymentsTwoPapersAreNamedByTheKit) {
    EXPECT_EQ(cashier::ConceptoRecibo(cashier::ClaseTotales::Reporte), kConceptoReportePapel);
    EXPECT_EQ(cashier::ConceptoRecibo(cashier::ClaseTotales::PrimerPago), kConceptoPrimerPagoPapel);
}
