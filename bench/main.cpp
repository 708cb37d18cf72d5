// kelba-bench: generates a school, then runs each cashier operation through
// local proxies that add a delay per round trip, beside the bare version of
// the same work, and prints round trips, times and their ratio (the cuts,
// which have no bare version, their times alone); then the
// weekly maintenance of the whole school on PostgreSQL and on SQLite; then
// cashier stations at once on both (bench/estaciones.h).
//
//   kelba-bench --pg CONNINFO --proxy 0=PORT --proxy 20=PORT [--quick|--full]
//               [--planteles N] [--alumnos N] [--anios N]
//               [--seed N] [--repeat N] [--hoy yyyy-mm-dd]
//               [--solo TEXT ...] [--solo-mantenimiento] [--solo-nombres] [--sin-sqlite]
//               [--escuela FILE] [--copia-sqlite FILE]
//               [--estaciones 4,8] [--operaciones N] [--solo-estaciones] [--sin-estaciones]
//               [--corto]
//
// --escuela FILE: the database survives the run (bench/run --conservar);
// FILE describes the school generated in it, which a later run with the same
// options uses instead of generating it again (each run on a fresh copy).
// --copia-sqlite FILE: the weekly pass's SQLite copy of the school is kept in
// FILE and used again by a later run instead of being copied again.
// --solo-nombres: only the look-ups of students by name, on PostgreSQL and on
// a SQLite copy of the students (no proxy).
// --estaciones LIST: the counts of stations run at once (one run each, on
// each backend; 4 and 8 unless given), --operaciones N the saves of a run
// among them all (1600 unless given); --solo-estaciones: only that (no
// proxy); --sin-estaciones: without it. A run of --solo operations, of the
// weekly pass alone or of the look-ups alone leaves it out unless
// --estaciones names the counts.
// --corto: the short pass CI runs (bench/run --corto): every part, on the
// quick school, two measured runs of each operation, the weekly pass, one
// run of 3 stations at once and a few saves of the journal's cost; its exit
// code says whether anything failed (no time is a failure).
// A run's exit code is 1 when any part says "FALLÓ": an operation's error or
// round trips past its bound, a refusal of a save, a save said recorded with
// no mark in the books, an entry left in a station's journal, a weekly pass
// that did not do every campus.
//
// The operations come from the bench's files, one per subsystem, each
// registering its own (operaciones.h). bench/run starts the database and the
// proxies and calls this.
#include "busquedas_nombre.h"
#include "comun.h"
#include "escuela.h"
#include "estacion_programa.h"
#include "estaciones.h"
#include "mantenimiento_semanal.h"
#include "operaciones.h"
#include "pgcrudo.h"

#include "platform/db/db.h"
#include "platform/print/recorder.h"
#include "platform/ui/ui.h"
#include "server/schema.h"
#include "session/dataaccess.h"
#include "session/main_window.h"
#include "session/settings.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QMap>
#include <QTextStream>
#include <QWidget>
#include <algorithm>
#include <vector>

using namespace kelba;
using namespace kelba::bench;

namespace {

struct Medida {
    qint64 viajes = -1;
    double ms = 0;
    double primera = 0;  // the first run (not in the median)
    QString error;
};

// One operation at one delay: the program's version and the bare one.
struct Resultado {
    Medida programa;
    Medida base;
};

// Whatever the windows said that was not a plain notice: a failed run.
QString fallaMostrada(ui::ScriptedService& s) {
    QString out;
    for (const auto& m : s.messages)
        if (m.icon == ui::Icon::Critical || m.icon == ui::Icon::Exclamation) out = m.text;
    s.clear();
    return out;
}

int uso() {
    QTextStream(stderr) << "uso: kelba-bench --pg CONNINFO --proxy MS=PUERTO [--proxy MS=PUERTO ...] "
                           "[--quick|--full] [--planteles N] [--alumnos N] [--anios N] [--seed N] [--repeat N] [--hoy aaaa-mm-dd] "
                           "[--solo TEXTO ...] [--solo-mantenimiento] [--solo-nombres] [--sin-sqlite] [--escuela ARCHIVO] "
                           "[--copia-sqlite ARCHIVO] [--estaciones 4,8] [--operaciones N] [--solo-estaciones] "
                           "[--sin-estaciones] [--corto]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    // The kinds of save the program knows, and the bench's own, as the program's start registers them.
    try {
        registrarBanco();
    } catch (const std::exception& e) {
        QTextStream(stderr) << "El registro del programa falló: " << e.what() << "\n";
        return 1;
    }
    // A cashier station of the stations at once, run as a program of its own.
    if (args.value(0) == QLatin1String("--estacion-hija")) return correrEstacionHija(args.value(1));
    // The bench's saves keep a journal of their own beside the station's: a
    // program run on this machine (scripts/run) keeps its doubts in the
    // station's, which the bench must neither settle nor be stopped by.
    const QTemporaryDir diarioPropio(QFileInfo(ajustes().diarioGrabaciones).absolutePath() +
                                     QStringLiteral("/banco-diario-XXXXXX"));
    if (diarioPropio.isValid()) ajustes().diarioGrabaciones = diarioPropio.path();
    QByteArray directo;
    QMap<int, int> proxies;  // delay ms -> port
    OpcionesEscuela opciones = OpcionesEscuela::rapida();
    QString tamano = QStringLiteral("rápida");
    int repeticiones = 7;
    bool operacionesTambien = true;  // --solo-mantenimiento: the weekly pass alone
    bool soloNombres = false;        // --solo-nombres: the look-ups by name alone
    bool conSqlite = true;           // --sin-sqlite: the pass on PostgreSQL alone
    QString copiaSqlite;             // --copia-sqlite: the SQLite copy kept in this file
    QStringList solo;                // --solo: the operations whose name holds one of these texts
    QString archivoEscuela;          // --escuela: a school kept from an earlier run
    OpcionesEstaciones estaciones;   // --estaciones, --operaciones: the stations at once
    bool conEstaciones = true;       // --sin-estaciones: without them
    bool estacionesPedidas = false;  // --estaciones given
    bool soloEstaciones = false;     // --solo-estaciones: the stations alone
    bool corto = false;              // --corto: the short pass
    for (int i = 0; i < args.size(); ++i) {
        const QString a = args[i];
        auto valor = [&]() -> QString { return i + 1 < args.size() ? args[++i] : QString(); };
        if (a == QLatin1String("--pg")) directo = valor().toUtf8();
        else if (a == QLatin1String("--proxy")) {
            const QStringList p = valor().split(QLatin1Char('='));
            if (p.size() != 2) return uso();
            proxies.insert(p[0].toInt(), p[1].toInt());
        } else if (a == QLatin1String("--full")) {
            const QDate hoy = opciones.hoy;
            const quint32 semilla = opciones.semilla;
            opciones = OpcionesEscuela::completa();
            opciones.hoy = hoy;
            opciones.semilla = semilla;
            tamano = QStringLiteral("completa");
        } else if (a == QLatin1String("--quick")) {
        } else if (a == QLatin1String("--planteles") || a == QLatin1String("--alumnos") || a == QLatin1String("--anios")) {
            // The school's size, over --quick or --full (given before these).
            const int n = valor().toInt();
            if (n < 1) return uso();
            (a == QLatin1String("--planteles") ? opciones.planteles
             : a == QLatin1String("--alumnos") ? opciones.alumnos
                                               : opciones.anios) = n;
            tamano = QStringLiteral("de %1 planteles, %2 alumnos, %3 años")
                         .arg(opciones.planteles)
                         .arg(opciones.alumnos)
                         .arg(opciones.anios);
        } else if (a == QLatin1String("--solo")) {
            solo << valor();
        } else if (a == QLatin1String("--seed")) opciones.semilla = valor().toUInt();
        else if (a == QLatin1String("--repeat")) repeticiones = qMax(1, valor().toInt());
        else if (a == QLatin1String("--hoy")) opciones.hoy = QDate::fromString(valor(), Qt::ISODate);
        else if (a == QLatin1String("--solo-mantenimiento")) operacionesTambien = false;
        else if (a == QLatin1String("--solo-nombres")) soloNombres = true;
        else if (a == QLatin1String("--sin-sqlite")) conSqlite = false;
        else if (a == QLatin1String("--escuela")) archivoEscuela = valor();
        else if (a == QLatin1String("--copia-sqlite")) copiaSqlite = valor();
        else if (a == QLatin1String("--estaciones")) {
            estaciones.estaciones.clear();
            for (const QString& t : valor().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                const int k = t.trimmed().toInt();
                if (k < 1 || k > 99) return uso();
                estaciones.estaciones << k;
            }
            if (estaciones.estaciones.isEmpty()) return uso();
            estacionesPedidas = true;
        } else if (a == QLatin1String("--operaciones")) {
            estaciones.operaciones = valor().toInt();
            if (estaciones.operaciones < 1) return uso();
        } else if (a == QLatin1String("--solo-estaciones")) soloEstaciones = true;
        else if (a == QLatin1String("--sin-estaciones")) conEstaciones = false;
        else if (a == QLatin1String("--corto")) corto = true;
        else return uso();
    }
    if (corto) {
        // Two runs measured after the first: a window's first charges read
        // what it keeps for the day (the year's last week), and the bound
        // holds its charges after those.
        repeticiones = 2;
        estaciones.estaciones = {3};
        estaciones.operaciones = 150;
        estaciones.repeticionesDiario = 5;
        estacionesPedidas = true;
    }
    if (soloNombres) operacionesTambien = false;
    // Stations only where they were asked for or the whole bench runs.
    if (!estacionesPedidas && (!solo.isEmpty() || !operacionesTambien)) conEstaciones = false;
    if (soloEstaciones) {
        operacionesTambien = false;
        soloNombres = false;
        conEstaciones = true;
    }
    estaciones.conSqlite = conSqlite;
    if (directo.isEmpty() || (proxies.isEmpty() && operacionesTambien)) return uso();
    if (!operacionesTambien) proxies.clear();  // the weekly pass runs without proxy
    QTextStream out(stdout);

    QElapsedTimer reloj;
    reloj.start();
    Escuela escuela;
    bool conservada = false;
    double segundosCopia = 0;
    try {
        if (archivoEscuela.isEmpty()) {
            escuela = generarEscuela(directo, opciones);
        } else {
            // The kept school lives in a database of its own; each run works on
            // a fresh copy of it, so what one run writes (receipts, students,
            // the weekly pass's rows) never reaches the next.
            PgCrudo admin(directo);
            const std::optional<Escuela> guardada = escuelaGuardada(archivoEscuela, opciones);
            conservada = guardada.has_value();
            if (!conservada) {
                admin.exec("DROP DATABASE IF EXISTS kelba_escuela");
                admin.exec("CREATE DATABASE kelba_escuela");
                escuela = generarEscuela(directo + " dbname=kelba_escuela", opciones);
                guardarEscuela(archivoEscuela, opciones, escuela);
            } else {
                escuela = *guardada;
            }
            QElapsedTimer copia;
            copia.start();
            admin.exec("DROP DATABASE IF EXISTS kelba_corrida");
            admin.exec("CREATE DATABASE kelba_corrida TEMPLATE kelba_escuela STRATEGY FILE_COPY");
            directo += " dbname=kelba_corrida";
            // A school kept by an earlier build gets the steps this build
            // adds, as a live server would, so the run measures this build's
            // views and indexes.
            db::Connection c;
            if (!c.open(db::ConnectionSettings::fromPgConnInfo(QString::fromUtf8(directo))))
                throw std::runtime_error("no se pudo abrir la copia de la escuela");
            server::ensureSchema(c);
            segundosCopia = copia.elapsed() / 1000.0;
        }
    } catch (const std::exception& e) {
        QTextStream(stderr) << "No se generó la escuela: " << e.what() << "\n";
        return 1;
    }
    out << "Escuela " << tamano << " (semilla " << opciones.semilla << "): " << escuela.planteles << " planteles";
    for (auto it = escuela.filas.cbegin(); it != escuela.filas.cend(); ++it)
        out << ", " << it.key() << " " << (it.value() < 0 ? QStringLiteral("(sin tabla)") : QString::number(it.value()));
    if (conservada)
        out << "; conservada de una corrida anterior (hoy " << escuela.hoy.toString(Qt::ISODate) << ")";
    else
        out << "; generada en " << QString::number(reloj.elapsed() / 1000.0 - segundosCopia, 'f', 1) << " s ("
            << escuela.tiempos << ")";
    if (!archivoEscuela.isEmpty())
        out << "; copiada para esta corrida en " << QString::number(segundosCopia, 'f', 1) << " s";
    out << ".\n";
    out.flush();

    // The program's pieces that the operations go through, headless.
    ui::ScopedScript script;
    print::ScopedRecorder impresora;
    QWidget consolaFicticia;
    setConsolaInicial([&consolaFicticia] { return &consolaFicticia; });

    // user and dbname of the direct link, host and port of each proxy.
    const db::ConnectionSettings base = db::ConnectionSettings::fromPgConnInfo(QString::fromUtf8(directo));
    QList<Operacion> ops = operacionesTambien ? operaciones(escuela) : QList<Operacion>{};
    if (!solo.isEmpty())
        ops.removeIf([&solo](const Operacion& op) {
            return std::none_of(solo.cbegin(), solo.cend(),
                                [&op](const QString& t) { return op.nombre.contains(t, Qt::CaseInsensitive); });
        });
    QMap<int, QList<Resultado>> resultados;  // delay -> one per operation
    for (auto it = proxies.cbegin(); it != proxies.cend(); ++it) {
        db::ConnectionSettings s = base;
        s.host = QStringLiteral("127.0.0.1");
        s.port = it.value();
        s.sslMode = QStringLiteral("disable");
        const QByteArray conninfo = QStringLiteral("host=127.0.0.1 port=%1 user=%2 dbname=%3 sslmode=disable")
                                        .arg(it.value())
                                        .arg(base.user, base.database)
                                        .toUtf8();
        setConexionForzada(s);
        cnConexion.close();
        PgCrudo crudo(conninfo);
        Enlace enlace{conninfo, &crudo};
        for (const Operacion& op : ops) {
            Medida p, d;
            std::vector<double> tp, td;
            const int sinMedir = 1 + op.calentar;  // the first run warms up
            for (int r = 0; r < repeticiones + sinMedir && p.error.isEmpty() && d.error.isEmpty(); ++r) {
                QElapsedTimer t;
                try {
                    op.preparar(enlace);
                    fallaMostrada(script.script);
                    const qint64 antes = cnConexion.roundTrips();
                    t.start();
                    op.correr(enlace);
                    const double ms = t.nsecsElapsed() / 1e6;
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                    p.viajes = op.conecta ? cnConexion.roundTrips() : cnConexion.roundTrips() - antes;
                    p.error = fallaMostrada(script.script);
                    if (r == 0) p.primera = ms;
                    if (r >= sinMedir) tp.push_back(ms);
                } catch (const std::exception& e) {
                    // With what the window said, where it said why.
                    p.error = QString::fromUtf8(e.what());
                    if (const QString dicho = fallaMostrada(script.script); !dicho.isEmpty())
                        p.error += QStringLiteral(" (la ventana dijo: «%1»)").arg(dicho.simplified());
                }
                if (!op.base) continue;  // an operation with no bare version
                try {
                    if (op.prepararBase) op.prepararBase(enlace);
                    const qint64 antes = PgCrudo::viajes;
                    t.start();
                    op.base(enlace);
                    const double ms = t.nsecsElapsed() / 1e6;
                    d.viajes = PgCrudo::viajes - antes;
                    if (r >= sinMedir) td.push_back(ms);
                } catch (const std::exception& e) {
                    d.error = QString::fromUtf8(e.what());
                }
            }
            p.ms = mediana(tp);
            d.ms = mediana(td);
            resultados[it.key()] << Resultado{.programa = p, .base = d};
        }
        cnConexion.close();
    }

    int fallas = 0;
    if (!ops.isEmpty()) {
        const QList<int> retrasos = proxies.keys();
        const int mayor = retrasos.last();
        out << "\nViajes de ida y vuelta y tiempos (mediana de " << repeticiones << " corridas) por el proxy local; "
            << "«base»: el mismo trabajo sentencia por sentencia con libpq (BEGIN y COMMIT incluidos).\n\n";
        out << "| operación | viajes |";
        for (int r : retrasos) out << " ms a " << r << " |";
        out << " viajes base |";
        for (int r : retrasos) out << " base ms a " << r << " |";
        out << " razón a " << mayor << " ms |\n|---|---:|";
        for (int i = 0; i < retrasos.size() * 2 + 2; ++i) out << "---:|";
        out << "\n";
        QStringList notas;
        for (int i = 0; i < ops.size(); ++i) {
            const Resultado& aMayor = resultados[mayor][i];
            out << "| " << ops[i].nombre << " | " << aMayor.programa.viajes << " |";
            for (int r : retrasos) out << " " << QString::number(resultados[r][i].programa.ms, 'f', 1) << " |";
            const bool conBase = bool(ops[i].base);
            out << " " << (conBase ? QString::number(aMayor.base.viajes) : QStringLiteral("-")) << " |";
            for (int r : retrasos)
                out << " " << (conBase ? QString::number(resultados[r][i].base.ms, 'f', 1) : QStringLiteral("-")) << " |";
            const double base20 = conBase ? aMayor.base.ms : 0;
            out << " " << (base20 > 0 ? QString::number(aMayor.programa.ms / base20, 'f', 2) : QStringLiteral("-")) << " |\n";
            if (ops[i].nota && !ops[i].nota().isEmpty()) notas << ops[i].nombre + QStringLiteral(": ") + ops[i].nota();
            if (ops[i].calentar > 0) {
                QStringList primeras;
                for (int r : retrasos)
                    primeras << QStringLiteral("%1 ms a %2").arg(QString::number(resultados[r][i].programa.primera, 'f', 1)).arg(r);
                notas << QStringLiteral("%1: con la conexión en uso (sus sentencias preparadas y sus planes guardados "
                                        "tras %2 corridas sin medir); la primera corrida, que las prepara: %3")
                             .arg(ops[i].nombre)
                             .arg(1 + ops[i].calentar)
                             .arg(primeras.join(QStringLiteral(", ")));
            }
            for (int r : retrasos) {
                const Resultado& x = resultados[r][i];
                if (!x.programa.error.isEmpty()) {
                    ++fallas;
                    notas << QStringLiteral("FALLÓ %1 a %2 ms: %3").arg(ops[i].nombre).arg(r).arg(x.programa.error);
                } else if (r == mayor && ops[i].viajes > 0 && x.programa.viajes > ops[i].viajes) {
                    // The bound holds the round trips the table shows: those at the longest delay.
                    ++fallas;
                    notas << QStringLiteral("FALLÓ %1 a %2 ms: %3 viajes, a lo sumo %4 esperados")
                                 .arg(ops[i].nombre)
                                 .arg(r)
                                 .arg(x.programa.viajes)
                                 .arg(ops[i].viajes);
                }
                if (!x.base.error.isEmpty()) {
                    ++fallas;
                    notas << QStringLiteral("FALLÓ la base de %1 a %2 ms: %3").arg(ops[i].nombre).arg(r).arg(x.base.error);
                }
            }
        }
        if (!notas.isEmpty()) out << "\n- " << notas.join(QStringLiteral("\n- ")) << "\n";
        out.flush();
    }

    if (conSqlite && (operacionesTambien || soloNombres)) {
        try {
            out << medirBusquedasNombre(directo, repeticiones);
        } catch (const std::exception& e) {
            ++fallas;
            out << "\n- FALLARON las búsquedas por nombre: " << QString::fromUtf8(e.what()) << "\n";
        }
        out.flush();
    }
    if (soloNombres) {
        out << "\nTotal: " << QString::number(reloj.elapsed() / 1000.0, 'f', 1) << " s.\n";
        return fallas ? 1 : 0;
    }

    // The weekly maintenance: whole-school runs, fewer of them.
    if (!soloEstaciones) {
        try {
            const QString informe = medirMantenimiento(directo, escuela, qMin(repeticiones, 3), conSqlite, copiaSqlite);
            if (informe.contains(QLatin1String("FALLÓ"))) ++fallas;
            out << informe;
        } catch (const std::exception& e) {
            ++fallas;
            out << "\n- FALLÓ el mantenimiento semanal: " << QString::fromUtf8(e.what()) << "\n";
        }
        out.flush();
    }
    // Cashier stations at once, the weekly pass beside them.
    if (conEstaciones) {
        try {
            const QString informe = medirEstaciones(directo, escuela, estaciones);
            if (informe.contains(QLatin1String("FALLÓ"))) ++fallas;
            out << informe;
        } catch (const std::exception& e) {
            ++fallas;
            out << "\n- FALLARON las estaciones a la vez: " << QString::fromUtf8(e.what()) << "\n";
        }
    }
    out << "\nTotal: " << QString::number(reloj.elapsed() / 1000.0, 'f', 1) << " s; "
        << (fallas ? QStringLiteral("FALLARON %1 partes (las líneas «FALLÓ» arriba).").arg(fallas)
                   : QStringLiteral("ninguna falla."))
        << "\n";
    return fallas ? 1 : 0;
}
