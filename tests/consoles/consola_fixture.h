#pragma once
// A campus for the administrative console: its settings row, two employees,
// calendars of 2025 and 2026 (weeks from Monday), the month grid of the
// calendar frame, two course starts, a notice and the campus logo in a
// reportes folder of the test's own.
#include "consoles/frmprincipal.h"
#include "server/schema.h"
#include "server/vistas_carrera.h"
#include "session/claves.h"
#include "session/dataaccess.h"
#include "session/mantenimiento.h"
#include "session/sesion.h"
#include "session/settings.h"
#include "support/ajustes_guardados.h"
#include "support/dbtest.h"
#include "support/escuela.h"
#include "widgets/ventanas.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>

namespace kelba::test {

class ConsolaDb : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        setLimitesClaveMinimos(true);
        ASSERT_TRUE(QDir(tmp.path()).mkpath(QStringLiteral("reportes")));
        ajustes().carpetaReportes = tmp.filePath(QStringLiteral("reportes"));
        escribirReporte(QStringLiteral("logoKELB.bmp"), "CENTRO");
        conn().exec(QStringLiteral("INSERT INTO razon (bdplan, ln01, ln02, bdciud, CarreraVar, libre, minimoins) "
                                   "VALUES (1, 'KELBA', 'CENTRO', 'GUADALAJARA', 'Chef', 0, 300), "
                                   "(2, 'ZAPOPAN', 'PATRIA', 'ZAPOPAN', 'Diseño', 1, 250)"));
        // The second campus's programme lists, as a school's load makes them.
        server::crearVistasCarrera(conn(), QStringLiteral("Diseño"));
        conn().exec(QStringLiteral("INSERT INTO parametros (id, bdversQTA) VALUES (1, 1.08)"));
        empleado(1, QStringLiteral("ADMINISTRADOR DEMO"), QStringLiteral("admin"), 900);
        empleado(2, QStringLiteral("CAJERO DEMO"), QStringLiteral("cajero"), 100);
        conn().exec(QStringLiteral("INSERT INTO ConfigFoliType (bdplan, bdTurn, Day1, Day2, Day3, Day4, Day5, Day6, Day7) "
                                   "VALUES (1, 1, 0, 0, 0, 0, 0, 0, 0), (1, 2, 1, 1, 1, 1, 1, 1, 1)"));
        for (int anio : {2025, 2026}) anioEscolar(conn(), anio);
        conn().exec(QStringLiteral("INSERT INTO inicios (bdnini, bdfeci, bdfecf, bdplan) VALUES "
                                   "('INICIO FEB', '2025-02-03', '2025-02-14', 1), "
                                   "('INICIO MAR', '2025-03-03', '2025-03-14', 1), "
                                   "('OTRO PLANTEL', '2025-03-03', '2025-03-14', 2)"));
        conn().exec(QStringLiteral("INSERT INTO Aviso (bdAviso, bdFechaFin, bdVersionSist, bdPlantel) "
                                   "VALUES ('CORTE DEL MES EL VIERNES', '2026-12-31', NULL, 0)"));
        Sesion& s = sesion();
        s.lngUsuario = 1;
        s.intPuesto = rol::kAdministrador;
        s.strNombreUsuario = QStringLiteral("ADMINISTRADOR DEMO");
        s.intPlantel = 1;
        s.strVersion = QStringLiteral("1.08");
        s.strServidor = QStringLiteral("Enlace1");
        s.datFechaActual = QDate(2025, 3, 11);
        s.datHoraActual = QTime(10, 15, 30);
    }
    void TearDown() override {
        cerrarConsolas();
        setIniciarMantenimiento({});
        OlvidarVentanas();
        setLimitesClaveMinimos(false);
        DbTest::TearDown();
    }

    // The login windows and the consoles the test left.
    static void cerrarConsolas() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QList<QPointer<QWidget>> ventanas;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("kelba::consolas::frmprincipal") || w->inherits("kelba::session::frmkey") ||
                w->inherits("kelba::studio::frmprincipalQTAStudio") || w->inherits("kelba::consolas::frmprincipalQTA"))
                ventanas << w;
        // A window may take others with it.
        for (const QPointer<QWidget>& w : ventanas) delete w.data();
    }
    void empleado(int no, const QString& nombre, const QString& clave, int puesto) {
        conn().exec(QStringLiteral("INSERT INTO personal (bdno, bdnomb, bdcont, bdpues, bdplan, bdstat) VALUES (?, ?, ?, ?, 1, 1)"),
                    {no, nombre, hashClave(clave), puesto});
    }
    void semanaPrincipal(int anio, int mes, int primera) {
        conn().exec(QStringLiteral("INSERT INTO semanasprincipal (bdanyo, bdmes, bdini) VALUES (?, ?, ?)"), {anio, mes, primera});
    }
    void escribirReporte(const QString& nombre, const QByteArray& contenido) {
        QFile f(QDir(ajustes().carpetaReportes).filePath(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
    }
    QByteArray leerReporte(const QString& nombre) {
        QFile f(QDir(ajustes().carpetaReportes).filePath(nombre));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no existe)");
    }
    // The console loaded on the session as it stands.
    consolas::frmprincipal* abrir() {
        QPointer<consolas::frmprincipal> w = consolas::frmprincipal::Abrir();
        return w;
    }
    // Whether the console is still there and shown (a closed one goes with the
    // posted deletion).
    static bool abierta(QPointer<consolas::frmprincipal>& w) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return w && w->isVisible();
    }
    QStringList textos() const { return ui.script.texts(); }

    // Restored after TearDown, whether or not SetUp got as far as the settings.
    AjustesGuardados ajustesAntes_;
};

}  // namespace kelba::test
