#pragma once
// The weekly maintenance pass over the whole generated school, on
// PostgreSQL and on a SQLite copy of the same school, beside one set-based
// statement that computes the same weeks owed.
#include "escuela.h"

#include "platform/db/db.h"

#include <QByteArray>
#include <QString>

namespace kelba::bench {

// Runs the pass `repeticiones` times on each backend (after a first run
// that makes the week's drops) and returns the lines to print. `directo`
// reaches the PostgreSQL server without a proxy. Throws std::runtime_error
// when a run fails. Without `conSqlite` only PostgreSQL is measured (the
// copy of a full-size school to SQLite takes minutes). With `archivoSqlite`
// the copy is that file, made once and used as it is by later runs.
QString medirMantenimiento(const QByteArray& directo, const Escuela& escuela, int repeticiones, bool conSqlite = true,
                           const QString& archivoSqlite = {});

// Copies `tabla` from PostgreSQL to SQLite, the columns both have (in chunks
// by id where the table has one), over what the SQLite table held.
void copiarTablaASqlite(db::Connection& pg, db::Connection& lite, const QString& tabla);

// The whole school of the PostgreSQL database in a new SQLite file: the
// schema made there, the calendars and the campuses' lock tables the server
// has, then every table both have (the schema's own record aside).
void copiarEscuelaEntera(db::Connection& pg, db::Connection& lite);

}  // namespace kelba::bench
