#include "server/schema_parts.h"

namespace kelba::server {

SchemaPart schemaStudents() {
    SchemaPart p;
    p.name = QStringLiteral("students");
    // The enrolment row of a student: its key, campus and vacation-schedule code.
    // The groups, statuses, money and dates join it in later steps.
    p.steps.push_back({1, [](db::Connection& c) {
        ddl(c, QStringLiteral(R"(
CREATE TABLE academia (
  bdcred VARCHAR(9) NOT NULL PRIMARY KEY,
  bdplan INTEGER NOT NULL,
  bdhvac VARCHAR(3));
CREATE INDEX ix_academia_bdplan ON academia (bdplan);
)"));
    }});
    return p;
}

}  // namespace kelba::server
