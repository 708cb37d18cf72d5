#include "server/schema_parts.h"

#include "platform/db/money_guard.h"

#include <QUuid>

namespace kelba::server {

const QStringList& tablasDeDinero() {
    static const QStringList l{
        QStringLiteral("cobros"),           QStringLiteral("OtrosIngresos"), QStringLiteral("sep"),
        QStringLiteral("justificasep"),     QStringLiteral("productVenta"),  QStringLiteral("ProductIngresa"),
        QStringLiteral("productExitencia"), QStringLiteral("egresos"),       QStringLiteral("ingresos"),
        QStringLiteral("depositoslib"),
    };
    return l;
}

SchemaPart schemaHuellas() {
    SchemaPart p;
    p.name = QStringLiteral("huellas");
    // The marks that saves leave with their commit (db::CommitTrace): a key
    // made on the workstation, so that the look after a lost answer finds
    // that save's work and no other's; `valor` keeps a value of the commit's
    // own flight (its folio); `fecha` lets old marks be pruned.
    p.steps.push_back({1, [](db::Connection& c) {
        c.exec(QStringLiteral("CREATE TABLE huellas_grabacion (\n"
                              "  clave VARCHAR(40) NOT NULL PRIMARY KEY,\n"
                              "  valor BIGINT,\n"
                              "  fecha DATE NOT NULL DEFAULT CURRENT_DATE)"));
        c.exec(QStringLiteral("CREATE INDEX ix_huellas_grabacion_fecha ON huellas_grabacion (fecha)"));
    }});
    // The database's identity: a key made once, with the schema, that tells
    // this database from any other. A station keeps it with each save it
    // journals, so that a save is never looked for in another database.
    p.steps.push_back({2, [](db::Connection& c) {
        c.exec(QStringLiteral("CREATE TABLE identidad_base (id VARCHAR(40) NOT NULL PRIMARY KEY)"));
        c.exec(QStringLiteral("INSERT INTO identidad_base (id) VALUES (?)"),
               {QUuid::createUuid().toString(QUuid::WithoutBraces)});
    }});
    // A mark that carries a value (the folio its flight took) must have read
    // it from the row the flight wrote: none read, the mark is refused, and
    // the commit's flight with it (db::Commit::markValue).
    p.steps.push_back({3, [](db::Connection& c) {
        c.exec(QStringLiteral("ALTER TABLE huellas_grabacion ADD COLUMN con_valor INTEGER NOT NULL DEFAULT 0 "
                              "CONSTRAINT ck_huellas_con_valor CHECK (con_valor = 0 OR valor IS NOT NULL)"));
    }});
    // What names the save's work, written with its mark, so that a later
    // look reads its kind, subject, words, folio and data from the books and never
    // from a file a station keeps; `estado` 1 is a mark a look wrote once it
    // proved the save not recorded (its key held, so that the save can never
    // commit after it); `dicha`, when the save's verdict was said, so that it
    // is never said twice.
    p.steps.push_back({4, [](db::Connection& c) {
        for (const char* columna : {"obra TEXT NOT NULL DEFAULT ''", "sujeto TEXT NOT NULL DEFAULT ''",
                                    "que TEXT NOT NULL DEFAULT ''", "folio TEXT NOT NULL DEFAULT ''",
                                    "datos TEXT NOT NULL DEFAULT ''",
                                    "estado INTEGER NOT NULL DEFAULT 0", "dicha TEXT"})
            c.exec(QStringLiteral("ALTER TABLE huellas_grabacion ADD COLUMN ") + QLatin1String(columna));
    }});
    // Money is written inside a money save's transaction alone, whatever
    // code sends the statement: the tables are guarded by the database
    // itself (its engine's rule on SQLite, the schema's on PostgreSQL).
    p.steps.push_back({5, [](db::Connection& c) { db::guardMoneyTables(c, tablasDeDinero()); }});
    // The guard guards the program's own sessions alone: the school's psql,
    // pg_dump and pg_restore write its tables as ever (a restore, a
    // correction by hand), and its function runs under pg_dump's empty
    // search path. A database an older program guarded gets that function.
    p.steps.push_back({6, [](db::Connection& c) { db::renewMoneyGuard(c); }});
    // A work found done since a save in doubt is told by whose row it is:
    // the look reads the marks its subject's saves left since that save was
    // kept (db::recordedMarksOfSubject).
    p.steps.push_back({7, [](db::Connection& c) {
        c.exec(QStringLiteral("CREATE INDEX ix_huellas_grabacion_sujeto ON huellas_grabacion (sujeto, fecha)"));
    }});
    return p;
}

}  // namespace kelba::server
