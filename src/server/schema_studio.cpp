#include "server/schema_parts.h"

namespace kelba::server {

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
    return p;
}

}  // namespace kelba::server
