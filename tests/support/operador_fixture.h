#pragma once
// The operator many window fixtures work as: employee 27, role 900, at
// campus 1, on a session of the test's own that goes with it. A fixture
// adds its campus rows and the rest of its session after this SetUp.
#include "session/estacion.h"
#include "session/sesion.h"
#include "support/dbtest.h"

namespace kelba::test {

class OperadorBase : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Sesion& s = sesion();
        s = Sesion{};
        s.lngUsuario = 27;
        s.intPuesto = rol::kAdministrador;
        s.intPlantel = 1;
    }
    void TearDown() override {
        sesion() = Sesion{};
        DbTest::TearDown();
    }
    // That operator's station on `fecha`, as a save's request carries it.
    static Estacion estacionOperador(const QDate& fecha = {}) {
        return {.usuario = 27, .puesto = rol::kAdministrador, .plantel = 1, .fecha = fecha};
    }
};

}  // namespace kelba::test
