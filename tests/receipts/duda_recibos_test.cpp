// A cancellation or an invoice whose commit's answer is lost. In the windows,
// with the server out of reach of the look: the window says that nobody
// knows, the station keeps the doubt and its next save looks again first,
// never cancelling or marking twice, and another receipt's save hears the
// earlier verdict and is done; the invoice, printed before its mark commits,
// says when that paper is void. At the rule, two saves alike in one second:
// the second's lost answer is never taken for the first's work.
#include "recibos_fixture.h"
#include "eleccion.h"
#include "platform/db/messages.h"
#include "receipts/cancelacion.h"
#include "receipts/factura.h"
#include "receipts/facturacion.h"
#include "receipts/frmFacturaRecibos.h"
#include "receipts/frmcancelaciones.h"
#include "session/dataaccess.h"
#include "session/dudas_propias.h"
#include "session/roles.h"
#include "support/dicho.h"
#include "support/duda_en_ventana.h"
#include "support/respuesta_perdida.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <memory>

using namespace kelba;
using namespace kelba::receipts;

namespace {

class DudaRecibosTest : public test::RecibosBase {
protected:
    static inline const QString kEva = QStringLiteral("210101E01");
    static inline const QString kRaul = QStringLiteral("210101R01");
    static inline const QString kCancelada = QStringLiteral("Se ha generado la cancelación satisfactoriamente");
    static inline const QString kPregunta =
        QStringLiteral("estas bien seguro, porque cuando des clic no podrás deshacer la operación");
    static inline const QString kComentario = QStringLiteral("ALTA CAPTURADA DOS VECES");

    // The receipt of a folio that names several: always the `i`-th offered.
    static ElegirRecibo elegir(int i) {
        return [i](qint64, const QList<OpcionRecibo>&) { return std::optional<int>(i); };
    }
    void SetUp() override {
        RecibosBase::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        alumno(kEva);
        alumno(kRaul);
    }
    // Eva's enrolment paid whole: two first-payment receipts under folio 9,
    // the registration part numbered by folio type 0 and the rest by the
    // enrolment series, and the obligation they settled.
    void altaEnDosRecibos() {
        using F = test::RecibosBase::Fila;
        cobro(F{kEva, 9, QStringLiteral("CPCI"), 2, 2021, 300, 0, 1, kHoy, {}, 2, QStringLiteral("bdfoli0")});
        cobro(F{kEva, 9, QStringLiteral("CPCI"), 2, 2021, 550, 0, 1, kHoy, {}, 1, QStringLiteral("folioIns")});
        primerPago(kEva, 1, 1);
    }
    QString codigoSerie(const QString& serie) {
        return conn()
            .scalar(QStringLiteral("SELECT bdcome FROM cobros WHERE bdfoli = 9 AND bdserie = ?"), {serie})
            .toString();
    }
    int contarSql(const QString& sql) { return conn().scalar(sql).toInt(); }
};
KELBA_DB_TEST_SUITE(DudaRecibosTest);

}  // namespace

// Each kind of receipt, cancelled from the window with the answer lost and
// the server out of reach: the next "Aceptar" looks for it first, found it
// closes the window as after the cancellation, not there it cancels once.
TEST_P(DudaRecibosTest, ACancellationInDoubtIsLookedForBeforeTheWindowCancelsAgain) {
    cobro({kEva, 39, QStringLiteral("C"), 9});
    cobro({kEva, 40, QStringLiteral("C"), 10});
    cobro({kRaul, 60, QStringLiteral("CPCI"), 2, 2021, 850, 3});
    primerPago(kRaul, 1, 1);
    otroIngreso(1, 5, kEva, 350);
    const struct {
        const char* clase;
        bool primerPago;
        bool otrosIngresos;
        QString folio;
        QString que;
        QString contar;     // the rows the cancellation writes
        QString restaurar;  // the receipt live again, as each round starts
    } casos[] = {
        {"tuition", false, false, QStringLiteral("40"),
         QStringLiteral("la cancelación del recibo de $350.00 del alumno 210101E01 con el folio 40"),
         QStringLiteral("SELECT COUNT(*) FROM cancelaciones"),
         QStringLiteral("UPDATE cobros SET bdcome = 'C' WHERE bdfoli = 40; DELETE FROM cancelaciones")},
        {"first payment", true, false, QStringLiteral("60"),
         QStringLiteral("la cancelación del primer pago de $850.00 del alumno 210101R01 con el folio 60"),
         QStringLiteral("SELECT COUNT(*) FROM cancelaAbono"),
         QStringLiteral("UPDATE cobros SET bdcome = 'CPCI' WHERE bdfoli = 60; DELETE FROM cancelaAbono; "
                        "UPDATE PrimerPago SET bolPagado = 1")},
        {"other income", false, true, QStringLiteral("5"),
         QStringLiteral("la cancelación del recibo de otros ingresos de $350.00 del alumno 210101E01 con el folio 5"),
         QStringLiteral("SELECT COUNT(*) FROM OtrosIngresos WHERE Estatus = 'CANCEL'"),
         QStringLiteral("UPDATE OtrosIngresos SET Estatus = 'C'")},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.clase);
        frmcancelaciones w;
        w.Parametros(QString(), k.primerPago);
        w.chkOtrosIngresos->setChecked(k.otrosIngresos);
        const test::GuardadoDeVentana g{[&] { w.Command1->click(); }, [&] { return contarSql(k.contar); }, k.que};
        const test::ComprobarVentana ver{
            // Nobody knows: the receipt stays shown, the window open.
            .enDuda =
                [&](bool) {
                    EXPECT_NE(w.result(), QDialog::Accepted);
                    EXPECT_TRUE(w.Command1->isEnabled());
                },
            // As after the cancellation, once it is known done.
            .saldada =
                [&](bool grabada) {
                    EXPECT_EQ(w.result(), QDialog::Accepted);
                    EXPECT_EQ(ui.script.texts().contains(kCancelada), !grabada);
                }};
        for (const bool grabada : {true, false}) {
            fixture().execScript(k.restaurar);
            w.setResult(QDialog::Rejected);
            buscarFolio(w, k.folio);
            ASSERT_TRUE(w.Command1->isEnabled());
            w.Text1->setText(kComentario);
            test::DudaSaldada(cnConexion, ui.script, g, grabada, ver);
        }
    }
}

// Eva's receipt 40 cancelled with its answer lost, then Raul's receipt 41 in
// the window opened again at the same station (Eva's, modal, closed first:
// while it lives its doubt is its own to tell): Raul's is never swallowed by
// Eva's. While the server is away it is refused, naming both; once it
// answers, Eva's verdict is said in its own words, and Raul's receipt is the
// one cancelled, the window ending as after any cancellation.
TEST_P(DudaRecibosTest, AnotherReceiptsCancellationHearsTheEarlierVerdictAndIsCancelled) {
    cobro({kEva, 39, QStringLiteral("C"), 9});
    cobro({kEva, 40, QStringLiteral("C"), 10});
    cobro({kRaul, 38, QStringLiteral("C"), 9});
    cobro({kRaul, 41, QStringLiteral("C"), 10});
    const auto canceladas = [&](int folio) {
        return contarSql(QStringLiteral("SELECT COUNT(*) FROM cancelaciones WHERE bdfoli = %1").arg(folio));
    };
    for (const bool grabada : {true, false}) {
        fixture().execScript(QStringLiteral("UPDATE cobros SET bdcome = 'C'; DELETE FROM cancelaciones"));
        auto eva = std::make_unique<frmcancelaciones>();
        buscarFolio(*eva, QStringLiteral("40"));
        eva->Text1->setText(kComentario);
        std::unique_ptr<frmcancelaciones> raul;
        const test::GuardadoDeVentana primero{
            [&] { eva->Command1->click(); }, [&] { return canceladas(40); },
            QStringLiteral("la cancelación del recibo de $350.00 del alumno 210101E01 con el folio 40")};
        const test::OtroSujeto otro{{[&] { raul->Command1->click(); }, [&] { return canceladas(41); }, QString()},
                                    QStringLiteral("la cancelación del recibo con el folio 41 del alumno 210101R01"),
                                    QStringLiteral("cancélalo de nuevo"),
                                    [&] {
                                        eva.reset();
                                        raul = std::make_unique<frmcancelaciones>();
                                        buscarFolio(*raul, QStringLiteral("41"));
                                        raul->Text1->setText(kComentario);
                                    }};
        test::OtroSujetoTrasLaDuda(cnConexion, ui.script, primero, otro, grabada);
        EXPECT_EQ(come(41, kRaul), QStringLiteral("CANCEL"));
        EXPECT_EQ(come(40, kEva), grabada ? QStringLiteral("CANCEL") : QStringLiteral("C"));
        EXPECT_EQ(raul->result(), QDialog::Accepted);
        EXPECT_EQ(ui.script.texts().last(), kCancelada);
        EXPECT_EQ(contarSql(QStringLiteral("SELECT COUNT(*) FROM cancelaciones WHERE bdfoli = 41 AND bdtipo = 0")), 1);
    }
}

// An enrolment paid whole leaves two receipts of one number: one is
// cancelled, then the other with the same comment, whose answer is lost
// before its commit reached the server. The log row the first wrote is not
// taken for the second's: the window says that nothing was recorded, and the
// receipt stays to be cancelled once.
TEST_P(DudaRecibosTest, TheSecondPartOfAnEnrolmentCancelledWithTheSameCommentAndLostIsNotRecorded) {
    altaEnDosRecibos();
    frmcancelaciones w;
    w.Parametros(QString(), true);
    test::elegirRecibo(ui.script, 0);
    buscarFolio(w, QStringLiteral("9"));
    w.Text1->setText(kComentario);
    w.Command1->click();
    ASSERT_EQ(ui.script.texts().last(), kCancelada);
    ASSERT_EQ(codigoSerie(QStringLiteral("folioIns")), QStringLiteral("CANCCPCI"));

    frmcancelaciones otra;
    otra.Parametros(QString(), true);
    buscarFolio(otra, QStringLiteral("9"));
    ASSERT_EQ(otra.Label13->text(), QStringLiteral("300.00"));
    otra.Text1->setText(kComentario);
    ui.script.clear();
    cnConexion.loseNextCommitAnswer(db::Connection::LostAnswer::BeforeCommit);
    otra.Command1->click();
    EXPECT_FALSE(cnConexion.losesNextCommitAnswer());
    cnConexion.loseNextCommitAnswer(std::nullopt);
    EXPECT_EQ(ui.script.texts(),
              QStringList({kPregunta, db::notRecordedAfterLostAnswer(QStringLiteral(
                                          "la cancelación del primer pago de $300.00 del alumno 210101E01 con el folio 9"))}));
    EXPECT_NE(otra.result(), QDialog::Accepted);
    EXPECT_EQ(codigoSerie(QStringLiteral("bdfoli0")), QStringLiteral("CPCI"));
    EXPECT_EQ(codigoSerie(QStringLiteral("folioIns")), QStringLiteral("CANCCPCI"));
    EXPECT_EQ(contar(QStringLiteral("cancelaAbono")), 1);

    // Nothing is kept in doubt: the next "Aceptar" cancels it, once.
    ui.script.clear();
    otra.Command1->click();
    EXPECT_EQ(ui.script.texts(), QStringList({kPregunta, kCancelada}));
    EXPECT_EQ(codigoSerie(QStringLiteral("bdfoli0")), QStringLiteral("CANCCPCI"));
    EXPECT_EQ(contar(QStringLiteral("cancelaAbono")), 2);
}

// Two cancellations alike in one second (the same operator, time and
// comment; two receipts of one number, two sales of one folio): the
// second's answer lost before its commit is "not recorded" while the first's
// rows stand; lost after it, the second is recorded.
TEST_P(DudaRecibosTest, OfTwoCancellationsAlikeInOneSecondTheSecondsLostAnswerIsItsOwn) {
    cobro({kEva, 39, QStringLiteral("C"), 9});
    cobro({kEva, 40, QStringLiteral("C"), 10});
    cobro({kRaul, 38, QStringLiteral("C"), 9});
    cobro({kRaul, 40, QStringLiteral("C"), 10});
    altaEnDosRecibos();
    // Two studio sales of different folio series that reached folio 5.
    otroIngreso(1, 5, kEva, 350, QTime(9, 0), 2);
    otroIngreso(1, 5, kEva, 350, QTime(9, 30), 3);
    const DatosCancelacion d{{.usuario = 27, .puesto = rol::kAdministrador, .fecha = kHoy, .hora = kHora},
                             kComentario};
    const struct {
        const char* clase;
        std::function<ReciboACancelar()> buscar;  // a live receipt of the folio
        std::function<QString(const ReciboACancelar&)> que;
        QString cancelados;  // how many of the two are cancelled
        QString log;         // their log rows (none for other income)
    } casos[] = {
        {"tuition", [&] { return BuscarCobro(conn(), 1, 40, 0, elegir(0)); },
         [](const ReciboACancelar& r) {
             return QStringLiteral("la cancelación del recibo de $350.00 del alumno %1 con el folio 40").arg(r.credencial.trimmed());
         },
         QStringLiteral("SELECT COUNT(*) FROM cobros WHERE bdfoli = 40 AND bdcome = 'CANCEL'"),
         QStringLiteral("SELECT COUNT(*) FROM cancelaciones")},
        {"first payment", [&] { return BuscarPrimerPago(conn(), 1, 9, 0, elegir(0)); },
         [](const ReciboACancelar&) {
             return QStringLiteral("la cancelación del primer pago de $300.00 del alumno 210101E01 con el folio 9");
         },
         QStringLiteral("SELECT COUNT(*) FROM cobros WHERE bdfoli = 9 AND bdcome = 'CANCCPCI'"),
         QStringLiteral("SELECT COUNT(*) FROM cancelaAbono")},
        {"other income", [&] { return BuscarOtroIngreso(conn(), 1, 5); },
         [](const ReciboACancelar&) {
             return QStringLiteral("la cancelación del recibo de otros ingresos de $350.00 del alumno 210101E01 con el folio 5");
         },
         QStringLiteral("SELECT COUNT(*) FROM OtrosIngresos WHERE Folio = 5 AND Estatus = 'CANCEL'"),
         QStringLiteral("SELECT COUNT(*) FROM OtrosIngresos WHERE Folio = 5 AND Estatus = 'CANCEL'")},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.clase);
        grabarCancelacion(conn(), k.buscar(), d);
        const ReciboACancelar segundo = k.buscar();
        test::NoGrabadaConRespuestaPerdida(conn(), [&] { grabarCancelacion(conn(), segundo, d); }, k.que(segundo));
        EXPECT_EQ(contarSql(k.cancelados), 1);
        EXPECT_EQ(contarSql(k.log), 1);
        test::GrabadaConRespuestaPerdida(conn(), [&] { grabarCancelacion(conn(), segundo, d); });
        EXPECT_EQ(contarSql(k.cancelados), 2);
        EXPECT_EQ(contarSql(k.log), 2);
    }
}

// Two receipts of one number (two students) invoiced in one second: the
// second's mark lost before its commit is not recorded, the first's stands;
// lost after it, the second is marked.
TEST_P(DudaRecibosTest, OfTwoInvoicesAlikeInOneSecondTheSecondsLostMarkIsItsOwn) {
    cobro({kEva, 70, QStringLiteral("C"), 1});
    cobro({kRaul, 70, QStringLiteral("C"), 1});
    const auto marcados = [&] { return contarSql(QStringLiteral("SELECT COUNT(*) FROM cobros WHERE bdfact = 100")); };
    const ReciboAFacturar primero = BuscarReciboAFacturar(conn(), 1, 70, elegir(0));
    const ReciboAFacturar segundo = BuscarReciboAFacturar(conn(), 1, 70, elegir(1));
    ASSERT_NE(primero.credencial, segundo.credencial);
    grabarFactura(conn(), primero, [] {});
    test::NoGrabadaConRespuestaPerdida(
        conn(), [&] { grabarFactura(conn(), segundo, [] {}); },
        QStringLiteral("la marca de facturado del recibo de $350.00 del alumno %1 con el folio 70").arg(segundo.credencial.trimmed()));
    EXPECT_EQ(marcados(), 1);
    test::GrabadaConRespuestaPerdida(conn(), [&] { grabarFactura(conn(), segundo, [] {}); });
    EXPECT_EQ(marcados(), 2);
}

class DudaFacturaTest : public DudaRecibosTest {
protected:
    void SetUp() override {
        DudaRecibosTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        conn().exec(QStringLiteral("INSERT INTO rfc (bdcred, bdnomb, bddomi, bdciud, bdrfc) "
                                   "VALUES (?, 'LUZ SOTO', 'AV. VALLARTA 10', 'GUADALAJARA', 'SOLL-800101-XY1')"),
                    {kEva});
        cobro({kEva, 70, QStringLiteral("C"), 1});
    }
    int marcado(int folio = 70) {
        return contarSql(QStringLiteral("SELECT COUNT(*) FROM cobros WHERE bdfoli = %1 AND bdfact = 100").arg(folio));
    }
    static inline const QString kQue =
        QStringLiteral("la marca de facturado del recibo de $350.00 del alumno 210101E01 con el folio 70");
    // Printed before its mark commits: a mark known not recorded voids it.
    static inline const QString kNoVale = db::notRecordedAfterLostAnswer(kQue) + QStringLiteral("\n") + mensaje::kFacturaNoVale;
    // The same receipt's mark in doubt, found not there when it is invoiced again.
    static inline const QString kEnDudaNoVale = QStringLiteral(
        "Se revisó en el servidor la marca de facturado del recibo de $350.00 del alumno 210101E01 con el folio 70, que "
        "había quedado en duda al perderse la conexión: no está, no se grabó. La factura que se imprimió entonces no "
        "vale: destrúyela; se imprime ahora la que vale.");
};
KELBA_DB_TEST_SUITE(DudaFacturaTest);

// The mark known not recorded at once: the invoice already printed is said
// to be void, the receipt stays shown and is invoiced again.
TEST_P(DudaFacturaTest, AnInvoiceWhoseMarkIsKnownNotRecordedIsSaidVoidAndInvoicedAgain) {
    frmFacturaRecibos w;
    buscarFolio(w, QStringLiteral("70"));
    ASSERT_TRUE(w.Command1->isEnabled());
    cnConexion.loseNextCommitAnswer(db::Connection::LostAnswer::BeforeCommit);
    w.Command1->click();
    EXPECT_FALSE(cnConexion.losesNextCommitAnswer());
    cnConexion.loseNextCommitAnswer(std::nullopt);
    EXPECT_EQ(ui.script.texts().last(), kNoVale);
    EXPECT_EQ(impresora->count(), 1);
    EXPECT_EQ(marcado(), 0);
    EXPECT_TRUE(w.Command1->isEnabled());
    EXPECT_EQ(w.Label10->text(), kEva);

    ui.script.clear();
    w.Command1->click();
    EXPECT_EQ(ui.script.texts().last(), kImpresionEnviada);
    EXPECT_EQ(impresora->count(), 2);
    EXPECT_EQ(marcado(), 1);
}

// The mark's answer lost with the server out of reach: nobody knows whether
// the paper printed stands. The next "Imp. Factura" of the receipt looks
// first: recorded, the paper stands and nothing is printed or marked again;
// not there, that paper is said to be void before the invoice is printed and
// marked once.
TEST_P(DudaFacturaTest, AnInvoiceInDoubtIsLookedForBeforeItIsPrintedAgain) {
    for (const bool grabada : {true, false}) {
        fixture().exec(QStringLiteral("UPDATE cobros SET bdfact = 1 WHERE bdfoli = 70"));
        impresora->clear();
        frmFacturaRecibos w;
        buscarFolio(w, QStringLiteral("70"));
        const test::GuardadoDeVentana g{[&] { w.Command1->click(); }, [&] { return marcado(); }, kQue};
        test::DudaSaldada(cnConexion, ui.script, g, grabada,
                          {.enDuda =
                               [&](bool) {
                                   EXPECT_EQ(impresora->count(), 1);
                                   EXPECT_TRUE(w.Command1->isEnabled());
                               },
                           // As after the invoice, once its mark is known.
                           .saldada =
                               [&](bool estaba) {
                                   const QStringList dichos = ui.script.texts();
                                   EXPECT_EQ(dichos.count(test::Dicho(kEnDudaNoVale)), estaba ? 0 : 1);
                                   EXPECT_EQ(dichos.contains(kImpresionEnviada), !estaba);
                                   if (!estaba) {
                                       EXPECT_LT(dichos.indexOf(test::Dicho(kEnDudaNoVale)), dichos.indexOf(kImpresionEnviada));
                                   }
                                   EXPECT_EQ(impresora->count(), estaba ? 1 : 2);
                                   EXPECT_FALSE(w.Command1->isEnabled());
                                   EXPECT_TRUE(w.txtfoli->text().isEmpty());
                               }});
    }
}

// Eva's invoice, its mark in doubt, then Raul's receipt invoiced in the same
// window: Raul's is never swallowed by Eva's. While the server is away it is
// refused before it prints, naming both; once it answers, Eva's verdict is
// said (not there: her paper is void), and Raul's invoice is printed and
// marked, once.
TEST_P(DudaFacturaTest, AnotherReceiptsInvoiceHearsTheEarlierVerdictAndIsPrinted) {
    conn().exec(QStringLiteral("INSERT INTO rfc (bdcred, bdnomb, bddomi, bdciud, bdrfc) "
                               "VALUES (?, 'RAUL DIAZ', 'CALLE 5 NUM 20', 'ZAPOPAN', 'DIAR-750505-AB2')"),
                {kRaul});
    cobro({kRaul, 71, QStringLiteral("C"), 1});
    for (const bool grabada : {true, false}) {
        fixture().exec(QStringLiteral("UPDATE cobros SET bdfact = 1"));
        impresora->clear();
        frmFacturaRecibos w;
        buscarFolio(w, QStringLiteral("70"));
        const test::GuardadoDeVentana eva{[&] { w.Command1->click(); }, [&] { return marcado(70); }, kQue};
        const test::OtroSujeto raul{
            {[&] { w.Command1->click(); }, [&] { return marcado(71); }, QString()},
            QStringLiteral("la marca de facturado del recibo con el folio 71 del alumno 210101R01"),
            QStringLiteral("destruye la factura que se imprimió entonces, que no vale, y factura el recibo de nuevo"),
            [&] { buscarFolio(w, QStringLiteral("71")); }};
        test::OtroSujetoTrasLaDuda(cnConexion, ui.script, eva, raul, grabada);
        // Eva's paper, then Raul's invoice, his own.
        ASSERT_EQ(impresora->count(), 2);
        EXPECT_TRUE(impresora->last().pages.value(0).allTexts().join(QLatin1Char(' ')).contains(QStringLiteral("RAUL DIAZ")));
        EXPECT_EQ(ui.script.texts().last(), kImpresionEnviada);
        EXPECT_FALSE(w.Command1->isEnabled());
        EXPECT_TRUE(w.txtfoli->text().isEmpty());
    }
}
