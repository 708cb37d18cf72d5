/*
 * Measures the weekly maintenance pass over the whole school on PostgreSQL and, optionally, on a
 * SQLite copy of it, and returns the results as Markdown tables. medirMantenimiento opens the
 * direct connection and runs medir, which does one unmeasured pass and then timed passes, each
 * followed by a single SQL statement that works out the same weeks owed. It then runs
 * medirConCajero, where a second thread records charges on its own connection while one pass runs.
 * With SQLite, it copies the school's tables (or reuses a kept file) and repeats both
 * measurements. Copying reads the server's columns from information_schema and keeps only those
 * the SQLite table also has.
 */
#include "mantenimiento_semanal.h"

#include "comun.h"

#include "lifecycle/mantenimiento.h"
#include "lifecycle/pagos_contados.h"
#include "platform/db/db.h"
#include "platform/db/money_guard.h"
#include "server/schema.h"
#include "studio/otros_ingresos.h"

#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace kelba::bench {

namespace {

// The weeks owed of every student the pass evaluates, in one statement: the
// two last counted payments as the pass finds them, then the year rule, the
// campus-3 validity rule and the week-53 rule; a monthly payer in months
// (left out when no monthly calendar holds the date).
db::Statement sentenciaAdeudos(const lifecycle::EntradaMantenimiento& e) {
    // Y is the pass's year: a last payment is compared against Y-1 and Y.
    const int Y = e.semana.anio;
    // %1 is filled with nothing for the last counted payment, and with " OFFSET 1" for the one
    // before it. Payments in week 53 and payments with the three listed bdcome codes are skipped.
    const QString ultima =
        QStringLiteral("(SELECT p.id FROM cobros p WHERE p.bdcred = a.bdcred AND p.bdspag <> 53 "
                       "AND p.bdcome NOT IN ('ABOC', 'CANCEL', 'CANCCPCI') "
                       "ORDER BY p.bdavig DESC NULLS LAST, p.bdspag DESC, p.id DESC LIMIT 1%1)");
    // The student's current period and the previous year's last one.
    const QString periodo = QStringLiteral("CASE WHEN x.mensual = 1 THEN %1 ELSE %2 END");
    // Each arg() fills the lowest remaining %n, every occurrence of it: %1 and %2 the two payment
    // subqueries, %3 Y-1, %4 the previous year's last period, %5 the current period, %6 Y, %7 the
    // month. Worked case for a weekly payer whose last payment is week 50 of Y-1, with a last week
    // of 52 and a current week of 3: a0 = (52-50)+3 = 5. Students with no counted payment, and
    // monthly payers when the month is 0, are dropped.
    const QString sql =
        QStringLiteral(
            "WITH x AS MATERIALIZED (SELECT a.bdcred, a.bdplan, %1 AS ultimo, %2 AS anterior, "
            "CASE WHEN a.bdcarr IN (SELECT ca.bdno FROM carreras ca WHERE ca.bdtipo = 2) THEN 1 ELSE 0 END AS mensual "
            "FROM academia a "
            "JOIN razon z ON z.bdplan = a.bdplan AND z.bdActivo = 1 AND z.bdplan <> 0 "
            "WHERE a.bdscom <> 3 AND a.bdscom <> 4 AND a.bdscom <> 7), "
            "y AS (SELECT x.bdcred, x.bdplan, x.mensual, l.bdavig AS yl, l.bdspag AS wl, l.bdfVigencia AS vig, "
            "COALESCE(pr.bdspag, l.bdspag) AS wp, %5 AS s, "
            "CASE WHEN l.bdavig < %3 THEN 50 WHEN l.bdavig = %3 THEN (%4 - l.bdspag) + %5 "
            "WHEN l.bdavig = %6 THEN %5 - l.bdspag ELSE 0 END AS a0 "
            "FROM x LEFT JOIN cobros l ON l.id = x.ultimo LEFT JOIN cobros pr ON pr.id = x.anterior), "
            "z AS (SELECT bdcred, yl, wp, s, CASE WHEN yl <= %6 AND bdplan = 3 AND wl <= 12 AND vig IS NOT NULL "
            "THEN (CASE WHEN vig >= ? THEN 0 WHEN vig >= ? THEN 1 ELSE 2 END) ELSE a0 END AS a1 FROM y "
            "WHERE yl IS NOT NULL AND (mensual = 0 OR %7 > 0)) "
            "SELECT bdcred, CASE WHEN yl = %6 AND a1 <= 0 AND s >= 53 AND wp < s THEN 1 ELSE a1 END AS adeudo "
            "FROM z ORDER BY bdcred")
            .arg(ultima.arg(QString()), ultima.arg(QStringLiteral(" OFFSET 1")))
            .arg(Y - 1)
            .arg(periodo.arg(e.ultimoMesAnioAnterior).arg(e.ultimaSemanaAnioAnterior))
            .arg(periodo.arg(e.semana.mes).arg(e.semana.semana))
            .arg(Y)
            .arg(e.semana.mes);
    // The two bound values fill the two ? of the validity rule in order: on or after the date owes
    // 0, within the 30 days before it owes 1, and older owes 2.
    return {sql, {e.semana.fecha, e.semana.fecha.addDays(-30)}};
}

// Each member is a median or a maximum over the measured runs, except alumnos, which comes from
// the last run.
struct Tiempos {
    double pase = 0;       // ms, the whole pass
    double sentencia = 0;  // ms, the statement
    int alumnos = 0;
    double escritura = 0;  // ms, the longest write transaction of a campus over the runs
};

// The slowest campus's write transaction in one pass; 0 when the summary lists no campus.
double escrituraMasLarga(const lifecycle::ResumenMantenimiento& m) {
    double out = 0;
    for (const lifecycle::ResultadoPlantel& p : m.planteles) out = std::max(out, p.escrituraMs);
    return out;
}

// The same connection and date serve every run, so the measured runs see the school after the
// first run's changes.
Tiempos medir(db::Connection& c, const QDate& hoy, int repeticiones) {
    // The first run makes the week's drops; the runs measured find the school as it stays.
    const lifecycle::ResumenMantenimiento primero = lifecycle::CorrerMantenimiento(c, hoy);
    // An incomplete pass is thrown with its failure text rather than timed.
    if (!primero.completo()) throw std::runtime_error(primero.textoFallas().toStdString());
    std::vector<double> pase, sentencia;
    Tiempos t;
    // Built once from the first run's input; the date never changes, so the statement stays valid
    // for every run.
    const db::Statement s = sentenciaAdeudos(primero.entrada);
    // The pass and the statement are timed separately, one after the other, in each run.
    for (int r = 0; r < repeticiones; ++r) {
        QElapsedTimer reloj;
        reloj.start();
        const lifecycle::ResumenMantenimiento m = lifecycle::CorrerMantenimiento(c, hoy);
        pase.push_back(reloj.nsecsElapsed() / 1e6);
        if (!m.completo()) throw std::runtime_error(m.textoFallas().toStdString());
        t.escritura = std::max(t.escritura, escrituraMasLarga(m));
        reloj.start();
        // The statement only reads; it is timed against the data the pass just left.
        const db::Recordset adeudos = c.query(s.sql, s.params);
        sentencia.push_back(reloj.nsecsElapsed() / 1e6);
        t.alumnos = adeudos.recordCount();
    }
    // Medians of the measured runs only.
    t.pase = mediana(pase);
    t.sentencia = mediana(sentencia);
    return t;
}

// A cashier beside the pass: another workstation records other-income
// charges (one every 20 ms) on its own connection while the pass runs.
struct ConCajero {
    double escritura = 0;  // ms, the pass's longest write transaction
    double pase = 0;       // ms
    int cobros = 0;
    double masLento = 0;   // ms, the slowest charge
    int rechazados = 0;    // charges refused (their wait for a lock ran out, or any other refusal)
    QString rechazo;       // the first refusal's words
    int limite = 0;        // ms, the lock-wait bound of both
};

// The cashier thread opens its own connection with the same settings. The pass starts only after
// listo is set, so charges overlap it from its start. out, falla and the counters are read only
// after join().
ConCajero medirConCajero(db::Connection& c, const QDate& hoy) {
    ConCajero out;
    // Both connections share these settings, so one lock-wait bound applies to both.
    out.limite = c.settings().lockWaitMs;
    std::atomic<bool> seguir{true};
    std::atomic<bool> listo{false};
    std::string falla;
    // The thread captures by reference; everything it touches lives until the join below.
    std::thread caja([&] {
        db::Connection k;
        if (!k.open(c.settings())) {
            falla = "no se pudo abrir la conexión de la caja";
            // listo is set on failure too, or the wait loop below would never end; the error is
            // raised after the join.
            listo = true;
            return;
        }
        // Another workstation than the pass's, as another program's cashier is.
        k.actAsAnotherWorkstation();
        listo = true;
        // The thread finishes the charge and the 20 ms sleep it is in after seguir turns false, so
        // join can wait that long.
        while (seguir) {
            studio::MovimientoOtroIngreso m;
            m.fecha = hoy;
            m.estacion.hora = QTime(10, 30, 0);
            m.estacion.semana = 10;
            m.credencial = QStringLiteral("0");
            m.importe = Money::centavos(35000);
            m.estacion.usuario = 2;
            m.estacion.pc = QStringLiteral("CAJA-BANCO");
            m.descripcion = QStringLiteral("CONSTANCIA");
            m.plantel = 1;
            m.estacion.plantel = 1;
            m.nombre = QStringLiteral("PUBLICO EN GENERAL");
            QElapsedTimer t;
            t.start();
            try {
                // Each charge is a full save on the cashier's connection. Any exception counts as
                // a refusal, and only the first one's text is kept.
                grabar(k, [&](db::SaveTx& t) { return studio::GrabarOtroIngreso(t, m); });
                ++out.cobros;
            } catch (const std::exception& x) {
                if (out.rechazados++ == 0) out.rechazo = QString::fromUtf8(x.what());
            }
            // Refused charges count toward the slowest time too, so a long lock wait shows here.
            out.masLento = std::max(out.masLento, t.nsecsElapsed() / 1e6);
            QThread::msleep(20);
        }
    });
    while (!listo) QThread::msleep(1);
    QElapsedTimer reloj;
    reloj.start();
    const lifecycle::ResumenMantenimiento m = lifecycle::CorrerMantenimiento(c, hoy);
    out.pase = reloj.nsecsElapsed() / 1e6;
    // Stopping and joining come before the results are checked, so the thread never outlives the
    // locals it references.
    seguir = false;
    caja.join();
    // A cashier that never connected is reported ahead of the pass's own failures.
    if (!falla.empty()) throw std::runtime_error(falla);
    if (!m.completo()) throw std::runtime_error(m.textoFallas().toStdString());
    out.escritura = escrituraMasLarga(m);
    return out;
}

// Puts the measured runs' longest write transaction next to the one from the run with the cashier,
// followed by the cashier's counts.
QString lineaCajero(const QString& motor, const Tiempos& t, const ConCajero& k) {
    return QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 | %7 |\n")
        .arg(motor)
        .arg(QString::number(t.escritura, 'f', 1))
        .arg(QString::number(k.escritura, 'f', 1))
        .arg(k.limite)
        .arg(k.cobros)
        .arg(QString::number(k.masLento, 'f', 1))
        .arg(k.rechazados);
}

// A charge refused beside the pass is a failure of the run, said with its words.
QString rechazosDeLaCaja(const QString& motor, const ConCajero& k) {
    // Empty when nothing was refused, so the caller's text gains nothing and no "FALLÓ" line marks
    // the run as failed.
    if (k.rechazados == 0) return {};
    return QStringLiteral("\n- FALLÓ la caja al lado del pase en %1: %2 cobros rechazados; el primero: %3\n")
        .arg(motor)
        .arg(k.rechazados)
        .arg(k.rechazo.simplified());
}

const QString kCabeceraCajero = QStringLiteral(
    "\nLo que el pase retiene la base: su transacción de escritura más larga (un plantel; en SQLite, el tiempo que "
    "retiene el candado de escritura de toda la base) en las corridas medidas y en una corrida con una caja que graba "
    "cobros de otros ingresos cada 20 ms a su lado, frente al límite de espera de bloqueo (EsperaBloqueo), y lo que "
    "le pasó a esa caja.\n\n"
    "| base | escritura más larga ms | con la caja ms | límite ms | cobros durante el pase | el más lento ms | "
    "rechazados |\n|---|---:|---:|---:|---:|---:|---:|\n");

QStringList columnasSqlite(db::Connection& lite, const QString& tabla) {
    QStringList out;
    const db::Recordset r = lite.query(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {tabla});
    for (const auto& fila : r.rows()) out << fila.value(0).toString().toLower();
    return out;
}

}  // namespace

namespace {

// How a PostgreSQL column's values travel as bulk rows (Connection::insertRows).
db::SqlType tipoDeColumna(const QString& tipoPg) {
    // Any type not listed, such as character varying, travels as Text.
    const QString t = tipoPg.toLower();
    if (t == QLatin1String("date")) return db::SqlType::Date;
    if (t.startsWith(QLatin1String("time without"))) return db::SqlType::Time;
    if (t.startsWith(QLatin1String("timestamp"))) return db::SqlType::DateTime;
    if (t == QLatin1String("numeric")) return db::SqlType::Numeric;
    if (t == QLatin1String("integer") || t == QLatin1String("bigint") || t == QLatin1String("smallint"))
        return db::SqlType::Integer;
    return db::SqlType::Text;
}

struct ColumnaPg {
    QString nombre;
    db::SqlType tipo = db::SqlType::Text;
};

// Every table's columns on the server, in their order, read once (lower-case names).
QHash<QString, QList<ColumnaPg>> columnasDelServidor(db::Connection& pg) {
    // Keyed and filled with lowercase names, in ordinal order, so lookups must use lower(table).
    QHash<QString, QList<ColumnaPg>> out;
    const db::Recordset r =
        pg.query(QStringLiteral("SELECT lower(table_name), lower(column_name), data_type FROM information_schema.columns "
                                "WHERE table_schema = current_schema() ORDER BY table_name, ordinal_position"));
    for (const auto& fila : r.rows())
        out[fila.value(0).toString()] << ColumnaPg{fila.value(1).toString(), tipoDeColumna(fila.value(2).toString())};
    return out;
}

// `tabla` copied as copiarTablaASqlite() says, its server columns given.
void copiarTabla(db::Connection& pg, db::Connection& lite, const QString& tabla, const QList<ColumnaPg>& enServidor) {
    // Only a table that already exists in the SQLite file is copied; the schema made beforehand
    // decides which do.
    const QStringList destino = columnasSqlite(lite, tabla);
    if (destino.isEmpty()) return;
    QStringList comunes;
    QList<db::SqlType> tipos;
    // The shared columns keep the server's column order, and each one's type follows it.
    for (const ColumnaPg& c : enServidor)
        if (destino.contains(c.nombre)) {
            comunes << c.nombre;
            tipos << c.tipo;
        }
    if (comunes.isEmpty()) return;
    // With an id column, the table is read in pages of 50000 ordered by id; without one, it is
    // read in a single query.
    const bool porId = comunes.contains(QStringLiteral("id"));
    // The SQLite table is emptied first, so it ends up holding only the server's rows.
    lite.exec(QStringLiteral("DELETE FROM %1").arg(tabla));
    QVariant desde = 0;
    for (;;) {
        const db::Recordset r =
            porId ? pg.query(QStringLiteral("SELECT %1 FROM %2 WHERE id > ? ORDER BY id LIMIT 50000")
                                 .arg(comunes.join(QStringLiteral(", ")), tabla),
                             {desde})
                  : pg.query(QStringLiteral("SELECT %1 FROM %2").arg(comunes.join(QStringLiteral(", ")), tabla));
        // An empty page ends the copy, including a first page from an empty table.
        if (r.empty()) break;
        QList<QVariantList> filas;
        filas.reserve(r.recordCount());
        for (const auto& fila : r.rows()) filas.push_back(QVariantList(fila.begin(), fila.end()));
        // One statement of all the rows: a statement of many bound values
        // each costs SQLite's driver more than the rows themselves.
        db::Transaction tx(lite);
        // Each page is inserted in its own transaction.
        lite.exec(lite.insertRows(tabla, comunes, tipos, filas));
        tx.commit();
        // Without an id there is no next page: the single query already read every row.
        if (!porId) break;
        // The next page continues after the last id read. For example, a page ending at id 50123
        // makes the next query ask for id > 50123.
        desde = r.value(r.recordCount() - 1, int(comunes.indexOf(QStringLiteral("id"))));
    }
}

}  // namespace

// Reads every server table's columns on each call, then copies just the one table, looked up by
// its lowercase name.
void copiarTablaASqlite(db::Connection& pg, db::Connection& lite, const QString& tabla) {
    copiarTabla(pg, lite, tabla, columnasDelServidor(pg).value(tabla.toLower()));
}

namespace {

// The calendar tables of the server made in the SQLite file; their names.
QStringList calendariosASqlite(db::Connection& pg, db::Connection& lite) {
    // Only table names that match the pattern below get tables made in SQLite; each match calls
    // createCalendarTables with its four-digit number.
    const db::Recordset calendarios =
        pg.query(QStringLiteral("SELECT lower(table_name) FROM information_schema.tables WHERE table_schema = "
                                "current_schema() AND lower(table_name) LIKE 'calendario%'"));
    static const QRegularExpression anio(QStringLiteral("^calendario(\\d{4})(mensual)?$"));
    QStringList tablas;
    for (const auto& fila : calendarios.rows()) {
        const QString t = fila.value(0).toString();
        const QRegularExpressionMatch m = anio.match(t);
        if (!m.hasMatch()) continue;
        server::createCalendarTables(lite, m.captured(1).toInt());
        tablas << t;
    }
    return tablas;
}

// The school of the PostgreSQL database, the tables the pass reads, in a
// new SQLite file.
void copiarEscuela(db::Connection& pg, db::Connection& lite) {
    // Loaded as a load is: its money rows with no save.
    const db::MoneyOutsideSaves comoUnaCarga(lite);
    server::ensureSchema(lite);
    // Only these tables and the calendars are copied; the other tables made by ensureSchema stay
    // as the schema left them.
    QStringList tablas{QStringLiteral("razon"),       QStringLiteral("parametros"), QStringLiteral("academia"),
                       QStringLiteral("cobros"),      QStringLiteral("presentados"), QStringLiteral("presentadosBeza"),
                       QStringLiteral("presentadosChef")};
    tablas << calendariosASqlite(pg, lite);
    // The columns are read once for all the tables instead of once per table.
    const QHash<QString, QList<ColumnaPg>> columnas = columnasDelServidor(pg);
    for (const QString& t : tablas) copiarTabla(pg, lite, t, columnas.value(t.toLower()));
}

// Times are shown in seconds. The ratio is pass over statement, or "-" when the statement took no
// measurable time.
QString linea(const QString& motor, const Tiempos& t) {
    return QStringLiteral("| %1 | %2 | %3 | %4 | %5 |\n")
        .arg(motor)
        .arg(t.alumnos)
        .arg(QString::number(t.pase / 1000.0, 'f', 2))
        .arg(QString::number(t.sentencia / 1000.0, 'f', 2))
        .arg(t.sentencia > 0 ? QString::number(t.pase / t.sentencia, 'f', 2) : QStringLiteral("-"));
}

}  // namespace

// Unlike copiarEscuela, this copies every SQLite table that is also a base table on the server. A
// lock table is made first for each server table named valida followed by digits.
void copiarEscuelaEntera(db::Connection& pg, db::Connection& lite) {
    // Loaded as a load is: its money rows with no save.
    const db::MoneyOutsideSaves comoUnaCarga(lite);
    server::ensureSchema(lite);
    calendariosASqlite(pg, lite);
    const db::Recordset servidor =
        pg.query(QStringLiteral("SELECT lower(table_name) FROM information_schema.tables WHERE table_schema = "
                                "current_schema() AND table_type = 'BASE TABLE'"));
    QStringList enServidor;
    static const QRegularExpression candado(QStringLiteral("^valida(\\d+)$"));
    for (const auto& fila : servidor.rows()) {
        const QString t = fila.value(0).toString();
        enServidor << t;
        if (const QRegularExpressionMatch m = candado.match(t); m.hasMatch()) server::createLockTable(lite, m.captured(1).toInt());
    }
    const QHash<QString, QList<ColumnaPg>> columnas = columnasDelServidor(pg);
    const db::Recordset locales =
        lite.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"));
    for (const auto& fila : locales.rows()) {
        const QString t = fila.value(0).toString();
        // kelba_schema keeps the rows ensureSchema wrote. Tables that exist only in SQLite are
        // left as they are.
        if (t.compare(QLatin1String("kelba_schema"), Qt::CaseInsensitive) == 0 || !enServidor.contains(t.toLower())) continue;
        copiarTabla(pg, lite, t, columnas.value(t.toLower()));
    }
}

QString medirMantenimiento(const QByteArray& directo, const Escuela& escuela, int repeticiones, bool conSqlite,
                           const QString& archivoSqlite) {
    db::Connection pg;
    if (!pg.open(db::ConnectionSettings::fromPgConnInfo(QString::fromUtf8(directo))))
        throw std::runtime_error("no se pudo abrir la base del banco de pruebas");
    // PostgreSQL is always measured, plain runs first and then the run with the cashier, before
    // any SQLite work.
    const Tiempos enPg = medir(pg, escuela.hoy, repeticiones);
    const ConCajero cajaPg = medirConCajero(pg, escuela.hoy);
    QString cajero = kCabeceraCajero + lineaCajero(QStringLiteral("PostgreSQL"), enPg, cajaPg);
    QString rechazos = rechazosDeLaCaja(QStringLiteral("PostgreSQL"), cajaPg);

    QString out = QStringLiteral(
                      "\nMantenimiento semanal de toda la escuela (mediana de %1 corridas, sin proxy; la primera "
                      "corrida, que hace las bajas de la semana, no cuenta). «sentencia»: una sola sentencia que "
                      "calcula las mismas semanas adeudadas.\n\n"
                      "| base | alumnos evaluados | pase s | sentencia s | razón |\n|---|---:|---:|---:|---:|\n")
                      .arg(repeticiones);
    out += linea(QStringLiteral("PostgreSQL"), enPg);
    // Without SQLite, the cashier table holds the PostgreSQL row alone.
    if (!conSqlite) return out + cajero + rechazos;

    // The temporary folder and its file are removed when this function returns; a kept file named
    // by archivoSqlite survives.
    QTemporaryDir dir;
    if (!dir.isValid()) throw std::runtime_error("no se pudo crear la carpeta temporal");
    db::ConnectionSettings s;
    s.backend = db::Backend::SQLite;
    s.sqliteFile = archivoSqlite.isEmpty() ? dir.filePath(QStringLiteral("escuela.db")) : archivoSqlite;
    s.createSqliteFile = true;
    db::Connection lite;
    if (!lite.open(s)) throw std::runtime_error("no se pudo crear la base SQLite");
    QElapsedTimer copia;
    copia.start();
    // A kept file is reused only when its academia table exists and has at least one row. A
    // temporary file is always copied into.
    const bool copiada = !archivoSqlite.isEmpty() && !lite.existingTables({QStringLiteral("academia")}).isEmpty() &&
                         !lite.query(QStringLiteral("SELECT 1 FROM academia LIMIT 1")).empty();
    if (!copiada) copiarEscuela(pg, lite);
    // Close to zero when the kept copy is reused.
    const double segundosCopia = copia.elapsed() / 1000.0;
    // The same date as on PostgreSQL, so both backends run the same week's pass.
    const Tiempos enSqlite = medir(lite, escuela.hoy, repeticiones);
    const ConCajero cajaSqlite = medirConCajero(lite, escuela.hoy);
    out += linea(QStringLiteral("SQLite"), enSqlite);
    cajero += lineaCajero(QStringLiteral("SQLite"), enSqlite, cajaSqlite);
    rechazos += rechazosDeLaCaja(QStringLiteral("SQLite"), cajaSqlite);
    // The cashier table and any refusals follow the main table, with the copy time last.
    out += cajero + rechazos;
    out += QStringLiteral("\n(Copia de la escuela a SQLite: %1 s.)\n").arg(QString::number(segundosCopia, 'f', 1));
    return out;
}

}  // namespace kelba::bench
