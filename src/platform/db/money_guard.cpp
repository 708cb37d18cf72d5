#include "platform/db/money_guard.h"

#include "platform/db/internal.h"

#include <QRegularExpression>

namespace kelba::db {

QString moneyOutsideSaveMessage() {
    return QStringLiteral("Se intentó grabar dinero fuera de la llamada que graba el dinero (con su diario y su "
                          "marca); no se grabó nada.");
}

namespace {

// The function the guard's triggers run, made (again) as this program makes
// it; returns its name as the triggers call it. It refuses a statement
// before it runs when its session is one of the program's (the mark it
// carries from its start-up) and its transaction no save's (the setting is
// empty outside one, or unknown to a session that never set it); any other
// session writes. Its words reach only a session that took the program's
// mark by hand: the program says its own (moneyOutsideSaveMessage). pg_dump's
// output runs it with an empty search path: what it calls is named with its
// schema.
QString makeMoneyGuardFunction(Connection& c) {
    // A function of the temporary schema (a throwaway copy of the schema) is
    // found only by its schema's name.
    const QString funcion = c.settings().schema == QLatin1String("pg_temp")
                                ? QStringLiteral("pg_temp.kelba_dinero_en_grabacion()")
                                : QStringLiteral("kelba_dinero_en_grabacion()");
    c.exec(QStringLiteral(
               "CREATE OR REPLACE FUNCTION %1 RETURNS trigger LANGUAGE plpgsql AS $f$\n"
               "BEGIN\n"
               "  IF pg_catalog.current_setting('%2', true) = '%3'\n"
               "     AND coalesce(pg_catalog.current_setting('kelba.grabacion', true), '') = '' THEN\n"
               "    RAISE EXCEPTION USING ERRCODE = 'KB001',\n"
               "      MESSAGE = 'Se intentó grabar dinero fuera de una grabación del programa (tabla ' || TG_TABLE_NAME\n"
               "                || '); no se grabó nada.',\n"
               "      HINT = 'Esta sesión lleva la marca de las sesiones del programa (%2 = %3), que graban el dinero "
               "solo dentro de la llamada que lo graba. Una corrección a mano se hace en una sesión sin esa marca "
               "(psql, pg_dump y pg_restore no la llevan): el README lo explica en \"Backups, restores and "
               "corrections\".';\n"
               "  END IF;\n"
               "  RETURN NULL;\n"
               "END\n"
               "$f$")
               .arg(funcion, QLatin1String(kProgramSessionSetting), QLatin1String(kProgramSessionValue)));
    return funcion;
}

}  // namespace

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
    const QString funcion = makeMoneyGuardFunction(c);
    for (const QString& t : tables) {
        c.exec(QStringLiteral("DROP TRIGGER IF EXISTS kelba_dinero_en_grabacion ON %1").arg(t));
        c.exec(QStringLiteral("CREATE TRIGGER kelba_dinero_en_grabacion BEFORE INSERT OR UPDATE OR DELETE OR TRUNCATE "
                              "ON %1 FOR EACH STATEMENT EXECUTE FUNCTION %2")
                   .arg(t, funcion));
    }
}

void renewMoneyGuard(Connection& c) {
    if (c.isPg()) makeMoneyGuardFunction(c);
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
