#include "server/schema_parts.h"

namespace kelba::server {

// Time-clock punches. The punch moment is kept twice (bdfecha and bdhora),
// as the clock import writes it; rows of other origins (tipo <> 3) come from
// outside the program and are read alike.
SchemaPart schemaTimeClock() {
    SchemaPart p;
    p.name = QStringLiteral("timeclock");
    p.steps.push_back({1, [](db::Connection& c) {
        ddl(c, QStringLiteral(R"(
CREATE TABLE asist2004per (
  id %ID%,
  bdno INTEGER NOT NULL,
  bdfecha TIMESTAMP NOT NULL,
  bdhora TIMESTAMP NOT NULL,
  detipo INTEGER NOT NULL DEFAULT 0,
  bdusua INTEGER,
  tipo INTEGER,
  usrtipo INTEGER,
  bdplan SMALLINT);
CREATE INDEX ix_asist2004per_empleado ON asist2004per (bdno, bdfecha);
CREATE INDEX ix_asist2004per_plantel ON asist2004per (bdplan, bdfecha);
)"));
    }});
    // One row per punch: the employee and the moment are unique, so that two
    // workstations importing the same file at once cannot store it twice.
    // Duplicates stored before are dropped, the first one kept.
    p.steps.push_back({2, [](db::Connection& c) {
        c.exec(QStringLiteral(
            "DELETE FROM asist2004per WHERE id NOT IN (SELECT MIN(id) FROM asist2004per GROUP BY bdno, bdhora)"));
        ddl(c, QStringLiteral("CREATE UNIQUE INDEX ux_asist2004per_checada ON asist2004per (bdno, bdhora)"));
    }});
    return p;
}

}  // namespace kelba::server
