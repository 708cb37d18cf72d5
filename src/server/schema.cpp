#include "server/schema.h"

#include <QStringList>

namespace kelba::server {

void ddl(db::Connection& c, const QString& script) {
    QString s = script;
    s.replace(QStringLiteral("%ID%"), c.identityColumn());
    c.execScript(s);
}

static void ensureVersionTable(db::Connection& c) {
    if (!c.tableExists(QStringLiteral("kelba_schema")))
        c.exec(QStringLiteral("CREATE TABLE kelba_schema (part VARCHAR(40) PRIMARY KEY, version INTEGER NOT NULL)"));
}

int schemaVersion(db::Connection& c, const QString& part) {
    if (!c.tableExists(QStringLiteral("kelba_schema"))) return 0;
    return c.scalar(QStringLiteral("SELECT version FROM kelba_schema WHERE part = ?"), {part}).toInt();
}

void ensureSchema(db::Connection& c, const QList<SchemaPart>& parts) {
    ensureVersionTable(c);
    for (const SchemaPart& part : parts) {
        int have = schemaVersion(c, part.name);
        for (const SchemaStep& step : part.steps) {
            if (step.version <= have) continue;
            db::Transaction tx(c);
            step.apply(c);
            if (have == 0)
                c.exec(QStringLiteral("INSERT INTO kelba_schema (part, version) VALUES (?, ?)"), {part.name, step.version});
            else
                c.exec(QStringLiteral("UPDATE kelba_schema SET version = ? WHERE part = ?"), {step.version, part.name});
            tx.commit();
            have = step.version;
        }
    }
}

void ensureSchema(db::Connection& c) { ensureSchema(c, allSchemaParts()); }

bool validYear(int year) { return year >= 1900 && year <= 9999; }

QString calendarTable(int year) {
    return validYear(year) ? QStringLiteral("calendario%1").arg(year) : QString();
}
QString monthlyCalendarTable(int year) {
    return validYear(year) ? QStringLiteral("calendario%1Mensual").arg(year) : QString();
}
QString vacationTable(const QString& code) {
    static const QStringList codes{QStringLiteral("LV"), QStringLiteral("DOS"), QStringLiteral("GOS"), QString()};
    const QString k = code.trimmed().toUpper();
    for (const QString& known : codes)
        if (known == k) return QStringLiteral("vac") + known;
    return {};
}
QString lockTable(int campus) { return campus >= 0 ? QStringLiteral("valida%1").arg(campus) : QString(); }

void createCalendarTables(db::Connection& c, int year) {
    const QString t = calendarTable(year);
    if (t.isEmpty()) return;
    for (const QString& name : {t, monthlyCalendarTable(year)}) {
        if (c.tableExists(name)) continue;
        c.exec(QStringLiteral("CREATE TABLE %1 (bdsema INTEGER NOT NULL PRIMARY KEY, bdfini DATE NOT NULL, bdffin DATE NOT NULL)").arg(name));
        c.exec(QStringLiteral("CREATE INDEX ix_%1_fechas ON %1 (bdfini, bdffin)").arg(name));
    }
}

void createVacationTable(db::Connection& c, const QString& code) {
    const QString t = vacationTable(code);
    if (t.isEmpty() || c.tableExists(t)) return;
    c.exec(QStringLiteral("CREATE TABLE %1 (bdanov INTEGER NOT NULL PRIMARY KEY, bd1vac INTEGER, bd2vac INTEGER, "
                          "VacSemSanta INTEGER, bdapar INTEGER)").arg(t));
}

void createLockTable(db::Connection& c, int campus) {
    const QString t = lockTable(campus);
    if (t.isEmpty() || c.tableExists(t)) return;
    // holder: who took the lock, so that only the holder releases it.
    c.exec(QStringLiteral("CREATE TABLE %1 (id INTEGER NOT NULL PRIMARY KEY, vali INTEGER NOT NULL DEFAULT 1, "
                          "holder VARCHAR(120), taken_at TIMESTAMP)").arg(t));
    c.exec(QStringLiteral("INSERT INTO %1 (id, vali) VALUES (1, 1)").arg(t));
}

}  // namespace kelba::server
