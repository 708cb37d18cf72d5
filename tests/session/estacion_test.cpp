#include "session/estacion.h"
#include "session/general.h"
#include "session/reloj.h"
#include "session/sesion.h"
#include "support/reloj_falso.h"
#include "support/sin_operador.h"

#include <gtest/gtest.h>

using namespace kelba;

namespace {
// The session of employee 27, role 800, at free campus 3 on workstation
// CAJA-3, working date 16/06/2025 of week 25, folio types 2 (morning) and 5
// (afternoon); put back empty when the test ends.
struct SesionCaja3 {
    SesionCaja3() {
        Sesion& s = sesion();
        s = Sesion{};
        s.lngUsuario = 27;
        s.intPuesto = rol::kSupervisor;
        s.strNombreUsuario = QStringLiteral("CAJERA TRES");
        s.intPlantel = 3;
        s.intPlantelLibre = 1;
        s.intPlantelAlumno = 7;
        s.strPCLocal = QStringLiteral("CAJA-3");
        s.strIPLocal = QStringLiteral("10.0.0.3");
        s.datFechaActual = QDate(2025, 6, 16);
        s.intAnioCalendario = 2025;
        s.intSemanaActual = 25;
        s.intTipoFolioMatutino = 2;
        s.intTipoFolioVespertino = 5;
    }
    ~SesionCaja3() { sesion() = Sesion{}; }
};
}  // namespace

TEST(EstacionActual, TakesTheOperatorHisCampusWorkstationDateAndWeekFromTheSession) {
    SesionCaja3 caja;
    sesion().datHoraActual = QTime(9, 5, 7);
    const Estacion e = estacionActual();
    EXPECT_EQ(e.usuario, 27);
    EXPECT_TRUE(OperadorEs(e, {rol::kSupervisor}));
    // The campus is the session's, never that of the student last looked up.
    EXPECT_EQ(e.plantel, 3);
    EXPECT_TRUE(e.plantelLibre);
    EXPECT_EQ(e.pc, QStringLiteral("CAJA-3"));
    EXPECT_EQ(e.ip, QStringLiteral("10.0.0.3"));
    EXPECT_EQ(e.fecha, QDate(2025, 6, 16));
    EXPECT_EQ(e.semana, 25);
    // With the session clock stopped the time is the session's as it stands.
    EXPECT_EQ(e.hora, QTime(9, 5, 7));
    EXPECT_EQ(e.turno, 0);
    EXPECT_EQ(e.tipoFolio, 2);

    sesion().intPlantelLibre = 0;
    EXPECT_FALSE(estacionActual().plantelLibre);
}

TEST(EstacionActual, TheTimeIsTheSessionClocksAtTheMomentTheStationIsMade) {
    SesionCaja3 caja;
    test::RelojFalso reloj;
    IniciarRelojSesion(QTime(11, 59, 58));
    const Estacion antes = estacionActual();
    EXPECT_EQ(antes.hora, QTime(11, 59, 58));
    EXPECT_EQ(antes.turno, 0);
    EXPECT_EQ(antes.tipoFolio, 2);

    // Three and a half seconds later, no console tick in between: the station
    // made now has the clock's time, and the shift and folio type of it.
    reloj.ms += 3500;
    const Estacion despues = estacionActual();
    EXPECT_EQ(despues.hora, QTime(12, 0, 1));
    EXPECT_EQ(despues.turno, 1);
    EXPECT_EQ(despues.tipoFolio, 5);
    // The clock moved on with it; the station made before keeps its moment.
    EXPECT_EQ(sesion().datHoraActual, QTime(12, 0, 1));
    EXPECT_EQ(antes.hora, QTime(11, 59, 58));

    // Past midnight the time wraps and the working date stays.
    reloj.ms += 12 * 3600 * 1000;
    const Estacion noche = estacionActual();
    EXPECT_EQ(noche.hora, QTime(0, 0, 1));
    EXPECT_EQ(noche.fecha, QDate(2025, 6, 16));
    EXPECT_EQ(noche.turno, 0);
}

TEST(EstacionActual, ShiftAndFolioTypeAreThoseTurnoYTipoFolioGives) {
    SesionCaja3 caja;
    const struct {
        QTime hora;
        int turno;
        int tipo;
    } casos[] = {
        {QTime(0, 0, 0), 0, 2},
        {QTime(11, 59, 59), 0, 2},
        {QTime(12, 0, 0), 0, 2},  // noon itself is still the morning's
        {QTime(12, 0, 1), 1, 5},
        {QTime(23, 59, 59), 1, 5},
    };
    for (const auto& c : casos) {
        sesion().datHoraActual = c.hora;
        const Estacion e = estacionActual();
        int turno = -1, tipo = -1;
        TurnoYTipoFolio(turno, tipo);
        EXPECT_EQ(e.turno, c.turno) << c.hora.toString().toStdString();
        EXPECT_EQ(e.tipoFolio, c.tipo) << c.hora.toString().toStdString();
        EXPECT_EQ(e.turno, turno) << c.hora.toString().toStdString();
        EXPECT_EQ(e.tipoFolio, tipo) << c.hora.toString().toStdString();
    }
}

// A role rule reads the station only through SegunOperador: a station that
// names no operator is refused without the rule being asked, whatever role it
// carries, so that a rule written as "every role but …" refuses it too.
TEST(Estacion, ARoleRuleIsNeverAskedOfAStationWithoutAnOperator) {
    const Estacion base{.usuario = 27, .puesto = rol::kCajero, .plantel = 3, .pc = QStringLiteral("CAJA-3")};
    for (const auto& c : test::EstacionesSinOperador(base)) {
        SCOPED_TRACE(c.nombre);
        EXPECT_FALSE(EstacionConOperador(c.estacion));
        int preguntas = 0;
        EXPECT_FALSE(SegunOperador(c.estacion, [&](const Operador&) { return ++preguntas > 0; }));
        EXPECT_EQ(preguntas, 0);
        EXPECT_FALSE(OperadorEs(c.estacion, {rol::kAdministrador, rol::kSinProfesor}));
        EXPECT_FALSE(SegunOperador(c.estacion, [](const Operador& o) { return o.puesto != rol::kCoordinador; }));
    }
    // Employee 1, the staff table's first number, is an operator: the rule is
    // asked with his number and his role.
    Operador visto;
    EXPECT_TRUE(SegunOperador(Estacion{.usuario = 1, .puesto = rol::kSupervisor}, [&](const Operador& o) {
        visto = o;
        return true;
    }));
    EXPECT_EQ(visto.usuario, 1);
    EXPECT_TRUE(visto.puesto == rol::kSupervisor);
    EXPECT_TRUE(OperadorEs(base, {rol::kAdministrador, rol::kCajero}));
    EXPECT_FALSE(OperadorEs(base, {rol::kAdministrador}));
}
