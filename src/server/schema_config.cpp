#include "server/schema_parts.h"

namespace kelba::server {

SchemaPart schemaConfig() {
    SchemaPart p;
    p.name = QStringLiteral("config");
    p.steps.push_back({1, [](db::Connection& c) {
        ddl(c, QStringLiteral(R"(
CREATE TABLE parametros (
  id INTEGER NOT NULL PRIMARY KEY,
  bdversQTA NUMERIC(8,3), bdverstestQTA NUMERIC(8,3), bdavisoversQTA VARCHAR(50), bdavisovers VARCHAR(500),
  bddire VARCHAR(200), bdsupe VARCHAR(200), bdadmi VARCHAR(200),
  bdsemb INTEGER, bdcole NUMERIC(12,2), bdInscripcion NUMERIC(12,2));
)"));
    }});
    return p;
}

}  // namespace kelba::server
