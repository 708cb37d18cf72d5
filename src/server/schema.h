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

// Creates or upgrades the whole schema, each step in its own transaction.
void ensureSchema(db::Connection& c);
// The same, saying which part it is about to create or upgrade and how many
// of its steps it runs (a tool tells its user as it goes).
void ensureSchema(db::Connection& c, const std::function<void(const QString& parte, int pasos)>& avance);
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
