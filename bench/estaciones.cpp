/*
 * Runs the cashier-stations benchmark. For each backend it prepares the mix, and for each station
 * count it starts one child program per station and lets them all begin together. It reads their
 * answers until every one has ended, while the weekly maintenance runs on a thread of its own once
 * a quarter of the saves are answered. After each run it checks the saves said recorded against
 * the marks counted in the books, the answers against the total and each station's end, and
 * carries the campuses' tuition weeks on to the next run through the mix's counters. It then
 * measures the journal's cost of one save, on disk and where possible in memory, and formats it
 * all as Markdown tables with failure notes beneath.
 */
#include "estaciones.h"

#include "comun.h"
#include "estacion_programa.h"
#include "mantenimiento_semanal.h"
#include "mezcla_cajas.h"

#include "lifecycle/mantenimiento.h"
#include "platform/db/db.h"
#include "session/settings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace kelba::bench {

namespace {

using namespace std::chrono_literals;

// The weekly pass run once beside the cashiers.
struct PaseAlLado {
    // Set true just before the pass starts, so a false value with no falla means the pass never
    // got past its wait.
    bool corrio = false;
    int planteles = 0;
    int hechos = 0;
    double segundos = 0;
    double escrituraMs = 0;  // its longest write transaction of a campus
    // The largest `intentos` over all campuses of the summary, not a sum.
    int intentos = 0;        // the most evaluations of one campus (payments moved meanwhile)
    QString falla;
};

// One run: one backend with one station count; filled by correr and read by lineaCorrida, contar
// and notasCorrida.
struct Corrida {
    QString base;
    int estaciones = 0;
    double segundos = 0;  // from the start to the last station's last answer
    std::vector<ResultadoCaja> resultados;
    // Entries are "pc: reason", the same text that correr later compares against to avoid listing
    // a station twice.
    QStringList sinConexion;
    QStringList fallas;  // a station that did not end as it should, a save said recorded with no mark
    PaseAlLado pase;
};

// The journal's folder for a while (the stations', or one to compare).
class CarpetaDiario {
public:
    // Keeps the previous journal folder setting and points the setting at `carpeta`; the
    // destructor puts it back, also when the scope is left by an exception.
    explicit CarpetaDiario(const QString& carpeta) : antes_(ajustes().diarioGrabaciones) {
        ajustes().diarioGrabaciones = carpeta;
    }
    ~CarpetaDiario() { ajustes().diarioGrabaciones = antes_; }
    // Copying is deleted so the old setting is restored exactly once.
    CarpetaDiario(const CarpetaDiario&) = delete;
    CarpetaDiario& operator=(const CarpetaDiario&) = delete;

private:
    QString antes_;
};

// The marks of the saves recorded (a save recorded leaves one with its commit).
qint64 marcasGrabadas(const db::ConnectionSettings& s) {
    // A connection of its own, opened per call, so the count is taken outside any station's
    // transaction; it throws when it cannot open.
    db::Connection c;
    if (!c.open(s)) throw std::runtime_error("no se pudo abrir la conexión que cuenta las marcas");
    // Counts only rows with estado 0; correr takes the count before and after a run and uses the
    // difference.
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM huellas_grabacion WHERE estado = 0")).toLongLong();
}

// `n` stations, each a program of its own on `s` (`pg` or `sqlite`), `total`
// saves among them, the weekly pass started (on this program's connection
// of its own) once a quarter of them are answered. The campus's tuition
// weeks of the run follow on from the earlier runs' (m's counters).
Corrida correr(const QString& base, const db::ConnectionSettings& s, const QByteArray& pg, const QString& sqlite,
               Mezcla& m, int n, int total, const QDir& carpeta) {
    // Measured in `out` and returned by value; the pass thread below writes only `out.pase`, the
    // main loop only the other members.
    Corrida out;
    out.base = base;
    out.estaciones = n;
    // Taken before any station starts, so the later difference counts this run's marks alone.
    const qint64 marcasAntes = marcasGrabadas(s);
    std::vector<std::unique_ptr<ProgramaEstacion>> programas;
    for (int i = 0; i < n; ++i) {
        // A copy, so the mix's own station entries stay untouched; only the first `n` stations of
        // the mix take part.
        EstacionMezcla e = m.estaciones[i];
        const PlantelMezcla& p = m.de(e.plantel);
        e.de = 0;
        // `de` counts the stations among the first `n` on the same campus and `posicion` gains one
        // per earlier one. With campuses A, B, A, A and i = 2, posicion gains 1 and de is 3.
        for (int j = 0; j < n; ++j) {
            if (m.estaciones[j].plantel != e.plantel) continue;
            if (j < i) ++e.posicion;
            ++e.de;
        }
        // Starts the station's weeks where the campus counter stands, so this run's tuition weeks
        // follow the earlier runs'.
        e.semanasDesde = p.contadores->semanas;
        // One journal folder per backend and station; it is emptied first so entries left by an
        // earlier run are not reported as this run's.
        const QString diario = carpeta.filePath(QStringLiteral("diario-%1-%2").arg(base.toLower(), e.pc));
        QDir(diario).removeRecursively();
        // Station i takes the saves i, i + n, i + 2n, … below total; with n = 4 and total = 1600,
        // station 1 takes 1, 5, …, 1597, that is 400 saves.
        TrabajoEstacion t{.pg = pg,
                          .sqlite = sqlite,
                          .diario = diario,
                          .hoy = m.hoy,
                          .estacion = e,
                          .alumnos = p.alumnos,
                          .bajas = p.bajas,
                          .desde = i,
                          .paso = n,
                          .total = total};
        // The work file is named per backend and station like the journal folder, so runs of the
        // two backends do not overwrite each other's.
        programas.push_back(std::make_unique<ProgramaEstacion>(
            t, carpeta.filePath(QStringLiteral("trabajo-%1-%2.json").arg(base.toLower(), e.pc))));
    }
    // Waits for each program in turn; one that never said it is ready is listed and left out of
    // the start below.
    for (const auto& p : programas)
        if (!p->esperarLista()) out.sinConexion << p->pc() + QStringLiteral(": ") + p->fin().falla;

    std::atomic<qint64> hechas{0};
    std::atomic<bool> empezar{false};
    std::atomic<bool> terminaron{false};
    // The pass opens its connection before the start signal, so opening it is not counted in its
    // time; it reports a failed open only after the start.
    std::thread pase([&] {
        db::Connection k;
        const bool abierta = k.open(s);
        while (!empezar) std::this_thread::sleep_for(1ms);
        if (!abierta) {
            out.pase.falla = QStringLiteral("no se pudo abrir su conexión");
            return;
        }
        while (hechas < total / 4 && !terminaron) std::this_thread::sleep_for(1ms);
        out.pase.corrio = true;
        QElapsedTimer t;
        t.start();
        try {
            const lifecycle::ResumenMantenimiento r =
                lifecycle::CorrerMantenimiento(k, m.hoy, {}, QStringLiteral("mantenimiento@BANCO-ESTACIONES"));
            out.pase.segundos = t.nsecsElapsed() / 1e9;
            out.pase.planteles = int(r.planteles.size());
            for (const lifecycle::ResultadoPlantel& p : r.planteles) {
                out.pase.hechos += p.realizado ? 1 : 0;
                out.pase.escrituraMs = std::max(out.pase.escrituraMs, p.escrituraMs);
                out.pase.intentos = std::max(out.pase.intentos, p.intentos);
            }
            // The error text takes precedence; otherwise an incomplete pass reports its campuses'
            // failures.
            if (!r.error.isEmpty()) out.pase.falla = r.error;
            else if (!r.completo()) out.pase.falla = r.textoFallas();
        } catch (const std::exception& x) {
            // A throwing pass still records how long it ran before the exception.
            out.pase.segundos = t.nsecsElapsed() / 1e9;
            out.pase.falla = QString::fromUtf8(x.what());
        }
    });
    // Only stations with no failure so far get the word to begin; the rest stay silent and end on
    // their own.
    for (const auto& p : programas)
        if (p->fin().falla.isEmpty()) p->empezar();
    // Set after every station was told to begin, which releases the pass thread's first wait.
    empezar = true;
    std::vector<bool> vivos(programas.size(), true);
    // Sweeps every live station, waiting up to 2 ms on each, until a sweep finds none alive.
    for (bool alguno = true; alguno;) {
        alguno = false;
        for (size_t i = 0; i < programas.size(); ++i) {
            if (!vivos[i]) continue;
            vivos[i] = programas[i]->leer(out.resultados, 2);
            alguno = alguno || vivos[i];
        }
        // Updated once per sweep, so the pass may start a few answers past the exact quarter.
        hechas = qint64(out.resultados.size());
    }
    // Lets the pass stop waiting when fewer than a quarter of the answers ever arrive; the join
    // then makes its `out.pase` visible here.
    terminaron = true;
    pase.join();
    // The runs that follow take the campus's weeks after this run's.
    QMap<int, qint64> semanas;
    for (size_t i = 0; i < programas.size(); ++i) {
        const FinEstacion& f = programas[i]->fin();
        // The run's time is its slowest station's, from the word to begin to that station's last
        // answer.
        out.segundos = std::max(out.segundos, f.segundos);
        const EstacionMezcla& e = m.estaciones[int(i)];
        // Keeps the most weeks any one station of a campus took; below it is multiplied by the
        // campus's station count.
        semanas[e.plantel] = std::max(semanas.value(e.plantel), f.semanas);
        // A failure already listed as a station that never became ready is not listed again; a
        // journal is reported only when it holds a positive count, so an unknown -1 is not.
        if (!f.falla.isEmpty() && !out.sinConexion.contains(programas[i]->pc() + QStringLiteral(": ") + f.falla))
            out.fallas << QStringLiteral("la estación %1 %2").arg(programas[i]->pc(), f.falla);
        else if (f.quedan > 0)
            out.fallas << QStringLiteral("la estación %1 dejó %2 grabaciones en su diario").arg(programas[i]->pc()).arg(f.quedan);
    }
    for (PlantelMezcla& p : m.planteles) {
        int enElPlantel = 0;
        for (int i = 0; i < n; ++i) enElPlantel += m.estaciones[i].plantel == p.plantel ? 1 : 0;
        // Advances the campus counter by its stations' largest weeks times their number; two
        // stations on a campus, the larger taking 5 weeks, add 10.
        p.contadores->semanas += semanas.value(p.plantel) * enElPlantel;
    }
    // Every save said recorded left its mark with its commit, and no other did.
    qint64 grabadas = 0;
    for (const ResultadoCaja& r : out.resultados) grabadas += r.fin == FinCaja::Grabada ? 1 : 0;
    // Compares this run's new marks with the saves answered as recorded; a mismatch either way is
    // a failure.
    const qint64 marcas = marcasGrabadas(s) - marcasAntes;
    if (marcas != grabadas)
        out.fallas << QStringLiteral("%1 grabaciones dichas grabadas y %2 marcas en los libros").arg(grabadas).arg(marcas);
    // Answers counted from the station outputs must equal the saves planned, or the run failed.
    if (qint64(out.resultados.size()) != total)
        out.fallas << QStringLiteral("%1 grabaciones respondidas de %2").arg(out.resultados.size()).arg(total);
    return out;
}

// The value at `q` (0..1) of the times, by nearest rank.
double percentil(std::vector<double> v, double q) {
    // No times gives 0 rather than an index into an empty vector.
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    // Nearest rank: index ceil(q·size) − 1, clamped to the vector. With 10 times, q 0.9 gives
    // index 8; q 0.5 of 5 gives index 2; q 0 gives 0; q 1 gives the largest.
    const size_t i = size_t(std::max(0.0, std::ceil(q * double(v.size())) - 1));
    return v[std::min(i, v.size() - 1)];
}

// One decimal below 100 ms and none from 100 up.
QString ms(double v) { return QString::number(v, 'f', v < 100 ? 1 : 0); }
// A percentage with one decimal, or "-" when the whole is zero.
QString pct(qint64 a, qint64 b) { return b ? QString::number(100.0 * double(a) / double(b), 'f', 1) : QStringLiteral("-"); }

struct Cuenta {
    qint64 total = 0, candado = 0, espera = 0, otras = 0;
    std::vector<double> tiempos;
    // The "busy campus" refusals: those by the campus lock plus those by a lock wait past the
    // limit.
    qint64 ocupado() const { return candado + espera; }
};
// Counts every result of the run, or only those of `clase` when given, gathering their times for
// the percentiles.
Cuenta contar(const Corrida& c, std::optional<ClaseCaja> clase = std::nullopt) {
    Cuenta k;
    for (const ResultadoCaja& r : c.resultados) {
        if (clase && r.clase != *clase) continue;
        ++k.total;
        k.tiempos.push_back(r.ms);
        k.candado += r.fin == FinCaja::Candado ? 1 : 0;
        k.espera += r.fin == FinCaja::Espera ? 1 : 0;
        k.otras += r.fin == FinCaja::Otra ? 1 : 0;
    }
    return k;
}

// One row of the runs' table. Its rate is saves per second of the slowest station, or 0 when no
// time was measured.
QString lineaCorrida(const Corrida& c) {
    const Cuenta k = contar(c);
    const PaseAlLado& p = c.pase;
    // A pass that never ran shows "no corrió" and "-" in its time columns instead of zeros.
    const QString pase = !p.corrio ? QStringLiteral("no corrió")
                                   : QStringLiteral("%1 de %2").arg(p.hechos).arg(p.planteles);
    return QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 (%7 %) | %8 / %9 | %10 | %11 | %12 | %13 | %14 | %15 | %16 |\n")
        .arg(c.base)
        .arg(c.estaciones)
        .arg(k.total)
        .arg(QString::number(c.segundos, 'f', 1))
        .arg(QString::number(c.segundos > 0 ? double(k.total) / c.segundos : 0, 'f', 1))
        .arg(k.ocupado())
        .arg(pct(k.ocupado(), k.total))
        .arg(k.candado)
        .arg(k.espera)
        .arg(k.otras)
        .arg(ms(percentil(k.tiempos, 0.5)))
        .arg(ms(percentil(k.tiempos, 0.9)))
        .arg(ms(percentil(k.tiempos, 1.0)))
        .arg(pase)
        .arg(p.corrio ? QString::number(p.segundos, 'f', 2) : QStringLiteral("-"))
        .arg(p.corrio ? ms(p.escrituraMs) : QStringLiteral("-"));
}

// Every refusal (a busy campus's by its count, any other by its words, each
// text once with its count), what kept the pass from a campus, a station
// that did not end as it should: each a failure of the run, said under the
// tables.
QStringList notasCorrida(const Corrida& c) {
    // Each refusal text (class name plus simplified message) becomes a key, so equal refusals are
    // counted together and the map lists them sorted by key.
    QStringList out;
    QMap<QString, int> otras;
    for (const ResultadoCaja& r : c.resultados)
        if (r.fin != FinCaja::Grabada) ++otras[nombreClase(r.clase) + QStringLiteral(": ") + r.texto.simplified()];
    const QString cual = QStringLiteral("%1, %2 estaciones").arg(c.base).arg(c.estaciones);
    for (auto it = otras.cbegin(); it != otras.cend(); ++it)
        out << QStringLiteral("%1: FALLÓ, rechazada %2 veces: %3").arg(cual).arg(it.value()).arg(it.key());
    // Only one pass note is given: an explicit failure first, then not having run, then campuses
    // left undone.
    if (!c.pase.falla.isEmpty()) out << QStringLiteral("%1: FALLÓ el mantenimiento semanal al lado de las cajas: %2").arg(cual, c.pase.falla);
    else if (!c.pase.corrio) out << QStringLiteral("%1: FALLÓ, el mantenimiento semanal no corrió al lado de las cajas").arg(cual);
    else if (c.pase.hechos < c.pase.planteles)
        out << QStringLiteral("%1: FALLÓ, el mantenimiento semanal hizo %2 de %3 planteles").arg(cual).arg(c.pase.hechos).arg(c.pase.planteles);
    for (const QString& s : c.sinConexion) out << QStringLiteral("%1: FALLÓ, una estación no corrió (%2)").arg(cual, s);
    for (const QString& f : c.fallas) out << QStringLiteral("%1: FALLÓ, %2").arg(cual, f);
    return out;
}

// The journal's local cost of one save, measured on one connection.
struct CostoDiario {
    QString base;
    qint64 viajes = -1;
    double disco = 0, memoria = -1;          // the save, the journal on the disk or in memory
    double soloDisco = 0, soloMemoria = -1;  // the journal's writes alone
    double completar = 0;                    // of them, the completion on the disk (inside the save's transaction)
};

CostoDiario medirDiario(const QString& base, const db::ConnectionSettings& s, const Mezcla& m, int repeticiones,
                        const QString& disco, const QString& memoria) {
    // Throws when the connection cannot open or any save is not recorded, so the medians come only
    // from recorded saves.
    CostoDiario out;
    out.base = base;
    db::Connection k;
    if (!k.open(s)) throw std::runtime_error("no se pudo abrir la conexión del costo del diario");
    // Uses the mix's first station, so the mix must hold at least one.
    Cajero cajero(m, m.estaciones.first());
    std::vector<double> enDisco, enMemoria, soloDisco, soloMemoria, completar;
    // Runs one save through the call with the journal set to `carpeta`. Round trips are taken only
    // on PostgreSQL, so `viajes` stays -1 on SQLite.
    const auto grabado = [&](const QString& carpeta, std::vector<double>& v, bool medido) {
        const CarpetaDiario en(carpeta);
        const qint64 antes = k.roundTrips();
        const ResultadoCaja r = cajero.grabar(k, ClaseCaja::Colegiatura);
        if (r.fin != FinCaja::Grabada) throw std::runtime_error(("el cobro no se grabó: " + r.texto).toStdString());
        if (k.isPg()) out.viajes = k.roundTrips() - antes;
        if (medido) v.push_back(r.ms);
    };
    // The journal's work alone with the folder set to `carpeta`; the completion time is kept only
    // when `dentro` is given, which is only on disk.
    const auto solo = [&](const QString& carpeta, std::vector<double>& v, std::vector<double>* dentro, bool medido) {
        const CarpetaDiario en(carpeta);
        const TiemposDiario t = cajero.soloDiario();
        if (!medido) return;
        v.push_back(t.total);
        if (dentro) dentro->push_back(t.completar);
    };
    // Side by side, one of each in turn, so that the machine's moods fall on all alike.
    for (int r = 0; r <= repeticiones; ++r) {
        // repeticiones + 1 rounds, the first unmeasured; with 31 the medians are over 31 times
        // each.
        const bool medido = r > 0;  // the first warms the connection and the folders
        grabado(disco, enDisco, medido);
        solo(disco, soloDisco, &completar, medido);
        // With no memory folder only the disk measures are taken, and their memory fields keep -1
        // for the table.
        if (memoria.isEmpty()) continue;
        grabado(memoria, enMemoria, medido);
        solo(memoria, soloMemoria, nullptr, medido);
    }
    out.disco = mediana(enDisco);
    out.soloDisco = mediana(soloDisco);
    out.completar = mediana(completar);
    if (!memoria.isEmpty()) {
        out.memoria = mediana(enMemoria);
        out.soloMemoria = mediana(soloMemoria);
    }
    return out;
}

QString lineaDiario(const CostoDiario& d) {
    // A negative memory time means it was not measured; those columns show "-".
    const bool conMemoria = d.memoria >= 0;
    const auto o = [](bool si, double v) { return si ? QString::number(v, 'f', 2) : QStringLiteral("-"); };
    return QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 | %7 | %8 | %9 |\n")
        .arg(d.base)
        .arg(d.viajes >= 0 ? QString::number(d.viajes) : QStringLiteral("-"))
        .arg(o(true, d.disco))
        .arg(o(conMemoria, d.memoria))
        .arg(o(conMemoria, d.disco - d.memoria))
        .arg(o(conMemoria && d.memoria > 0, d.memoria > 0 ? d.disco / d.memoria : 0))
        .arg(o(true, d.soloDisco))
        .arg(o(true, d.completar))
        .arg(o(conMemoria, d.soloMemoria));
}

}  // namespace

QString medirEstaciones(const QByteArray& directo, const Escuela& escuela, const OpcionesEstaciones& o) {
    // The largest station count asked for, or 0 for an empty list; prepararMezcla is asked for at
    // least one station.
    const int mas = o.estaciones.isEmpty() ? 0 : *std::max_element(o.estaciones.begin(), o.estaciones.end());
    // The stations' files where the program keeps its own (beside the
    // journal's usual folder): the SQLite file and the journal on the disk a
    // station writes to. Memory (tmpfs) only to compare the journal's cost.
    const QString datos = QFileInfo(ajustes().diarioGrabaciones).absolutePath();
    // The folder is created first, since the temporary folder is made inside it.
    QDir().mkpath(datos);
    // QTemporaryDir deletes the folder, with the SQLite file and the journals, when this function
    // returns.
    QTemporaryDir dir(QDir(datos).filePath(QStringLiteral("banco-estaciones-XXXXXX")));
    if (!dir.isValid()) throw std::runtime_error("no se pudo crear la carpeta de las estaciones");
    const QString diarioDisco = dir.filePath(QStringLiteral("diario"));
    std::optional<QTemporaryDir> enMemoria;
    // The memory journal is used only where /dev/shm exists and is writable, and it stays empty
    // when its temporary folder cannot be created.
    if (QFileInfo(QStringLiteral("/dev/shm")).isDir() && QFileInfo(QStringLiteral("/dev/shm")).isWritable())
        enMemoria.emplace(QStringLiteral("/dev/shm/kelba-banco-diario-XXXXXX"));
    const QString diarioMemoria = enMemoria && enMemoria->isValid() ? enMemoria->filePath(QStringLiteral("diario")) : QString();

    struct Base {
        QString nombre;
        db::ConnectionSettings ajustes;
        QString sqlite;  // the SQLite file, for the stations' programs (none: PostgreSQL's link)
    };
    // PostgreSQL is always the first backend; the header's lock wait limit is read from its
    // settings.
    QList<Base> bases{{QStringLiteral("PostgreSQL"), db::ConnectionSettings::fromPgConnInfo(QString::fromUtf8(directo)), {}}};
    double segundosCopia = 0;
    if (o.conSqlite) {
        db::ConnectionSettings lite;
        lite.backend = db::Backend::SQLite;
        // The SQLite copy lives in the temporary folder and is created by this connection alone.
        lite.sqliteFile = dir.filePath(QStringLiteral("escuela.db"));
        lite.createSqliteFile = true;
        QElapsedTimer copia;
        copia.start();
        db::Connection pg, l;
        if (!pg.open(bases.first().ajustes)) throw std::runtime_error("no se pudo abrir la base del banco de pruebas");
        if (!l.open(lite)) throw std::runtime_error("no se pudo crear la base SQLite de las estaciones");
        // The copy's time is reported in the notes.
        copiarEscuelaEntera(pg, l);
        segundosCopia = copia.elapsed() / 1000.0;
        // Cleared before the settings are passed on, so later openings use the file already
        // copied.
        lite.createSqliteFile = false;
        bases << Base{QStringLiteral("SQLite"), lite, lite.sqliteFile};
    }

    QList<Corrida> corridas;
    QList<CostoDiario> costos;
    QStringList notas;
    for (const Base& b : bases) {
        db::Connection c;
        if (!c.open(b.ajustes)) throw std::runtime_error(QStringLiteral("no se pudo abrir %1").arg(b.nombre).toStdString());
        // One mix per backend, sized for the largest station count, so every run on that backend
        // takes its first `n` stations from it.
        Mezcla m = prepararMezcla(c, escuela, qMax(1, mas));
        for (const QString& nota : m.notas) notas << QStringLiteral("%1: %2").arg(b.nombre, nota);
        for (int n : o.estaciones) {
            // Restores the mix's data before each run, so the runs of different counts start
            // alike.
            reponerMezcla(c, m);
            // The stations get the PostgreSQL link only for PostgreSQL and the SQLite file only
            // for SQLite; the other is left empty.
            corridas << correr(b.nombre, b.ajustes, b.sqlite.isEmpty() ? directo : QByteArray(), b.sqlite, m, n, o.operaciones,
                               QDir(dir.path()));
        }
        // Measured after the runs, with the mix as the last run left it.
        costos << medirDiario(b.nombre, b.ajustes, m, o.repeticionesDiario, diarioDisco, diarioMemoria);
    }

    QStringList mezcla;
    for (ClaseCaja c : kClasesCaja)
        mezcla << QStringLiteral("%1 %2").arg(parteDeLaMezcla(c), nombreClase(c));
    QString out = QStringLiteral(
                      "\nEstaciones de caja a la vez: cada estación un programa aparte (un proceso: su estación de trabajo, "
                      "su conexión, su nombre de estación y su carpeta del diario), %1 "
                      "grabaciones por corrida entre todas por la única llamada (cashier::GrabarObra), sin pausa entre "
                      "una y otra, sin proxy; la mezcla: %2. El mantenimiento semanal corre una vez al lado, desde que "
                      "va una cuarta parte. Tiempos por grabación, desde la llamada hasta su respuesta. "
                      "«El plantel está ocupado…»: por el candado del plantel / por una espera de bloqueo (fila o base) "
                      "que pasó del límite (%3 ms).\n\n"
                      "| base | estaciones | grabaciones | s | por s | «El plantel está ocupado…» | candado / espera | "
                      "otros rechazos | p50 ms | p90 ms | máx ms | mantenimiento: planteles | pase s | su escritura más "
                      "larga ms |\n|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n")
                      .arg(o.operaciones)
                      .arg(mezcla.join(QStringLiteral(", ")))
                      .arg(bases.first().ajustes.lockWaitMs);
    for (const Corrida& c : corridas) out += lineaCorrida(c);

    // Per kind: p50 / p90 ms and the busy refusals of each run.
    out += QStringLiteral("\nPor clase de grabación, en cada corrida: p50 / p90 / máx ms (rechazos «El plantel está ocupado…»).\n\n| "
                          "clase |");
    // One column per run, in the order the runs were made.
    for (const Corrida& c : corridas) out += QStringLiteral(" %1, %2 |").arg(c.base).arg(c.estaciones);
    out += QStringLiteral("\n|---|");
    for (qsizetype i = 0; i < corridas.size(); ++i) out += QStringLiteral("---:|");
    out += QStringLiteral("\n");
    for (ClaseCaja clase : kClasesCaja) {
        out += QStringLiteral("| %1 |").arg(nombreClase(clase));
        for (const Corrida& c : corridas) {
            const Cuenta k = contar(c, clase);
            // A class with no saves in a run shows "-".
            out += k.total ? QStringLiteral(" %1 / %2 / %3 (%4) |")
                                 .arg(ms(percentil(k.tiempos, 0.5)), ms(percentil(k.tiempos, 0.9)),
                                      ms(percentil(k.tiempos, 1.0)))
                                 .arg(k.ocupado())
                           : QStringLiteral(" - |");
        }
        out += QStringLiteral("\n");
    }
    // The failure notes come after the mix's own notes of each backend.
    for (const Corrida& c : corridas) notas << notasCorrida(c);
    notas << QStringLiteral("cada estación lleva su diario en una carpeta suya dentro de %1, en el mismo disco")
                 .arg(QDir::toNativeSeparators(dir.path()));
    if (o.conSqlite) notas << QStringLiteral("copia de la escuela entera a SQLite: %1 s").arg(QString::number(segundosCopia, 'f', 1));

    // The memory column is named "no disponible" when no memory folder was made.
    out += QStringLiteral(
               "\nCosto local del diario por grabación (mediana de %1): el cobro de colegiatura de una semana por la "
               "única llamada, con su recibo dibujado dentro y guardado en el asiento, con la carpeta del diario en el "
               "disco (%2) y en memoria (tmpfs, %3); y el trabajo del diario solo (leer los asientos de la estación, "
               "guardar el asiento, completarlo con el recibo y quitarlo: archivos escritos y sincronizados con fsync). "
               "El asiento se completa dentro de la transacción de la grabación, justo antes del COMMIT: en SQLite, "
               "con la base entera retenida.\n\n"
               "| base | viajes | grabado, diario en disco ms | grabado, diario en memoria ms | diferencia ms | razón "
               "disco / memoria | diario solo, disco ms | de ello, completar el asiento ms | diario solo, memoria ms |\n"
               "|---|---:|---:|---:|---:|---:|---:|---:|---:|\n")
               .arg(o.repeticionesDiario)
               .arg(QDir::toNativeSeparators(datos), diarioMemoria.isEmpty() ? QStringLiteral("no disponible") : QStringLiteral("/dev/shm"));
    for (const CostoDiario& d : costos) out += lineaDiario(d);
    // Notes are printed as one bulleted list under the tables, only when there are any.
    if (!notas.isEmpty()) out += QStringLiteral("\n- ") + notas.join(QStringLiteral("\n- ")) + QStringLiteral("\n");
    return out;
}

}  // namespace kelba::bench
