/*
 * Times four ways of finding students by name on a PostgreSQL database and on a SQLite copy of its
 * student tables, and returns a markdown table of the results. medirBusquedasNombre opens both
 * connections, builds the SQLite schema in a temporary file, and copies alumnos, academia and
 * estatus into it. It then takes twenty names from PostgreSQL and passes each look-up of
 * busquedas() to medir, once per backend. medir counts round trips and times every name, and the
 * caller rejects any look-up whose found totals differ between the two backends.
 */
#include "busquedas_nombre.h"

#include "comun.h"
#include "mantenimiento_semanal.h"

#include "platform/db/db.h"
#include "server/schema.h"
#include "students/busqueda_alumnos.h"
#include "students/clave.h"
#include "students/ficha_alumno.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <functional>
#include <stdexcept>
#include <vector>

namespace kelba::bench {

namespace {

struct NombreTecleado {
    QString nombre, paterno, materno;
};

// A look-up as the program runs it; returns how many students it found.
struct BusquedaPorNombre {
    QString nombre;
    // Each body turns its own result into a count: rows of a batch, a loaded record as 0 or 1, or
    // rows of a search.
    std::function<int(db::Connection&, const NombreTecleado&)> correr;
};

struct MedidaBusqueda {
    qint64 sentencias = 0;  // per look-up
    double ms = 0;          // median of the look-ups of a run, each run's mean
    qint64 hallados = 0;    // students found over one pass of the names
};

// Makes repeticiones + 1 passes over the names and never times pass 0. The ms of a pass is its
// total time divided by the name count, so 20 names taking 50 ms give 2.5 ms. sentencias and
// hallados are overwritten on every pass, so the last pass sets them. With repeticiones 0 nothing
// is timed and mediana returns 0. The caller makes sure nombres is not empty, so the divisions are
// sound.
MedidaBusqueda medir(db::Connection& c, const BusquedaPorNombre& b, const QList<NombreTecleado>& nombres, int repeticiones) {
    MedidaBusqueda m;
    std::vector<double> tiempos;
    for (int r = 0; r <= repeticiones; ++r) {
        const qint64 antes = c.roundTrips();
        qint64 hallados = 0;
        QElapsedTimer t;
        t.start();
        for (const NombreTecleado& n : nombres) hallados += b.correr(c, n);
        const double ms = t.nsecsElapsed() / 1e6 / double(nombres.size());
        // Integer division: 30 round trips over 20 names report 1 statement per look-up.
        m.sentencias = (c.roundTrips() - antes) / nombres.size();
        m.hallados = hallados;
        if (r > 0) tiempos.push_back(ms);  // the first run fills the caches
    }
    m.ms = mediana(tiempos);
    return m;
}

// The list is a function-local static, built on the first call and shared by every later call.
const QList<BusquedaPorNombre>& busquedas() {
    static const QList<BusquedaPorNombre> l{
        {QStringLiteral("nombre duplicado de un alumno nuevo (los tres nombres)"),
         [](db::Connection& c, const NombreTecleado& n) {
             return int(c.batch({ConsultaNombreDuplicado(c, n.nombre, n.paterno, n.materno)}).value(0).rows.recordCount());
         }},
        {QStringLiteral("ficha cargada por los tres nombres"),
         [](db::Connection& c, const NombreTecleado& n) {
             return students::CargarAlumnoPorNombre(c, n.nombre, n.paterno, n.materno) ? 1 : 0;
         }},
        {QStringLiteral("búsqueda por partes de los nombres, un plantel"),
         [](db::Connection& c, const NombreTecleado& n) {
             // Searches by fragments of the names. "MARIA" gives "MA" and "GONZALEZ" gives "ONZ",
             // and the third name is left empty; this entry differs from the next only in its last
             // argument.
             return int(students::BuscarAlumnos(c, n.nombre.left(2), n.paterno.mid(1, 3), QString(), 1, false)
                            .recordCount());
         }},
        {QStringLiteral("búsqueda por partes de los nombres, todos los planteles"),
         [](db::Connection& c, const NombreTecleado& n) {
             return int(students::BuscarAlumnos(c, n.nombre.left(2), n.paterno.mid(1, 3), QString(), 1, true)
                            .recordCount());
         }},
    };
    return l;
}

}  // namespace

QString medirBusquedasNombre(const QByteArray& directo, int repeticiones) {
    db::Connection pg;
    if (!pg.open(db::ConnectionSettings::fromPgConnInfo(QString::fromUtf8(directo))))
        throw std::runtime_error("no se pudo abrir la base del banco de pruebas");
    // lite is declared after dir, so it is destroyed first and the file is closed before the
    // directory and alumnos.db are removed at return.
    QTemporaryDir dir;
    if (!dir.isValid()) throw std::runtime_error("no se pudo crear la carpeta temporal");
    db::ConnectionSettings s;
    s.backend = db::Backend::SQLite;
    s.sqliteFile = dir.filePath(QStringLiteral("alumnos.db"));
    s.createSqliteFile = true;
    db::Connection lite;
    if (!lite.open(s)) throw std::runtime_error("no se pudo crear la base SQLite");
    // The schema must exist before the copies, because copiarTablaASqlite fills tables that are
    // already there.
    server::ensureSchema(lite);
    for (const QString& t : {QStringLiteral("alumnos"), QStringLiteral("academia"), QStringLiteral("estatus")})
        copiarTablaASqlite(pg, lite, t);
    const qint64 alumnos = lite.scalar(QStringLiteral("SELECT COUNT(*) FROM alumnos")).toLongLong();

    // Twenty students spread over the school, as an operator would type them.
    QList<NombreTecleado> nombres;
    // Skips a third of the students in bdcred order, so 3,000 students yield rows 1,001 to 1,020.
    // Fewer than twenty come back when fewer remain.
    const db::Recordset r = pg.query(QStringLiteral(
        "SELECT bdnomb, bdapat, bdamat FROM alumnos ORDER BY bdcred LIMIT 20 OFFSET (SELECT COUNT(*) / 3 FROM alumnos)"));
    for (const auto& f : r.rows()) nombres << NombreTecleado{f.value(0).toString(), f.value(1).toString(), f.value(2).toString()};
    // This also keeps medir's division by the name count away from zero.
    if (nombres.isEmpty()) throw std::runtime_error("la escuela no tiene alumnos");

    QString out = QStringLiteral(
                      "\nBúsquedas de alumnos por nombre, %1 alumnos (PostgreSQL sin proxy; SQLite: una copia de los "
                      "alumnos en un archivo hecho por el programa). Por búsqueda: sentencias y ms (mediana de %2 "
                      "corridas de %3 nombres).\n\n"
                      "| búsqueda | sentencias | PostgreSQL ms | SQLite ms | alumnos hallados |\n|---|---:|---:|---:|---:|\n")
                      .arg(alumnos)
                      .arg(repeticiones)
                      .arg(nombres.size());
    for (const BusquedaPorNombre& b : busquedas()) {
        // Both backends get the same names in the same order, so their found totals can be
        // compared.
        const MedidaBusqueda enPg = medir(pg, b, nombres, repeticiones);
        const MedidaBusqueda enSqlite = medir(lite, b, nombres, repeticiones);
        if (enPg.hallados != enSqlite.hallados)
            throw std::runtime_error(QStringLiteral("%1: %2 alumnos en PostgreSQL, %3 en SQLite")
                                         .arg(b.nombre)
                                         .arg(enPg.hallados)
                                         .arg(enSqlite.hallados)
                                         .toStdString());
        // The statement column shows the larger count of the two backends. The found column uses
        // SQLite's total, which equals PostgreSQL's once the check above has passed.
        out += QStringLiteral("| %1 | %2 | %3 | %4 | %5 |\n")
                   .arg(b.nombre)
                   .arg(qMax(enPg.sentencias, enSqlite.sentencias))
                   .arg(QString::number(enPg.ms, 'f', 2), QString::number(enSqlite.ms, 'f', 2))
                   .arg(enSqlite.hallados);
    }
    return out;
}

}  // namespace kelba::bench
