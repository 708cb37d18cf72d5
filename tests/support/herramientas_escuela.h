#pragma once
// The school's own tools beside the program, run as its administrator runs
// them: psql on a PostgreSQL database, Debian's sqlite3 shell on a SQLite
// file, or a line of his shell; never a session of the program (no mark of
// the program's sessions, no guard of its connections).
#include "platform/db/db.h"

#include <QProcessEnvironment>
#include <QString>

namespace kelba::test {

struct SalidaHerramienta {
    int codigo = -1;  // -1: it did not start, or did not end by itself
    QString out;
    QString err;
    QString todo() const { return out + err; }
};

// The environment the tools run in: none of the caller's PG* settings, and
// the port and password of `s` (a command names its host, database and user
// itself).
QProcessEnvironment entornoHerramientas(const db::ConnectionSettings& s);

// The connection data psql is given for `s` ("host=… dbname=… user=…",
// the test's schema first in its search path). `opciones`: more start-up
// options of the session ("-c name=value"), for one that takes something
// by hand.
QString conexionPsql(const db::ConnectionSettings& s, const QString& opciones = {});

// `sql` on the database of `s`: through psql, which stops at the first
// error and says its SQLSTATE (`opciones` as conexionPsql's), or through the
// sqlite3 shell (-bail).
SalidaHerramienta correrSql(const db::ConnectionSettings& s, const QString& sql, const QString& opciones = {});

// `linea` run by the shell (/bin/sh -c) in the folder `carpeta`, in `entorno`.
SalidaHerramienta correrLinea(const QString& linea, const QString& carpeta, const QProcessEnvironment& entorno);

}  // namespace kelba::test
