#include "server/schema_parts.h"

namespace kelba::server {

SchemaPart schemaReceipts() {
    SchemaPart p;
    p.name = QStringLiteral("receipts");
    // The two cancellation logs. `cancelaciones` keeps the seven values of a
    // cancelled tuition receipt in the order the log was always written;
    // `cancelaAbono` one row per cancelled first payment. Nothing of the
    // program reads them back; the cancellations report does.
    //
    // The payment card's report reads the student and his payments through
    // two views: v_rptCardexPago (the student's data, one row per student)
    // and v_Pagosreales (his payment rows, cancelled ones left out).
    //
    // The receipt lookups go by campus and folio, with and without the folio
    // type (first payments are looked up by folio alone).
    p.steps.push_back({1, [](db::Connection& c) {
        ddl(c, QStringLiteral(R"(
CREATE TABLE cancelaciones (
  bdfoli INTEGER NOT NULL,
  bdusua INTEGER NOT NULL,
  bdfcan DATE NOT NULL,
  bdhcan VARCHAR(5) NOT NULL,
  bdcomen VARCHAR(250) NOT NULL DEFAULT '',
  bdtipo SMALLINT NOT NULL,
  bdplan INTEGER NOT NULL);
CREATE INDEX ix_cancelaciones_fecha ON cancelaciones (bdplan, bdfcan);

CREATE TABLE cancelaAbono (
  IdCancelaAbono %ID%,
  NoFolio INTEGER NOT NULL,
  TipoFolio SMALLINT NOT NULL,
  TipoCanc VARCHAR(10) NOT NULL,
  usuario INTEGER NOT NULL,
  comenta VARCHAR(250) NOT NULL DEFAULT '',
  plantel INTEGER NOT NULL,
  IdPrimerPag INTEGER NOT NULL);
CREATE INDEX ix_cancelaAbono_folio ON cancelaAbono (plantel, NoFolio);

CREATE INDEX ix_cobros_plan_folio ON cobros (bdplan, bdfoli);

CREATE VIEW v_Pagosreales AS
SELECT c.bdcred, c.bdplan, c.bdfoli, c.bdtipo, c.bdcome, c.bdfcob, c.bdimpc, c.bdspag, c.bdavig, c.bddesc
FROM cobros c
WHERE c.bdcome NOT IN ('CANCEL', 'CANCCPCI');

CREATE VIEW v_rptCardexPago AS
SELECT a.bdcred, a.bdapat, a.bdamat, a.bdnomb, a.bddomi, a.bdtuto, a.bdtele,
  ci.bdciud AS ciudad, ac.bdplan, ac.bdfalt, ac.bdcole, ac.bdInscrip,
  e.bdstat AS estatus, eb.bdstat AS estatusBelleza
FROM alumnos a
LEFT JOIN academia ac ON ac.bdcred = a.bdcred
LEFT JOIN ciudades ci ON ci.bdno = a.bdciud
LEFT JOIN estatus e ON e.bdno = ac.bdscom
LEFT JOIN estatus eb ON eb.bdno = ac.bdStatBeza;
)"));
    }});
    // The week's cancellations report lists every receipt cancelled in it,
    // each named as its paper: a cancelled first payment records the day and
    // time of its cancellation, and both logs the concept the receipt
    // printed. Rows logged before keep none: the report places an undated
    // first payment's cancellation in the week of the receipt it cancelled
    // (the earliest it can have been made) and names it by its log alone.
    p.steps.push_back({2, [](db::Connection& c) {
        ddl(c, QStringLiteral(R"(
ALTER TABLE cancelaAbono ADD COLUMN FechaCanc DATE;
ALTER TABLE cancelaAbono ADD COLUMN HoraCanc VARCHAR(5);
ALTER TABLE cancelaAbono ADD COLUMN Concepto VARCHAR(40);
ALTER TABLE cancelaciones ADD COLUMN bdconcepto VARCHAR(40);
CREATE INDEX ix_cancelaAbono_fecha ON cancelaAbono (FechaCanc);
)"));
    }});
    return p;
}

}  // namespace kelba::server
