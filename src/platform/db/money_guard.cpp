#include "platform/db/money_guard.h"

#include "platform/db/internal.h"

#include <QRegularExpression>

namespace kelba::db {

QString moneyOutsideSaveMessage() {
    return QStringLiteral("Se intentó grabar dinero fuera de la llamada que graba el dinero (con su diario y su "
                          "marca); no se grabó nada.");
}

void Connection::allowMoneyOutsideSaves(bool allowed) {
    if (settings_.moneyOutsideSaves == allowed) return;
    // PostgreSQL: for the session (a save's transaction sets its own mark
    // over it, and the session's value is back after it).
    if (isPg() && isOpen())
        query(QStringLiteral("SELECT set_config('kelba.grabacion', ?, false)"),
              {allowed ? QString::fromLatin1(kMoneyOutsideSavesTag) : QString()});
    settings_.moneyOutsideSaves = allowed;
}

void guardMoneyTables(Connection& c, const QStringList& tables) {
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    for (const QString& t : tables)
        if (!identifier.match(t).hasMatch())
            throw DbError(ownError(-1, QStringLiteral("Nombre de tabla inválido: '%1'.").arg(t)));
    c.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS tablas_de_dinero (tabla VARCHAR(128) NOT NULL PRIMARY KEY)"));
    for (const QString& t : tables)
        c.exec(QStringLiteral("INSERT INTO tablas_de_dinero (tabla) VALUES (?) ON CONFLICT (tabla) DO NOTHING"), {t});
    if (!c.isPg()) {
        for (const QString& t : tables)
            if (!c.moneyTables_.contains(t, Qt::CaseInsensitive)) c.moneyTables_ << t;
        return;
    }
    // The setting is empty outside a save's transaction (or unknown to a
    // session that never set it): the statement is refused before it runs.
    // A function of the temporary schema (a throwaway copy of the schema) is
    // found only by its schema's name.
    const QString funcion = c.settings().schema == QLatin1String("pg_temp")
                                ? QStringLiteral("pg_temp.kelba_dinero_en_grabacion()")
                                : QStringLiteral("kelba_dinero_en_grabacion()");
    c.exec(QStringLiteral(
        "CREATE OR REPLACE FUNCTION %1 RETURNS trigger LANGUAGE plpgsql AS $f$\n"
        "BEGIN\n"
        "  IF coalesce(current_setting('kelba.grabacion', true), '') = '' THEN\n"
        "    RAISE EXCEPTION USING ERRCODE = 'KB001', MESSAGE = 'money written outside a save: ' || TG_TABLE_NAME;\n"
        "  END IF;\n"
        "  RETURN NULL;\n"
        "END\n"
        "$f$").arg(funcion));
    for (const QString& t : tables) {
        c.exec(QStringLiteral("DROP TRIGGER IF EXISTS kelba_dinero_en_grabacion ON %1").arg(t));
        c.exec(QStringLiteral("CREATE TRIGGER kelba_dinero_en_grabacion BEFORE INSERT OR UPDATE OR DELETE OR TRUNCATE "
                              "ON %1 FOR EACH STATEMENT EXECUTE FUNCTION %2")
                   .arg(t, funcion));
    }
}

MoneyOutsideSaves::MoneyOutsideSaves(Connection& c) : c_(c), before_(c.allowsMoneyOutsideSaves()) {
    c_.allowMoneyOutsideSaves(true);
}

MoneyOutsideSaves::~MoneyOutsideSaves() {
    try {
        c_.allowMoneyOutsideSaves(before_);
    } catch (const DbError&) {
        // A connection lost meanwhile has no session left to set.
    }
}

}  // namespace kelba::db
