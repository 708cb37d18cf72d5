#pragma once
// The station: who records (the operator and his role), where (the campus
// the session works at and the workstation) and when (the working date, the
// session clock's time, its shift and folio type). Every save's request
// carries one, made from the session when the request is made, never kept
// from the login, so that every row states who recorded it and when in the
// same way, the time and shift being those of its recording.
#include "session/roles.h"

#include <QDate>
#include <QString>
#include <QTime>

namespace kelba {

struct Estacion {
    qint32 usuario = 0;         // lngUsuario: the operator's employee number
    Rol puesto{};               // intPuesto: his role
    qint32 plantel = 0;         // intPlantel: the campus the session works at
    bool plantelLibre = false;  // intPlantelLibre: that campus works with students of every campus
    QString pc;                 // strPCLocal: the workstation's host name
    QString ip;                 // strIPLocal: and its address
    QDate fecha;                // datFechaActual: the working date
    QTime hora;                 // the session clock when the station was made
    qint32 semana = 0;          // intSemanaActual: the school week of the working date
    int turno = 0;              // the shift of `hora`: 0 morning, 1 afternoon
    int tipoFolio = 0;          // the folio type of that shift among today's (the last read of them)
};

// Whether the station names who records: an employee number (the staff
// table numbers its people from 1). A request whose station was never filled
// (employee 0, role 0) is no one's: every save that checks a role asks this
// first, in its `Puede…`, so that no role rule lets such a request through.
bool EstacionConOperador(const Estacion& e);

// The station at this moment: the session's values, its clock moved on to now
// (HoraSesion), and the shift and folio type of that time as TurnoYTipoFolio
// gives them. Writes nothing of the session but its clock.
Estacion estacionActual();

}  // namespace kelba
