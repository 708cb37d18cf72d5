// The tuition cashier's saves in doubt and another student's save after
// them, through the window: the earlier save's verdict is said in its own
// words (its receipt printed when it is there), and the other student is
// charged, with his own folio and receipt, never taken for the earlier one;
// with the database layer's hook on both backends and with the link really
// cut on PostgreSQL. And a doubt that outlives the program: the same charge
// made again after a restart is never charged twice.
#include "cajero_fixture.h"
#include "session/diario.h"
#include "session/dudas_propias.h"
#include "support/buscar.h"
#include "support/corte_conexion.h"
#include "support/dicho.h"
#include "support/duda_en_ventana.h"
#include "tuition/Form1.h"
#include "tuition/frmEfectivoInscrip.h"

#include <QLabel>
#include <QRegularExpression>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

using namespace kelba;
using namespace kelba::tuition;
using test::buscar;

namespace {

const QString kAna = QStringLiteral("250101A01");
const QString kBeto = QStringLiteral("250101A02");
const QString kQueAna = QStringLiteral("el cobro de $800.00 del alumno 250101A01");
const QString kFolioAna = QStringLiteral("1");
const QStringList kPapeles{QStringLiteral("el recibo"), QStringLiteral("el pase")};

class DudaCobroTest : public test::CajeroBase {
protected:
    void SetUp() override {
        CajeroBase::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        for (const QString& cred : {kAna, kBeto}) {
            alumno(cred);
            pagadas(cred, 1, 20);
        }
    }
    // Two weeks of the student on show charged, with 1000 in cash when the
    // cash dialog is expected.
    void cobrarDos(Form1& w, bool conEfectivo = true) {
        if (conEfectivo) efectivo(QStringLiteral("1000"));
        w.txtsema->setText(QStringLiteral("2"));
        int k = 13;
        w.txtsema_KeyPress(k);
    }
    // The folios a student's charge rows stand under.
    int cobrosDe(const QString& cred) {
        return filasDe(QStringLiteral("bdcred = '%1' AND bdspag > 20 AND bdcome = 'C'").arg(cred)) / 2;
    }
    void deNuevo() {
        AbrirConexion();
        fixture().exec(QStringLiteral("DELETE FROM cobros WHERE bdspag > 20"));
        conn().exec(QStringLiteral("UPDATE folios SET bdfoli2 = NULL WHERE bdplan = 1"));
        impresora->clear();
        // What the station said of the earlier round's charges, whose rows went.
        for (const QString& m : diario::LeerDichas().marcas) diario::QuitarDicha(m);
    }
    QString mensajes() const { return ui.script.texts().join(QStringLiteral(" | ")); }
    // Beto's charge is his: the folio the window shows, his rows under it, the last receipt his.
    void cobroDeBeto(Form1& w, qint64 folio) {
        EXPECT_EQ(w.cajero().folio(), folio);
        EXPECT_EQ(filasDe(QStringLiteral("bdcred = '250101A02' AND bdfoli = %1 AND bdspag IN (21, 22)").arg(folio)), 2);
        ASSERT_GE(impresora->count(), 2);
        const auto& recibo = impresora->documents[impresora->count() - 2].pages.first();
        EXPECT_NE(recibo.find(QStringLiteral("Folio: %1").arg(folio)), nullptr);
        const QString texto = recibo.allTexts().join(QLatin1Char(' '));
        EXPECT_TRUE(texto.contains(kBeto)) << texto.toStdString();
        EXPECT_FALSE(texto.contains(kAna)) << texto.toStdString();
    }
};
KELBA_DB_TEST_SUITE(DudaCobroTest);

}  // namespace

// Ana's charge in doubt, then Beto's at the same cashier: while the server
// is away Beto's is refused, naming both; once it answers, Ana's verdict is
// said in its own words (recorded: her receipt and pass printed now; not:
// "cóbralo de nuevo"), and Beto is charged with his own folio and receipt.
TEST_P(DudaCobroTest, AnotherStudentsChargeHearsTheEarlierVerdictAndIsCharged) {
    for (const bool grabada : {true, false}) {
        deNuevo();
        Form1 w;
        buscar(w, kAna);
        const test::GuardadoDeVentana ana{[&] { cobrarDos(w); }, [&] { return cobrosDe(kAna); }, kQueAna, kPapeles, kFolioAna};
        const test::OtroSujeto beto{{[&] { cobrarDos(w); }, [&] { return cobrosDe(kBeto); }, QString()},
                                    QStringLiteral("el cobro de colegiatura del alumno 250101A02"),
                                    QStringLiteral("cóbralo de nuevo"),
                                    [&] { buscar(w, kBeto); }};
        test::OtroSujetoTrasLaDuda(cnConexion, ui.script, ana, beto, grabada);
        // Ana's folio where hers stands; Beto's the next, his own.
        cobroDeBeto(w, grabada ? 2 : 1);
        // Ana's receipt and pass where hers stands, then Beto's.
        EXPECT_EQ(impresora->count(), grabada ? 4 : 2);
        EXPECT_TRUE(w.txtcred->text().isEmpty());
        EXPECT_TRUE(dudas::EnElDiario().isEmpty());
    }
}

// The same with the link really cut at Ana's commit. Recorded: cut after
// the server committed, the server out of reach until it is opened again.
// Not recorded: cut before her COMMIT reached the server, while the server
// cannot answer the look (the marks are held by another session until it
// lets them go).
TEST_P(DudaCobroTest, AnotherStudentsChargeAfterALinkCutHearsTheEarlierVerdictAndIsCharged) {
    if (!isPg()) GTEST_SKIP() << "a link to the server to cut";
    for (const bool grabada : {true, false}) {
        SCOPED_TRACE(grabada ? "recorded" : "not recorded");
        deNuevo();
        std::unique_ptr<db::Connection> marcas;
        db::ConnectionSettings propia = settings();
        propia.lockWaitMs = 500;  // how long the look waits for the marks held
        {
            test::CorteAlGrabar corte(propia);
            Form1 w;
            buscar(w, kAna);
            ui.script.clear();
            if (grabada) {
                corte.cortar(test::CorteAlGrabar::Momento::TrasElCommitSinVuelta, "INSERT INTO cobros");
            } else {
                marcas = openAnother();
                ASSERT_TRUE(marcas);
                marcas->begin();
                marcas->exec(QStringLiteral("LOCK TABLE %1 IN ACCESS EXCLUSIVE MODE").arg(db::kMarksTable));
                corte.cortar(test::CorteAlGrabar::Momento::AntesDelCommit, "INSERT INTO cobros");
            }
            cobrarDos(w);
            EXPECT_TRUE(corte.cortado());
            // Said once, and nothing of the procedure's boxes after it.
            EXPECT_EQ(ui.script.texts(),
                      (QStringList{QStringLiteral("¿Imprimir recibo?"), test::Dicho(dudas::TextoEnDuda(kQueAna, kFolioAna, kPapeles, true))}));
            EXPECT_EQ(impresora->count(), 0);

            if (!grabada) {
                // While the server cannot answer, Beto's charge is refused, naming both.
                buscar(w, kBeto);
                ui.script.clear();
                cobrarDos(w);
                EXPECT_EQ(ui.script.texts().count(test::Dicho(dudas::TextoSinServidor(
                              kQueAna, QStringLiteral("el cobro de colegiatura del alumno 250101A02")))),
                          1)
                    << mensajes().toStdString();
                EXPECT_EQ(cobrosDe(kBeto), 0);
                marcas->rollback();
            } else {
                corte.reabrir();
            }

            buscar(w, kBeto);
            ui.script.clear();
            cobrarDos(w);
            const QString veredicto = grabada ? test::Dicho(dudas::TextoGrabada(kQueAna, kFolioAna, kPapeles))
                                              : test::Dicho(dudas::TextoNoGrabada(kQueAna, QStringLiteral("cóbralo de nuevo")));
            EXPECT_EQ(ui.script.texts().count(veredicto), 1) << mensajes().toStdString();
            EXPECT_EQ(ui.script.texts().last(), QStringLiteral("Se grabo el movimiento")) << mensajes().toStdString();
            EXPECT_EQ(cobrosDe(kAna), grabada ? 1 : 0);
            EXPECT_EQ(cobrosDe(kBeto), 1);
            cobroDeBeto(w, grabada ? 2 : 1);
            EXPECT_EQ(impresora->count(), grabada ? 4 : 2);
        }
    }
}

// A charge in doubt outlives the program: the doubt only in the
// workstation's file (another process reads the same file), her look-up
// after the restart settles it before it reads her, before any cash is asked
// for. Recorded: the verdict said, her receipt and pass printed from the
// file, and she is shown with her weeks paid; not recorded: said, and her
// two weeks asked are charged now, once.
TEST_P(DudaCobroTest, TheSameChargeAfterARestartIsNeverChargedTwice) {
    for (const bool grabada : {true, false}) {
        SCOPED_TRACE(grabada ? "recorded" : "not recorded");
        deNuevo();
        {
            Form1 w;
            buscar(w, kAna);
            test::GuardarSinSaber(cnConexion, ui.script,
                                  {[&] { cobrarDos(w); }, [&] { return cobrosDe(kAna); }, kQueAna, kPapeles, kFolioAna}, grabada);
        }
        // A new process: the same file read afresh, nothing of the program that wrote it.
        dudas::OlvidarProcesoParaPruebas();

        Form1 w;
        ui.script.clear();
        buscar(w, kAna);
        EXPECT_EQ(ui.script.texts(), QStringList{grabada ? test::Dicho(dudas::TextoGrabada(kQueAna, kFolioAna, kPapeles))
                                                         : test::Dicho(dudas::TextoNoGrabada(kQueAna, QStringLiteral("cóbralo de nuevo")))});
        // What the look-up found once it was said: her weeks paid where the charge stands.
        EXPECT_EQ(w.Label24->text(), grabada ? QStringLiteral("22") : QStringLiteral("20"));
        if (!grabada) {
            ui.script.clear();
            cobrarDos(w, true);
            EXPECT_EQ(ui.script.texts().last(), QStringLiteral("Se grabo el movimiento")) << mensajes().toStdString();
        }
        EXPECT_EQ(filasDe(QStringLiteral("bdcred = '250101A01' AND bdfoli = 1 AND bdspag IN (21, 22)")), 2);
        EXPECT_EQ(filasDe(QStringLiteral("bdcred = '250101A01' AND bdspag > 22")), 0) << "a second week for one payment";
        // Her receipt and pass once: from the file, or of the charge made now.
        ASSERT_EQ(impresora->count(), 2);
        EXPECT_NE(impresora->documents[0].pages.first().find(QStringLiteral("Folio: 1")), nullptr);
        // After the restart nothing tells the window that charge's folio; it never shows another's.
        EXPECT_EQ(w.cajero().folio(), grabada ? 0 : 1);
        // Recorded: she is on show again, with what she has paid now.
        EXPECT_EQ(w.txtcred->text(), grabada ? kAna : QString());
        if (grabada) {
            EXPECT_EQ(w.Label24->text(), QStringLiteral("22"));
        }
        EXPECT_TRUE(dudas::EnElDiario().isEmpty());
    }
}

// One week of Ana's charged in doubt, recorded on the server; then two weeks
// of hers at the same cashier, which still shows her as it read her: another
// charge, never taken for that one. While the server is away nothing is
// asked (no cash dialog, no "¿Imprimir recibo?") and nothing written; once it
// answers, the verdict is said once (her receipt and pass printed), nothing
// of the two weeks is written or asked, and she is shown again with what she
// has paid now; asked again then, the two weeks after it are charged.
TEST_P(DudaCobroTest, AnotherChargeOfTheSameStudentIsNeverTakenForTheOneInDoubt) {
    deNuevo();
    Form1 w;
    buscar(w, kAna);
    const auto cobrar = [&](const QString& semanas) {
        w.txtsema->setText(semanas);
        int k = 13;
        w.txtsema_KeyPress(k);
    };
    const auto suyas = [&] { return filasDe(QStringLiteral("bdcred = '250101A01' AND bdspag > 20")); };
    const QString una = QStringLiteral("el cobro de $400.00 del alumno 250101A01");
    const QString otra = QStringLiteral("el cobro de colegiatura del alumno 250101A01");
    // The two weeks after the one she had paid when the window read her, named as not charged now.
    const QString dosNoAhora = otra + QStringLiteral(" (las semanas 21 y 22 del 2025 por $800.00)");
    test::GuardarSinSaber(cnConexion, ui.script,
                          {[&] {
                               efectivo(QStringLiteral("400"));
                               cobrar(QStringLiteral("1"));
                           },
                           suyas, una, kPapeles, kFolioAna},
                          true);

    ui.script.clear();
    db::lookOutOfReachForTests(1);
    cobrar(QStringLiteral("2"));
    db::lookOutOfReachForTests(0);
    EXPECT_EQ(ui.script.texts(), QStringList{test::Dicho(dudas::TextoSinServidor(una, otra))});
    EXPECT_TRUE(ui.script.modalShown.isEmpty()) << "cash asked for a charge nobody can record";
    EXPECT_EQ(suyas(), 1);
    EXPECT_EQ(impresora->count(), 0);

    ui.script.clear();
    cobrar(QStringLiteral("2"));
    EXPECT_EQ(ui.script.texts(), QStringList{yNoSeGrabo(test::Dicho(dudas::TextoGrabada(una, kFolioAna, kPapeles)), dosNoAhora)});
    EXPECT_TRUE(ui.script.modalShown.isEmpty()) << "cash asked for a charge not made";
    EXPECT_EQ(suyas(), 1) << "the two weeks were written";
    ASSERT_EQ(impresora->count(), 2);  // her receipt and pass
    EXPECT_NE(impresora->documents[0].pages.first().find(QStringLiteral("Folio: 1")), nullptr);
    EXPECT_EQ(w.txtcred->text(), kAna);
    EXPECT_EQ(w.Label24->text(), QStringLiteral("21"));
    EXPECT_TRUE(dudas::EnElDiario().isEmpty());

    // Asked again then: the week said recorded may be what she is paying
    // again, and the cashier says these two are besides it.
    ui.script.clear();
    ui.script.queueAnswer(ui::Answer::Yes);
    efectivo(QStringLiteral("1000"));
    cobrar(QStringLiteral("2"));
    EXPECT_TRUE(ui.script.texts().value(0).startsWith(QStringLiteral("Ya se grabó el cobro de colegiatura del alumno 250101A01")))
        << mensajes().toStdString();
    EXPECT_EQ(ui.script.texts().last(), QStringLiteral("Se grabo el movimiento")) << mensajes().toStdString();
    EXPECT_EQ(filasDe(QStringLiteral("bdcred = '250101A01' AND bdfoli = 2 AND bdspag IN (22, 23)")), 2);
    EXPECT_EQ(suyas(), 3);
}

// A week charged in doubt, recorded on the server, and the cashier repeats it
// as its words invite: the credential, Enter, one week, Enter; in the same
// window, in a new window, after a restart. Her look-up says the verdict
// (her receipt and pass printed) and shows her with that week paid; the one
// week asked next is not charged unasked: the question names the week
// recorded, its folio and time, and what would be charged besides. Enter
// charges nothing and opens no cash dialog; "Sí" charges the next week, once.
TEST_P(DudaCobroTest, ARepeatOfAWeekSaidRecordedAsksBeforeItIsChargedAgain) {
    const auto suyas = [&] { return filasDe(QStringLiteral("bdcred = '250101A01' AND bdspag > 20")); };
    const QString una = QStringLiteral("el cobro de $400.00 del alumno 250101A01");
    enum class Donde { MismaVentana, VentanaNueva, TrasReiniciar };
    for (const Donde donde : {Donde::MismaVentana, Donde::VentanaNueva, Donde::TrasReiniciar}) {
        SCOPED_TRACE(int(donde));
        deNuevo();
        ui.script.clear();
        auto w = std::make_unique<Form1>();
        const auto cobrarUna = [&] {
            w->txtsema->setText(QStringLiteral("1"));
            int k = 13;
            w->txtsema_KeyPress(k);
        };
        buscar(*w, kAna);
        test::GuardarSinSaber(cnConexion, ui.script,
                              {[&] {
                                   efectivo(QStringLiteral("400"));
                                   cobrarUna();
                               },
                               suyas, una, kPapeles, kFolioAna},
                              true);
        EXPECT_TRUE(ui.script.texts().contains(test::Dicho(dudas::TextoEnDuda(una, kFolioAna, kPapeles, true)))) << mensajes().toStdString();
        if (donde != Donde::MismaVentana) w = std::make_unique<Form1>();
        if (donde == Donde::TrasReiniciar) {
            w.reset();
            dudas::OlvidarProcesoParaPruebas();
            w = std::make_unique<Form1>();
        }
        ui.script.clear();
        impresora->clear();
        buscar(*w, kAna);
        EXPECT_EQ(ui.script.texts(), QStringList{test::Dicho(dudas::TextoGrabada(una, kFolioAna, kPapeles))});
        EXPECT_EQ(impresora->count(), 2);
        EXPECT_EQ(w->Label24->text(), QStringLiteral("21"));

        ui.script.clear();
        impresora->clear();
        const int modales = int(ui.script.modalShown.size());
        cobrarUna();
        const QStringList dichos = ui.script.texts();
        ASSERT_EQ(dichos.size(), 2) << mensajes().toStdString();
        static const QRegularExpression pregunta(QStringLiteral(
            R"(^Ya se grabó el cobro de colegiatura del alumno 250101A01 \(la semana 21 del 2025 por \$400\.00\), con el )"
            R"(folio 1, a las \d\d:\d\d\. ¿Cobrar además la semana 22 del 2025 por \$400\.00\?

Sí: se cobra también\. )"
            R"(No: no se graba ni se cobra nada ahora\.$)"));
        EXPECT_TRUE(pregunta.match(dichos[0]).hasMatch()) << dichos[0].toStdString();
        EXPECT_EQ(ui.script.messages[0].defaultButton, ui::DefaultButton::Second);
        EXPECT_EQ(dichos[1], dudas::TextoNoSeCobroAdemas(QStringLiteral("la semana 22 del 2025 por $400.00")));
        EXPECT_EQ(int(ui.script.modalShown.size()), modales) << "cash asked for a week that may be a repeat";
        EXPECT_EQ(suyas(), 1) << "a second week for one payment";
        EXPECT_EQ(impresora->count(), 0);

        ui.script.clear();
        ui.script.queueAnswer(ui::Answer::Yes);
        efectivo(QStringLiteral("400"));
        cobrarUna();
        EXPECT_EQ(ui.script.texts().last(), QStringLiteral("Se grabo el movimiento")) << mensajes().toStdString();
        EXPECT_EQ(filasDe(QStringLiteral("bdcred = '250101A01' AND bdfoli = 2 AND bdspag = 22")), 1);
        EXPECT_EQ(suyas(), 2);
    }
}

// A week charged in doubt, recorded, said at her look-up. Then an instalment
// of vacation weeks asked for her (the box ticked, her look-up) with none
// owed: the window's refusal is said alone, and nothing of a repeat is asked
// before it (its yes would be refused after it); no instalment is taken.
TEST_P(DudaCobroTest, AVacationInstalmentWithNoneOwedIsRefusedBeforeARepeatIsAsked) {
    const auto suyas = [&] { return filasDe(QStringLiteral("bdcred = '250101A01' AND bdspag > 20")); };
    const QString una = QStringLiteral("el cobro de $400.00 del alumno 250101A01");
    deNuevo();
    Form1 w;
    buscar(w, kAna);
    test::GuardarSinSaber(cnConexion, ui.script,
                          {[&] {
                               efectivo(QStringLiteral("400"));
                               w.txtsema->setText(QStringLiteral("1"));
                               int k = 13;
                               w.txtsema_KeyPress(k);
                           },
                           suyas, una, kPapeles, kFolioAna},
                          true);
    ui.script.clear();
    buscar(w, kAna);
    ASSERT_EQ(ui.script.texts(), QStringList{test::Dicho(dudas::TextoGrabada(una, kFolioAna, kPapeles))});

    ui.script.clear();
    w.chkvac->setChecked(true);
    buscar(w, kAna);
    EXPECT_EQ(ui.script.texts(),
              (QStringList{QStringLiteral("Aun no existe configuracion de vacaciones para este año, favor de solicitarlo"),
                           QStringLiteral("No hay vacaciones pendientes por cobrar"),
                           QStringLiteral("Operacion cancelada, no se grabará ningún registro")}));
    EXPECT_EQ(abonosPedidos, 0);
    EXPECT_EQ(suyas(), 1);
}

// The same with the link really cut after the server committed her one week,
// and the program restarted before the cashier looks her up again: the
// verdict at her look-up, her receipt and pass, and she is shown with that
// week paid; nothing written and no cash asked.
TEST_P(DudaCobroTest, AnotherChargeOfTheSameStudentAfterALinkCutAndARestartIsNeverTakenForIt) {
    if (!isPg()) GTEST_SKIP() << "a link to the server to cut";
    deNuevo();
    const QString una = QStringLiteral("el cobro de $400.00 del alumno 250101A01");
    {
        test::CorteAlGrabar corte(settings());
        Form1 w;
        buscar(w, kAna);
        ui.script.clear();
        corte.cortar(test::CorteAlGrabar::Momento::TrasElCommitSinVuelta, "INSERT INTO cobros");
        efectivo(QStringLiteral("400"));
        w.txtsema->setText(QStringLiteral("1"));
        int k = 13;
        w.txtsema_KeyPress(k);
        EXPECT_TRUE(corte.cortado());
        EXPECT_EQ(ui.script.texts().count(test::Dicho(dudas::TextoEnDuda(una, kFolioAna, kPapeles, true))), 1) << mensajes().toStdString();
        corte.reabrir();
    }
    dudas::OlvidarProcesoParaPruebas();
    AbrirConexion();
    Form1 w;
    ui.script.clear();
    impresora->clear();
    buscar(w, kAna);
    EXPECT_EQ(ui.script.texts(), QStringList{test::Dicho(dudas::TextoGrabada(una, kFolioAna, kPapeles))});
    EXPECT_TRUE(ui.script.modalShown.isEmpty()) << "cash asked for a charge not made";
    EXPECT_EQ(filasDe(QStringLiteral("bdcred = '250101A01' AND bdspag > 20")), 1) << "the two weeks were written";
    EXPECT_EQ(impresora->count(), 2);  // her receipt and pass, from the station's file
    EXPECT_EQ(w.Label24->text(), QStringLiteral("21"));
}

// The first-payment dialog: Ana's payment in doubt, then Beto's in the
// dialog of his look-up; Beto's is recorded after Ana's verdict, with his
// own folio, never taken for hers.
TEST_P(DudaCobroTest, AnotherStudentsFirstPaymentHearsTheEarlierVerdictAndIsRecorded) {
    const QString ana = QStringLiteral("250301A01");
    const QString beto = QStringLiteral("250301A02");
    QHash<QString, qint64> ids;
    for (const QString& cred : {ana, beto}) {
        alumno(cred);
        primerPago(cred, 0);  // 900 owed
        ids[cred] = conn().scalar(QStringLiteral("SELECT IdPrimerPago FROM PrimerPago WHERE CredAlum = ?"), {cred}).toLongLong();
    }
    sesion().intPlantelAlumno = 1;
    std::unique_ptr<frmEfectivoInscrip> f;
    const auto abrir = [&](const QString& cred) {
        f = std::make_unique<frmEfectivoInscrip>();
        f->lblCredencial->setText(cred);
        f->ParametrosPrimerPago(ids[cred], 2025, 11, true, true, 0);
        f->show();
    };
    const auto pagar = [&] {
        f->txtAbono->setText(QStringLiteral("300"));
        f->txtefec->setText(QStringLiteral("300"));
        f->cmdAceptar->click();
    };
    const auto pagosDe = [&](const QString& cred) {
        return filasDe(QStringLiteral("bdcome = 'CPCI' AND bdcred = '%1'").arg(cred));
    };
    for (const bool grabada : {true, false}) {
        SCOPED_TRACE(grabada ? "recorded" : "not recorded");
        AbrirConexion();
        fixture().exec(QStringLiteral("DELETE FROM cobros WHERE bdcome = 'CPCI'"));
        conn().exec(QStringLiteral("DELETE FROM folios"));
        conn().exec(QStringLiteral("INSERT INTO folios (bdplan) VALUES (1)"));
        impresora->clear();
        abrir(ana);
        const test::GuardadoDeVentana primero{
            pagar, [&] { return pagosDe(ana); },
            QStringLiteral("el primer pago de $300.00 del alumno 250301A01"), {QStringLiteral("el recibo")},
            QStringLiteral("1")};
        const test::OtroSujeto otro{{pagar, [&] { return pagosDe(beto); }, QString()},
                                    QStringLiteral("el primer pago del alumno 250301A02"),
                                    QStringLiteral("cóbralo de nuevo"),
                                    [&] { abrir(beto); }};
        test::OtroSujetoTrasLaDuda(cnConexion, ui.script, primero, otro, grabada);
        // His payment under his own folio, his receipt the last printed.
        const qint64 folio = grabada ? 2 : 1;
        EXPECT_EQ(filasDe(QStringLiteral("bdcred = '250301A02' AND bdcome = 'CPCI' AND bdfoli = %1").arg(folio)), 1);
        ASSERT_EQ(impresora->count(), grabada ? 2 : 1);
        EXPECT_NE(impresora->lastPage().find(QStringLiteral("Folio: %1").arg(folio)), nullptr);
        EXPECT_TRUE(impresora->lastPage().allTexts().join(QLatin1Char(' ')).contains(beto));
        EXPECT_EQ(f->lblCubierto->text(), QStringLiteral("300.00"));
    }
}
