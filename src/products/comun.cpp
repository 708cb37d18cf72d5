#include "products/comun.h"

#include "session/roles.h"

namespace kelba::products {

namespace {
constexpr qint32 kUsuarioMovimientos = 400;

bool movimientosAbiertos(int puesto, qint32 usuario) {
    if (puesto == rol::kAdministrador) return true;
    if (usuario < kUsuarioMovimientos) return false;
    switch (puesto) {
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

bool PuedeVenderProductos(int puesto, qint32 usuario) {
    return puesto != rol::kProductos && movimientosAbiertos(puesto, usuario);
}
bool PuedeEgresarManuales(int puesto, qint32 usuario) { return PuedeVenderProductos(puesto, usuario); }
bool PuedeIngresarProductos(int puesto, qint32 usuario) {
    return puesto == rol::kAdministrador || (puesto == rol::kProductos && usuario >= kUsuarioMovimientos);
}
bool PuedeIngresarManuales(int puesto, qint32 usuario) {
    return puesto == rol::kAdministrador && usuario < kUsuarioMovimientos;
}
bool PuedeRegistrarDepositos(int puesto, qint32 usuario) { return PuedeIngresarManuales(puesto, usuario); }

}  // namespace kelba::products
