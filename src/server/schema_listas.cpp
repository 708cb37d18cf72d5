#include "server/schema_parts.h"

namespace kelba::server {

// The views behind the lookup lists of the group windows (teacher, module and
// schedule combos). The schedule catalogue carries no programme of its own, so
// every programme's schedule view offers the whole catalogue.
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
    return p;
}

}  // namespace kelba::server
