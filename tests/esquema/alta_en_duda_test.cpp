// A new student enrolled from the record window whose save's answer is lost
// with the server out of reach: the window says that nobody knows, keeps the
// doubt, and its next "Guardar" looks again before it writes him a second
// time. And the names of a student already on the books asked about at
// "Guardar", not only on Enter in the name boxes.
#include "alta_computacion.h"
#include "demo_fixture.h"
#include "platform/db/messages.h"
#include "platform/print/recorder.h"
#include "students/alta_alumno.h"
#include "students/frmalumno.h"
#include "support/duda_en_ventana.h"
#include "support/teclas.h"
#include "tuition/frmEfectivoInscrip.h"
#include "tuition/ventana_alta_primer_pago.h"

#include <QLineEdit>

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
    // "Guardar", the first-payment dialog paying all that is owed.
    void guardar(students::frmalumno& w) {
        test::pagarPrimerPago(ui.script, QStringLiteral("750"), QStringLiteral("800"));
        w.herratas_ButtonClick(QStringLiteral("ID_btnguardar"));
    }
    // The window closes the shared connection after its work: each count opens it.
    int pedros() {
        AbrirConexion();
        return conn()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM alumnos WHERE bdnomb = 'PEDRO' AND bdapat = 'RIOS' AND "
                                   "bdamat = 'LARA'"))
            .toInt();
    }
    void guardarEnDuda(bool grabada);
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
    const test::GuardadoDeVentana g{[&] { guardar(w); }, [&] { return pedros(); },
                                    QStringLiteral("el alumno 250301A01 (PEDRO RIOS LARA) con su pago")};
    test::GuardarSinSaber(cnConexion, ui.script, g, grabada);
    // Nothing was given to him that the window could show: it stays in new mode.
    EXPECT_TRUE(w.txticlave->text().trimmed().isEmpty());
    test::GuardarConLaDudaSinServidor(ui.script, g);
    test::GuardarTrasLaDuda(ui.script, g, grabada, grabada ? 1 : 0);
    // The window goes on as after his save, with his credential.
    EXPECT_EQ(w.txticlave->text().trimmed(), QStringLiteral("250301A01"));
    EXPECT_EQ(cobrado(QStringLiteral("250301A01")), Money::pesos(750));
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
    const QString que = QStringLiteral("el alumno 250301A01 (PEDRO RIOS LARA) con su pago");
    {
        students::frmalumno w;
        capturar(w);
        test::GuardarSinSaber(cnConexion, ui.script, {[&] { guardar(w); }, [&] { return pedros(); }, que}, true);
    }
    students::frmalumno w;
    capturar(w);
    test::GuardarTrasLaDuda(ui.script, {[&] { guardar(w); }, [&] { return pedros(); }, que}, true, 1);
    EXPECT_EQ(w.txticlave->text().trimmed(), QStringLiteral("250301A01"));
    EXPECT_EQ(cobrado(QStringLiteral("250301A01")), Money::pesos(750));
}
