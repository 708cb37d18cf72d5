// The demo database walked as a new school walks it: a student of one
// programme enrolled from the record window, the weekly maintenance that
// drops only the students far behind, a dropped student with payments ready
// to be re-enrolled.
#include "lifecycle/mantenimiento.h"
#include "lifecycle/reingreso.h"
#include "platform/print/recorder.h"
#include "server/demo.h"
#include "session/carga_consola.h"
#include "session/dataaccess.h"
#include "session/reloj.h"
#include "session/sesion.h"
#include "students/alta_alumno.h"
#include "students/frmalumno.h"
#include "alta_computacion.h"
#include "demo_fixture.h"
#include "tuition/alta_primer_pago.h"
#include "tuition/ventana_alta_primer_pago.h"
#include "tuition/frmEfectivoInscrip.h"
#include "support/teclas.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace kelba;
using server::SituacionDemo;

class DemoRecorridoTest : public test::DemoAdministrador {
protected:
    // Resets the new-student save hook to an empty one before the fixture's teardown, so no test
    // leaves one behind.
    void TearDown() override {
        students::setGuardarAlumnoNuevo({});
        DemoAdministrador::TearDown();
    }
    // Reads bdscom; these tests expect 2 for an enrolled student and 4 for a dropped one.
    int estatus(const QString& cred) {
        return conn().scalar(QStringLiteral("SELECT bdscom FROM academia WHERE bdcred = ?"), {cred}).toInt();
    }
    // Keeps the demo students of one situation, in the order alumnosDemo gives them.
    QList<server::AlumnoDemo> en(SituacionDemo s) const {
        QList<server::AlumnoDemo> l;
        for (const server::AlumnoDemo& a : server::alumnosDemo(kHoy))
            if (a.situacion == s) l << a;
        return l;
    }
};
KELBA_DB_TEST_SUITE(DemoRecorridoTest);

TEST_P(DemoRecorridoTest, EveryStandingIsThereWithTheWeeksItsNameSays) {
    // Packs year and week into one number so MAX picks the latest payment: 2025 week 11 becomes
    // 202511. Cancelled receipts are left out.
    const auto semanaPagada = [this](const QString& cred) {
        return conn()
            .scalar(QStringLiteral("SELECT MAX(bdavig * 100 + bdspag) FROM cobros WHERE bdcred = ? AND bdcome <> 'CANCEL'"),
                    {cred})
            .toInt();
    };
    // The latest week each situation must have paid as of week 11 of 2025: AtrasadoUna 202510 and
    // AtrasadoDos 202509; MuyAtrasado stopped at week 35 of 2024, BajaConPagos at week 40.
    const QList<std::pair<SituacionDemo, int>> esperado{
        {SituacionDemo::AlCorriente, 202511}, {SituacionDemo::PrimerPagoAbierto, 202511},
        {SituacionDemo::AtrasadoUna, 202510}, {SituacionDemo::AtrasadoDos, 202509},
        {SituacionDemo::MuyAtrasado, 202435}, {SituacionDemo::BajaConPagos, 202440}};
    for (const auto& [situacion, semana] : esperado) {
        const auto alumnos = en(situacion);
        ASSERT_FALSE(alumnos.isEmpty()) << int(situacion);
        for (const server::AlumnoDemo& a : alumnos) {
            SCOPED_TRACE(a.credencial.toStdString());
            // A monthly student's payment counts for the month of his
            // calendar: a week's number there reads as months paid ahead.
            const bool mensual = conn()
                                     .scalar(QStringLiteral("SELECT COUNT(*) FROM academia WHERE bdcred = ? "
                                                            "AND bdCarrChef IS NOT NULL"),
                                             {a.credencial})
                                     .toInt() == 1;
            // Students with bdCarrChef set are checked against 202503, month 3 of 2025, whatever
            // their situation's week.
            EXPECT_EQ(semanaPagada(a.credencial), mensual ? 202503 : semana);
            // Before any maintenance runs, only the student dropped with payments is already at
            // status 4.
            EXPECT_EQ(estatus(a.credencial), situacion == SituacionDemo::BajaConPagos ? 4 : 2);
            // The credential's first four characters are the enrolment's yyMM, so March 2025 gives
            // "2503".
            EXPECT_EQ(a.credencial.left(4), a.alta.toString(QStringLiteral("yyMM")));
        }
    }
    // The counters go on after the demo's receipts: no folio is handed out twice.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT MAX(bdfoli) FROM cobros WHERE bdplan = 1 AND bdtipo = 0 AND bdfact = 2 "
                                           "OR bdplan = 1 AND bdcome = 'C'"))
                  .toInt(),
              conn().scalar(QStringLiteral("SELECT bdfoli0 FROM folios WHERE bdplan = 1")).toInt());
    // Counts campus 1 'C' folios that appear on more than one row; the demo must give each such
    // receipt a folio of its own.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT bdfoli FROM cobros WHERE bdplan = 1 AND bdcome = 'C' "
                                           "GROUP BY bdfoli HAVING COUNT(*) > 1) x"))
                  .toInt(),
              0);
}

TEST_P(DemoRecorridoTest, TheWeeklyMaintenanceDropsOnlyTheStudentsFarBehind) {
    // The maintenance runs as of kHoy and must finish every step; any failures it reports are
    // printed.
    const lifecycle::ResumenMantenimiento r = lifecycle::CorrerMantenimiento(conn(), kHoy);
    ASSERT_TRUE(r.completo()) << r.textoFallas().toStdString();
    for (const server::AlumnoDemo& a : server::alumnosDemo(kHoy)) {
        SCOPED_TRACE(a.credencial.toStdString());
        // The far-behind students are dropped by this run; the student already dropped stays at 4.
        const bool baja = a.situacion == SituacionDemo::MuyAtrasado || a.situacion == SituacionDemo::BajaConPagos;
        EXPECT_EQ(estatus(a.credencial), baja ? 4 : 2);
        if (a.situacion == SituacionDemo::MuyAtrasado) {
            // Those dropped by this run carry the run's date as their drop date.
            EXPECT_EQ(conn().scalar(QStringLiteral("SELECT bdfbaj FROM academia WHERE bdcred = ?"), {a.credencial}).toDate(),
                      kHoy);
        }
    }
    EXPECT_EQ(en(SituacionDemo::MuyAtrasado).size(), 2);  // one at each campus
}

TEST_P(DemoRecorridoTest, TheDroppedStudentWithPaymentsIsReadyForReEnrolment) {
    const auto bajas = en(SituacionDemo::BajaConPagos);
    ASSERT_EQ(bajas.size(), 1);
    // The re-enrolment reader must find the dropped student; his last payment, week 40 of 2024,
    // matches the 202440 expected in the first test.
    const auto a = lifecycle::LeerAlumnoReingreso(conn(), bajas[0].credencial);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->bdstat, QStringLiteral("BAJA DEFINITIVA"));
    // The re-enrolment record must show no pending partial payment.
    EXPECT_FALSE(a->abonoPendiente);
    ASSERT_FALSE(a->ultimas.isEmpty());
    EXPECT_EQ(a->ultimas.last().anio, 2024);
    EXPECT_EQ(a->ultimas.last().semana, 40);
}

TEST_P(DemoRecorridoTest, AStudentOfOneProgrammeSavesFromTheRecordWindow) {
    // Registers the enrolment-with-first-payment flow and the cash dialogs before the window is
    // built, and queues the two amounts the first-payment dialog will be given.
    tuition::RegistrarAltaConPrimerPago();
    tuition::RegistrarDialogosEfectivo();
    print::ScopedRecorder impresora;
    // The first-payment dialog: all that is owed, paid in cash.
    test::pagarPrimerPago(ui.script, QStringLiteral("1050"), QStringLiteral("1100"));

    students::frmalumno w;
    test::capturarAltaDeComputacion(w, kHoy);
    // Clears the script after the capture, so the check for critical messages only sees what the
    // save showed.
    ui.script.clear();
    w.herratas_ButtonClick(QStringLiteral("ID_btnguardar"));

    const QString cred = w.txticlave->text().trimmed();
    // The first student enrolled in March 2025 at campus 1 must get "250301A01", the yyMM prefix
    // 2503 and sequence 01.
    ASSERT_EQ(cred, QStringLiteral("250301A01")) << ui.script.texts().join(QLatin1Char('|')).toStdString();
    for (const auto& m : ui.script.messages) EXPECT_NE(m.icon, ui::Icon::Critical) << m.text.toStdString();
    // Joins academia to personal on the assigned teacher, so the teacher's name must be "NO
    // ASIGNADO".
    const db::Recordset r = conn().query(
        QStringLiteral("SELECT c.bdmodu, c.bdpcom, c.bdnivi, c.bdping, p.bdnomb FROM academia c "
                       "JOIN personal p ON p.bdno = c.bdping WHERE c.bdcred = ?"),
        {cred});
    ASSERT_FALSE(r.empty());
    EXPECT_EQ(r.toInt(QStringLiteral("bdmodu")), 1);
    // bdpcom must hold 11, the same number as kHoy's week.
    EXPECT_EQ(r.toInt(QStringLiteral("bdpcom")), 11);
    EXPECT_EQ(r.toInt(QStringLiteral("bdnivi")), 1);
    EXPECT_EQ(r.text(QStringLiteral("bdnomb")), QStringLiteral("NO ASIGNADO"));
    // The CPCI receipts of the new student must add up to 1050, the first of the two queued
    // amounts.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT SUM(bdimpc) FROM cobros WHERE bdcred = ? AND bdcome = 'CPCI'"), {cred})
                  .toString()
                  .toDouble(),
              1050.0);
}
