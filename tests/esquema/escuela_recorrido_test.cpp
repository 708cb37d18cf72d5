// A school that starts from its own file, as the README tells it to: the
// example file loaded into an empty database, the administrator's password
// given, and then, through the windows, his login, the administrative
// console, a first student enrolled with his first payment and a week of
// tuition charged, each receipt under the first folio the file gave.
#include "alta_computacion.h"
#include "cashier/Form3.h"
#include "consoles/frmprincipal.h"
#include "consoles/registro.h"
#include "platform/print/recorder.h"
#include "session/acceso.h"
#include "session/claves.h"
#include "session/dataaccess.h"
#include "session/escuela_inicial.h"
#include "session/frmkey.h"
#include "session/main_window.h"
#include "session/sesion.h"
#include "session/settings.h"
#include "students/alta_alumno.h"
#include "support/ajustes_guardados.h"
#include "support/buscar.h"
#include "support/dbtest.h"
#include "support/personal_datos.h"
#include "tuition/Form1.h"
#include "tuition/registro.h"
#include "tuition/ventana_alta_primer_pago.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>

using namespace kelba;

namespace {

class EscuelaRecorridoTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        setLimitesClaveMinimos(true);
        // The reportes folder with the campus logo the README tells a school
        // to put there ("logo" and the first four letters of its name).
        ASSERT_TRUE(QDir(tmp.path()).mkpath(QStringLiteral("reportes")));
        ajustes().carpetaReportes = tmp.filePath(QStringLiteral("reportes"));
        ASSERT_TRUE(QFile::copy(test::rutaFuente(QStringLiteral("reportes/logoINST.bmp")),
                                tmp.filePath(QStringLiteral("reportes/logoINST.bmp"))));
        db::Connection::pinServerNow(QDateTime(kHoy, QTime(9, 30, 0)));

        // kelba-admin init --escuela: the example, with its own first folios.
        QFile f(test::rutaFuente(QStringLiteral("docs/escuela-ejemplo.txt")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QString texto = QString::fromUtf8(f.readAll());
        texto.replace(QStringLiteral("primer_folio_tipo0 = 1"), QStringLiteral("primer_folio_tipo0 = 120"));
        texto.replace(QStringLiteral("primer_folio_inscripcion = 1"), QStringLiteral("primer_folio_inscripcion = 500"));
        session::CargarEscuela(conn(), session::LeerArchivoEscuela(texto), kHoy);
        // kelba-admin passwd 2
        GuardarClaveEmpleado(conn(), 2, QStringLiteral("secreta"));

        setConsolaInicial([this]() -> QWidget* {
            consola = consolas::frmprincipal::Abrir();
            return consola;
        });
        tuition::RegistrarAltaConPrimerPago();
        tuition::RegistrarDialogosEfectivo();
    }
    void TearDown() override {
        delete consola.data();
        setConsolaInicial({});
        students::setGuardarAlumnoNuevo({});
        setLimitesClaveMinimos(false);
        DbTest::TearDown();
    }
    QString textos() const { return ui.script.texts().join(QLatin1Char('|')); }

    static inline const QDate kHoy{2026, 3, 10};  // a Tuesday, week 11 of 2026
    QPointer<consolas::frmprincipal> consola;
    test::AjustesGuardados ajustesAntes_;
};
KELBA_DB_TEST_SUITE(EscuelaRecorridoTest);

TEST_P(EscuelaRecorridoTest, TheAdministratorLogsInEnrolsAFirstStudentAndChargesHim) {
    cnConexion.close();  // the login opens it
    {
        QPointer<session::frmkey> w = new session::frmkey;
        w->txtUserName->setText(QStringLiteral("2"));
        w->txtpassword->setText(QStringLiteral("secreta"));
        w->btnaceptar->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete w.data();
    }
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
}

}  // namespace
