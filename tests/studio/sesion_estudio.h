#pragma once
// The session of a studio cashier as the login and the console load leave it:
// employee 123 "CAJERO DEMO" at workstation CAJA-1 of campus 1.
#include "session/sesion.h"

#include <QDate>
#include <QTime>

namespace kelba::test {

inline void sesionEstudio(const QDate& fecha, const QTime& hora, int semana) {
    Sesion& s = sesion();
    s.intPlantel = 1;
    s.lngUsuario = 123;
    s.strPCLocal = QStringLiteral("CAJA-1");
    s.strNombreUsuario = QStringLiteral("CAJERO DEMO");
    s.datFechaActual = fecha;
    s.datHoraActual = hora;
    s.intSemanaActual = semana;
}

}  // namespace kelba::test
