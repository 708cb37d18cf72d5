#include "products/comun.h"

#include "session/roles.h"

namespace kelba::products {

namespace {
bool movimientosAbiertos(const Estacion& e) {
    if (e.puesto == rol::kAdministrador) return true;
    if (e.usuario < rol::kPrimerUsuarioConMovimientos) return false;
    switch (e.puesto) {
    case rol::kCoordinador:
    case rol::kReportesProcesos:
    case rol::kOpcionesPersonalizadas:
    case rol::kAsistenciaRP:
        return false;
    default:
        return true;
    }
}
}  // namespace

bool PuedeVenderProductos(const Estacion& e) { return e.puesto != rol::kProductos && movimientosAbiertos(e); }
bool PuedeEgresarManuales(const Estacion& e) { return PuedeVenderProductos(e); }
bool PuedeIngresarProductos(const Estacion& e) {
    return e.puesto == rol::kAdministrador ||
           (e.puesto == rol::kProductos && e.usuario >= rol::kPrimerUsuarioConMovimientos);
}
bool PuedeIngresarManuales(const Estacion& e) {
    return e.puesto == rol::kAdministrador && e.usuario < rol::kPrimerUsuarioConMovimientos;
}
bool PuedeRegistrarDepositos(const Estacion& e) { return PuedeIngresarManuales(e); }

}  // namespace kelba::products
