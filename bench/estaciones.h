#pragma once
// Cashier stations at once on one school: each station a program of its own
// (estacion_programa.h: its workstation, connection, station name and
// journal folder), running the mix of cashier saves through the one call
// (cashier::GrabarObra), re-enrolments (which take the campus lock)
// included, for a fixed number of operations among them all, with the
// weekly pass run once beside them; on PostgreSQL and on a SQLite file copy
// of the same school. Every refusal, a station that did not end as it
// should, a save said recorded without its mark in the books (or a mark of
// none), an entry left in a station's journal, and a pass that did not do
// every campus are the run's failures ("FALLÓ"). Then the local cost of the
// station's journal per save: the same save with the journal's folder on the
// disk and in memory, their ratio, and the journal's writes alone.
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
