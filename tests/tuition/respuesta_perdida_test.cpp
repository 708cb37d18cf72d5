// The tuition cashier's saves when the link is cut at their commit (a proxy
// that cuts it on PostgreSQL, the database layer's hook on SQLite): a charge
// the server recorded goes on as any charge, one it did not says that nothing
// was recorded, and one that cannot be looked for is never called unsaved.
#include "cajero_fixture.h"
#include "platform/db/messages.h"
#include "session/comandos.h"
#include "session/dudas_propias.h"
#include "support/buscar.h"
#include "support/corte_conexion.h"
#include "support/dicho.h"
#include "support/duda_en_ventana.h"
#include "support/respuesta_perdida.h"
#include "tuition/Form1.h"
#include "tuition/frmEfectivoInscrip.h"
#include "tuition/primer_pago.h"

#include <QLabel>
#include <QLineEdit>
#include <QCheckBox>
#include <QPushButton>
#include <functional>
#include <memory>

using namespace kelba;
using namespace kelba::tuition;
using test::buscar;
using Momento = test::CorteAlGrabar::Momento;

namespace {

class CobroCortadoTest : public test::CajeroBase {
protected:
    void SetUp() override {
        CajeroBase::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        alumno(QStringLiteral("250101A01"));
        pagadas(QStringLiteral("250101A01"), 1, 20);
    }
    // Two weeks charged at the window, with 1000 in cash.
    void cobrarDosSemanas(Form1& w) {
        buscar(w, QStringLiteral("250101A01"));
        efectivo(QStringLiteral("1000"));
        w.txtsema->setText(QStringLiteral("2"));
        int k = 13;
        w.txtsema_KeyPress(k);
    }
    QString mensajes() const { return ui.script.texts().join(QStringLiteral(" | ")); }
};
KELBA_DB_TEST_SUITE(CobroCortadoTest);

}  // namespace

TEST_P(CobroCortadoTest, AChargeRecordedWhoseAnswerWasLostPrintsItsReceiptAsAnyCharge) {
    test::CorteAlGrabar corte(settings());
    Form1 w;
    corte.cortar(Momento::TrasElCommit, "INSERT INTO cobros");
    cobrarDosSemanas(w);
    EXPECT_TRUE(corte.cortado());
    EXPECT_EQ(ui.script.texts(), (QStringList{QStringLiteral("¿Imprimir recibo?"), QStringLiteral("Se grabo el movimiento")}));
    EXPECT_EQ(filasDe(QStringLiteral("bdfoli = 1 AND bdspag IN (21, 22)")), 2);
    ASSERT_EQ(impresora->count(), 2);  // the receipt and the pass
    EXPECT_NE(impresora->documents[0].pages.first().find(QStringLiteral("Folio: 1")), nullptr);
    // The window is ready for the next student, as after any charge.
    EXPECT_TRUE(w.txtcred->text().isEmpty());
    EXPECT_EQ(w.lbltmp->text(), QStringLiteral("800.00"));
}

// Said as the procedure said an error of the server: its reason under
// "SQL-Error Handle" and "Warning", then "R7Z cannot ejecute operation ".
TEST_P(CobroCortadoTest, AChargeNotRecordedWhoseAnswerWasLostSaysNothingWasAndPrintsNothing) {
    {
        test::CorteAlGrabar corte(settings());
        Form1 w;
        corte.cortar(Momento::AntesDelCommit, "INSERT INTO cobros");
        cobrarDosSemanas(w);
        EXPECT_TRUE(corte.cortado());
        const QString noEsta =
            db::notRecordedAfterLostAnswer(QStringLiteral("el cobro de $800.00 del alumno 250101A01"));
        EXPECT_EQ(ui.script.texts(), (QStringList{QStringLiteral("¿Imprimir recibo?"), noEsta, noEsta,
                                                  QStringLiteral("R7Z cannot ejecute operation ")}));
        ASSERT_EQ(ui.script.messages.size(), 4);
        EXPECT_EQ(ui.script.messages[1].title, QStringLiteral("SQL-Error Handle"));
        for (qsizetype i : {2, 3}) {
            EXPECT_EQ(ui.script.messages[i].title, QStringLiteral("Warning"));
            EXPECT_EQ(ui.script.messages[i].icon, ui::Icon::Critical);
        }
        EXPECT_EQ(impresora->count(), 0);
        EXPECT_EQ(filasDe(QStringLiteral("bdspag > 20")), 0);
        EXPECT_EQ(contador(2), 0);
    }
    // The folio was never used: the next charge takes it.
    ui.script.clear();
    Form1 w;
    cobrarDosSemanas(w);
    EXPECT_EQ(ui.script.texts().last(), QStringLiteral("Se grabo el movimiento")) << mensajes().toStdString();
    EXPECT_EQ(filasDe(QStringLiteral("bdfoli = 1 AND bdspag IN (21, 22)")), 2);
}

// The doubt said once, in the one call's words, and nothing else: no box of
// the procedure's after it ("R7Z …"), no word that nothing was recorded.
TEST_P(CobroCortadoTest, AChargeThatCannotBeLookedForIsNeverCalledUnsaved) {
    test::CorteAlGrabar corte(settings());
    Form1 w;
    corte.cortar(Momento::TrasElCommitSinVuelta, "INSERT INTO cobros");
    cobrarDosSemanas(w);
    corte.reabrir();
    EXPECT_TRUE(corte.cortado());
    EXPECT_EQ(ui.script.texts(),
              (QStringList{QStringLiteral("¿Imprimir recibo?"),
                           test::Dicho(dudas::TextoEnDuda(QStringLiteral("el cobro de $800.00 del alumno 250101A01"), QStringLiteral("1"),
                                              {QStringLiteral("el recibo"), QStringLiteral("el pase")}, true))}));
    EXPECT_EQ(impresora->count(), 0);
    EXPECT_EQ(filasDe(QStringLiteral("bdfoli = 1")), 2);  // recorded: the operator is told to check
}

// The procedure called by name commits in the command's services: its commit
// is looked for too.
TEST_P(CobroCortadoTest, TheProcedureByNameSaysTheTruthOfALostAnswer) {
    const auto guardar = [this](int semana) {
        PrepararComando(QStringLiteral("sp_SaveCobros"), conn(), adCmdStoredProc);
        AgregarParametro(QStringLiteral("Filas"), server::adVariant,
                         QVariant::fromValue(QList<FilaCobro>{cobro(QStringLiteral("250101A01"), semana)}), adParamInput);
        AgregarParametro(QStringLiteral("Plantel"), adVarChar, QStringLiteral("1"), adParamInput, 50);
        AgregarParametro(QStringLiteral("Tipo"), adVarChar, QStringLiteral("2"), adParamInput, 50);
        AgregarParametro(QStringLiteral("Folio"), adVarChar, QString(), adParamOutput, 50);
        AgregarParametro(QStringLiteral("Status"), adVarChar, QString(), adParamOutput, 5000);
        EjecutarComando();
        const QString folio = ResultadoComando();
        LiberarComando();
        return folio;
    };
    conn().loseNextCommitAnswer(db::Connection::LostAnswer::AfterCommit);
    EXPECT_EQ(guardar(21), QStringLiteral("1"));
    EXPECT_FALSE(conn().losesNextCommitAnswer());
    EXPECT_TRUE(ui.script.messages.isEmpty()) << mensajes().toStdString();
    EXPECT_EQ(filas(QStringLiteral("bdfoli = 1 AND bdspag = 21")), 1);

    conn().loseNextCommitAnswer(db::Connection::LostAnswer::BeforeCommit);
    EXPECT_EQ(guardar(22), QString());
    EXPECT_FALSE(conn().losesNextCommitAnswer());
    EXPECT_TRUE(ui.script.texts().contains(
        db::notRecordedAfterLostAnswer(QStringLiteral("el cobro de $400.00 del alumno 250101A01"))))
        << mensajes().toStdString();
    EXPECT_EQ(filas(QStringLiteral("bdspag = 22")), 0);
    EXPECT_EQ(contador(2), 1);
}

// The first payment at the tuition cashier, through its dialog.
TEST_P(CobroCortadoTest, AFirstPaymentAtTheCashierWhoseAnswerWasLost) {
    // The dialog reads what is due from the fees his enrolment stored.
    test::alumno(conn(), {.cred = QStringLiteral("250301A01"),
                          .academia = {{QStringLiteral("bdInscrip"), Money::pesos(500).decimal()},
                                       {QStringLiteral("bdcole"), Money::pesos(250).decimal()}}});
    conn().exec(QStringLiteral("INSERT INTO PrimerPago (CredAlum, ClvPlan, cantPagar) VALUES ('250301A01', 1, 750)"));
    const qint64 id = conn().scalar(QStringLiteral("SELECT IdPrimerPago FROM PrimerPago")).toLongLong();
    sesion().intPlantelAlumno = 1;
    const auto pagar = [&] {
        auto f = std::make_unique<frmEfectivoInscrip>();
        f->lblCredencial->setText(QStringLiteral("250301A01"));
        f->MostrarImportes(Money::pesos(500), Money::pesos(250));
        f->ParametrosPrimerPago(id, 2025, 11, true, true, 0);
        f->show();
        f->txtAbono->setText(QStringLiteral("300"));
        f->txtefec->setText(QStringLiteral("300"));
        ui.script.queueAnswer(ui::Answer::Ok);  // "¿Imprimir recibo?"
        f->cmdAceptar->click();
        return f->grabado();
    };
    const auto cpci = [this] {
        return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM cobros WHERE bdcome = 'CPCI'")).toInt();
    };
    // Not recorded: the reason in its box, then the dialog's own words that
    // nothing was (never dropped because the reason says so too), and the
    // payment can be taken again.
    conn().loseNextCommitAnswer(db::Connection::LostAnswer::BeforeCommit);
    EXPECT_FALSE(pagar());
    EXPECT_FALSE(conn().losesNextCommitAnswer());
    EXPECT_EQ(ui.script.texts().mid(ui.script.texts().size() - 2),
              (QStringList{db::notRecordedAfterLostAnswer(QStringLiteral("el primer pago de $300.00 del alumno 250301A01")),
                           kErrorAlGrabarPago}))
        << mensajes().toStdString();
    EXPECT_EQ(ui.script.messages.last().title, QStringLiteral("Error"));
    EXPECT_EQ(ui.script.messages.last().icon, ui::Icon::Critical);
    EXPECT_EQ(ui.script.texts().filter(kErrorAlGrabarPago).size(), 1) << mensajes().toStdString();
    EXPECT_EQ(cpci(), 0);
    EXPECT_EQ(impresora->count(), 0);
    // Recorded: the receipt is sent as after any payment.
    ui.script.clear();
    EXPECT_TRUE(test::GrabadaConRespuestaPerdida(conn(), pagar));
    EXPECT_TRUE(ui.script.texts().filter(kErrorAlGrabarPago).isEmpty()) << mensajes().toStdString();
    EXPECT_EQ(cpci(), 1);
    ASSERT_EQ(impresora->count(), 1);
    EXPECT_NE(impresora->lastPage().find(QStringLiteral("Folio: 1")), nullptr);
}

// A charge whose answer was lost with the server out of reach: the cashier
// says that nobody knows, keeps it (its receipt and pass with it, unprinted),
// and its next charge, keyed or driven through the window's entry points as
// the group console drives it, looks again before anything is written or any
// cash asked: found, the same charge keyed again goes on as after it (its
// folio, its amount in the day's total, ready for the next student), its
// receipt and pass printed then, and charges nothing; the console's look-up
// says it before it reads him (never shown paid before that), and its click
// then charges nothing: the student is shown as he is now; not there, it
// charges once.
TEST_P(CobroCortadoTest, AChargeInDoubtIsLookedForAgainBeforeTheNextCharge) {
    const QString cred = QStringLiteral("250101A01");
    for (const bool conducido : {false, true}) {
        SCOPED_TRACE(conducido ? "driven" : "keyed");
        std::unique_ptr<Form1> w;
        qsizetype impresos = 0;
        const auto preparar = [&] {
            AbrirConexion();
            fixture().exec(QStringLiteral("DELETE FROM cobros WHERE bdspag > 20"));
            conn().exec(QStringLiteral("UPDATE folios SET bdfoli2 = NULL WHERE bdplan = 1"));
            w = std::make_unique<Form1>();
            buscar(*w, cred);
            impresos = impresora->count();
        };
        const test::GuardadoDeVentana g{
            [&] {
                efectivo(QStringLiteral("1000"));
                if (conducido) {
                    // As the group console drives it: the look-up, and the
                    // weeks only where it said nothing of a save of his.
                    w->buscar(cred);
                    if (!w->dudasAlBuscar()) w->cobrarSemanas(2);
                } else {
                    w->txtsema->setText(QStringLiteral("2"));
                    int k = 13;
                    w->txtsema_KeyPress(k);
                }
            },
            [&] {
                AbrirConexion();
                return conn().scalar(QStringLiteral("SELECT COUNT(DISTINCT bdfoli) FROM cobros WHERE bdspag > 20")).toInt();
            },
            QStringLiteral("el cobro de $800.00 del alumno 250101A01"),
            {QStringLiteral("el recibo"), QStringLiteral("el pase")},
            QStringLiteral("1"),
            false,
            conducido ? QStringLiteral("nada del alumno 250101A01") : QString()};
        for (const bool grabada : {true, false}) {
            SCOPED_TRACE(grabada ? "recorded" : "not recorded");
            preparar();
            test::GuardarSinSaber(conn(), ui.script, g, grabada);
            EXPECT_EQ(impresora->count(), impresos) << "nothing printed for a charge not known recorded";
            if (conducido && grabada) {
                // The console looks him up first: its look-up settles the
                // charge in doubt before it reads him. Nothing shown, asked
                // or written while the server is away; once it answers, the
                // verdict said (its receipt and pass printed), he is shown
                // as he is now, and the click charges nothing.
                ui.script.clear();
                db::lookOutOfReachForTests(1);
                g.guardar();
                db::lookOutOfReachForTests(0);
                EXPECT_EQ(ui.script.texts(), QStringList{test::Dicho(dudas::TextoSinServidor(g.que, g.otra))});
                EXPECT_TRUE(ui.script.modalShown.isEmpty()) << "cash asked for a charge nobody can record";
                EXPECT_TRUE(w->Label23->text().isEmpty()) << "shown before anyone could say whether he paid";
                ui.script.clear();
                g.guardar();
                EXPECT_EQ(ui.script.texts(), QStringList{test::Dicho(dudas::TextoGrabada(g.que, g.folio, g.papeles))});
                EXPECT_TRUE(ui.script.modalShown.isEmpty()) << "cash asked for a charge not made";
                EXPECT_EQ(g.filas(), 1);
                EXPECT_EQ(filasDe(QStringLiteral("bdspag > 22")), 0) << "two weeks more for one payment";
                EXPECT_EQ(w->txtcred->text(), cred);
                EXPECT_EQ(w->Label24->text(), QStringLiteral("22"));
                ASSERT_EQ(impresora->count(), impresos + 2);
                EXPECT_NE(impresora->documents[impresos].pages.first().find(QStringLiteral("Folio: 1")), nullptr);
                continue;
            }
            test::GuardarConLaDudaSinServidor(ui.script, g);
            test::GuardarTrasLaDuda(ui.script, g, grabada, grabada ? 1 : 0);
            // Either way the weeks were charged once, under one folio, and
            // the day's total holds them once.
            EXPECT_EQ(filasDe(QStringLiteral("bdfoli = 1 AND bdspag IN (21, 22)")), 2);
            EXPECT_EQ(filasDe(QStringLiteral("bdspag > 22")), 0);
            EXPECT_EQ(w->lbltmp->text(), QStringLiteral("800.00"));
            EXPECT_EQ(w->cajero().folio(), 1);
            EXPECT_TRUE(w->txtcred->text().isEmpty());
            // The receipt and the pass once: kept with the doubt and printed
            // when it was found, or of the charge made now.
            ASSERT_EQ(impresora->count(), impresos + 2);
            EXPECT_NE(impresora->documents[impresos].pages.first().find(QStringLiteral("Folio: 1")), nullptr);
        }
    }
}

// A charge left in doubt at one cashier window, still open, its student then
// looked up at another window (typed with Enter, or as the group console
// drives it): the look-up says in the call's words that the other window
// tells it, and stops there, the student not shown; nothing more is said, no
// word that his credential is not valid (he is, and enrolled), and nothing is
// charged. A charge pressed then (Enter in the weeks, "Cobrar", the
// instalment box) looks him up again, in those same words alone.
TEST_P(CobroCortadoTest, ALookUpStoppedByAChargeInDoubtAtAnotherWindowSaysNothingMore) {
    const QString cred = QStringLiteral("250101A01");
    const QString enOtraVentana = dudas::TextoEnOtraVentana(QStringLiteral("el cobro de $800.00 del alumno 250101A01"),
                                                            QStringLiteral("nada del alumno 250101A01"));
    Form1 a;
    conn().loseNextCommitAnswer(db::Connection::LostAnswer::AfterCommitOutOfReach);
    cobrarDosSemanas(a);
    ASSERT_FALSE(conn().losesNextCommitAnswer());
    conn().loseNextCommitAnswer(std::nullopt);
    for (const bool conducido : {false, true}) {
        SCOPED_TRACE(conducido ? "driven" : "keyed");
        Form1 b;
        ui.script.clear();
        if (conducido) {
            b.buscar(cred);
            if (!b.dudasAlBuscar()) b.cobrarSemanas(2);
        } else {
            buscar(b, cred);
        }
        EXPECT_EQ(ui.script.texts(), QStringList{enOtraVentana});
        EXPECT_TRUE(b.dudasAlBuscar());
        EXPECT_TRUE(b.Label23->text().isEmpty()) << "shown before the window that made the charge said its verdict";
        EXPECT_TRUE(ui.script.modalShown.isEmpty());
        EXPECT_EQ(filasDe(QStringLiteral("bdspag > 22")), 0);
    }
    Form1 b;
    buscar(b, cred);
    const struct {
        const char* que;
        std::function<void()> pulsar;
    } cobros[] = {
        {"Enter in the weeks",
         [&] {
             b.txtsema->setText(QStringLiteral("2"));
             int k = 13;
             b.txtsema_KeyPress(k);
         }},
        {"Cobrar", [&] { b.Command2->click(); }},
        {"the instalment box", [&] { b.Check1->click(); }},
    };
    for (const auto& c : cobros) {
        SCOPED_TRACE(c.que);
        ui.script.clear();
        c.pulsar();
        EXPECT_EQ(ui.script.texts(), QStringList{enOtraVentana});
        EXPECT_TRUE(b.Label23->text().isEmpty());
        EXPECT_TRUE(ui.script.modalShown.isEmpty()) << "cash asked for a student nobody can tell of";
        EXPECT_EQ(filasDe(QStringLiteral("bdspag > 22")), 0);
    }
}

// The closing of open instalments at a look-up, its answer lost with the
// server out of reach: the look-up fails saying once that nobody knows. The
// next look-up settles it before it reads him: the server still away, said,
// and he is not shown (never shown with the week paid before anyone said
// so); back, its verdict said first. Closed: said, he is shown with the
// week paid, and the next week asked is charged. Still open: said not
// closed, and the look-up closes them then, once.
TEST_P(CobroCortadoTest, AnInstalmentClosingInDoubtIsLookedForAgainAtTheNextLookUp) {
    const QString cred = QStringLiteral("250101A01");
    const QString que = QStringLiteral("el cierre de los abonos de $400.00 del alumno 250101A01");
    const auto cerradas = [&] { return filasDe(QStringLiteral("bdspag = 21 AND bdcome = 'C'")); };
    const auto dichoDeLaDuda = [&] {
        return ui.script.texts().filter(que).join(QStringLiteral(" | ")).toStdString();
    };
    for (const bool grabada : {true, false}) {
        SCOPED_TRACE(grabada ? "recorded" : "not recorded");
        AbrirConexion();
        fixture().exec(QStringLiteral("DELETE FROM cobros WHERE bdspag > 20"));
        fila(cred, 21, 2025, QStringLiteral("ABOC"), 200, kHoy.addDays(-3), 7);
        fila(cred, 21, 2025, QStringLiteral("ABOC"), 200, kHoy.addDays(-1), 8);
        Form1 w;
        test::GuardarSinSaber(conn(), ui.script, {[&] { buscar(w, cred); }, cerradas, que, {}, QStringLiteral("8")}, grabada);
        EXPECT_TRUE(w.Label23->text().isEmpty());

        // The server still away from the look.
        ui.script.clear();
        db::lookOutOfReachForTests(1);
        buscar(w, cred);
        db::lookOutOfReachForTests(0);
        EXPECT_EQ(ui.script.texts().count(test::Dicho(dudas::TextoSinServidor(que, QStringLiteral("nada del alumno 250101A01")))), 1)
            << mensajes().toStdString();
        EXPECT_TRUE(w.Label23->text().isEmpty());
        EXPECT_EQ(cerradas(), grabada ? 1 : 0);

        // The server back: its verdict first, then he is read.
        ui.script.clear();
        buscar(w, cred);
        EXPECT_EQ(cerradas(), 1);
        EXPECT_EQ(w.Label24->text(), QStringLiteral("21"));
        if (grabada) {
            EXPECT_EQ(ui.script.texts(), QStringList{test::Dicho(dudas::TextoGrabada(que, QStringLiteral("8"), {}))});
            // The next week asked is charged.
            ui.script.clear();
            efectivo(QStringLiteral("400"));
            w.txtsema->setText(QStringLiteral("1"));
            int k = 13;
            w.txtsema_KeyPress(k);
            EXPECT_TRUE(dichoDeLaDuda().empty()) << dichoDeLaDuda();
            EXPECT_EQ(filasDe(QStringLiteral("bdspag = 22 AND bdcome = 'C'")), 1);
        } else {
            EXPECT_EQ(ui.script.texts().value(0), test::Dicho(dudas::TextoNoGrabada(que, QStringLiteral("búscalo de nuevo para cerrarlos"))))
                << mensajes().toStdString();
            EXPECT_TRUE(ui.script.texts().contains(
                QStringLiteral("Se ajustó el Ultimo abono, ya que la sumatoria coincide con colegiatura")))
                << mensajes().toStdString();
        }
        // Closed once: both instalments marked with the latest one's folio.
        EXPECT_EQ(filasDe(QStringLiteral("bdspag = 21 AND bddesc = 'FOLIO FINAL 8'")), 2);
        EXPECT_TRUE(dudas::EnElDiario().isEmpty());
    }
}

// A first payment at the cashier's look-up whose answer was lost with the
// server out of reach: the workstation keeps it beyond the dialog that took
// it, and the next look-up settles it before it reads him (his first payment
// is read after it: never shown paid before anyone said so). The server
// still away: said, and no dialog. Found: said, its receipt printed, and the
// student read; before his dialog takes more, the cashier is asked whether it
// is besides the payment recorded (Sí), and it asks what he owes now. Not
// there: said, and the dialog takes the payment once.
TEST_P(CobroCortadoTest, AFirstPaymentInDoubtIsSettledBeforeTheNextDialogOfTheCashierOpens) {
    RegistrarDialogosEfectivo();
    const QString cred = QStringLiteral("250301A01");
    alumno(cred);
    primerPago(cred, 0);  // 900 owed
    Form1 w;
    // The dialog of a look-up: what it shows, and 300 of what is owed paid
    // when `pagar`, else closed.
    QStringList visto;
    const auto dialogo = [&](bool pagar) {
        ui.script.queueModal([&visto, pagar](QDialog* d) {
            auto* f = qobject_cast<frmEfectivoInscrip*>(d);
            if (!f) return int(QDialog::Rejected);
            f->show();
            visto = {f->lblCubierto->text(), f->lblAdeudo->text()};
            if (!pagar) return int(QDialog::Rejected);
            f->txtAbono->setText(QStringLiteral("300"));
            f->txtefec->setText(QStringLiteral("300"));
            f->cmdAceptar->click();
            return int(QDialog::Rejected);
        });
    };
    const test::GuardadoDeVentana g{[&] {
                                        dialogo(true);
                                        buscar(w, cred);
                                    },
                                    [&] {
                                        AbrirConexion();
                                        return filas(QStringLiteral("bdcome = 'CPCI'"));
                                    },
                                    QStringLiteral("el primer pago de $300.00 del alumno 250301A01"),
                                    {QStringLiteral("el recibo")},
                                    QStringLiteral("1")};
    const QString otro = QStringLiteral("nada del alumno 250301A01");
    for (const bool grabada : {true, false}) {
        SCOPED_TRACE(grabada ? "recorded" : "not recorded");
        AbrirConexion();
        fixture().exec(QStringLiteral("DELETE FROM cobros WHERE bdcred = ?"), {cred});
        conn().exec(QStringLiteral("DELETE FROM folios"));
        conn().exec(QStringLiteral("INSERT INTO folios (bdplan) VALUES (1)"));
        const qsizetype impresos = impresora->count();
        test::GuardarSinSaber(conn(), ui.script, g, grabada);
        EXPECT_EQ(impresora->count(), impresos);

        ui.script.clear();
        db::lookOutOfReachForTests(1);
        buscar(w, cred);
        db::lookOutOfReachForTests(0);
        EXPECT_EQ(ui.script.texts().count(test::Dicho(dudas::TextoSinServidor(g.que, otro))), 1) << mensajes().toStdString();
        EXPECT_TRUE(ui.script.modalShown.isEmpty()) << "a dialog that takes cash opened";
        EXPECT_EQ(g.filas(), grabada ? 1 : 0);

        ui.script.clear();
        visto.clear();
        dialogo(!grabada);
        if (grabada) {
            ui.script.queueAnswer(ui::Answer::Ok);   // the verdict
            ui.script.queueAnswer(ui::Answer::Ok);   // what he owes
            ui.script.queueAnswer(ui::Answer::Yes);  // besides the payment recorded
        }
        buscar(w, cred);
        EXPECT_EQ(ui.script.modalShown.size(), 1) << mensajes().toStdString();
        if (grabada) {
            EXPECT_TRUE(mensajes().contains(QStringLiteral("Ya se grabó el primer pago del alumno 250301A01 (por $300.00), "
                                                           "con el folio 1")))
                << mensajes().toStdString();
        }
        EXPECT_EQ(g.filas(), 1) << "paid twice, or not at all";
        if (grabada) {
            EXPECT_EQ(ui.script.texts().value(0), test::Dicho(dudas::TextoGrabada(g.que, g.folio, g.papeles))) << mensajes().toStdString();
            // Read again: what he owes now.
            EXPECT_EQ(visto, (QStringList{QStringLiteral("300.00"), QStringLiteral("600.00")}));
        } else {
            EXPECT_EQ(ui.script.texts().value(0), test::Dicho(dudas::TextoNoGrabada(g.que, QStringLiteral("cóbralo de nuevo"))))
                << mensajes().toStdString();
            EXPECT_EQ(visto.value(1), QStringLiteral("900.00"));
        }
        // Its receipt once: kept with the doubt and printed when it was found, or of the payment made now.
        EXPECT_EQ(impresora->count(), impresos + 1);
        EXPECT_TRUE(dudas::EnElDiario().isEmpty());
    }
    AbrirConexion();
    EXPECT_EQ(db::moneyFromVariant(conn().scalar(QStringLiteral("SELECT SUM(bdimpc) FROM cobros WHERE bdcome = 'CPCI'"))),
              Money::pesos(300));
}

// The first-payment dialog on its own keeps a payment in doubt and, still
// open, looks for it at its next "Aceptar": found, it goes on as after that
// payment (what is owed read again, the receipt kept with the doubt printed
// then); not there, it records the payment once.
TEST_P(CobroCortadoTest, TheFirstPaymentDialogLooksForItsPaymentInDoubtAtItsNextAceptar) {
    const QString cred = QStringLiteral("250301A01");
    alumno(cred);
    primerPago(cred, 0);  // 900 owed
    const qint64 id = conn().scalar(QStringLiteral("SELECT IdPrimerPago FROM PrimerPago")).toLongLong();
    sesion().intPlantelAlumno = 1;
    std::unique_ptr<frmEfectivoInscrip> f;
    int impresos = 0;
    const auto preparar = [&] {
        AbrirConexion();
        fixture().exec(QStringLiteral("DELETE FROM cobros WHERE bdcred = ?"), {cred});
        conn().exec(QStringLiteral("DELETE FROM folios"));
        conn().exec(QStringLiteral("INSERT INTO folios (bdplan) VALUES (1)"));
        f = std::make_unique<frmEfectivoInscrip>();
        f->lblCredencial->setText(cred);
        f->ParametrosPrimerPago(id, 2025, 11, true, true, 0);
        f->show();
        impresos = impresora->count();
    };
    const test::GuardadoDeVentana g{[&] {
                                        f->txtAbono->setText(QStringLiteral("300"));
                                        f->txtefec->setText(QStringLiteral("300"));
                                        f->cmdAceptar->click();
                                    },
                                    [&] {
                                        AbrirConexion();
                                        return filas(QStringLiteral("bdcome = 'CPCI'"));
                                    },
                                    QStringLiteral("el primer pago de $300.00 del alumno 250301A01"),
                                    {QStringLiteral("el recibo")},
                                    QStringLiteral("1")};
    for (const bool grabada : {true, false}) {
        SCOPED_TRACE(grabada ? "recorded" : "not recorded");
        preparar();
        test::GuardarSinSaber(conn(), ui.script, g, grabada);
        EXPECT_FALSE(f->grabado());
        test::GuardarConLaDudaSinServidor(ui.script, g);
        test::GuardarTrasLaDuda(ui.script, g, grabada, grabada ? 1 : 0);
        EXPECT_TRUE(f->grabado());
        // 300 of the 900 paid once; the rest still asked.
        EXPECT_EQ(f->lblCubierto->text(), QStringLiteral("300.00"));
        EXPECT_EQ(f->lblAdeudo->text(), QStringLiteral("600.00"));
        // Its receipt once: kept with the doubt and printed when it was found, or of the payment made now.
        EXPECT_EQ(impresora->count(), impresos + 1);
    }
}

// The first-payment dialog keeps a payment of 300 in doubt, recorded on the
// server; 400 at its next "Aceptar" is another payment of his, never taken
// for that one. While the server is away nothing is asked ("¿Imprimir
// recibo?") and nothing written; once it answers, the verdict is said once
// (its receipt printed), nothing of the 400 is written or asked, and the
// dialog reads again what he owes.
TEST_P(CobroCortadoTest, AnotherPaymentAtTheFirstPaymentDialogIsNeverTakenForTheOneInDoubt) {
    const QString cred = QStringLiteral("250301A01");
    alumno(cred);
    primerPago(cred, 0);  // 900 owed
    const qint64 id = conn().scalar(QStringLiteral("SELECT IdPrimerPago FROM PrimerPago")).toLongLong();
    sesion().intPlantelAlumno = 1;
    frmEfectivoInscrip f;
    f.lblCredencial->setText(cred);
    f.ParametrosPrimerPago(id, 2025, 11, true, true, 0);
    f.show();
    const auto pagar = [&](const QString& importe) {
        f.txtAbono->setText(importe);
        f.txtefec->setText(importe);
        f.cmdAceptar->click();
    };
    const auto pagos = [&] {
        AbrirConexion();
        return filas(QStringLiteral("bdcome = 'CPCI'"));
    };
    const QString que = QStringLiteral("el primer pago de $300.00 del alumno 250301A01");
    const QString otro = QStringLiteral("el primer pago del alumno 250301A01");
    const QStringList papeles{QStringLiteral("el recibo")};
    test::GuardarSinSaber(conn(), ui.script, {[&] { pagar(QStringLiteral("300")); }, pagos, que, papeles, QStringLiteral("1")},
                          true);

    ui.script.clear();
    db::lookOutOfReachForTests(1);
    pagar(QStringLiteral("400"));
    db::lookOutOfReachForTests(0);
    EXPECT_EQ(ui.script.texts(), QStringList{test::Dicho(dudas::TextoSinServidor(que, otro))});
    EXPECT_EQ(pagos(), 1);
    EXPECT_EQ(impresora->count(), 0);

    ui.script.clear();
    pagar(QStringLiteral("400"));
    EXPECT_EQ(ui.script.texts(), QStringList{yNoSeGrabo(test::Dicho(dudas::TextoGrabada(que, QStringLiteral("1"), papeles)),
                                                        otro + QStringLiteral(" (por $400.00)"))});
    EXPECT_EQ(pagos(), 1) << "the 400 were written";
    ASSERT_EQ(impresora->count(), 1);
    EXPECT_NE(impresora->lastPage().find(QStringLiteral("Folio: 1")), nullptr);
    EXPECT_EQ(f.lblCubierto->text(), QStringLiteral("300.00"));
    EXPECT_EQ(f.lblAdeudo->text(), QStringLiteral("600.00"));
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(dudas::EnElDiario().isEmpty());
}
