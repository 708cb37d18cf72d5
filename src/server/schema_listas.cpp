#include "server/schema_parts.h"
#include "server/vistas_carrera.h"

namespace kelba::server {

namespace {
// The computing list made again in the form vistasCarrera gives it.
void rehacerVistaModulosComputacion(db::Connection& c) {
    c.exec(QStringLiteral("DROP VIEW vModulosComputacion"));
    c.exec(vistasCarrera(c.settings(), programaComputacion()).at(0).sql);
}
}  // namespace

// The views behind the lookup lists of the group windows (teacher, module and
// schedule combos). The schedule catalogue carries no programme of its own, so
// every programme's schedule view offers the whole catalogue; the module
// catalogue says whose list offers each module (server/vistas_carrera.h).
SchemaPart schemaListas() {
    SchemaPart p;
    p.name = QStringLiteral("listas");
    p.steps.push_back({1, [](db::Connection& c) {
        ddl(c, QStringLiteral(R"(
CREATE VIEW vHCom AS SELECT bdno, bdhora FROM horarios;
CREATE VIEW vHIng AS SELECT bdno, bdhora FROM horarios;
CREATE VIEW vHBeza AS SELECT bdno, bdhora FROM horarios;
CREATE VIEW vModulosComputacion AS SELECT bdno, bdmodu FROM modulos;
)"));
    }});
    // The computing modules alone: those of the computing programme and those
    // of none (modulos.programa, config step 3), as every fourth programme's.
    p.steps.push_back({2, rehacerVistaModulosComputacion});
    // Its programme compared as the start file compares it, trimmed and
    // without case or accents: 'computacion' is a computing module.
    p.steps.push_back({3, rehacerVistaModulosComputacion});
    return p;
}

}  // namespace kelba::server
