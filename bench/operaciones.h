#pragma once
// The operations the benchmark measures, each beside the bare version of the
// same work: a plain libpq connection that sends the same reads and writes
// one statement at a time (one round trip each, BEGIN and COMMIT included).
#include "escuela.h"
#include "pgcrudo.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace kelba::bench {

// Where an operation runs: the program's connection (cnConexion) goes to
// `conninfo` (the proxy of one delay); `crudo` is a bare connection there.
struct Enlace {
    QByteArray conninfo;
    PgCrudo* crudo = nullptr;
};

struct Operacion {
    QString nombre;
    std::function<QString()> nota;  // said under the table when it says something
    // Untimed set-up before each run (cart lines, a fresh window, ...).
    std::function<void(Enlace&)> preparar;
    // The operation as the program runs it (timed); its round trips are read
    // from cnConexion, whose start-up counts when `conecta`.
    std::function<void(Enlace&)> correr;
    bool conecta = false;
    // The bare version (timed): statements through e.crudo (round trips
    // counted by PgCrudo::viajes).
    std::function<void(Enlace&)> base;
    std::function<void(Enlace&)> prepararBase;
};

// Every operation of the report, for the generated school.
QList<Operacion> operaciones(const Escuela& escuela);

}  // namespace kelba::bench
