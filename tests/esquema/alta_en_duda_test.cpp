// A new student enrolled from the record window whose save's answer is lost
// with the server out of reach: the window says that nobody knows, the
// workstation keeps the doubt, and the next save looks again before it
// writes him a second time; another student's enrolment after it hears its
// verdict and is enrolled, never given the earlier one's credential. And the
// names of a student already on the books asked about at "Guardar", not only
// on Enter in the name boxes, after a doubt's verdict; an enrolment said
// recorded asks before the same names are enrolled and charged again.
#include "alta_computacion.h"
#include "cashier/grabar_obra.h"
#include "demo_fixture.h"
#include "platform/db/messages.h"
#include "platform/print/recorder.h"
#include "students/alta_alumno.h"
#include "students/frmalumno.h"
#include "session/dudas_propias.h"
#include "session/estacion.h"
#include "session/textos_duda.h"
#include "support/dicho.h"
#include "support/duda_en_ventana.h"
#include "support/marca_copia.h"
#include "support/pregunta_repetir.h"
#include "support/teclas.h"
#include "tuition/alta_primer_pago.h"
#include "tuition/frmEfectivoInscrip.h"
#include "tuition/ventana_alta_primer_pago.h"

#include <QLineEdit>
#include <algorithm>

using namespace kelba;

namespace {

class AltaEnDudaTest : public test::DemoAdministrador {
protected:
    void SetUp() override {
        DemoAdministrador::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        tuition::RegistrarAltaConPrimerPago();
        tuition::RegistrarDialogosEfectivo();
    }
    void TearDown() override {
        students::setGuardarAlumnoNuevo({});
        DemoAdministrador::TearDown();
    }
    void capturar(students::frmalumno& w) { test::capturarAltaDeComputacion(w, kHoy); }
    // "Guardar", the first-payment dialog paying all that is owed. His
    // enrolment in doubt found on the server is said before the names on the
    // books are asked about: nothing is asked of them then.
    void guardar(students::frmalumno& w) {
        test::pagarPrimerPago(ui.script, QStringLiteral("750"), QStringLiteral("800"));
        w.herratas_ButtonClick(QStringLiteral("ID_btnguardar"));
    }
    // PEDRO's save at `w`, as the scenarios of a doubt drive it.
    test::GuardadoDeVentana dePedro(students::frmalumno& w) {
        return {[this, &w] { guardar(w); }, [this] { return pedros(); }, kQuePedro, kRecibos, kFoliosPedro};
    }
    // PEDRO typed at `w` and saved there, its answer lost with the server out
    // of reach, recorded there.
    void pedroEnDuda(students::frmalumno& w) {
        capturar(w);
        test::GuardarSinSaber(cnConexion, ui.script, dePedro(w), true);
    }
    // What the save of PEDRO says it wrote: his names and payment, and the
    // folios it takes, named apart.
    static inline const QString kQuePedro = QStringLiteral("el alta del alumno PEDRO RIOS LARA y su primer pago de $750.00");
    static inline const QString kFoliosPedro = QStringLiteral("8 y 97");
    static inline const QStringList kRecibos{QStringLiteral("el recibo"), QStringLiteral("el recibo de Reporte")};
    // The window closes the shared connection after its work: each count opens it.
    int pedros() {
        AbrirConexion();
        return conn()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM alumnos WHERE bdnomb = 'PEDRO' AND bdapat = 'RIOS' AND "
                                   "bdamat = 'LARA'"))
            .toInt();
    }
    void guardarEnDuda(bool grabada);
    void otroTrasLaDuda(bool grabada);
    Money cobrado(const QString& cred) {
        AbrirConexion();
        return db::moneyFromVariant(
            conn().scalar(QStringLiteral("SELECT COALESCE(SUM(bdimpc), 0) FROM cobros WHERE bdcred = ?"), {cred}));
    }
};
KELBA_DB_TEST_SUITE(AltaEnDudaTest);

}  // namespace

// The save in doubt, a try while the server is still away, and the try once
// it is back: the student recorded (`grabada`) is never written again, the
// one not recorded is written once, and either way he paid once.
void AltaEnDudaTest::guardarEnDuda(bool grabada) {
    print::ScopedRecorder impresora;
    students::frmalumno w;
    capturar(w);
    const test::GuardadoDeVentana g = dePedro(w);
    test::GuardarSinSaber(cnConexion, ui.script, g, grabada);
    // Nothing was given to him that the window could show: it stays in new mode.
    EXPECT_TRUE(w.txticlave->text().trimmed().isEmpty());
    test::GuardarConLaDudaSinServidor(ui.script, g);
    test::GuardarTrasLaDuda(ui.script, g, grabada, grabada ? 1 : 0);
    // The window goes on as after his save, with his credential; his
    // receipts printed once (kept with the doubt, or of the save made now).
    EXPECT_EQ(w.txticlave->text().trimmed(), QStringLiteral("250301A01"));
    EXPECT_EQ(cobrado(QStringLiteral("250301A01")), Money::pesos(750));
    EXPECT_EQ(impresora->count(), 2);
}

TEST_P(AltaEnDudaTest, AnEnrolmentRecordedWhoseAnswerWasLostIsFoundAtTheNextGuardarAndNotSavedAgain) {
    guardarEnDuda(true);
}

TEST_P(AltaEnDudaTest, AnEnrolmentNotRecordedWhoseAnswerWasLostIsSavedOnceAtTheNextGuardar) { guardarEnDuda(false); }

TEST_P(AltaEnDudaTest, TheNamesOfAStudentOnTheBooksAreAskedAboutAtGuardar) {
    print::ScopedRecorder impresora;
    {
        students::frmalumno w;
        capturar(w);
        guardar(w);
        ASSERT_EQ(pedros(), 1) << ui.script.texts().join(QLatin1Char('|')).toStdString();
    }
    const QString pregunta = QStringLiteral(
        "Ya existe este alumno\n¿Guardarlo de todos modos como un alumno nuevo con el mismo nombre?");
    students::frmalumno w;
    capturar(w);
    // Enter answers "No": nothing is saved, and the first name is to be changed.
    ui.script.clear();
    w.herratas_ButtonClick(QStringLiteral("ID_btnguardar"));
    ASSERT_FALSE(ui.script.messages.isEmpty());
    EXPECT_EQ(ui.script.messages.last().text, pregunta);
    EXPECT_EQ(ui.script.messages.last().title, QStringLiteral("Verificación de Alumnos"));
    EXPECT_EQ(ui.script.messages.last().defaultButton, ui::DefaultButton::Second);
    EXPECT_EQ(pedros(), 1);
    EXPECT_TRUE(w.txticlave->text().trimmed().isEmpty());
    // A namesake the operator means to enrol is saved as another student.
    ui.script.clear();
    ui.script.queueAnswer(ui::Answer::Yes);
    guardar(w);
    EXPECT_EQ(ui.script.texts().value(0), pregunta);
    EXPECT_EQ(pedros(), 2);
    EXPECT_EQ(w.txticlave->text().trimmed(), QStringLiteral("250301A02"));
}

// The record window closed after its save ended in doubt: the next one opened
// looks for that student before it saves the same names again.
TEST_P(AltaEnDudaTest, ADoubtLeftByARecordWindowClosedIsLookedForByTheNextOne) {
    print::ScopedRecorder impresora;
    {
        students::frmalumno w;
        pedroEnDuda(w);
    }
    students::frmalumno w;
    capturar(w);
    test::GuardarTrasLaDuda(ui.script, dePedro(w), true, 1);
    EXPECT_EQ(w.txticlave->text().trimmed(), QStringLiteral("250301A01"));
    EXPECT_EQ(cobrado(QStringLiteral("250301A01")), Money::pesos(750));
}

// PEDRO's enrolment and first payment recorded, its program closed after its
// COMMIT was sent, before it knew: at the next start its verdict says that
// his receipts, which may have come out then, are printed again marked as
// copies, and that they are his receipts if the first ones never came out;
// each shows its mark where nothing else of it is drawn, naming the cashier
// who took the money where the receipt has no line for him. Nothing is
// enrolled or charged again.
TEST_P(AltaEnDudaTest, AFirstPaymentWhoseProgramClosedAtItsCommitIsPrintedAgainAsCopiesThatMayBeTheOnlyOnes) {
    print::ScopedRecorder impresora;
    {
        students::frmalumno w;
        pedroEnDuda(w);
    }
    test::ComoCerradoAlConfirmar();
    ui.script.clear();
    impresora->clear();
    cashier::SaldarDudasAlEntrar(cnConexion, estacionActual());
    EXPECT_EQ(ui.script.texts(), QStringList{test::Dicho(dudas::PorCierre(dudas::TextoGrabada(kQuePedro, kFoliosPedro, {}))) +
                                             QLatin1Char(' ') + dudas::TextoSeImprimeCopia(kRecibos)});
    EXPECT_TRUE(ui.script.texts().value(0).contains(QStringLiteral("si no salieron entonces, estas copias son su recibo y "
                                                                   "su recibo de Reporte.")))
        << ui.script.texts().value(0).toStdString();
    ASSERT_EQ(impresora->count(), 2);
    for (const print::Document& d : impresora->documents) {
        const print::Page& p = d.pages.first();
        const bool conLinea = std::any_of(p.texts.begin() + 1, p.texts.end(), [](const print::TextItem& t) {
            return t.text.contains(QStringLiteral("ADMINISTRADOR DEMO"));
        });
        EXPECT_TRUE(test::MarcaLegible(p, conLinea ? dudas::kMarcaCopia : QStringLiteral("COPIA — cobró ADMINISTRADOR DEMO")))
            << d.name.toStdString();
    }
    EXPECT_EQ(pedros(), 1);
    EXPECT_EQ(cobrado(QStringLiteral("250301A01")), Money::pesos(750));
    EXPECT_TRUE(dudas::EnElDiario().isEmpty());
}

// PEDRO's enrolment in doubt, then JUAN typed in the same record window and
// saved: while the server is away JUAN's is refused, naming both; once it
// answers, PEDRO's verdict is said in its own words (his receipts printed
// when he is there), and JUAN is enrolled with a credential of his own. The
// window never shows PEDRO's credential over JUAN's names.
void AltaEnDudaTest::otroTrasLaDuda(bool grabada) {
    print::ScopedRecorder impresora;
    students::frmalumno w;
    capturar(w);
    const auto juanes = [&] {
        AbrirConexion();
        return conn()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM alumnos WHERE bdnomb = 'JUAN' AND bdapat = 'RIOS' AND "
                                   "bdamat = 'LARA'"))
            .toInt();
    };
    const test::GuardadoDeVentana pedro = dePedro(w);
    const test::OtroSujeto juan{{[&] { guardar(w); }, juanes, QString()},
                                QStringLiteral("el alta del alumno nuevo JUAN RIOS LARA"),
                                QStringLiteral("vuelve a inscribirlo"),
                                [&] { w.txtinombre->setText(QStringLiteral("JUAN")); }};
    test::OtroSujetoTrasLaDuda(cnConexion, ui.script, pedro, juan, grabada);
    // JUAN's credential over JUAN's names: the next one where PEDRO stands.
    const QString suya = grabada ? QStringLiteral("250301A02") : QStringLiteral("250301A01");
    EXPECT_EQ(w.txticlave->text().trimmed(), suya);
    EXPECT_EQ(w.txtinombre->text(), QStringLiteral("JUAN"));
    AbrirConexion();
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT bdnomb FROM alumnos WHERE bdcred = ?"), {suya}).toString(),
              QStringLiteral("JUAN"));
    EXPECT_EQ(cobrado(suya), Money::pesos(750));
    // PEDRO's receipts where he stands, then JUAN's.
    EXPECT_EQ(impresora->count(), grabada ? 4 : 2);
}

TEST_P(AltaEnDudaTest, AnotherStudentsEnrolmentAfterOneRecordedInDoubtIsEnrolledWithHisOwnCredential) {
    otroTrasLaDuda(true);
}

TEST_P(AltaEnDudaTest, AnotherStudentsEnrolmentAfterOneNotRecordedInDoubtIsEnrolled) { otroTrasLaDuda(false); }

// PEDRO's enrolment in doubt, recorded on the server, and "Guardar" pressed
// again with nothing answered (Enter at every box): his verdict comes first,
// his receipts printed and the record going on as after his save, nothing
// written; the names on the books are never asked about then, whose Enter
// would leave the doubt unsaid.
TEST_P(AltaEnDudaTest, TheVerdictOfAnEnrolmentInDoubtComesBeforeTheQuestionOfTheNamesOnTheBooks) {
    print::ScopedRecorder impresora;
    students::frmalumno w;
    pedroEnDuda(w);
    ui.script.clear();
    impresora->clear();
    w.herratas_ButtonClick(QStringLiteral("ID_btnguardar"));
    EXPECT_EQ(ui.script.texts(), QStringList{test::Dicho(dudas::TextoGrabada(kQuePedro, kFoliosPedro, kRecibos))});
    EXPECT_TRUE(ui.script.modalShown.isEmpty());
    EXPECT_EQ(impresora->count(), 2);
    EXPECT_EQ(pedros(), 1);
    EXPECT_EQ(w.txticlave->text().trimmed(), QStringLiteral("250301A01"));
    EXPECT_EQ(cobrado(QStringLiteral("250301A01")), Money::pesos(750));
}

// The same, and then PEDRO's names typed again in a new record window: the
// names on the books are asked about first (the operator means another
// student of that name), and then, once the campus and its calendar are read
// and before the first-payment dialog takes any cash, whether to enrol and
// charge him besides the one recorded: Enter and "No" record nothing and
// open no dialog; "Sí" enrols him once, as another student.
TEST_P(AltaEnDudaTest, AnEnrolmentSaidRecordedAsksBeforeTheSameNamesAreEnrolledAgain) {
    print::ScopedRecorder impresora;
    {
        students::frmalumno w;
        pedroEnDuda(w);
        w.herratas_ButtonClick(QStringLiteral("ID_btnguardar"));
        ASSERT_EQ(w.txticlave->text().trimmed(), QStringLiteral("250301A01"));
    }
    const QString yaExiste =
        QStringLiteral("Ya existe este alumno\n¿Guardarlo de todos modos como un alumno nuevo con el mismo nombre?");
    const QString grabada =
        QStringLiteral("el alta del alumno nuevo PEDRO RIOS LARA (el alta con su primer pago de $750.00)");
    const QString ahora = QStringLiteral("el alta con su primer pago");
    const auto candado = [&] {
        AbrirConexion();
        return conn().scalar(QStringLiteral("SELECT vali FROM valida1")).toInt();
    };
    students::frmalumno w;
    capturar(w);
    for (const bool enter : {true, false}) {
        SCOPED_TRACE(enter ? "Enter" : "No");
        ui.script.clear();
        impresora->clear();
        ui.script.queueAnswer(ui::Answer::Yes);
        if (!enter) ui.script.queueAnswer(ui::Answer::No);
        w.herratas_ButtonClick(QStringLiteral("ID_btnguardar"));
        test::NoSeCobroAlRepetir(ui.script, grabada, kFoliosPedro, ahora, {yaExiste});
        EXPECT_TRUE(ui.script.modalShown.isEmpty()) << "cash asked for an enrolment that may be a repeat";
        EXPECT_EQ(pedros(), 1);
        EXPECT_EQ(impresora->count(), 0);
        EXPECT_EQ(candado(), 1) << "the campus is left held";
        EXPECT_TRUE(w.txticlave->text().trimmed().isEmpty());
    }

    ui.script.clear();
    ui.script.queueAnswer(ui::Answer::Yes);
    ui.script.queueAnswer(ui::Answer::Yes);
    guardar(w);
    test::SiSeCobraAlRepetir(ui.script, grabada, kFoliosPedro, ahora,
                             {tuition::kVerificaImpresora, QStringLiteral("¿Imprimir recibo?"),
                              QStringLiteral("Se grabo el movimiento, a continuación se imprimira su recibo...")},
                             {yaExiste});
    EXPECT_EQ(ui.script.modalShown.size(), 1);
    EXPECT_EQ(pedros(), 2);
    EXPECT_EQ(w.txticlave->text().trimmed(), QStringLiteral("250301A02"));
    EXPECT_EQ(cobrado(QStringLiteral("250301A02")), Money::pesos(750));
    EXPECT_EQ(impresora->count(), 2);
    EXPECT_EQ(candado(), 1);
}
