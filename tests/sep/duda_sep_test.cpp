// The SEP saves whose commit's answer is lost. In the windows (the cashier's
// payment and justification, the justification of arancel, the two
// cancellation lists), with the server out of reach of the look: the window
// says that nobody knows, keeps the doubt and looks again before its next
// save, never writing the same work twice. At the rule, two saves alike in
// one second: the second's lost answer is never taken for the first's work.
// A payment not recorded whose fee another station paid since is told done
// since by whose row it is, whatever its folio.
#include "sep_fixture.h"

#include "cashier/grabar_obra.h"
#include "platform/db/messages.h"
#include "platform/print/recorder.h"
#include "sep/cancelacion_sep.h"
#include "sep/cuotas_sep.h"
#include "sep/frmCobrosSEP.h"
#include "sep/frmcancelasep.h"
#include "sep/frmjustisep.h"
#include "session/dataaccess.h"
#include "session/dudas_propias.h"
#include "session/settings.h"
#include "support/buscar.h"
#include "support/corte_conexion.h"
#include "support/dicho.h"
#include "support/duda_en_ventana.h"
#include "support/reloj_falso.h"
#include "support/grabar.h"
#include "support/otra_estacion.h"
#include "support/respuesta_perdida.h"
#include "support/teclas.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTreeWidget>
#include <functional>
#include <memory>

using namespace kelba;
using namespace kelba::sep;
using test::buscar;

namespace {

// A scripted service that loses the answer of the commit that follows its
// `pierdeEn`-th input box, before that commit reaches the server.
class GuionQuePierde : public ui::ScriptedService {
public:
    db::Connection* conexion = nullptr;
    int pierdeEn = 0;
    std::optional<QString> input(const QString& prompt, const QString& title, const QString& defaultText) override {
        if (++vistas_ == pierdeEn) conexion->loseNextCommitAnswer(db::Connection::LostAnswer::BeforeCommit);
        return ScriptedService::input(prompt, title, defaultText);
    }

private:
    int vistas_ = 0;
};

class DudaSEPTest : public test::SepBase {
protected:
    void SetUp() override {
        SepBase::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        cuota(800);
    }
    void cobrar(frmCobrosSEP& w, const QString& importe) {
        w.txtAbono->setText(importe);
        w.txtefec->setText(importe);
        test::pulsar(w, &frmCobrosSEP::txtefec_KeyPress, 13);
    }
    int contarSql(const QString& sql) { return conn().scalar(sql).toInt(); }
    // Ana's 800 on her first instalment, its answer lost with the server out
    // of reach: recorded there (`grabada`) or not.
    void pagoEnDuda(frmCobrosSEP& w, bool grabada) {
        test::GuardarSinSaber(cnConexion, ui.script,
                              {[&] { cobrar(w, QStringLiteral("800")); }, [&] { return filasSep(); }, kPagoDeAna,
                               {QStringLiteral("el recibo")}, QStringLiteral("1")},
                              grabada);
    }
    static inline const QString kPagoDeAna = QStringLiteral("el pago de arancel de $800.00 del alumno 250301A01");
    int justificacionesCaja() { return contarSql(QStringLiteral("SELECT COUNT(*) FROM OtrosIngresos")); }
    // A payment of Ana at campus 1 dated today, and a justification of arancel.
    void pagoDeHoy(int folio, int nuco) {
        pagoPrevio(kAna, nuco, 400, {{QStringLiteral("bdfcob"), kHoy}}, folio);
    }
    // Ana's two instalments paid today (folios 12 and 13), and two justifications (5 and 6).
    void dosDeCadaLista() {
        pagoDeHoy(12, 1);
        pagoDeHoy(13, 2);
        justificacionDeHoy(5);
        justificacionDeHoy(6);
    }
    void justificacionDeHoy(int folio) {
        test::insertar(conn(), QStringLiteral("justificasep"),
                       {{QStringLiteral("bdfoli"), folio}, {QStringLiteral("bdfjus"), kHoy},
                        {QStringLiteral("bdfant"), QDate(2025, 2, 14)}, {QStringLiteral("bdconc"), QStringLiteral("BECA")},
                        {QStringLiteral("bdarea"), QStringLiteral("est")}, {QStringLiteral("bdnuco"), 1},
                        {QStringLiteral("bdimp"), Money::pesos(400).decimal()}, {QStringLiteral("bdcred"), kAna},
                        {QStringLiteral("bdcanc"), 0}, {QStringLiteral("bdplan"), 1}});
    }
    // The administrator's station at campus 1, at the session's time.
    static Estacion administrador() {
        return {.usuario = 27, .puesto = rol::kAdministrador, .plantel = 1, .pc = QStringLiteral("CAJA-01"),
                .fecha = kHoy, .hora = kHora, .semana = 11};
    }
    static inline const QString kEva = QStringLiteral("250301A02");  // campus 1
    print::ScopedRecorder impresora;
};
KELBA_DB_TEST_SUITE(DudaSEPTest);

}  // namespace

// The cashier's payment with its answer lost and the server out of reach:
// the receipt drawn inside it is not sent but kept with the doubt, and the
// capture stays. The next Enter in the cash box looks first: recorded, the
// window goes on as after that payment (its folio, an empty capture) and its
// receipt is printed then; not there, it charges once and prints.
TEST_P(DudaSEPTest, APaymentInDoubtIsLookedForBeforeTheCashierChargesAgain) {
    for (const bool grabada : {true, false}) {
        fixture().execScript(QStringLiteral("DELETE FROM sep; DELETE FROM folios"));
        impresora->clear();
        frmCobrosSEP w;
        buscar(w, kAna);
        const test::GuardadoDeVentana g{[&] { cobrar(w, QStringLiteral("800")); }, [&] { return filasSep(); },
                                        QStringLiteral("el pago de arancel de $800.00 del alumno 250301A01"),
                                        {QStringLiteral("el recibo")}, QStringLiteral("1")};
        test::DudaSaldada(cnConexion, ui.script, g, grabada,
                          {.enDuda =
                               [&](bool) {
                                   EXPECT_EQ(impresora->count(), 0);
                                   EXPECT_FALSE(w.ultimoPago());
                                   EXPECT_EQ(w.txtcred->text(), kAna);
                               },
                           .saldada =
                               [&](bool) {
                                   ASSERT_TRUE(w.ultimoPago());
                                   EXPECT_EQ(w.ultimoPago()->folio1, 1);
                                   // Printed once either way: the kept receipt, or the new payment's.
                                   ASSERT_EQ(impresora->count(), 1);
                                   EXPECT_TRUE(impresora->last().pages.value(0).allTexts().join(QLatin1Char(' ')).contains(
                                       QStringLiteral("250301A01")));
                                   EXPECT_TRUE(w.txtcred->text().isEmpty());
                               }});
    }
}

// Ana's payment in doubt, then Eva's at the same cashier: Eva's is never
// swallowed by Ana's. While the server is away Eva's is refused, naming both;
// once it answers, Ana's verdict is said in its own words (her receipt
// printed when it is there), and Eva is charged, with her own folio and receipt.
TEST_P(DudaSEPTest, AnotherStudentsPaymentHearsTheEarlierVerdictAndIsCharged) {
    estudiante(kEva, 1);
    for (const bool grabada : {true, false}) {
        fixture().execScript(QStringLiteral("DELETE FROM sep; DELETE FROM folios"));
        impresora->clear();
        frmCobrosSEP w;
        buscar(w, kAna);
        const auto pagosDe = [&](const QString& cred) {
            return contarSql(QStringLiteral("SELECT COUNT(*) FROM sep WHERE bdcred = '%1'").arg(cred));
        };
        const test::GuardadoDeVentana ana{[&] { cobrar(w, QStringLiteral("800")); }, [&] { return pagosDe(kAna); },
                                          QStringLiteral("el pago de arancel de $800.00 del alumno 250301A01"),
                                          {QStringLiteral("el recibo")}, QStringLiteral("1")};
        const test::OtroSujeto eva{{[&] { cobrar(w, QStringLiteral("800")); }, [&] { return pagosDe(kEva); }, QString()},
                                   QStringLiteral("el pago de arancel del alumno 250301A02"),
                                   QStringLiteral("cóbralo de nuevo"),
                                   [&] { buscar(w, kEva); }};
        test::OtroSujetoTrasLaDuda(cnConexion, ui.script, ana, eva, grabada);
        // Eva's payment is hers: its folio follows Ana's only where Ana's stands.
        ASSERT_TRUE(w.ultimoPago());
        EXPECT_EQ(w.ultimoPago()->folio1, grabada ? 2 : 1);
        EXPECT_EQ(contarSql(QStringLiteral("SELECT COUNT(*) FROM sep WHERE bdcred = '250301A02' AND bdfoli = %1")
                                .arg(grabada ? 2 : 1)),
                  1);
        // Ana's kept receipt where hers stands, then Eva's.
        EXPECT_EQ(impresora->count(), grabada ? 2 : 1);
    }
}

// The cashier's justification likewise: the next click looks first, found
// it clears the window as after it and writes no second row.
TEST_P(DudaSEPTest, ACashiersJustificationInDoubtIsLookedForBeforeItJustifiesAgain) {
    sesion().intPuesto = rol::kAdministrador;
    frmCobrosSEP w;
    const auto preparar = [&] {
        fixture().exec(QStringLiteral("DELETE FROM OtrosIngresos"));
        buscar(w, kAna);
        w.grdVacacionesvsPagos->selectRow(0);
    };
    const test::GuardadoDeVentana g{[&] {
                                        ui.script.queueInput(QStringLiteral("BECA"));
                                        w.Command3_Click();
                                    },
                                    [&] { return justificacionesCaja(); },
                                    QStringLiteral("la justificación de arancel «est» del alumno 250301A01")};
    test::DudaSaldadaAntesDeRepetir(cnConexion, ui.script, preparar, g);
    EXPECT_TRUE(w.txtcred->text().isEmpty());
}

// Ana, a computing student, her computing first instalment in mode 1 (not
// the "est" and mode 0 of a cleared window) paid in doubt with the server out
// of reach, recorded there;
// then, at the same window, which still shows her old debt, another work of
// hers: both instalments paid, by Enter on the amount or on the cash, or a
// row justified. While the server is away it is refused, naming both, and
// nothing is asked nor written; once it answers, her payment's verdict is said
// once (its receipt printed), nothing of the other work is written, no cash,
// question or reason is asked, and the window shows her again on her own
// area, computing, in mode 1, with what she still owes there; what she is
// charged next is her computing fee.
TEST_P(DudaSEPTest, AnotherWorkOfTheSameStudentFoundRecordedShowsHerAgainAndAsksNothing) {
    sesion().intPuesto = rol::kAdministrador;
    const QString que = QStringLiteral("el pago de arancel de $600.00 del alumno 250301A01");
    const QString pregunta = QStringLiteral("¿Deseas grabar el movimiento e Imprimir el recibo?");
    const struct {
        const char* camino;
        QString otra;   // the other work, as the refusal names it
        QString ahora;  // the same with what it asked, as the verdict says it was not done now
        std::function<void(frmCobrosSEP&)> pedir;
    } caminos[] = {
        {"Enter on the amount", QStringLiteral("el pago de arancel del alumno 250301A01"),
         QStringLiteral("el pago de arancel del alumno 250301A01 (el arancel «com» 1 por $600.00 y 2 por $500.00)"),
         [](frmCobrosSEP& w) {
             w.txtAbono->setText(QStringLiteral("1100"));
             w.txtAbono->setFocus();
             test::pulsar(w, &frmCobrosSEP::txtAbono_KeyPress, 13);
         }},
        {"Enter on the cash", QStringLiteral("el pago de arancel del alumno 250301A01"),
         QStringLiteral("el pago de arancel del alumno 250301A01 (el arancel «com» 1 por $600.00 y 2 por $500.00)"),
         [&](frmCobrosSEP& w) { cobrar(w, QStringLiteral("1100")); }},
        {"a row justified", QStringLiteral("la justificación de arancel del alumno 250301A01"),
         QStringLiteral("la justificación de arancel del alumno 250301A01 (el arancel «com» 2)"),
         [](frmCobrosSEP& w) {
             w.grdVacacionesvsPagos->clearSelection();
             w.grdVacacionesvsPagos->selectRow(1);
             w.Command3_Click();
         }},
    };
    carrera(kAna, kComputacion);
    for (const auto& c : caminos) {
        SCOPED_TRACE(c.camino);
        fixture().execScript(QStringLiteral("DELETE FROM sep; DELETE FROM folios; DELETE FROM OtrosIngresos"));
        impresora->clear();
        frmCobrosSEP w;
        buscar(w, kAna);
        ASSERT_EQ(QLatin1String(w.cobro().area().codigo), QStringLiteral("com"));
        w.Modo2->click();
        test::GuardarSinSaber(cnConexion, ui.script,
                              {[&] { cobrar(w, QStringLiteral("600")); }, [&] { return filasSep(); }, que,
                               {QStringLiteral("el recibo")}, QStringLiteral("1")},
                              true);
        ASSERT_EQ(filasSep(), 1);
        const auto nadaPedido = [&] {
            EXPECT_FALSE(ui.script.texts().contains(pregunta));
            EXPECT_TRUE(ui.script.prompts.isEmpty()) << ui.script.prompts.join(QLatin1Char('|')).toStdString();
            EXPECT_NE(w.focusWidget(), w.txtefec) << "the cash was asked";
            EXPECT_EQ(filasSep(), 1);
            EXPECT_EQ(justificacionesCaja(), 0);
            EXPECT_FALSE(w.ultimoPago());
        };

        ui.script.clear();
        db::lookOutOfReachForTests(1);
        c.pedir(w);
        db::lookOutOfReachForTests(0);
        EXPECT_EQ(ui.script.texts(), QStringList{test::Dicho(dudas::TextoSinServidor(que, c.otra))});
        nadaPedido();
        EXPECT_EQ(impresora->count(), 0);

        ui.script.clear();
        c.pedir(w);
        EXPECT_EQ(ui.script.texts(),
                  QStringList{dudas::ConAparte(test::Dicho(dudas::TextoGrabada(que, QStringLiteral("1"), {QStringLiteral("el recibo")})),
                                               dudas::TextoNoSeGraboAhora(c.ahora, true))});
        nadaPedido();
        EXPECT_EQ(impresora->count(), 1);
        EXPECT_TRUE(dudas::EnElDiario().isEmpty());
        // Read again on her own area and the mode she was being charged:
        // what the server holds now there, an empty capture.
        EXPECT_EQ(w.txtcred->text(), kAna);
        EXPECT_EQ(w.Label23->text(), QStringLiteral("ANA RUIZ SOTO"));
        EXPECT_EQ(QLatin1String(w.cobro().area().codigo), QStringLiteral("com"));
        EXPECT_EQ(w.cobro().modo(), 1);
        EXPECT_TRUE(w.Option1->isChecked());
        EXPECT_TRUE(w.Option10->isChecked());
        EXPECT_TRUE(w.Modo2->isChecked());
        ASSERT_EQ(w.cobro().adeudos().size(), 2);
        EXPECT_EQ(w.cobro().adeudos()[0].ingresado, Money::pesos(600));
        EXPECT_EQ(w.cobro().adeudos()[0].adeudo, Money());
        EXPECT_EQ(w.cobro().adeudos()[1].adeudo, Money::pesos(500));
        ASSERT_EQ(w.grdVacacionesvsPagos->rowCount(), 2);
        for (int fila = 0; fila < 2; ++fila) {
            EXPECT_EQ(w.grdVacacionesvsPagos->item(fila, 0)->text(), QStringLiteral("com")) << fila;
            EXPECT_EQ(w.grdVacacionesvsPagos->item(fila, 3)->text(), QStringLiteral("1")) << fila;
        }
        EXPECT_EQ(w.grdVacacionesvsPagos->item(1, 4)->text(), QStringLiteral("500.00"));
        EXPECT_TRUE(w.txtAbono->text().isEmpty());
        EXPECT_TRUE(w.txtefec->text().isEmpty());

        // Doing what it said: her second computing instalment of mode 1 is
        // what she pays, on the computing series, besides the one said
        // recorded (the question asked first).
        ui.script.clear();
        ui.script.queueAnswer(ui::Answer::Yes);
        cobrar(w, QStringLiteral("500"));
        EXPECT_TRUE(ui.script.texts().value(0).startsWith(QStringLiteral("Ya se grabó el pago de arancel")))
            << ui.script.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(ui.script.texts().count(pregunta), 1);
        ASSERT_TRUE(w.ultimoPago());
        EXPECT_EQ(w.ultimoPago()->lineasPago,
                  QStringList({QStringLiteral("PagoSEP#1 Computacion--$0--"), QStringLiteral("PagoSEP#2 Computacion--$500--")}));
        auto r = conn().query(QStringLiteral("SELECT bdarea, modo, bdnuco, bdfoli FROM sep WHERE bdimp = 500"));
        ASSERT_EQ(r.recordCount(), 1);
        EXPECT_EQ(r.text(QStringLiteral("bdarea")), QStringLiteral("com"));
        EXPECT_EQ(r.toInt(QStringLiteral("modo")), 1);
        EXPECT_EQ(r.toInt(QStringLiteral("bdnuco")), 2);
        EXPECT_EQ(r.toInt(QStringLiteral("bdfoli")), 1);
        EXPECT_EQ(contarSql(QStringLiteral("SELECT COUNT(*) FROM sep WHERE bdarea <> 'com'")), 0);
        EXPECT_EQ(conn().scalar(QStringLiteral("SELECT bdfsep2com FROM folios WHERE bdplan = 1")).toInt(), 1);
        ASSERT_EQ(impresora->count(), 2);
        EXPECT_TRUE(impresora->last().pages.value(0).allTexts().contains(QStringLiteral("PagoSEP#2 Computacion--$500--")));
    }
}

// A payment left in doubt at one SEP cashier, still open, its student then
// looked up at another: the look-up says in the call's words that the other
// window tells it and stops there, the student not shown; nothing more is
// said (no word that the credential does not exist: it does). A payment
// pressed then looks her up again, in those same words alone, and takes
// nothing.
TEST_P(DudaSEPTest, ALookUpStoppedByAPaymentInDoubtAtAnotherWindowSaysNothingMore) {
    frmCobrosSEP a;
    buscar(a, kAna);
    pagoEnDuda(a, true);
    frmCobrosSEP b;
    ui.script.clear();
    buscar(b, kAna);
    EXPECT_EQ(ui.script.texts(),
              QStringList{dudas::TextoEnOtraVentana(kPagoDeAna, QStringLiteral("nada del alumno 250301A01"))});
    EXPECT_FALSE(b.cobro().alumno());
    EXPECT_TRUE(b.Label23->text().isEmpty());
    EXPECT_EQ(b.txtcred->text(), kAna);
    ui.script.clear();
    cobrar(b, QStringLiteral("800"));
    EXPECT_EQ(ui.script.texts(),
              QStringList{dudas::TextoEnOtraVentana(kPagoDeAna, QStringLiteral("nada del alumno 250301A01"))});
    EXPECT_FALSE(b.cobro().alumno());
    EXPECT_EQ(filasSep(), 1);
    EXPECT_EQ(impresora->count(), 0);
}

// Ana's first instalment paid in doubt with the server out of reach, recorded
// there, the window still showing what she owed before. 500 confirmed in the
// cash box, her second instalment: the verdict of the first is said (its
// receipt printed), the first-instalment rule does not refuse on the old
// debt, nothing is charged now and she is shown again with what she owes;
// the 500 then go to her second instalment, once.
TEST_P(DudaSEPTest, APaymentInDoubtIsSettledBeforeTheFirstInstalmentRuleReadsTheDebt) {
    const QString que = kPagoDeAna;
    frmCobrosSEP w;
    buscar(w, kAna);
    pagoEnDuda(w, true);
    ASSERT_EQ(filasSep(), 1);
    ASSERT_EQ(w.cobro().adeudos()[0].adeudo, Money::pesos(800)) << "the window shows the debt before the payment";

    ui.script.clear();
    cobrar(w, QStringLiteral("500"));
    EXPECT_FALSE(ui.script.texts().contains(TextoRechazoPago(RechazoPago::PrimerPago)));
    EXPECT_EQ(ui.script.texts(),
              QStringList{dudas::ConAparte(
                  test::Dicho(dudas::TextoGrabada(que, QStringLiteral("1"), {QStringLiteral("el recibo")})),
                  dudas::TextoNoSeGraboAhora(
                      QStringLiteral("el pago de arancel del alumno 250301A01 (el arancel «est» por $500.00)"), true))});
    EXPECT_EQ(filasSep(), 1);
    EXPECT_EQ(impresora->count(), 1);
    EXPECT_FALSE(w.ultimoPago());
    ASSERT_TRUE(w.cobro().alumno());
    EXPECT_EQ(w.cobro().adeudos()[0].adeudo, Money());
    EXPECT_EQ(w.cobro().adeudos()[1].adeudo, Money::pesos(700));
    EXPECT_TRUE(w.txtefec->text().isEmpty()) << "no cash kept for a charge not made";

    // Said to be besides the one recorded.
    ui.script.clear();
    ui.script.queueAnswer(ui::Answer::Yes);
    cobrar(w, QStringLiteral("500"));
    ASSERT_EQ(ui.script.texts().size(), 3) << ui.script.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(ui.script.texts()[0].startsWith(QStringLiteral("Ya se grabó el pago de arancel del alumno 250301A01")));
    EXPECT_EQ(ui.script.texts().mid(1), (QStringList{QStringLiteral("¿Deseas grabar el movimiento e Imprimir el recibo?"), QStringLiteral("Se grabo el movimiento")}));
    ASSERT_TRUE(w.ultimoPago());
    EXPECT_EQ(w.ultimoPago()->folio1, 0);
    EXPECT_EQ(w.ultimoPago()->folio2, 1);
    EXPECT_EQ(filasSep(), 2);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM sep WHERE bdnuco = 1")).toInt(), 1);
    EXPECT_EQ(impresora->count(), 2);
}

// A doubt outlives the program: kept in the workstation's file, it is read by
// the next start (another process would read the same file), settled when a
// console's load reaches the server, said in its own words and its receipt
// printed; nothing is left to settle afterwards.
TEST_P(DudaSEPTest, APaymentInDoubtIsSettledAtTheNextStartOfTheProgram) {
    for (const bool grabada : {true, false}) {
        fixture().execScript(QStringLiteral("DELETE FROM sep; DELETE FROM folios"));
        impresora->clear();
        const QString que = kPagoDeAna;
        {
            frmCobrosSEP w;
            buscar(w, kAna);
            pagoEnDuda(w, grabada);
        }
        // The journal alone holds it now: what a new process reads, as data.
        const QFileInfoList entradas = QDir(diario::Carpeta()).entryInfoList({QStringLiteral("*.json")}, QDir::Files);
        ASSERT_EQ(entradas.size(), 1);
        QFile archivo(entradas[0].filePath());
        ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
        const QByteArray guardado = archivo.readAll();
        EXPECT_TRUE(guardado.contains("250301A01"));
        EXPECT_FALSE(guardado.contains("SELECT")) << "a statement kept in the journal";
        EXPECT_FALSE(guardado.contains(conn().settings().password.toUtf8()) && !conn().settings().password.isEmpty())
            << "the database password is kept in the clear";
        // A new process: the same file read afresh, nothing of the program that wrote it.
        dudas::OlvidarProcesoParaPruebas();
        ui.script.clear();
        cashier::SaldarDudasAlEntrar(cnConexion, administrador());
        const QString dicho =
            grabada ? test::Dicho(dudas::TextoGrabada(que, QStringLiteral("1"), {QStringLiteral("el recibo")}))
                    : test::Dicho(dudas::TextoNoGrabada(que, QStringLiteral("cóbralo de nuevo")));
        EXPECT_EQ(ui.script.texts(), QStringList{dicho});
        EXPECT_EQ(impresora->count(), grabada ? 1 : 0);
        EXPECT_EQ(filasSep(), grabada ? 1 : 0);
        EXPECT_TRUE(dudas::EnElDiario().isEmpty());
        ui.script.clear();
        cashier::SaldarDudasAlEntrar(cnConexion, administrador());
        EXPECT_TRUE(ui.script.texts().isEmpty());
    }
}

// A payment in doubt, recorded, said at the next start of the program; the
// cashier then rings the same amount for the same student in a new window,
// as the doubt's words invited: more than she owes now, it is refused by the
// spread alone, before anything is asked (a yes is never refused after it).
// What she still owes, Enter on the amount asks, before the cash is typed,
// whether to charge it besides the one recorded (named with its folio);
// Enter charges nothing and the cash is not asked. "Sí" lets the cash be
// typed, and the payment is recorded with the window's own question, asked
// once.
TEST_P(DudaSEPTest, AFeeSaidRecordedAsksBeforeTheCashOfARepeat) {
    fixture().execScript(QStringLiteral("DELETE FROM sep; DELETE FROM folios"));
    {
        frmCobrosSEP w;
        buscar(w, kAna);
        pagoEnDuda(w, true);
    }
    dudas::OlvidarProcesoParaPruebas();
    ui.script.clear();
    cashier::SaldarDudasAlEntrar(cnConexion, administrador());
    EXPECT_EQ(ui.script.texts(), QStringList{test::Dicho(dudas::TextoGrabada(kPagoDeAna, QStringLiteral("1"), {QStringLiteral("el recibo")}))});
    frmCobrosSEP w;
    buscar(w, kAna);
    const auto importe = [&](const QString& cuanto) {
        ui.script.clear();
        w.txtAbono->setText(cuanto);
        w.txtAbono->setFocus();
        test::pulsar(w, &frmCobrosSEP::txtAbono_KeyPress, 13);
    };
    importe(QStringLiteral("800"));
    EXPECT_EQ(ui.script.texts(),
              QStringList{QStringLiteral("El importe es mayor que el adeudo de la especialidad ($700): escribe a lo más el "
                                         "adeudo.")});
    EXPECT_NE(w.focusWidget(), w.txtefec) << "the cash was asked";

    importe(QStringLiteral("700"));
    const QStringList dichos = ui.script.texts();
    ASSERT_EQ(dichos.size(), 2) << dichos.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(dichos[0].startsWith(QStringLiteral("Ya se grabó el pago de arancel del alumno 250301A01 ("))) << dichos[0].toStdString();
    EXPECT_TRUE(dichos[0].contains(QStringLiteral(", con el folio 1, a las "))) << dichos[0].toStdString();
    EXPECT_TRUE(dichos[0].contains(QStringLiteral("¿Cobrar además "))) << dichos[0].toStdString();
    EXPECT_TRUE(dichos[1].startsWith(QStringLiteral("No se cobró "))) << dichos[1].toStdString();
    EXPECT_NE(w.focusWidget(), w.txtefec) << "the cash was asked";
    EXPECT_EQ(filasSep(), 1);

    // What she still owes, 700, besides the one recorded.
    ui.script.queueAnswer(ui::Answer::Yes);
    importe(QStringLiteral("700"));
    EXPECT_EQ(ui.script.texts().size(), 1);
    w.txtefec->setText(QStringLiteral("700"));
    ui.script.clear();
    test::pulsar(w, &frmCobrosSEP::txtefec_KeyPress, 13);
    EXPECT_EQ(ui.script.texts(), (QStringList{QStringLiteral("¿Deseas grabar el movimiento e Imprimir el recibo?"),
                                              QStringLiteral("Se grabo el movimiento")}));
    EXPECT_EQ(filasSep(), 2);
}

// Two instalments justified in one click, within one second and with the
// same answer, the second's answer lost before its commit reached the
// server: the first's row is not taken for it. It is said not recorded, and
// one row stands.
TEST_P(DudaSEPTest, OfTwoInstalmentsJustifiedInOneClickTheSecondLostIsNotRecorded) {
    sesion().intPuesto = rol::kAdministrador;
    test::RelojFalso reloj;
    GuionQuePierde guion;
    guion.conexion = &cnConexion;
    guion.pierdeEn = 2;
    ui::Service* antes = ui::install(&guion);
    {
        frmCobrosSEP w;
        buscar(w, kAna);
        w.grdVacacionesvsPagos->selectRow(0);
        w.grdVacacionesvsPagos->selectRow(1);
        guion.queueInput(QStringLiteral("BECA"));
        guion.queueInput(QStringLiteral("BECA"));
        w.Command3_Click();
        EXPECT_FALSE(cnConexion.losesNextCommitAnswer()) << "the second justification left nothing to look for";
        const QStringList dichos = guion.texts();
        ASSERT_EQ(dichos.size(), 2) << dichos.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(dichos[0], QStringLiteral("Seleccion Justificada"));
        // The justification's error box, its failure's words in "Info" even
        // though they say already that nothing was recorded: no title, no icon.
        EXPECT_EQ(dichos[1],
                  QStringLiteral("Ha ocurrido un error \r\rError : 0\rInfo : ") +
                      db::notRecordedAfterLostAnswer(QStringLiteral("la justificación de arancel «est» del alumno 250301A01")) +
                      QStringLiteral("\rObjeto : ") + frmCobrosSEP::kNombreVentana);
        EXPECT_EQ(guion.messages[1].icon, ui::Icon::None);
        EXPECT_EQ(guion.messages[1].title, ui::kProgramTitle);
    }
    ui::install(antes);
    cnConexion.loseNextCommitAnswer(std::nullopt);
    EXPECT_EQ(justificacionesCaja(), 1);
}

// The justification of arancel: its receipt, drawn inside it, is kept with
// the doubt, not sent. The next "Aceptar" looks first; found, the window is
// emptied as after it with its folio and the kept receipt is printed then;
// not there, it records and prints once.
TEST_P(DudaSEPTest, AJustificationOfArancelInDoubtIsLookedForBeforeTheWindowSavesAgain) {
    sesion().intPuesto = rol::kAdministrador;
    for (const bool grabada : {true, false}) {
        fixture().exec(QStringLiteral("DELETE FROM justificasep"));
        impresora->clear();
        frmjustisep w;
        w.opcEst->setChecked(true);
        buscar(w, kAna);
        w.txtconcep->setPlainText(QStringLiteral("BECA DEL PLANTEL"));
        const test::GuardadoDeVentana g{[&] { w.btnaceptar_Click(); },
                                        [&] { return contarSql(QStringLiteral("SELECT COUNT(*) FROM justificasep")); },
                                        QStringLiteral("la justificación de arancel «est» de $400.00 del alumno 250301A01"),
                                        {QStringLiteral("el recibo")}, QStringLiteral("1")};
        test::DudaSaldada(cnConexion, ui.script, g, grabada,
                          {.enDuda =
                               [&](bool) {
                                   EXPECT_EQ(impresora->count(), 0);
                                   EXPECT_FALSE(w.txtcred->isEnabled());
                               },
                           .saldada =
                               [&](bool) {
                                   ASSERT_TRUE(w.ultima());
                                   EXPECT_EQ(w.ultima()->fila.folio, 1);
                                   // Printed once either way: the kept receipt, or the new justification's.
                                   ASSERT_EQ(impresora->count(), 1);
                                   EXPECT_TRUE(impresora->last().pages.value(0).allTexts().join(QLatin1Char(' ')).contains(
                                       QStringLiteral("BECA DEL PLANTEL")));
                                   EXPECT_TRUE(w.txtcred->isEnabled());
                                   EXPECT_TRUE(w.txtcred->text().isEmpty());
                               }});
    }
}

// Ana's stylist instalment justified in doubt with the server out of reach,
// recorded there; then, at the same window, her computing instalment. While
// the server is away it is refused, naming both, and neither asked nor
// written; once it answers, the stylist one's verdict is said once (its
// receipt printed), nothing is written, the question is not asked, and the
// window shows her again, ready for another try.
TEST_P(DudaSEPTest, AnotherJustificationOfTheSameStudentFoundRecordedShowsHerAgainAndAsksNothing) {
    sesion().intPuesto = rol::kAdministrador;
    const QString que = QStringLiteral("la justificación de arancel «est» de $400.00 del alumno 250301A01");
    const QString otra = QStringLiteral("la justificación de arancel «com» del alumno 250301A01");
    const QString pregunta = QStringLiteral("¿Desea guardar los cambios?");
    const auto filas = [&] { return contarSql(QStringLiteral("SELECT COUNT(*) FROM justificasep")); };
    frmjustisep w;
    w.opcEst->setChecked(true);
    buscar(w, kAna);
    w.txtconcep->setPlainText(QStringLiteral("BECA DEL PLANTEL"));
    test::GuardarSinSaber(cnConexion, ui.script,
                          {[&] { w.btnaceptar_Click(); }, filas, que, {QStringLiteral("el recibo")}, QStringLiteral("1")},
                          true);
    ASSERT_EQ(filas(), 1);
    const auto computacion = [&] {
        w.opccomputacion->click();
        w.txtconcep->setPlainText(QStringLiteral("BECA DEL PLANTEL"));
        ui.script.clear();
        w.btnaceptar_Click();
    };

    db::lookOutOfReachForTests(1);
    computacion();
    db::lookOutOfReachForTests(0);
    EXPECT_EQ(ui.script.texts(), QStringList{test::Dicho(dudas::TextoSinServidor(que, otra))});
    EXPECT_EQ(filas(), 1);
    EXPECT_EQ(impresora->count(), 0);

    computacion();
    EXPECT_EQ(ui.script.texts(),
              QStringList{dudas::ConAparte(test::Dicho(dudas::TextoGrabada(que, QStringLiteral("1"), {QStringLiteral("el recibo")})),
                                           dudas::TextoNoSeGraboAhora(
                                               otra + QStringLiteral(" (el arancel «com» 1 por $400.00)"), true))});
    EXPECT_FALSE(ui.script.texts().contains(pregunta));
    EXPECT_EQ(filas(), 1);
    EXPECT_EQ(impresora->count(), 1);
    EXPECT_FALSE(w.ultima());
    // Read again, the concept emptied for another try.
    ASSERT_TRUE(w.alumno());
    EXPECT_EQ(w.alumno()->credencial, kAna);
    EXPECT_EQ(w.txtcred->text(), kAna);
    EXPECT_FALSE(w.txtcred->isEnabled());
    EXPECT_TRUE(w.txtconcep->toPlainText().isEmpty());
    EXPECT_TRUE(w.opccomputacion->isChecked());
    EXPECT_TRUE(w.opc1->isEnabled());

    // Asked now (the computing fee of a stylist first, answered yes), it is
    // recorded once, with its own folio.
    w.txtconcep->setPlainText(QStringLiteral("BECA DEL PLANTEL"));
    ui.script.clear();
    ui.script.queueAnswer(ui::Answer::Yes);
    w.btnaceptar_Click();
    EXPECT_EQ(ui.script.texts().mid(0, 2),
              (QStringList{PreguntaAreaAjena(*AreaDeCodigo(QStringLiteral("est")), *AreaDeCodigo(QStringLiteral("com")),
                                             ObraArancel::Justificacion),
                           pregunta}));
    EXPECT_EQ(filas(), 2);
    ASSERT_TRUE(w.ultima());
    EXPECT_EQ(w.ultima()->fila.area, QStringLiteral("com"));
    EXPECT_EQ(w.ultima()->fila.folio, 2);
}

// The cancellation lists: F10 with the answer lost and the server out of
// reach, then F10 again looks first; found, the list is shown again and
// nothing more is cancelled.
TEST_P(DudaSEPTest, ACancellationInDoubtIsLookedForBeforeTheListCancelsAgain) {
    sesion().intPuesto = rol::kAdministrador;
    pagoDeHoy(12, 1);
    justificacionDeHoy(5);
    for (const TablaArancel t : {TablaArancel::Pagos, TablaArancel::Justificaciones}) {
        const bool pagos = t == TablaArancel::Pagos;
        SCOPED_TRACE(pagos ? "payments" : "justifications");
        const QString tabla = pagos ? QStringLiteral("sep") : QStringLiteral("justificasep");
        std::unique_ptr<VentanaCancelacionArancel> w;
        if (pagos)
            w = std::make_unique<frmcancelasep>();
        else
            w = std::make_unique<frmcanceljustsep>();
        const auto preparar = [&] {
            fixture().exec(QStringLiteral("UPDATE %1 SET bdcanc = 0").arg(tabla));
            w->busca();
        };
        const test::GuardadoDeVentana g{
            [&] {
                ASSERT_EQ(w->ListView1->topLevelItemCount(), 1);
                w->ListView1->setCurrentItem(w->ListView1->topLevelItem(0));
                w->ListView1_KeyUp(121);
            },
            [&] { return contarSql(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE bdcanc = 1").arg(tabla)); },
            pagos ? QStringLiteral("la cancelación del pago de arancel de $400.00 del alumno 250301A01 con el folio 12")
                  : QStringLiteral("la cancelación de la justificación de arancel de $400.00 del alumno 250301A01 con "
                                   "el folio 5")};
        test::DudaSaldadaAntesDeRepetir(cnConexion, ui.script, preparar, g);
        ASSERT_EQ(w->ListView1->topLevelItemCount(), 1);
        EXPECT_EQ(w->ListView1->topLevelItem(0)->text(6), QStringLiteral("Cancelado"));
    }
}

// Ana's justification of arancel in doubt, then Eva's in the window opened
// again (Ana's, modal, closed first: while it lives its doubt is its own to
// tell): Eva's is never swallowed by Ana's. While the server is away it is
// refused, naming both; once it answers Ana's verdict is said in its own
// words (her receipt printed when it is there), and Eva's is recorded, the
// window's last justification hers.
TEST_P(DudaSEPTest, AnotherStudentsJustificationOfArancelHearsTheEarlierVerdictAndIsRecorded) {
    sesion().intPuesto = rol::kAdministrador;
    estudiante(kEva, 1);
    const auto de = [&](const QString& cred) {
        return contarSql(QStringLiteral("SELECT COUNT(*) FROM justificasep WHERE bdcred = '%1'").arg(cred));
    };
    for (const bool grabada : {true, false}) {
        fixture().exec(QStringLiteral("DELETE FROM justificasep"));
        impresora->clear();
        const auto abrir = [&](const QString& cred) {
            auto w = std::make_unique<frmjustisep>();
            w->opcEst->setChecked(true);
            buscar(*w, cred);
            w->txtconcep->setPlainText(QStringLiteral("BECA DEL PLANTEL"));
            return w;
        };
        std::unique_ptr<frmjustisep> ana = abrir(kAna);
        std::unique_ptr<frmjustisep> eva;
        const test::GuardadoDeVentana primero{
            [&] { ana->btnaceptar_Click(); }, [&] { return de(kAna); },
            QStringLiteral("la justificación de arancel «est» de $400.00 del alumno 250301A01"),
            {QStringLiteral("el recibo")}, QStringLiteral("1")};
        const test::OtroSujeto otro{{[&] { eva->btnaceptar_Click(); }, [&] { return de(kEva); }, QString()},
                                    QStringLiteral("la justificación de arancel «est» del alumno 250301A02"),
                                    QStringLiteral("justifícala de nuevo"),
                                    [&] {
                                        ana.reset();
                                        eva = abrir(kEva);
                                    }};
        test::OtroSujetoTrasLaDuda(cnConexion, ui.script, primero, otro, grabada);
        ASSERT_TRUE(eva->ultima());
        EXPECT_EQ(eva->ultima()->fila.credencial, kEva);
        EXPECT_EQ(eva->ultima()->fila.folio, grabada ? 2 : 1);
        // Ana's kept receipt where hers stands, then Eva's.
        ASSERT_EQ(impresora->count(), grabada ? 2 : 1);
        EXPECT_TRUE(impresora->last().pages.value(0).allTexts().join(QLatin1Char(' ')).contains(kEva));
    }
}

// A line's cancellation in doubt, then another line's of the same list: the
// other is cancelled, never swallowed, once the earlier verdict is said.
TEST_P(DudaSEPTest, AnotherLinesCancellationHearsTheEarlierVerdictAndIsCancelled) {
    sesion().intPuesto = rol::kAdministrador;
    dosDeCadaLista();
    for (const TablaArancel t : {TablaArancel::Pagos, TablaArancel::Justificaciones}) {
        const bool pagos = t == TablaArancel::Pagos;
        SCOPED_TRACE(pagos ? "payments" : "justifications");
        const QString tabla = pagos ? QStringLiteral("sep") : QStringLiteral("justificasep");
        const int otroFolio = pagos ? 13 : 6;
        for (const bool grabada : {true, false}) {
            fixture().exec(QStringLiteral("UPDATE %1 SET bdcanc = 0").arg(tabla));
            std::unique_ptr<VentanaCancelacionArancel> w;
            if (pagos)
                w = std::make_unique<frmcancelasep>();
            else
                w = std::make_unique<frmcanceljustsep>();
            const auto cancelar = [&](qint64 folio) {
                for (int i = 0; i < w->ListView1->topLevelItemCount(); ++i)
                    if (w->lineas().at(i).folio == folio) w->ListView1->setCurrentItem(w->ListView1->topLevelItem(i));
                w->ListView1_KeyUp(121);
            };
            const auto cancelada = [&](int folio) {
                return contarSql(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE bdcanc = 1 AND bdfoli = %2").arg(tabla).arg(folio));
            };
            const test::GuardadoDeVentana primero{
                [&] { cancelar(pagos ? 12 : 5); }, [&] { return cancelada(pagos ? 12 : 5); },
                pagos ? QStringLiteral("la cancelación del pago de arancel de $400.00 del alumno 250301A01 con el folio 12")
                      : QStringLiteral("la cancelación de la justificación de arancel de $400.00 del alumno 250301A01 "
                                       "con el folio 5")};
            const test::OtroSujeto otro{
                {[&] { cancelar(otroFolio); }, [&] { return cancelada(otroFolio); }, QString()},
                (pagos ? QStringLiteral("la cancelación del pago de arancel con el folio %1 del alumno 250301A01")
                       : QStringLiteral("la cancelación de la justificación de arancel con el folio %1 del alumno 250301A01"))
                    .arg(otroFolio),
                pagos ? QStringLiteral("cancélalo de nuevo") : QStringLiteral("cancélala de nuevo"),
                {}};
            test::OtroSujetoTrasLaDuda(cnConexion, ui.script, primero, otro, grabada);
            EXPECT_EQ(contarSql(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE bdcanc = 1").arg(tabla)), grabada ? 2 : 1);
        }
    }
}

// The link cut at a cancellation's commit with the server out of reach: the
// doubt is said once, and the list stays as it was, never read again through
// a link that is down (a second box for the same event).
TEST_P(DudaSEPTest, ACancellationCutAtItsCommitIsSaidOnceAndTheListStaysAsItWas) {
    sesion().intPuesto = rol::kAdministrador;
    pagoDeHoy(12, 1);
    test::CorteAlGrabar corte(settings());
    frmcancelasep w;
    ASSERT_EQ(w.ListView1->topLevelItemCount(), 1);
    w.ListView1->setCurrentItem(w.ListView1->topLevelItem(0));
    ui.script.clear();
    corte.cortar(test::CorteAlGrabar::Momento::TrasElCommitSinVuelta, "UPDATE sep SET bdcanc");
    w.ListView1_KeyUp(121);
    corte.reabrir();
    EXPECT_TRUE(corte.cortado());
    EXPECT_EQ(ui.script.texts(),
              QStringList({QStringLiteral("¿Seguro de Cancelar el cobro del Folio 12?"),
                           test::Dicho(dudas::TextoEnDuda(QStringLiteral("la cancelación del pago de arancel de $400.00 del alumno "
                                                             "250301A01 con el folio 12"),
                                              {}, {}))}));
    ASSERT_EQ(w.ListView1->topLevelItemCount(), 1);
    EXPECT_EQ(w.ListView1->topLevelItem(0)->text(6), QString());
}

// ---------------------------------------------------------------- the rules

// Two students charged the same instalment in one second: the second's
// answer lost before its commit is not taken for the first's payment; lost
// after it, the second is recorded with its own folio.
TEST_P(DudaSEPTest, OfTwoPaymentsAlikeInOneSecondTheSecondsLostAnswerIsItsOwn) {
    estudiante(kEva, 1);
    CobroSEP ana;
    CobroSEP eva;
    ASSERT_EQ(ana.consultar(conn(), kAna, 1, false, kHora), CobroSEP::Consulta::Encontrado);
    ASSERT_EQ(eva.consultar(conn(), kEva, 1, false, kHora), CobroSEP::Consulta::Encontrado);
    const Estacion caja = administrador();
    const auto pagar = [&](const CobroSEP& c) {
        return test::grabar(conn(), [&](db::SaveTx& t) { return c.grabar(t, Money::pesos(800), Money::pesos(800), caja); });
    };
    EXPECT_EQ(pagar(ana).folio1, 1);
    test::NoGrabadaConRespuestaPerdida(conn(), [&] { pagar(eva); },
                                       QStringLiteral("el pago de arancel de $800.00 del alumno 250301A02"));
    EXPECT_EQ(filasSep(), 1);
    EXPECT_EQ(test::GrabadaConRespuestaPerdida(conn(), [&] { return pagar(eva); }).folio1, 2);
    EXPECT_EQ(contarSql(QStringLiteral("SELECT COUNT(*) FROM sep WHERE bdcred = '250301A02' AND bdfoli = 2")), 1);
}

// Two justification rows of the cashier alike in all (the same student,
// area, answer and second).
TEST_P(DudaSEPTest, OfTwoCashiersJustificationsAlikeInOneSecondTheSecondsLostAnswerIsItsOwn) {
    JustificacionSEP j;
    j.credencial = kAna;
    j.area = QStringLiteral("est");
    j.respuesta = QStringLiteral("BECA");
    j.estacion = administrador();
    j.turno = 1;
    j.plantel = 1;
    const auto justificar = [&] { test::grabar(conn(), [&](db::SaveTx& t) { return GrabarJustificacionSEP(t, j); }); };
    justificar();
    test::NoGrabadaConRespuestaPerdida(conn(), justificar,
                                       QStringLiteral("la justificación de arancel «est» del alumno 250301A01"));
    EXPECT_EQ(justificacionesCaja(), 1);
    test::GrabadaConRespuestaPerdida(conn(), justificar);
    EXPECT_EQ(justificacionesCaja(), 2);
}

// Two lines of a list cancelled in one second.
TEST_P(DudaSEPTest, OfTwoLinesCancelledInOneSecondTheSecondsLostAnswerIsItsOwn) {
    dosDeCadaLista();
    for (const TablaArancel t : {TablaArancel::Pagos, TablaArancel::Justificaciones}) {
        const bool pagos = t == TablaArancel::Pagos;
        SCOPED_TRACE(pagos ? "payments" : "justifications");
        const QString canceladas =
            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE bdcanc = 1").arg(pagos ? QStringLiteral("sep") : QStringLiteral("justificasep"));
        const QList<LineaCancelacion> lineas = BuscarCancelables(conn(), t, 1, kHoy, kHoy);
        ASSERT_EQ(lineas.size(), 2);
        const auto cancelar = [&](const LineaCancelacion& l) {
            test::grabar(conn(), [&](db::SaveTx& k) { return CancelarLinea(k, t, l, administrador()); });
        };
        cancelar(lineas[0]);
        test::NoGrabadaConRespuestaPerdida(
            conn(), [&] { cancelar(lineas[1]); },
            QStringLiteral("del alumno 250301A01 con el folio %1").arg(lineas[1].folio));
        EXPECT_EQ(contarSql(canceladas), 1);
        test::GrabadaConRespuestaPerdida(conn(), [&] { cancelar(lineas[1]); });
        EXPECT_EQ(contarSql(canceladas), 2);
    }
}

// Ana's payment lost at this station and not recorded, the same fee then
// paid at another station: this station's next start says it was paid since,
// with the other station's folio whichever it is (the campus's next folio is
// the very one hers would have had), and that the cash taken then is in no
// book and is given back; never "cóbralo de nuevo", never "the books hold it
// under its folio" for another save's row. Only a row no save's mark names
// (a correction by hand) under that folio is the books' word for hers.
TEST_P(DudaSEPTest, APaymentNotRecordedAndPaidSinceAtAnotherStationIsToldWithItsFolio) {
    enum class Quien { OtraEstacion, OtraEstacionOtroFolio, AMano };
    const struct {
        const char* nombre;
        Quien quien;
        QString folio;
        bool suyoEnLosLibros;
    } casos[] = {
        {"another station's payment, under the folio it would have had", Quien::OtraEstacion, QStringLiteral("1"), false},
        {"another station's payment, under another folio", Quien::OtraEstacionOtroFolio, QStringLiteral("3"), false},
        {"a row by hand with no mark, under the folio it would have had", Quien::AMano, QStringLiteral("1"), true},
    };
    const QString columnaFolio = AreaDeCodigo(QStringLiteral("est"))->columnaFolio(1);
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        fixture().execScript(QStringLiteral("DELETE FROM sep; DELETE FROM folios; DELETE FROM huellas_grabacion"));
        {
            frmCobrosSEP w;
            buscar(w, kAna);
            pagoEnDuda(w, false);
        }
        if (caso.quien == Quien::AMano) {
            test::insertar(fixture(), QStringLiteral("sep"),
                           {{QStringLiteral("bdfoli"), 1}, {QStringLiteral("bdcred"), kAna}, {QStringLiteral("bdplan"), 1},
                            {QStringLiteral("bdarea"), QStringLiteral("est")}, {QStringLiteral("bdnuco"), 1},
                            {QStringLiteral("bdimp"), Money::pesos(800).decimal()}, {QStringLiteral("bdfcob"), kHoy},
                            {QStringLiteral("bdhcob"), kHora}, {QStringLiteral("bdcanc"), 0}, {QStringLiteral("modo"), 0}});
        } else {
            const test::OtraEstacion b(tmp.filePath(QStringLiteral("estacion_b")));
            if (caso.quien == Quien::OtraEstacionOtroFolio)
                fixture().exec(QStringLiteral("INSERT INTO folios (bdplan, %1) VALUES (1, 2)").arg(columnaFolio));
            frmCobrosSEP w;
            buscar(w, kAna);
            ui.script.clear();
            cobrar(w, QStringLiteral("800"));
            ASSERT_TRUE(w.ultimoPago()) << ui.script.texts().join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(w.ultimoPago()->folio1, caso.folio.toLongLong());
        }
        ASSERT_EQ(filasSep(), 1);

        // This station's program started again.
        dudas::OlvidarProcesoParaPruebas();
        ui.script.clear();
        impresora->clear();
        const qint64 viajes = cnConexion.roundTrips();
        cashier::SaldarDudasAlEntrar(cnConexion, administrador());
        // On the station's link: the fee paid since and the marks that say
        // whose row it is in one flight, then the note that it was said.
        if (isPg()) {
            EXPECT_EQ(cnConexion.roundTrips() - viajes, 2);
        }
        EXPECT_EQ(ui.script.texts(), QStringList{test::Dicho(caso.suyoEnLosLibros ? dudas::TextoEnLosLibrosConSuFolio(kPagoDeAna, caso.folio)
                                                                                  : dudas::TextoRehecha(kPagoDeAna, caso.folio))});
        EXPECT_FALSE(ui.script.texts().join(QLatin1Char(' ')).contains(QStringLiteral("óbralo de nuevo"), Qt::CaseInsensitive));
        EXPECT_EQ(impresora->count(), 0) << "a receipt printed for a payment not recorded";
        EXPECT_TRUE(dudas::EnElDiario().isEmpty());
        EXPECT_EQ(filasSep(), 1);

        // Her look-up says nothing more of it.
        frmCobrosSEP w;
        ui.script.clear();
        buscar(w, kAna);
        EXPECT_TRUE(ui.script.texts().isEmpty()) << ui.script.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(w.txtcred->text(), kAna);
    }
}

// Ana's earlier part of her first instalment ($300, today, at the very time of
// the cashier's clock or an hour after it by another station's) is in the
// books before her payment of the rest, which is lost and proven not
// recorded: it is said not recorded, never paid since by that part, and
// nothing is said to be given back.
TEST_P(DudaSEPTest, HerOwnEarlierPartIsNeverAPaymentDoneSince) {
    const QString kQue = QStringLiteral("el pago de arancel de $500.00 del alumno 250301A01");
    for (const QTime hora : {kHora, kHora.addSecs(3600)}) {
        SCOPED_TRACE(hora.toString().toStdString());
        fixture().execScript(QStringLiteral("DELETE FROM sep; DELETE FROM folios; DELETE FROM huellas_grabacion"));
        pagoPrevio(kAna, 1, 300, {{QStringLiteral("bdfcob"), kHoy}, {QStringLiteral("bdhcob"), hora}}, 5);
        {
            frmCobrosSEP w;
            buscar(w, kAna);
            test::GuardarSinSaber(cnConexion, ui.script,
                                  {[&] { cobrar(w, QStringLiteral("500")); }, [&] { return filasSep(); }, kQue,
                                   {QStringLiteral("el recibo")}, QStringLiteral("1")},
                                  false);
        }
        dudas::OlvidarProcesoParaPruebas();
        ui.script.clear();
        impresora->clear();
        cashier::SaldarDudasAlEntrar(cnConexion, administrador());
        EXPECT_EQ(ui.script.texts(), QStringList{test::Dicho(dudas::TextoNoGrabada(kQue, QStringLiteral("cóbralo de nuevo")))});
        EXPECT_EQ(filasSep(), 1);
        EXPECT_TRUE(dudas::EnElDiario().isEmpty());
    }
}

// Ana's payment of $800 with $1,000 received ($200 of change) left in doubt:
// the cashier keeps it on screen while nobody knows. Its verdict said at
// this window, her look-up again or the next student's amount entered, the
// cash received then and its change leave the screen: whatever the verdict
// (recorded, not recorded, or paid since at another station, whose cash is
// given back), they are never the next charge's.
TEST_P(DudaSEPTest, AVerdictSaidAtTheCashierTakesTheEarlierCashOffTheScreen) {
    estudiante(kEva, 1);
    enum class Suerte { Grabada, NoGrabada, PagadaDespues };
    const struct {
        const char* nombre;
        Suerte suerte;
        bool eva;  // said at Eva's amount, not at Ana's look-up
        QString dicho;
    } casos[] = {
        {"recorded, Ana looked up again", Suerte::Grabada, false,
         dudas::TextoGrabada(kPagoDeAna, QStringLiteral("1"), {QStringLiteral("el recibo")})},
        {"not recorded, Ana looked up again", Suerte::NoGrabada, false,
         dudas::TextoNoGrabada(kPagoDeAna, QStringLiteral("cóbralo de nuevo"))},
        {"paid since elsewhere, Ana looked up again", Suerte::PagadaDespues, false,
         dudas::TextoRehecha(kPagoDeAna, QStringLiteral("1"))},
        {"paid since elsewhere, Eva's amount entered", Suerte::PagadaDespues, true,
         dudas::TextoRehecha(kPagoDeAna, QStringLiteral("1"))},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        fixture().execScript(QStringLiteral("DELETE FROM sep; DELETE FROM folios; DELETE FROM huellas_grabacion"));
        frmCobrosSEP w;
        buscar(w, kAna);
        test::GuardarSinSaber(cnConexion, ui.script,
                              {[&] {
                                   w.txtAbono->setText(QStringLiteral("800"));
                                   w.txtefec->setText(QStringLiteral("1000"));
                                   test::pulsar(w, &frmCobrosSEP::txtefec_KeyPress, 13);
                               },
                               [&] { return filasSep(); }, kPagoDeAna, {QStringLiteral("el recibo")}, QStringLiteral("1")},
                              caso.suerte == Suerte::Grabada);
        ASSERT_EQ(w.txtefec->text(), QStringLiteral("1000")) << "kept on screen while nobody knows";
        ASSERT_EQ(w.lblCambio->text(), QStringLiteral("200.00"));
        if (caso.suerte == Suerte::PagadaDespues) {
            const test::OtraEstacion b(tmp.filePath(QStringLiteral("estacion_b")));
            frmCobrosSEP otra;
            buscar(otra, kAna);
            cobrar(otra, QStringLiteral("800"));
            ASSERT_TRUE(otra.ultimoPago()) << ui.script.texts().join(QLatin1Char('|')).toStdString();
        }
        ui.script.clear();
        if (caso.eva) {
            buscar(w, kEva);
            EXPECT_EQ(w.txtefec->text(), QStringLiteral("1000")) << "nothing of Ana's said at Eva's look-up";
            w.txtAbono->setText(QStringLiteral("800"));
            test::pulsar(w, &frmCobrosSEP::txtAbono_KeyPress, 13);
        } else {
            buscar(w, kAna);
        }
        EXPECT_EQ(ui.script.texts(), QStringList{test::Dicho(caso.dicho)});
        EXPECT_TRUE(w.txtefec->text().isEmpty()) << "the earlier charge's cash";
        EXPECT_EQ(w.lblCambio->text(), QStringLiteral("0"));
        EXPECT_EQ(w.txtcred->text(), caso.eva ? kEva : kAna);
        EXPECT_TRUE(dudas::EnElDiario().isEmpty());
    }
}
