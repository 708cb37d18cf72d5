/*
 * Builds the schema part named "staff", whose only step creates the position, state and city
 * catalogues, the personal table with its lookup indexes, the staff transfer log and two read
 * views over personal. schemaStaff packages staffV1 as that step.
 */
#include "server/schema_parts.h"

namespace kelba::server {

namespace {

// Runs as one ddl call. v_personal pairs each staff member's number and name with their campus row
// in razon, a table this part does not create. Its LEFT JOIN keeps staff whose bdplan has no razon
// row, with plantelactual left null.
void staffV1(db::Connection& c) {
    // bdcont holds a libsodium password hash (up to 128 characters), never the password.
    ddl(c, QStringLiteral(R"(
CREATE TABLE puestos (
  bdno INTEGER NOT NULL PRIMARY KEY,
  bdpues VARCHAR(60) NOT NULL);

CREATE TABLE estados (
  bdno INTEGER NOT NULL PRIMARY KEY,
  bdesta VARCHAR(60) NOT NULL,
  bdcurp VARCHAR(2));

CREATE TABLE ciudades (
  bdno INTEGER NOT NULL PRIMARY KEY,
  bdciud VARCHAR(80) NOT NULL,
  bdedo INTEGER);
CREATE INDEX ix_ciudades_edo ON ciudades (bdedo);

CREATE TABLE personal (
  bdno INTEGER NOT NULL PRIMARY KEY,
  bdnomb VARCHAR(60) NOT NULL DEFAULT '',
  bdcont VARCHAR(128),
  bdpues INTEGER NOT NULL DEFAULT 0,
  bdplan SMALLINT NOT NULL DEFAULT 0,
  bdstat SMALLINT NOT NULL DEFAULT 1,
  bdtitu VARCHAR(20),
  bddomi VARCHAR(60) NOT NULL DEFAULT '',
  bdtele VARCHAR(30),
  bdtelc VARCHAR(30),
  bdmail VARCHAR(60) NOT NULL DEFAULT '',
  bdhttp VARCHAR(40) NOT NULL DEFAULT '',
  bdfalt DATE,
  bdfnac DATE,
  bdesta INTEGER,
  bdciud INTEGER,
  ConsecutivoID INTEGER);
CREATE INDEX ix_personal_plan_pues ON personal (bdplan, bdpues, bdstat);
CREATE INDEX ix_personal_nomb ON personal (bdnomb);

CREATE TABLE Mov_TransferXPersonal (
  id %ID%,
  bdno INTEGER NOT NULL,
  bdplanorigen INTEGER,
  bdClvPer INTEGER,
  bdplandestino INTEGER);
CREATE INDEX ix_mov_transferxpersonal_bdno ON Mov_TransferXPersonal (bdno);

CREATE VIEW vPersonal AS
  SELECT bdno, bdnomb, bdpues, bdplan, bdstat FROM personal;

CREATE VIEW v_personal AS
  SELECT p.bdno AS bdno, p.bdnomb AS nombre, r.ln02 AS plantelactual, p.bdplan AS plantelactualnum
  FROM personal p LEFT JOIN razon r ON r.bdplan = p.bdplan;
)"));
}

}  // namespace

SchemaPart schemaStaff() {
    SchemaPart p;
    p.name = QStringLiteral("staff");
    // The step number 1 pairs with staffV1, this part's only step.
    p.steps.push_back({1, staffV1});
    return p;
}

}  // namespace kelba::server
