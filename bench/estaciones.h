#pragma once
// Cashier stations at once on one school: each station a thread of its own
// with its own connection and its own station name (Estacion::pc), running
// the mix of cashier saves through the one call (cashier::GrabarObra),
// re-enrolments (which take the campus lock) included, for a fixed number of
// operations among them all, with the weekly pass run once beside them; on
// PostgreSQL and on a SQLite file copy of the same school. Then the local
// cost of the station's journal per save: the same save with the journal's
// folder on the disk and in memory, and the journal's writes alone.
#include "escuela.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace kelba::bench {

struct OpcionesEstaciones {
    QList<int> estaciones{4, 8};  // one run per count, on each backend
    int operaciones = 1600;       // per run, every station together
    bool conSqlite = true;
    int repeticionesDiario = 31;  // saves measured for the journal's cost (median)
};

// Runs the stations and the journal's cost and returns the lines to print.
// `directo` reaches the PostgreSQL server without a proxy. Throws
// std::runtime_error when the school cannot be prepared.
QString medirEstaciones(const QByteArray& directo, const Escuela& escuela, const OpcionesEstaciones& o);

}  // namespace kelba::bench
