#pragma once
// The older maintenance (window frmmantenimiento): for the working date and
// the session's week, every student of every campus but the dropped and the
// graduated is evaluated in one list, students who do not pay are dropped,
// and campuses 1 to 18 (but 12, 13 and 14) get a balance row with the
// older window's own counts. Each campus's writes run in one transaction.
#include "lifecycle/mantenimiento.h"

#include <QMap>

namespace kelba::lifecycle {

struct EstadoAnterior {
    QDate fecha;                     // working date
    int anio = 0;                    // Y: its calendar year
    int semana = 0;                  // S: the session's week
    int umbral = 0;                  // T: parametros.bdsemb, 0 without it
    int ultimaSemanaAnioAnterior = 0;// U: week of the previous year's last row, 0 without it
    QList<AlumnoMantenimiento> alumnos;
};

// Reads the window's state: the threshold, the previous year's last week and
// the students with their counted payments (one statement).
EstadoAnterior LeerEstadoAnterior(db::Connection& c, const QDate& fecha, int semana);

struct ResultadoAnterior {
    QString error;                   // nothing could be written (the week of the balance rows)
    int anioBalance = 0;
    QDate inicio, fin;
    // The three debt tallies (1, 2, 3 or 4 weeks) per campus number.
    QMap<int, std::array<int, 3>> deudas;
    QList<ResultadoPlantel> planteles;
    bool completo() const;
    QString textoFallas() const;
};

// Whether campus `plantel` gets a balance row of the older window: 1 to 18
// but 12, 13 and 14, and any campus above 18 that had students in the pass.
bool PlantelConBalanceAnterior(int plantel, const EstadoAnterior& e);

// The pass. `anioCalendario` is where the search for the week's calendar
// starts (the session's calendar year); it is not changed.
ResultadoAnterior CorrerMantenimientoAnterior(db::Connection& c, const EstadoAnterior& e, int anioCalendario,
                                                const AvisoProgreso& aviso = {});

QStringList SentenciasMantenimientoAnterior();

}  // namespace kelba::lifecycle
