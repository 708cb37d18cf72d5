#pragma once
// The operations the benchmark measures, each beside the bare version of the
// same work: a plain libpq connection that sends the same reads and writes
// one statement at a time (one round trip each, BEGIN and COMMIT included).
// Each subsystem's operations live in a file of their own, bench/<folder>.cpp
// (the folder of src/ whose code they measure), which registers them.
#include "escuela.h"
#include "pgcrudo.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace kelba::bench {

// Where an operation runs: the program's connection (cnConexion) goes to
// `conninfo` (the proxy of one delay); `crudo` is a bare connection there.
struct Enlace {
    QByteArray conninfo;
    PgCrudo* crudo = nullptr;
};

// One line of the report. Written with designated initializers
// (`Operacion{.nombre = …, .correr = …}`): a field left out is empty (every
// field has its default, so the compiler does not warn of one left out).
struct Operacion {
    QString nombre = {};
    std::function<QString()> nota = {};  // said under the table when it says something
    // Untimed set-up before each run (cart lines, a fresh window, ...).
    std::function<void(Enlace&)> preparar = {};
    // The operation as the program runs it (timed); its round trips are read
    // from cnConexion, whose start-up counts when `conecta`.
    std::function<void(Enlace&)> correr = {};
    bool conecta = false;
    // The bare version (timed): statements through e.crudo (round trips
    // counted by PgCrudo::viajes).
    std::function<void(Enlace&)> base = {};
    std::function<void(Enlace&)> prepararBase = {};
    // The round trips the program's version takes at most at the longest
    // delay (the table's column); a run that takes more fails (said under the
    // table). 0: no bound.
    qint64 viajes = 0;
    // Untimed runs after the first, for an operation whose statements are
    // kept on the connection: the server plans a kept statement afresh at
    // each of its first five runs and only then keeps its plan, so the timed
    // runs are those of a connection in use. The first run's time is said
    // under the table.
    int calentar = 0;
};

// A subsystem's operations for the generated school, in the report's order.
using OperacionesDe = QList<Operacion> (*)(const Escuela& escuela);

// Registers the operations of the subsystem of src/<carpeta>, once, from a
// namespace-scope object of its bench file:
//     const RegistroOperaciones registroSep(QStringLiteral("sep"), operacionesSep);
// The bench's files are compiled into the program itself (no library), so
// every such object is constructed before main.
struct RegistroOperaciones {
    RegistroOperaciones(const QString& carpeta, OperacionesDe operaciones);
};

// The folders that registered operations, in the report's order: the shared
// layers (session, …) first, by name, then the subsystems in their order of
// building (src/CMakeLists.txt).
QStringList carpetasRegistradas();

// Every registered operation, for the generated school, in that order.
QList<Operacion> operaciones(const Escuela& escuela);

}  // namespace kelba::bench
