#include "server/schema_parts.h"

namespace kelba::server {

// The products and the course manuals of the campuses. The catalogues
// (`Producto`, `manuales`) are maintained outside the program; the rest is
// written by the products subsystem.
SchemaPart schemaProducts() {
    SchemaPart p;
    p.name = QStringLiteral("products");
    p.steps.push_back({1, [](db::Connection& c) {
        // Stock figures are 32-bit and never negative: a sale lowers them only
        // while they hold the quantity, a stock-in adds to them. One stock row
        // per product and campus (the stock-in's upsert needs the key). Sale
        // lines and stock-ins carry the session date and time, which the weekly
        // product reports filter on.
        ddl(c, QStringLiteral(R"(
CREATE TABLE Producto (
  idProducto VARCHAR(50) NOT NULL PRIMARY KEY,
  strDescripcion VARCHAR(100) NOT NULL DEFAULT '');

CREATE TABLE productExitencia (
  idProduct VARCHAR(50) NOT NULL,
  idPlantel INTEGER NOT NULL,
  existencia INTEGER NOT NULL DEFAULT 0 CHECK (existencia >= 0),
  precio NUMERIC(12,2) NOT NULL DEFAULT 0,
  PRIMARY KEY (idProduct, idPlantel));

CREATE TABLE ProductIngresa (
  id %ID%,
  idProduct VARCHAR(50) NOT NULL,
  idPlantel INTEGER NOT NULL,
  idUsuario INTEGER,
  cantidad INTEGER NOT NULL,
  strIP VARCHAR(50),
  strPC VARCHAR(100),
  fecha DATE,
  hora TIME);
CREATE INDEX ix_ProductIngresa_fecha ON ProductIngresa (idPlantel, fecha);

CREATE TABLE productVenta (
  id %ID%,
  idProduct VARCHAR(50) NOT NULL,
  idUsuario INTEGER,
  idPlantel INTEGER NOT NULL,
  cantvendida INTEGER NOT NULL,
  preciounit NUMERIC(12,2) NOT NULL DEFAULT 0,
  strIP VARCHAR(50),
  strPC VARCHAR(100),
  folioNo INTEGER NOT NULL,
  fecha DATE,
  hora TIME);
CREATE INDEX ix_productVenta_fecha ON productVenta (idPlantel, fecha);
CREATE UNIQUE INDEX ux_productVenta_linea ON productVenta (idPlantel, folioNo, idProduct);
)"));
        // Manuals: every `egresos` row is one unit handed out (`bdcred` a
        // credential) or sold (`bdcred` the buyer's name, 10 characters or
        // more). The stock of a manual at a campus is its receipts less its
        // units.
        ddl(c, QStringLiteral(R"(
CREATE TABLE manuales (
  clavman VARCHAR(20) NOT NULL PRIMARY KEY,
  modulo VARCHAR(127) NOT NULL DEFAULT '',
  precio NUMERIC(12,2) NOT NULL DEFAULT 0,
  venta INTEGER NOT NULL DEFAULT 0);

CREATE TABLE ingresos (
  id %ID%,
  clavman VARCHAR(20) NOT NULL,
  fecha DATE NOT NULL,
  cantidad INTEGER NOT NULL CHECK (cantidad > 0),
  bdusua INTEGER,
  bdplan INTEGER NOT NULL);
CREATE INDEX ix_ingresos_man ON ingresos (bdplan, clavman);
CREATE INDEX ix_ingresos_fecha ON ingresos (bdplan, fecha);

CREATE TABLE egresos (
  id %ID%,
  clavman VARCHAR(20) NOT NULL,
  fecha DATE NOT NULL,
  bdcred VARCHAR(49) NOT NULL,
  bdusua INTEGER,
  bdplan INTEGER NOT NULL);
CREATE INDEX ix_egresos_man ON egresos (bdplan, clavman);
CREATE INDEX ix_egresos_cred ON egresos (clavman, bdcred);
CREATE INDEX ix_egresos_fecha ON egresos (bdplan, fecha);

CREATE TABLE depositoslib (
  id %ID%,
  fecha DATE NOT NULL,
  nolib INTEGER NOT NULL,
  imp NUMERIC(12,2) NOT NULL,
  costo NUMERIC(12,2) NOT NULL,
  bdusua INTEGER,
  bdplan INTEGER NOT NULL);
CREATE INDEX ix_depositoslib_fecha ON depositoslib (bdplan, fecha);
)"));
    }});
    // The stock report lists a campus's stock rows: the key leads with the
    // product, so the campus needs an index of its own.
    p.steps.push_back({2, [](db::Connection& c) {
        ddl(c, QStringLiteral("CREATE INDEX ix_productExitencia_plantel ON productExitencia (idPlantel);"));
    }});
    return p;
}

}  // namespace kelba::server
