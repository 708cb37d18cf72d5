#pragma once
// The demo database as `kelba-admin init --demo` loads it on 10 March 2025,
// with the administrator logged in at the first campus and the console's
// load step run, as the login leaves the session.
#include "server/demo.h"
#include "session/carga_consola.h"
#include "session/dataaccess.h"
#include "session/sesion.h"
#include "support/dbtest.h"
#include "tuition/registro.h"

namespace kelba::test {

class DemoAdministrador : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        tuition::RegistrarDemo();
        server::cargarDemo(conn(), kHoy);
        Sesion& s = sesion();
        s.lngUsuario = 1;
        s.intPuesto = rol::kAdministrador;
        s.intPlantel = 1;
        s.strNombreUsuario = QStringLiteral("ADMINISTRADOR DEMO");
        s.strVersion = QStringLiteral("1.08");
        s.datFechaActual = kHoy;
        s.datHoraActual = QTime(10, 0, 0);
        AbrirConexion();
        ASSERT_TRUE(PasoCargaConsola()) << ui.script.texts().join(QLatin1Char('|')).toStdString();
    }

    static inline const QDate kHoy{2025, 3, 10};  // a Monday, week 11
};

}  // namespace kelba::test
