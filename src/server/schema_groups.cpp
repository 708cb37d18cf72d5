#include "server/schema_parts.h"

namespace kelba::server {

SchemaPart schemaGroups() {
    SchemaPart p;
    p.name = QStringLiteral("groups");

    // Course starts: one row per campus and start, the same name in every
    // campus's row; later starts get higher numbers.
    p.steps.push_back({1, [](db::Connection& c) {
        ddl(c, QStringLiteral(R"(
CREATE TABLE inicios (
  idno %ID%,
  bdnini VARCHAR(15) NOT NULL,
  bdfeci DATE NOT NULL,
  bdfecf DATE NOT NULL,
  bdplan INTEGER NOT NULL);
CREATE INDEX ix_inicios_plantel ON inicios (bdplan, idno);
)"));
    }});
    return p;
}

}  // namespace kelba::server
