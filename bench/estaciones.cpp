#include "estaciones.h"

#include "comun.h"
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
#include <stdexcept>
#include <thread>
#include <vector>

namespace kelba::bench {

namespace {

using namespace std::chrono_literals;

// The weekly pass run once beside the cashiers.
struct PaseAlLado {
    bool corrio = false;
    int planteles = 0;
    int hechos = 0;
    double segundos = 0;
    double escrituraMs = 0;  // its longest write transaction of a campus
    int intentos = 0;        // the most evaluations of one campus (payments moved meanwhile)
    QString falla;
};

struct Corrida {
    QString base;
    int estaciones = 0;
    double segundos = 0;  // from the start to the last station's last answer
    std::vector<ResultadoCaja> resultados;
    QStringList sinConexion;
    PaseAlLado pase;
};

// The journal's folder for a while (the stations', or one to compare).
class CarpetaDiario {
public:
    explicit CarpetaDiario(const QString& carpeta) : antes_(ajustes().diarioGrabaciones) {
        ajustes().diarioGrabaciones = carpeta;
    }
    ~CarpetaDiario() { ajustes().diarioGrabaciones = antes_; }
    CarpetaDiario(const CarpetaDiario&) = delete;
    CarpetaDiario& operator=(const CarpetaDiario&) = delete;

private:
    QString antes_;
};

// `n` stations on `s`, `total` saves among them, the weekly pass started
// once a quarter of them are done.
Corrida correr(const QString& base, const db::ConnectionSettings& s, const Mezcla& m, int n, int total) {
    Corrida out;
    out.base = base;
    out.estaciones = n;
    std::atomic<qint64> siguiente{0};
    std::atomic<int> listas{0};
    std::atomic<bool> empezar{false};
    QElapsedTimer reloj;
    const auto cuantas = static_cast<size_t>(n);
    std::vector<std::vector<ResultadoCaja>> porEstacion(cuantas);
    std::vector<double> ultima(cuantas, 0);
    std::vector<QString> sinConexion(cuantas);
    const auto esperarSalida = [&] {
        while (!empezar) std::this_thread::sleep_for(1ms);
    };
    std::vector<std::thread> hilos;
    for (int i = 0; i < n; ++i)
        hilos.emplace_back([&, i] {
            // Each station its own connection, opened on its own thread.
            db::Connection k;
            const bool abierta = k.open(s);
            if (!abierta) sinConexion[size_t(i)] = k.errors().empty() ? QStringLiteral("sin conexión") : k.errors().back().description;
            Cajero cajero(m, m.estaciones[i]);
            ++listas;
            esperarSalida();
            if (!abierta) return;
            for (qint64 j = siguiente++; j < total; j = siguiente++) porEstacion[size_t(i)].push_back(cajero.grabar(k, claseDeTurno(j)));
            ultima[size_t(i)] = reloj.nsecsElapsed() / 1e9;
        });
    std::thread pase([&] {
        db::Connection k;
        const bool abierta = k.open(s);
        ++listas;
        esperarSalida();
        if (!abierta) {
            out.pase.falla = QStringLiteral("no se pudo abrir su conexión");
            return;
        }
        while (siguiente < total / 4) std::this_thread::sleep_for(1ms);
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
            if (!r.error.isEmpty()) out.pase.falla = r.error;
            else if (!r.completo()) out.pase.falla = r.textoFallas();
        } catch (const std::exception& x) {
            out.pase.segundos = t.nsecsElapsed() / 1e9;
            out.pase.falla = QString::fromUtf8(x.what());
        }
    });
    while (listas < n + 1) std::this_thread::sleep_for(1ms);
    reloj.start();
    empezar = true;
    for (std::thread& h : hilos) h.join();
    pase.join();
    out.segundos = *std::max_element(ultima.begin(), ultima.end());
    for (int i = 0; i < n; ++i) {
        out.resultados.insert(out.resultados.end(), porEstacion[size_t(i)].begin(), porEstacion[size_t(i)].end());
        if (!sinConexion[size_t(i)].isEmpty()) out.sinConexion << m.estaciones[i].pc + QStringLiteral(": ") + sinConexion[size_t(i)];
    }
    return out;
}

// The value at `q` (0..1) of the times, by nearest rank.
double percentil(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t i = size_t(std::max(0.0, std::ceil(q * double(v.size())) - 1));
    return v[std::min(i, v.size() - 1)];
}

QString ms(double v) { return QString::number(v, 'f', v < 100 ? 1 : 0); }
QString pct(qint64 a, qint64 b) { return b ? QString::number(100.0 * double(a) / double(b), 'f', 1) : QStringLiteral("-"); }

struct Cuenta {
    qint64 total = 0, candado = 0, espera = 0, otras = 0;
    std::vector<double> tiempos;
    qint64 ocupado() const { return candado + espera; }
};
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

QString lineaCorrida(const Corrida& c) {
    const Cuenta k = contar(c);
    const PaseAlLado& p = c.pase;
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

// What was refused other than a busy campus, and what kept the pass from a
// campus: said under the tables, each text once with its count.
QStringList notasCorrida(const Corrida& c) {
    QStringList out;
    QMap<QString, int> otras;
    for (const ResultadoCaja& r : c.resultados)
        if (r.fin == FinCaja::Otra) ++otras[nombreClase(r.clase) + QStringLiteral(": ") + r.texto.simplified()];
    const QString cual = QStringLiteral("%1, %2 estaciones").arg(c.base).arg(c.estaciones);
    for (auto it = otras.cbegin(); it != otras.cend(); ++it)
        out << QStringLiteral("%1: otro rechazo, %2 veces: %3").arg(cual).arg(it.value()).arg(it.key());
    if (!c.pase.falla.isEmpty()) out << QStringLiteral("%1: FALLÓ el mantenimiento semanal al lado de las cajas: %2").arg(cual, c.pase.falla);
    for (const QString& s : c.sinConexion) out << QStringLiteral("%1: una estación no abrió su conexión (%2)").arg(cual, s);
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
    CostoDiario out;
    out.base = base;
    db::Connection k;
    if (!k.open(s)) throw std::runtime_error("no se pudo abrir la conexión del costo del diario");
    Cajero cajero(m, m.estaciones.first());
    std::vector<double> enDisco, enMemoria, soloDisco, soloMemoria, completar;
    const auto grabado = [&](const QString& carpeta, std::vector<double>& v, bool medido) {
        const CarpetaDiario en(carpeta);
        const qint64 antes = k.roundTrips();
        const ResultadoCaja r = cajero.grabar(k, ClaseCaja::Colegiatura);
        if (r.fin != FinCaja::Grabada) throw std::runtime_error(("el cobro no se grabó: " + r.texto).toStdString());
        if (k.isPg()) out.viajes = k.roundTrips() - antes;
        if (medido) v.push_back(r.ms);
    };
    const auto solo = [&](const QString& carpeta, std::vector<double>& v, std::vector<double>* dentro, bool medido) {
        const CarpetaDiario en(carpeta);
        const TiemposDiario t = cajero.soloDiario();
        if (!medido) return;
        v.push_back(t.total);
        if (dentro) dentro->push_back(t.completar);
    };
    // Side by side, one of each in turn, so that the machine's moods fall on all alike.
    for (int r = 0; r <= repeticiones; ++r) {
        const bool medido = r > 0;  // the first warms the connection and the folders
        grabado(disco, enDisco, medido);
        solo(disco, soloDisco, &completar, medido);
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
    const bool conMemoria = d.memoria >= 0;
    const auto o = [](bool si, double v) { return si ? QString::number(v, 'f', 2) : QStringLiteral("-"); };
    return QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 | %7 | %8 |\n")
        .arg(d.base)
        .arg(d.viajes >= 0 ? QString::number(d.viajes) : QStringLiteral("-"))
        .arg(o(true, d.disco))
        .arg(o(conMemoria, d.memoria))
        .arg(o(conMemoria, d.disco - d.memoria))
        .arg(o(true, d.soloDisco))
        .arg(o(true, d.completar))
        .arg(o(conMemoria, d.soloMemoria));
}

}  // namespace

QString medirEstaciones(const QByteArray& directo, const Escuela& escuela, const OpcionesEstaciones& o) {
    const int mas = o.estaciones.isEmpty() ? 0 : *std::max_element(o.estaciones.begin(), o.estaciones.end());
    // The stations' files where the program keeps its own (beside the
    // journal's usual folder): the SQLite file and the journal on the disk a
    // station writes to. Memory (tmpfs) only to compare the journal's cost.
    const QString datos = QFileInfo(ajustes().diarioGrabaciones).absolutePath();
    QDir().mkpath(datos);
    QTemporaryDir dir(QDir(datos).filePath(QStringLiteral("banco-estaciones-XXXXXX")));
    if (!dir.isValid()) throw std::runtime_error("no se pudo crear la carpeta de las estaciones");
    const QString diarioDisco = dir.filePath(QStringLiteral("diario"));
    std::optional<QTemporaryDir> enMemoria;
    if (QFileInfo(QStringLiteral("/dev/shm")).isDir() && QFileInfo(QStringLiteral("/dev/shm")).isWritable())
        enMemoria.emplace(QStringLiteral("/dev/shm/kelba-banco-diario-XXXXXX"));
    const QString diarioMemoria = enMemoria && enMemoria->isValid() ? enMemoria->filePath(QStringLiteral("diario")) : QString();

    struct Base {
        QString nombre;
        db::ConnectionSettings ajustes;
    };
    QList<Base> bases{{QStringLiteral("PostgreSQL"), db::ConnectionSettings::fromPgConnInfo(QString::fromUtf8(directo))}};
    double segundosCopia = 0;
    if (o.conSqlite) {
        db::ConnectionSettings lite;
        lite.backend = db::Backend::SQLite;
        lite.sqliteFile = dir.filePath(QStringLiteral("escuela.db"));
        lite.createSqliteFile = true;
        QElapsedTimer copia;
        copia.start();
        db::Connection pg, l;
        if (!pg.open(bases.first().ajustes)) throw std::runtime_error("no se pudo abrir la base del banco de pruebas");
        if (!l.open(lite)) throw std::runtime_error("no se pudo crear la base SQLite de las estaciones");
        copiarEscuelaEntera(pg, l);
        segundosCopia = copia.elapsed() / 1000.0;
        bases << Base{QStringLiteral("SQLite"), lite};
    }

    QList<Corrida> corridas;
    QList<CostoDiario> costos;
    QStringList notas;
    for (const Base& b : bases) {
        db::Connection c;
        if (!c.open(b.ajustes)) throw std::runtime_error(QStringLiteral("no se pudo abrir %1").arg(b.nombre).toStdString());
        Mezcla m = prepararMezcla(c, escuela, qMax(1, mas));
        for (const QString& nota : m.notas) notas << QStringLiteral("%1: %2").arg(b.nombre, nota);
        {
            const CarpetaDiario enDisco(diarioDisco);
            for (int n : o.estaciones) {
                reponerMezcla(c, m);
                corridas << correr(b.nombre, b.ajustes, m, n, o.operaciones);
            }
        }
        costos << medirDiario(b.nombre, b.ajustes, m, o.repeticionesDiario, diarioDisco, diarioMemoria);
    }

    QStringList mezcla;
    for (ClaseCaja c : kClasesCaja)
        mezcla << QStringLiteral("%1 %2").arg(parteDeLaMezcla(c), nombreClase(c));
    QString out = QStringLiteral(
                      "\nEstaciones de caja a la vez: cada estación un hilo con su conexión y su nombre de estación, %1 "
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
    for (const Corrida& c : corridas) out += QStringLiteral(" %1, %2 |").arg(c.base).arg(c.estaciones);
    out += QStringLiteral("\n|---|");
    for (qsizetype i = 0; i < corridas.size(); ++i) out += QStringLiteral("---:|");
    out += QStringLiteral("\n");
    for (ClaseCaja clase : kClasesCaja) {
        out += QStringLiteral("| %1 |").arg(nombreClase(clase));
        for (const Corrida& c : corridas) {
            const Cuenta k = contar(c, clase);
            out += k.total ? QStringLiteral(" %1 / %2 / %3 (%4) |")
                                 .arg(ms(percentil(k.tiempos, 0.5)), ms(percentil(k.tiempos, 0.9)),
                                      ms(percentil(k.tiempos, 1.0)))
                                 .arg(k.ocupado())
                           : QStringLiteral(" - |");
        }
        out += QStringLiteral("\n");
    }
    for (const Corrida& c : corridas) notas << notasCorrida(c);
    notas << QStringLiteral("las estaciones de una corrida comparten la carpeta del diario (%1), como los programas de una "
                            "misma estación; cada una lee y toma solo lo suyo")
                 .arg(QDir::toNativeSeparators(diarioDisco));
    if (o.conSqlite) notas << QStringLiteral("copia de la escuela entera a SQLite: %1 s").arg(QString::number(segundosCopia, 'f', 1));

    out += QStringLiteral(
               "\nCosto local del diario por grabación (mediana de %1): el cobro de colegiatura de una semana por la "
               "única llamada, con su recibo dibujado dentro y guardado en el asiento, con la carpeta del diario en el "
               "disco (%2) y en memoria (tmpfs, %3); y el trabajo del diario solo (leer los asientos de la estación, "
               "guardar el asiento, completarlo con el recibo y quitarlo: archivos escritos y sincronizados con fsync). "
               "El asiento se completa dentro de la transacción de la grabación, justo antes del COMMIT: en SQLite, "
               "con la base entera retenida.\n\n"
               "| base | viajes | grabado, diario en disco ms | grabado, diario en memoria ms | diferencia ms | diario "
               "solo, disco ms | de ello, completar el asiento ms | diario solo, memoria ms |\n"
               "|---|---:|---:|---:|---:|---:|---:|---:|\n")
               .arg(o.repeticionesDiario)
               .arg(QDir::toNativeSeparators(datos), diarioMemoria.isEmpty() ? QStringLiteral("no disponible") : QStringLiteral("/dev/shm"));
    for (const CostoDiario& d : costos) out += lineaDiario(d);
    if (!notas.isEmpty()) out += QStringLiteral("\n- ") + notas.join(QStringLiteral("\n- ")) + QStringLiteral("\n");
    return out;
}

}  // namespace kelba::bench
