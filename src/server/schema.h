#pragma once
// The database schema, created and upgraded in place by code. Each part of
// the system owns a list of numbered steps; the version of each part is kept
// in kelba_schema, so an older database gets only the steps it lacks.
#include "platform/db/db.h"

#include <QList>
#include <QString>
#include <functional>

namespace kelba::server {

struct SchemaStep {
    int version;
    std::function<void(db::Connection&)> apply;
};

struct SchemaPart {
    QString name;
    QList<SchemaStep> steps;
};

// Every part in building order (schema_parts.cpp).
QList<SchemaPart> allSchemaParts();

// An index, view or trigger of the schema: its type as the database names it
// ("index", "view", "trigger"), its name and the SQL that makes it.
struct ObjetoEsquema {
    QString tipo, nombre, sql;
    bool faltaba = false;  // what the database held of it: nothing, or another form
    // "el índice ix_…", "la vista …", "el disparador …"
    QString descripcion() const;
};

// Creates or upgrades the whole schema, each step in its own transaction,
// and then makes again every index, view and trigger the database lacks or
// holds in another form than the program makes it (objetosPorRehacer).
void ensureSchema(db::Connection& c);
// The same, saying which part it is about to create or upgrade and how many
// of its steps it runs, and each object it made again (a tool tells its user
// as it goes).
void ensureSchema(db::Connection& c, const std::function<void(const QString& parte, int pasos)>& avance,
                  const std::function<void(const ObjetoEsquema& rehecho)>& rehecho = {});
// Same, for a chosen list of parts (tests of the upgrade path).
void ensureSchema(db::Connection& c, const QList<SchemaPart>& parts);
int schemaVersion(db::Connection& c, const QString& part);

// The versions kept in kelba_schema (part, version), as a statement of a batch.
db::Statement schemaVersionsStatement();
// Why a database may not be used by this program: a part whose stored
// version is above the last step the program knows (or, with every part
// known, a part it does not know) means a newer program upgraded it. Empty
// when the database is not newer than the program. ensureSchema refuses such
// a database with this text, and so does the console load.
QString newerSchemaMessage(const db::Recordset& versions, const QList<SchemaPart>& parts, bool everyPart);
QString newerSchemaMessage(const db::Recordset& versions);
// Whether the versions kept (schemaVersionsStatement's rows) are those of
// this program: every part at its last step.
bool esquemaAlDia(const db::Recordset& versions);

// The indexes, views and triggers of the schema that the database read by
// db::Connection::schemaObjectsStatement (`enLaBase`) lacks, or holds with
// other SQL than this program makes them with, in the order they are made.
// A database that keeps no such text (PostgreSQL: the statement is empty)
// has none to make again. An object of the database the program does not
// make (a calendar's index) is left as it is.
QList<ObjetoEsquema> objetosPorRehacer(const db::Connection& c, const db::Recordset& enLaBase);
// Makes them again in one transaction, the database read again inside it:
// what a SQLite file lost or got changed through another tool (a dump
// reloaded without an index, an index made otherwise). Returns what it made.
QList<ObjetoEsquema> rehacerObjetosEsquema(db::Connection& c);

// The tables of the workstation's scratch database (a SQLite file), made
// when missing each time it is opened.
void ensureScratchSchema(db::Connection& c);

// DDL written once for both backends: "%ID%" becomes the backend's
// auto-numbered key column.
void ddl(db::Connection& c, const QString& script);

// ---- table families whose names carry a year, a code or a campus --------
// Names are built only from validated integers or from the fixed code list.
bool validYear(int year);
QString calendarTable(int year);          // "calendario2025"; empty when the year is invalid
QString monthlyCalendarTable(int year);   // "calendario2025Mensual"
QString vacationTable(const QString& code);  // "vacLV", "vacDOS", "vacGOS", "vac"; empty otherwise
QString lockTable(int campus);            // "valida3"; empty for a negative campus

void createCalendarTables(db::Connection& c, int year);
void createVacationTable(db::Connection& c, const QString& code);
void createLockTable(db::Connection& c, int campus);
// The columns of a hold's holder after `holder` and `taken_at` (server/candado.h):
// the PostgreSQL session (pid, sesion) or the SQLite lease (vence).
QString lockHolderColumns();
// The campus lock tables the database has ("valida" and digits).
QStringList existingLockTables(db::Connection& c);

}  // namespace kelba::server
