#pragma once
// The database schema, created and upgraded in place by code. Each part of
// the system owns a list of numbered steps; the version of each part is kept
// in kelba_schema, so an older database gets only the steps it lacks.
#include "platform/db/db.h"

#include <QList>
#include <QString>
#include <QStringList>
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

// The tables that hold money, written only inside a money save's
// transaction (platform/db/money_guard.h), as the schema spells them
// (schema_huellas.cpp guards them).
const QStringList& tablasDeDinero();

// An index, view or trigger of the schema: its type as the database names it
// ("index", "view", "trigger"), its name and the SQL that makes it.
struct ObjetoEsquema {
    QString tipo, nombre, sql;
    bool faltaba = false;  // what the database held of it: nothing, or another form
    // The type of what holds its name in the database when that is not an
    // index, view or trigger ("table"): something of another tool's, which
    // the program neither drops nor makes its object over. Empty otherwise.
    QString ocupadoPor{};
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

// What the check reads of a database, as statements of one flight: its
// tables, indexes, views and triggers (db::Connection::schemaObjectsStatement)
// and the fourth programmes its campuses name (`razon`.`CarreraVar`).
QList<db::Statement> sentenciasEsquemaEnLaBase(const db::Connection& c);

// The indexes, views and triggers the program makes that the database, as
// read by sentenciasEsquemaEnLaBase (`objetos`, `programas`), lacks or holds
// with other SQL than the program makes them with, in the order they are
// made: those of every schema part, the two list views of each campus's
// fourth programme (server/vistas_carrera.h) and the index of each calendar
// table the database has. A database that keeps no SQL of its objects
// (PostgreSQL) is held against their names alone. An object of the database
// that the program does not make (a technician's index) is left as it is.
QList<ObjetoEsquema> objetosPorRehacer(const db::Recordset& objetos, const db::Recordset& programas);
// What keeps objects of the list from being made: another tool's table (or
// sequence) under the name of one, said in Spanish with what to do. Empty
// when nothing does.
QString conflictoEsquema(const QList<ObjetoEsquema>& porRehacer);
// Makes them again in one transaction, the database read again inside it:
// what another tool lost or changed (a dump reloaded without an index, an
// index made otherwise, a view dropped). A database that keeps no SQL of its
// objects makes them in the form its server gives the program's schema made
// apart (db::Connection::throwawaySchemaSettings), and there the objects only
// that backend has are held against it too. Returns what it made; makes
// nothing, and throws db::DbError with conflictoEsquema's text, when another
// tool's object holds a name.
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
