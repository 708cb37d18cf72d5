#include "server/schema.h"

#include "server/errores.h"

#include <QRegularExpression>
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

db::Statement schemaVersionsStatement() { return {QStringLiteral("SELECT part, version FROM kelba_schema"), {}}; }

QString newerSchemaMessage(const db::Recordset& versions, const QList<SchemaPart>& parts, bool everyPart) {
    for (const auto& row : versions.rows()) {
        const QString name = row.value(0).toString().trimmed();
        const int stored = row.value(1).toInt();
        const SchemaPart* known = nullptr;
        for (const SchemaPart& p : parts)
            if (p.name.compare(name, Qt::CaseInsensitive) == 0) known = &p;
        if (!known && !everyPart) continue;
        int last = 0;
        if (known)
            for (const SchemaStep& st : known->steps) last = qMax(last, st.version);
        if (stored > last)
            return QStringLiteral("La base de datos es de una versión más nueva del programa (esquema '%1' en la "
                                  "versión %2; este programa llega a la %3). Actualiza el programa en este equipo "
                                  "antes de usarla.")
                .arg(name)
                .arg(stored)
                .arg(last);
    }
    return {};
}

QString newerSchemaMessage(const db::Recordset& versions) { return newerSchemaMessage(versions, allSchemaParts(), true); }

bool esquemaAlDia(const db::Recordset& versions) {
    QHash<QString, int> stored;
    for (const auto& row : versions.rows()) stored.insert(row.value(0).toString().trimmed().toLower(), row.value(1).toInt());
    for (const SchemaPart& p : allSchemaParts()) {
        int last = 0;
        for (const SchemaStep& st : p.steps) last = qMax(last, st.version);
        if (stored.value(p.name.toLower(), -1) != last) return false;
    }
    return true;
}

static void ensure(db::Connection& c, const QList<SchemaPart>& parts, bool everyPart,
                   const std::function<void(const QString&, int)>& avance = {}) {
    ensureVersionTable(c);
    const db::Statement leer = schemaVersionsStatement();
    const db::Recordset versions = c.query(leer.sql, leer.params);
    const QString newer = newerSchemaMessage(versions, parts, everyPart);
    if (!newer.isEmpty()) throw db::DbError(errorPropio(newer));
    QHash<QString, int> stored;
    for (const auto& row : versions.rows()) stored.insert(row.value(0).toString().trimmed(), row.value(1).toInt());
    for (const SchemaPart& part : parts) {
        int have = stored.value(part.name);
        if (avance) {
            int pendientes = 0;
            for (const SchemaStep& step : part.steps) pendientes += step.version > have ? 1 : 0;
            if (pendientes > 0) avance(part.name, pendientes);
        }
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

void ensureSchema(db::Connection& c, const QList<SchemaPart>& parts) { ensure(c, parts, false); }
void ensureSchema(db::Connection& c) { ensureSchema(c, {}, {}); }
void ensureSchema(db::Connection& c, const std::function<void(const QString&, int)>& avance,
                  const std::function<void(const ObjetoEsquema&)>& rehecho) {
    ensure(c, allSchemaParts(), true, avance);
    for (const ObjetoEsquema& o : rehacerObjetosEsquema(c))
        if (rehecho) rehecho(o);
}

QString ObjetoEsquema::descripcion() const {
    const QString clase = tipo == QLatin1String("index")  ? QStringLiteral("el índice")
                          : tipo == QLatin1String("view") ? QStringLiteral("la vista")
                                                          : QStringLiteral("el disparador");
    return clase + QLatin1Char(' ') + nombre;
}

namespace {

QList<ObjetoEsquema> objetosDe(const db::Recordset& r) {
    QList<ObjetoEsquema> out;
    for (const auto& fila : r.rows())
        out.push_back({fila.value(0).toString(), fila.value(1).toString(), fila.value(2).toString()});
    return out;
}

// What this program makes, as SQLite keeps it: the whole schema made once
// per run in a database of its own in memory. Each step's SQL is the same
// for a new file and for one upgraded step by step, so an object of another
// SQL was changed or made by something else.
const QList<ObjetoEsquema>& objetosDelPrograma() {
    static const QList<ObjetoEsquema> objetos = [] {
        db::Connection m;
        if (!m.open(db::ConnectionSettings::sqliteInMemory())) throw db::DbError(errorPropio(QStringLiteral("No se pudo preparar el esquema de referencia.")));
        ensure(m, allSchemaParts(), true);
        const db::Statement leer = m.schemaObjectsStatement();
        return objetosDe(m.query(leer.sql, leer.params));
    }();
    return objetos;
}

}  // namespace

QList<ObjetoEsquema> objetosPorRehacer(const db::Connection& c, const db::Recordset& enLaBase) {
    if (c.schemaObjectsStatement().sql.isEmpty()) return {};
    QHash<QString, ObjetoEsquema> hay;
    for (const ObjetoEsquema& o : objetosDe(enLaBase)) hay.insert(o.nombre.toLower(), o);
    QList<ObjetoEsquema> out;
    for (const ObjetoEsquema& debido : objetosDelPrograma()) {
        const auto it = hay.constFind(debido.nombre.toLower());
        if (it != hay.cend() && it->tipo == debido.tipo && it->sql == debido.sql) continue;
        ObjetoEsquema o = debido;
        o.faltaba = it == hay.cend();
        out << o;
    }
    return out;
}

QList<ObjetoEsquema> rehacerObjetosEsquema(db::Connection& c) {
    const db::Statement leer = c.schemaObjectsStatement();
    if (leer.sql.isEmpty()) return {};
    db::Transaction tx(c);
    const db::Recordset enLaBase = c.query(leer.sql, leer.params);
    const QList<ObjetoEsquema> rehacer = objetosPorRehacer(c, enLaBase);
    if (rehacer.isEmpty()) return {};
    QHash<QString, QString> tipoHallado;
    for (const ObjetoEsquema& o : objetosDe(enLaBase)) tipoHallado.insert(o.nombre.toLower(), o.tipo);
    for (const ObjetoEsquema& o : rehacer) {
        const QString hallado = tipoHallado.value(o.nombre.toLower());
        if (!hallado.isEmpty()) c.exec(QStringLiteral("DROP %1 \"%2\"").arg(hallado.toUpper(), o.nombre));
        c.exec(o.sql);
    }
    tx.commit();
    return rehacer;
}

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

QString lockHolderColumns() { return QStringLiteral("pid INTEGER, sesion BIGINT, vence BIGINT"); }

QStringList existingLockTables(db::Connection& c) {
    static const QRegularExpression nombre(QStringLiteral("^valida\\d+$"));
    QStringList out;
    for (const QString& t : c.tablesStartingWith(QStringLiteral("valida")))
        if (nombre.match(t).hasMatch()) out << t;
    return out;
}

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
    // holder: who took the lock, so that only the holder releases it; pid and
    // sesion: the holder's PostgreSQL session, vence: the end of a SQLite
    // holder's lease (a hold dies with its holder).
    c.exec(QStringLiteral("CREATE TABLE %1 (id INTEGER NOT NULL PRIMARY KEY, vali INTEGER NOT NULL DEFAULT 1, "
                          "holder VARCHAR(120), taken_at TIMESTAMP, %2)").arg(t, lockHolderColumns()));
    c.exec(QStringLiteral("INSERT INTO %1 (id, vali) VALUES (1, 1)").arg(t));
}

}  // namespace kelba::server
