// A school that starts from its own file, as the README tells it to: the
// example file loaded into an empty database, the administrator's password
// given, and then, through the windows, his login, the administrative
// console, a first student enrolled with his first payment and a week of
// tuition charged, each receipt under the first folio the file gave, and the
// cashier's header dating the week paid day first.
#include "alta_computacion.h"
#include "escuela_ejemplo.h"
#include "cashier/Form3.h"
#include "platform/print/recorder.h"
#include "session/sesion.h"
#include "support/buscar.h"
#include "tuition/Form1.h"

using namespace kelba;

namespace {

class EscuelaRecorridoTest : public test::EscuelaEjemplo {};
KELBA_DB_TEST_SUITE(EscuelaRecorridoTest);

TEST_P(EscuelaRecorridoTest, TheAdministratorLogsInEnrolsAFirstStudentAndChargesHim) {
    entrar();
    ASSERT_TRUE(consola) << textos().toStdString();
    EXPECT_TRUE(ui.script.messages.isEmpty()) << textos().toStdString();
    const Sesion& s = sesion();
    EXPECT_EQ(s.lngUsuario, 2);
    EXPECT_EQ(s.strNombreUsuario, QStringLiteral("ADMINISTRADOR DE LA ESCUELA"));
    EXPECT_EQ(s.intPlantel, 1);
    EXPECT_EQ(s.datFechaActual, kHoy);
    EXPECT_EQ(s.intSemanaActual, 11);
    EXPECT_EQ(s.strCarreraVar, QStringLiteral("Chef"));

    // The first student, computing only, with all of his first payment.
    print::ScopedRecorder impresora;
    test::pagarPrimerPago(ui.script, QStringLiteral("1050"), QStringLiteral("1100"));
    QString cred;
    {
        students::frmalumno w;
        w.show();
        w.herratas_ButtonClick(QStringLiteral("ID_btnnuevo"));
        test::capturarAlumnoDeComputacion(w, kHoy, QStringLiteral("ROBERTO DIAZ PEÑA"));
        // What the file gave: the tuition proposed, the campus's minimum first payment.
        EXPECT_EQ(w.txticoleg->text(), QStringLiteral("$ 250.00"));
        EXPECT_EQ(w.txtRegistro->text(), QStringLiteral("$ 300.00"));
        w.txtInscripcion->setText(QStringLiteral("500"));
        test::pulsar(w, &students::frmalumno::txtInscripcion_KeyPress);
        ui.script.clear();
        w.herratas_ButtonClick(QStringLiteral("ID_btnguardar"));
        cred = w.txticlave->text().trimmed();
    }
    ASSERT_EQ(cred, QStringLiteral("260301A01")) << textos().toStdString();
    for (const auto& m : ui.script.messages) EXPECT_NE(m.icon, ui::Icon::Critical) << m.text.toStdString();
    const db::Recordset pago = conn().query(
        QStringLiteral("SELECT MIN(bdfoli), MAX(bdfoli), SUM(bdimpc) FROM cobros WHERE bdcred = ? AND bdcome = 'CPCI'"), {cred});
    EXPECT_EQ(pago.value(0, 2).toString().toDouble(), 1050.0);
    // Each part of the first payment under the first folio of its series: the
    // registration under the day's folio type, the rest under the enrolment's.
    EXPECT_EQ(pago.value(0, 0).toInt(), 120);
    EXPECT_EQ(pago.value(0, 1).toInt(), 500);
    ASSERT_GE(impresora->count(), 1);
    EXPECT_NE(impresora->lastPage().find(QStringLiteral("INSTITUTO DE EJEMPLO")), nullptr);

    // A week of tuition at the tuition cashier, in cash.
    ui.script.clear();
    ui.script.queueModal([](QDialog* d) {
        auto* f = qobject_cast<cashier::Form3*>(d);
        if (!f) return int(QDialog::Rejected);
        f->txtefec->setText(QStringLiteral("300"));
        int k = 13;
        f->txtefec_KeyPress(k);
        return f->result();
    });
    {
        tuition::Form1 w;
        test::buscar(w, cred);
        EXPECT_EQ(w.Label23->text(), QStringLiteral("RIOS LARA PEDRO")) << textos().toStdString();
        w.txtsema->setText(QStringLiteral("1"));
        int k = 13;
        w.txtsema_KeyPress(k);
    }
    for (const auto& m : ui.script.messages) EXPECT_NE(m.icon, ui::Icon::Critical) << m.text.toStdString();
    AbrirConexion();
    const db::Recordset semana =
        conn().query(QStringLiteral("SELECT bdfoli, bdspag, bdavig, bdimpc FROM cobros WHERE bdcred = ? AND bdcome = 'C'"), {cred});
    ASSERT_EQ(semana.recordCount(), 1) << textos().toStdString();
    EXPECT_EQ(semana.value(0, 0).toInt(), 121);  // the series of the day's folio type goes on
    EXPECT_EQ(semana.value(0, 1).toInt(), 12);
    EXPECT_EQ(semana.value(0, 2).toInt(), 2026);
    EXPECT_EQ(semana.value(0, 3).toString().toDouble(), 250.0);
    EXPECT_NE(impresora->lastPage().find(QStringLiteral("LE ATENDIÓ: ADMINISTRADOR DE LA ESCUELA")), nullptr);

    // Looked up again: the week just paid, dated day first, as every
    // student's (the school's calendar counts vacation weeks from week 1).
    {
        tuition::Form1 w;
        test::buscar(w, cred);
        EXPECT_EQ(w.Label24->text(), QStringLiteral("12"));
        EXPECT_EQ(w.Label28->text(), QStringLiteral("10/03/2026"));
    }
}

}  // namespace
