/*
 * Decides which product and manual writes a station's operator may make. Each public check hands
 * SegunOperador a predicate on the operator's puesto and usuario, and the egress and deposit
 * checks reuse the sale and manual stock-in checks.
 */
#include "products/comun.h"

#include "session/roles.h"

namespace kelba::products {

namespace {
// The administrator always passes. Anyone else needs a usuario at or above
// kPrimerUsuarioConMovimientos and a puesto outside the four listed.
bool movimientosAbiertos(const Operador& o) {
    if (o.puesto == rol::kAdministrador) return true;
    if (o.usuario < rol::kPrimerUsuarioConMovimientos) return false;
    for (Rol p : {rol::kCoordinador, rol::kReportesProcesos, rol::kOpcionesPersonalizadas, rol::kAsistenciaRP})
        if (o.puesto == p) return false;
    return true;
}
}  // namespace

bool PuedeVenderProductos(const Estacion& e) {
    return SegunOperador(e, [](const Operador& o) { return o.puesto != rol::kProductos && movimientosAbiertos(o); });
}
bool PuedeEgresarManuales(const Estacion& e) { return PuedeVenderProductos(e); }
bool PuedeIngresarProductos(const Estacion& e) {
    return SegunOperador(e, [](const Operador& o) {
        return o.puesto == rol::kAdministrador ||
               (o.puesto == rol::kProductos && o.usuario >= rol::kPrimerUsuarioConMovimientos);
    });
}
// This excludes an administrator at or above the threshold, who still passes the product checks
// above.
bool PuedeIngresarManuales(const Estacion& e) {
    return SegunOperador(e, [](const Operador& o) {
        return o.puesto == rol::kAdministrador && o.usuario < rol::kPrimerUsuarioConMovimientos;
    });
}
bool PuedeRegistrarDepositos(const Estacion& e) { return PuedeIngresarManuales(e); }

}  // namespace kelba::products
