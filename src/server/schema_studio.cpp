#include "server/schema_parts.h"

#include "server/marca_factura.h"

namespace kelba::server {

namespace {

// The daily cut's view of the first-payment rows, made again by the step
// that changes it: `registro` is the condition on c.bdfact that tells the
// registration part, as the step of its time wrote it.
void vistaPrimerPagosDelCorte(db::Connection& c, const QString& registro) {
    c.exec(QStringLiteral("DROP VIEW v_rptcortediarioCPCI"));
    ddl(c, QStringLiteral(R"(
CREATE VIEW v_rptcortediarioCPCI AS
SELECT s.Idx, c.bdplan, c.bdfoli, c.bdtipo, c.bdcred, c.bdcome, c.bdfcob, c.bdhcob, c.bdturn,
  CASE WHEN c.bdturn = 1 THEN 'VESPERTINO' ELSE 'MATUTINO' END AS Turno,
  CASE WHEN %1 THEN 'Reporte Efectivo Alta.' ELSE 'Inscrip. y/o 1er. Coleg.' END AS Parte,
  c.bdimpc, c.bdfact, c.bdusua
FROM TmpSelectoraCorteOtrosIngresos s
INNER JOIN cobros c ON c.bdplan = s.plantelId
  AND c.bdfcob >= s.FechaInicio AND c.bdfcob <= s.FechaFinal
WHERE c.bdcome = 'CPCI';
)").arg(registro));
}

}  // namespace

SchemaPart schemaStudio() {
    SchemaPart p;
    p.name = QStringLiteral("studio");

    // Other-income rows: cashier charges, studio-sale lines, campus deposits
    // (TipoMovimiento 1) and SEP justifications (TipoMovimiento 2). Rows are
    // never deleted; only Estatus changes (to 'CANCEL').
    p.steps.push_back({1, [](db::Connection& c) {
        ddl(c, QStringLiteral(R"(
CREATE TABLE OtrosIngresos (
  id %ID%,
  Folio INTEGER NOT NULL,
  FechaCobro DATE,
  HoraCobro TIME,
  SemanaCobro INTEGER,
  Credencial VARCHAR(12),
  Importe NUMERIC(12,2) NOT NULL DEFAULT 0,
  UsuarioCobro INTEGER,
  PCCobro VARCHAR(100),
  DescripcionTexto VARCHAR(1000),
  TurnoCobro SMALLINT,
  PlantelId INTEGER NOT NULL,
  NombreLibre VARCHAR(100),
  DireccionLibre VARCHAR(100),
  TelefonoLibre VARCHAR(50),
  RFCLibre VARCHAR(30),
  CiudadyEstadoLibre VARCHAR(100),
  TipoMovimiento INTEGER,
  Estatus VARCHAR(10) NOT NULL DEFAULT 'C',
  pagocubierto INTEGER,
  Descripcion VARCHAR(200),
  Tipo INTEGER);
CREATE INDEX ix_OtrosIngresos_folio ON OtrosIngresos (PlantelId, Folio);
CREATE INDEX ix_OtrosIngresos_cred ON OtrosIngresos (Credencial);
CREATE INDEX ix_OtrosIngresos_fecha ON OtrosIngresos (PlantelId, FechaCobro);
)"));
        // A folio of the other-income series (charges and deposits) belongs to
        // one row of its campus. Studio-sale lines carry their folio type in
        // Tipo and the credential 'N/A': their folios come from another
        // series, and one sale writes several lines under one folio.
        ddl(c, QStringLiteral(
                   "CREATE UNIQUE INDEX ux_OtrosIngresos_folio_oi ON OtrosIngresos (PlantelId, Folio) "
                   "WHERE Tipo IS NULL AND COALESCE(TipoMovimiento, 0) IN (0, 1) AND Credencial <> 'N/A'"));
        // The rows read back by folio: everything but the studio-sale lines,
        // whose folio numbers can repeat an other-income folio of the campus.
        ddl(c, QStringLiteral(
                   "CREATE VIEW v_OtrosIngresosLoadFolio AS "
                   "SELECT Folio, Credencial, Importe, DescripcionTexto, Estatus, NombreLibre, DireccionLibre, "
                   "TelefonoLibre, RFCLibre, CiudadyEstadoLibre, FechaCobro, PlantelId, TipoMovimiento "
                   "FROM OtrosIngresos WHERE Tipo IS NULL AND COALESCE(Credencial, '') <> 'N/A'"));
    }});
    // The studio cart (pending lines of a campus, GRABADO 0; recorded ones stay
    // with GRABADO 1), the selector rows of the cuts keyed by user and
    // workstation, and the two views of the daily cut. The tuition rows that
    // the cut's enrolment view reads were first created here too; they now
    // belong to the tuition part, which runs before this one, so a new
    // database gets them from there and one that ran this step keeps its own.
    p.steps.push_back({2, [](db::Connection& c) {
        ddl(c, QStringLiteral(R"(
CREATE TABLE OtrosIngresosSalon (
  ID %ID%,
  PLANTELID INTEGER NOT NULL,
  CONCEPTO VARCHAR(255) NOT NULL DEFAULT '',
  IMPORTE NUMERIC(12,2) NOT NULL DEFAULT 0,
  GRABADO SMALLINT NOT NULL DEFAULT 0);
CREATE INDEX ix_OtrosIngresosSalon_pend ON OtrosIngresosSalon (PLANTELID, GRABADO);

CREATE TABLE TmpSelectoraCorteOtrosIngresos (
  Idx VARCHAR(150) NOT NULL PRIMARY KEY,
  plantelId INTEGER NOT NULL,
  FechaInicio DATE NOT NULL,
  FechaFinal DATE NOT NULL);

CREATE VIEW v_rptCorteDiarioOtrosIngresos AS
SELECT s.Idx, o.PlantelId, o.Folio, o.Tipo, o.FechaCobro, o.HoraCobro, o.TurnoCobro,
  CASE WHEN o.TurnoCobro = 1 THEN 'VESPERTINO' ELSE 'MATUTINO' END AS Turno,
  CASE WHEN o.Tipo IS NOT NULL THEN 'ESTUDIO' ELSE 'OTROS INGRESOS' END AS Origen,
  o.Credencial, o.NombreLibre, o.DescripcionTexto, o.Importe,
  CASE WHEN o.Estatus = 'CANCEL' THEN 0 ELSE o.Importe END AS ImporteVigente,
  o.Estatus, o.TipoMovimiento, o.UsuarioCobro, o.PCCobro
FROM TmpSelectoraCorteOtrosIngresos s
INNER JOIN OtrosIngresos o ON o.PlantelId = s.plantelId
  AND o.FechaCobro >= s.FechaInicio AND o.FechaCobro <= s.FechaFinal
WHERE COALESCE(o.TipoMovimiento, 0) = 0;

CREATE VIEW v_rptcortediarioCPCI AS
SELECT s.Idx, c.bdplan, c.bdfoli, c.bdtipo, c.bdcred, c.bdcome, c.bdfcob, c.bdhcob, c.bdturn,
  CASE WHEN c.bdturn = 1 THEN 'VESPERTINO' ELSE 'MATUTINO' END AS Turno,
  CASE WHEN c.bdfact = 2 THEN 'INSCRIPCION' ELSE 'PRIMERA COLEGIATURA' END AS Parte,
  c.bdimpc, c.bdfact, c.bdusua
FROM TmpSelectoraCorteOtrosIngresos s
INNER JOIN cobros c ON c.bdplan = s.plantelId
  AND c.bdfcob >= s.FechaInicio AND c.bdfcob <= s.FechaFinal
WHERE c.bdcome = 'CPCI';
)"));
    }});
    // The daily cut's block of first payments names each row as its receipt
    // printed it: the registration part (bdfact 2) "Reporte Efectivo Alta.",
    // the rest "Inscrip. y/o 1er. Coleg." (the cashier kit's concepts, which
    // the report tests hold this view to).
    p.steps.push_back({3, [](db::Connection& c) { vistaPrimerPagosDelCorte(c, QStringLiteral("c.bdfact = 2")); }});
    // A registration part invoiced on its own keeps its name: the view asks
    // the home of the invoice marks which rows are the registration's.
    p.steps.push_back({4, [](db::Connection& c) {
        vistaPrimerPagosDelCorte(c, factura::sqlEsRegistro(QStringLiteral("c.bdfact")));
    }});
    return p;
}

}  // namespace kelba::server
