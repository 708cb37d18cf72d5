#include "server/schema_parts.h"

namespace kelba::server {

SchemaPart schemaLifecycle() {
    SchemaPart p;
    p.name = QStringLiteral("lifecycle");

    // reingresos: one row per student and last paid week before a
    // re-enrolment (a second re-enrolment from the same week updates it);
    // bajas: the description of each voluntary withdrawal.
    p.steps.push_back({1, [](db::Connection& c) {
        ddl(c, QStringLiteral(R"(
CREATE TABLE reingresos (
  bdcred VARCHAR(9) NOT NULL,
  bdrfsi DATE NOT NULL,
  bdtipo SMALLINT NOT NULL,
  bdases VARCHAR(100),
  bdsant VARCHAR(20) NOT NULL,
  bdspag INTEGER NOT NULL,
  bdavig INTEGER NOT NULL,
  bdimpc NUMERIC(12,2) NOT NULL,
  bddesc VARCHAR(200),
  PRIMARY KEY (bdcred, bdsant));
CREATE INDEX ix_reingresos_fecha ON reingresos (bdrfsi);

CREATE TABLE bajas (
  id %ID%,
  bdcred VARCHAR(9) NOT NULL,
  bddesc VARCHAR(239) NOT NULL);
CREATE INDEX ix_bajas_cred ON bajas (bdcred);
)"));
    }});
    return p;
}

}  // namespace kelba::server
