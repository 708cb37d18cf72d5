#include "server/schema.h"

#include "platform/db/money_guard.h"
#include "server/errores.h"
#include "server/vistas_carrera.h"

#include <QRegularExpression>
#include <QSet>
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
    // An upgrade's step may change stored money rows once, with no save.
    const db::MoneyOutsideSaves sinGrabacion(c);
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
        out.push_back(
            {.tipo = fila.value(0).toString(), .nombre = fila.value(1).toString(), .sql = fila.value(2).toString()});
    return out;
}

bool esObjeto(const QString& tipo) {
    return tipo == QLatin1String("index") || tipo == QLatin1String("view") || tipo == QLatin1String("trigger");
}

// The schema made in a database of its own (`ajustes`) and read as that
// backend keeps its objects: their SQL, in the order they were made.
QList<ObjetoEsquema> esquemaHechoAparte(const db::ConnectionSettings& ajustes, bool definiciones) {
    const auto noSePudo = [](const QString& porque) {
        // A server's login without the privilege TEMP cannot make it.
        return db::DbError(errorPropio(QStringLiteral("No se pudo hacer aparte el esquema del programa para "
                                                      "compararlo (la cuenta de la base de datos necesita poder hacer "
                                                      "tablas temporales): %1")
                                           .arg(porque)));
    };
    db::Connection m;
    if (!m.open(ajustes)) {
        QStringList porque;
        for (const db::ProviderError& e : m.errors()) porque << e.description;
        throw noSePudo(porque.join(QStringLiteral("; ")));
    }
    try {
        ensure(m, allSchemaParts(), true);
    } catch (const db::DbError& e) {
        throw noSePudo(e.text());
    }
    const db::Statement leer = m.schemaObjectsStatement(definiciones);
    QList<ObjetoEsquema> out;
    for (const ObjetoEsquema& o : objetosDe(m.query(leer.sql, leer.params)))
        if (esObjeto(o.tipo) && !o.sql.isEmpty()) out << o;
    return out;
}

// What this program makes, as SQLite keeps it: the whole schema made once
// per run in a database of its own in memory. Each step's SQL is the same
// for a new file and for one upgraded step by step, so an object of another
// SQL was changed or made by something else. Its names are those every
// backend's schema has.
const QList<ObjetoEsquema>& objetosDelPrograma() {
    static const QList<ObjetoEsquema> objetos = esquemaHechoAparte(db::ConnectionSettings::sqliteInMemory(), false);
    return objetos;
}

// The index of a calendar table, as createCalendarTables makes it.
ObjetoEsquema indiceCalendario(const QString& tabla) {
    const QString nombre = QStringLiteral("ix_%1_fechas").arg(tabla);
    return {.tipo = QStringLiteral("index"),
            .nombre = nombre,
            .sql = QStringLiteral("CREATE INDEX %1 ON %2 (bdfini, bdffin)").arg(nombre, tabla)};
}

// The objects of the database's own campuses and calendars: each fourth
// programme's two list views, in the form of a database of the settings
// `forma`, and each calendar table's index.
QList<ObjetoEsquema> objetosDePlantelesYCalendarios(const QList<ObjetoEsquema>& enLaBase, const db::Recordset& programas,
                                                    const db::ConnectionSettings& forma) {
    QList<ObjetoEsquema> out;
    for (const auto& fila : programas.rows())
        for (const VistaCarrera& v : vistasCarrera(forma, fila.value(0).toString()))
            out.push_back({.tipo = QStringLiteral("view"), .nombre = v.nombre, .sql = v.sql});
    static const QRegularExpression calendario(QStringLiteral("^calendario(\\d{4})(mensual)?$"),
                                               QRegularExpression::CaseInsensitiveOption);
    for (const ObjetoEsquema& o : enLaBase) {
        const QRegularExpressionMatch m = calendario.match(o.nombre);
        if (o.tipo != QLatin1String("table") || !m.hasMatch()) continue;
        const int anio = m.captured(1).toInt();
        const QString tabla = m.captured(2).isEmpty() ? calendarTable(anio) : monthlyCalendarTable(anio);
        if (!tabla.isEmpty()) out << indiceCalendario(tabla);
    }
    return out;
}

// The program's objects (`delEsquema`: the schema parts', as the database's
// backend makes them; its campuses' in the form of `forma`) with those of its
// campuses and calendars, each name once, held against what the database has.
QList<ObjetoEsquema> porRehacer(const QList<ObjetoEsquema>& delEsquema, const db::Recordset& objetos,
                                const db::Recordset& programas, const db::ConnectionSettings& forma) {
    const QList<ObjetoEsquema> enLaBase = objetosDe(objetos);
    QHash<QString, ObjetoEsquema> hay;
    for (const ObjetoEsquema& o : enLaBase) hay.insert(claveNombreEsquema(o.nombre), o);
    QSet<QString> vistos;
    QList<ObjetoEsquema> out;
    for (const ObjetoEsquema& debido : delEsquema + objetosDePlantelesYCalendarios(enLaBase, programas, forma)) {
        if (vistos.contains(claveNombreEsquema(debido.nombre))) continue;
        vistos.insert(claveNombreEsquema(debido.nombre));
        const auto it = hay.constFind(claveNombreEsquema(debido.nombre));
        // A database that keeps no SQL (Null) has the object by its name.
        if (it != hay.cend() && it->tipo == debido.tipo && (it->sql == debido.sql || it->sql.isNull())) continue;
        ObjetoEsquema o = debido;
        o.faltaba = it == hay.cend();
        if (!o.faltaba && !esObjeto(it->tipo)) o.ocupadoPor = it->tipo;
        out << o;
    }
    return out;
}

}  // namespace

QList<db::Statement> sentenciasEsquemaEnLaBase(const db::Connection& c) {
    return {c.schemaObjectsStatement(),
            {QStringLiteral("SELECT CarreraVar FROM razon WHERE CarreraVar IS NOT NULL ORDER BY bdplan"), {}}};
}

QList<ObjetoEsquema> objetosPorRehacer(const db::Recordset& objetos, const db::Recordset& programas) {
    // The campuses' views too as SQLite keeps them, as objetosDelPrograma holds the schema's.
    return porRehacer(objetosDelPrograma(), objetos, programas, db::ConnectionSettings::sqliteInMemory());
}

QString conflictoEsquema(const QList<ObjetoEsquema>& lista) {
    QStringList partes;
    QString ese, suyo;  // of the only one
    for (const ObjetoEsquema& o : lista) {
        if (o.ocupadoPor.isEmpty()) continue;
        const bool tabla = o.ocupadoPor == QLatin1String("table");
        partes << QStringLiteral("%1 %2 donde el programa hace %3")
                      .arg(tabla ? QStringLiteral("una tabla") : QStringLiteral("un objeto"), o.nombre, o.descripcion());
        ese = tabla ? QStringLiteral("Esa tabla no es del programa: cámbiale el nombre o bórrala")
                    : QStringLiteral("Ese objeto no es del programa: cámbiale el nombre o bórralo");
        suyo = o.descripcion();
    }
    if (partes.isEmpty()) return {};
    if (partes.size() > 1) {
        ese = QStringLiteral("Esos objetos no son del programa: cámbiales el nombre o bórralos");
        suyo = QStringLiteral("los suyos");
    }
    return QStringLiteral("La base de datos tiene %1. %2 con la herramienta con que se hizo (guarda antes lo que "
                          "tenga), y el programa hará %3 al volver a entrar a la consola o con kelba-admin init.")
        .arg(partes.join(QStringLiteral("; ")), ese, suyo);
}

QList<ObjetoEsquema> rehacerObjetosEsquema(db::Connection& c) {
    const QList<db::Statement> leer = sentenciasEsquemaEnLaBase(c);
    {
        const QList<db::StatementResult> r = c.batch(leer);
        if (objetosPorRehacer(r[0].rows, r[1].rows).isEmpty()) return {};
    }
    // A server that keeps its own form of its objects' SQL makes them as it
    // makes the program's schema in a session of its own, before the hold.
    const QList<ObjetoEsquema> delEsquema =
        c.keepsSchemaSql() ? objetosDelPrograma() : esquemaHechoAparte(c.throwawaySchemaSettings(), true);
    db::Transaction tx(c);
    // Two workstations that make them at once: one after the other.
    QList<db::Statement> lectura = c.writeLockStatements({QStringLiteral("kelba_schema")});
    const qsizetype primera = lectura.size();
    lectura << leer;
    const QList<db::StatementResult> r = c.batch(lectura);
    QList<ObjetoEsquema> rehacer = porRehacer(delEsquema, r[primera].rows, r[primera + 1].rows, c.settings());
    if (rehacer.isEmpty()) return {};
    // Named as the program spells them (a server keeps them in small letters).
    QHash<QString, QString> escrito;
    for (const ObjetoEsquema& o : objetosDelPrograma()) escrito.insert(claveNombreEsquema(o.nombre), o.nombre);
    for (ObjetoEsquema& o : rehacer) o.nombre = escrito.value(claveNombreEsquema(o.nombre), o.nombre);
    if (const QString conflicto = conflictoEsquema(rehacer); !conflicto.isEmpty())
        throw db::DbError(errorPropio(conflicto + QStringLiteral(" No se cambió nada del esquema.")));
    QHash<QString, ObjetoEsquema> hallado;
    for (const ObjetoEsquema& o : objetosDe(r[primera].rows)) hallado.insert(claveNombreEsquema(o.nombre), o);
    for (const ObjetoEsquema& o : rehacer) {
        const auto it = hallado.constFind(claveNombreEsquema(o.nombre));
        if (it != hallado.cend()) c.exec(QStringLiteral("DROP %1 \"%2\"").arg(it->tipo.toUpper(), it->nombre));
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
        // Its one index is the one the schema check makes again when lost:
        // an index made here beside it would be lost for good.
        c.exec(indiceCalendario(name).sql);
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
