#pragma once
// A school year's calendars as the cashiers, the console and the weekly
// maintenance read them: the weekly calendar (weeks from Monday to Sunday,
// week 1 the one holding 1 January, the last the one before the next year's
// week 1, so that every date lies in exactly one year's table), the monthly
// one, the administrative console's month grid, the vacation row of every
// vacation schedule and the year's vacation configuration. The demo and a
// school's own start make their years with it.
#include "platform/db/db.h"

#include <QDate>

namespace kelba::server {

// The vacations of a year, as its vacation rows and configuration keep them.
struct VacacionesAnio {
    int semana1 = 0;         // bd1vac: the year's first vacation week
    int semana2 = 0;         // bd2vac: its second
    int semanaSanta = 0;     // VacSemSanta: Holy Week, charged alone when one week is in force
    int desde = 0;           // bdapar: the week from which the vacation weeks count
    int enVigor = 0;         // vacconfig.NumSemVac over the whole year: 0, 1 or 2
    int preguntaLimite = 0;  // vacconfig.SemPreguntaLimite, as stored
};

// Makes the year's tables and fills what they lack; what the year already
// has is left as it is, so making a year twice changes nothing.
void crearAnioEscolar(db::Connection& c, int anio, const VacacionesAnio& v);

// The first day of a school year: the Monday of the week holding 1 January.
QDate inicioAnioEscolar(int anio);

}  // namespace kelba::server
