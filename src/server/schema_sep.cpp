#include "server/schema_parts.h"

namespace kelba::server {

// sep: one row per payment, or per part of a payment that falls on one
// instalment of an area. Rows are never deleted; only the cancellation flag
// changes. A folio belongs to one row of its campus, area and instalment: the
// counters of `folios` hand it out, the unique key backs them up.
SchemaPart schemaSep() {
    SchemaPart p;
    p.name = QStringLiteral("sep");
    p.steps.push_back({1, [](db::Connection& c) {
        ddl(c, QStringLiteral(R"(
CREATE TABLE sep (
  id %ID%,
  bdfoli INTEGER NOT NULL,
  bdcred VARCHAR(12) NOT NULL,
  bdplan INTEGER NOT NULL,
  bdarea VARCHAR(3) NOT NULL,
  bdnuco INTEGER NOT NULL,
  bdimp NUMERIC(12,2) NOT NULL DEFAULT 0,
  bdfcob DATE,
  bdhcob TIME,
  bdturn VARCHAR(3),
  bdusua INTEGER,
  bdsema INTEGER,
  bdip VARCHAR(50),
  bdpc VARCHAR(100),
  bdcanc INTEGER DEFAULT 0,
  modo INTEGER,
  pagocubierto INTEGER);
CREATE INDEX ix_sep_cred ON sep (bdcred, bdarea, modo, bdnuco);
CREATE UNIQUE INDEX ux_sep_folio ON sep (bdplan, bdarea, bdnuco, bdfoli);
)"));
    }});
    // justificasep: one row per excused instalment of an area. Its folios are
    // one sequence for every campus (the unique key backs the save's lock);
    // the row key lets a cancellation name exactly the row it shows. The
    // cancellation lists read a campus's rows by date, the SEP payers lookup
    // the payers of an area.
    p.steps.push_back({2, [](db::Connection& c) {
        ddl(c, QStringLiteral(R"(
CREATE TABLE justificasep (
  id %ID%,
  bdfoli INTEGER NOT NULL,
  bdfjus DATE NOT NULL,
  bdfant DATE NOT NULL,
  bdconc VARCHAR(255) NOT NULL,
  bdusua INTEGER,
  bdpc VARCHAR(100),
  bdhjus TIME,
  bdarea VARCHAR(3) NOT NULL,
  bdnuco INTEGER NOT NULL,
  bdimp NUMERIC(12,2) NOT NULL DEFAULT 0,
  bdcred VARCHAR(12) NOT NULL,
  bdcanc INTEGER NOT NULL DEFAULT 0,
  bdsema INTEGER,
  bdplan INTEGER NOT NULL);
CREATE UNIQUE INDEX ux_justificasep_folio ON justificasep (bdfoli);
CREATE INDEX ix_justificasep_cred ON justificasep (bdcred, bdarea, bdcanc);
CREATE INDEX ix_justificasep_fjus ON justificasep (bdplan, bdfjus);
CREATE INDEX ix_sep_fcob ON sep (bdplan, bdfcob);
CREATE INDEX ix_sep_area ON sep (bdarea, bdcred);
)"));
    }});
    // vPagosSep: the SEP payments as the earlier fee-mode cashier reads them,
    // every row and column of `sep`.
    p.steps.push_back({3, [](db::Connection& c) {
        ddl(c, QStringLiteral("CREATE VIEW vPagosSep AS SELECT * FROM sep"));
    }});
    // tmpgensep: the lines of the SEP group documents, 25 per group (campus,
    // specialty, name), blank lines with a null control number. The key backs
    // the rewrite, which replaces a group whole; the control numbers of a
    // campus are read highest first by the numbering.
    p.steps.push_back({4, [](db::Connection& c) {
        ddl(c, QStringLiteral(R"(
CREATE TABLE tmpgensep (
  idsep INTEGER NOT NULL CHECK (idsep BETWEEN 1 AND 25),
  bdcred VARCHAR(9) CHECK (bdcred IS NULL OR LENGTH(bdcred) <= 9),
  bdplan INTEGER NOT NULL,
  bdcont VARCHAR(13),
  bdgrup VARCHAR(20) NOT NULL,
  bdfini DATE,
  bdffin DATE,
  bdfela DATE,
  bdhora VARCHAR(11),
  bdespe INTEGER NOT NULL CHECK (bdespe BETWEEN 1 AND 3));
CREATE UNIQUE INDEX ux_tmpgensep ON tmpgensep (bdplan, bdespe, bdgrup, idsep);
CREATE INDEX ix_tmpgensep_cont ON tmpgensep (bdplan, bdcont);
CREATE INDEX ix_tmpgensep_grup ON tmpgensep (bdplan, bdgrup);
)"));
    }});
    return p;
}

}  // namespace kelba::server
