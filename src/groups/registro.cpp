#include "groups/registro.h"

#include "groups/presentados_anuales.h"
#include "groups/ventanas_grupos.h"

namespace kelba::groups {

void Registrar() {
    // Server procedures the annual export runs by name.
    RegistrarProcedimientosAnuales();
    // Windows the consoles open by name.
    RegistrarVentanasGrupos();
}

}  // namespace kelba::groups
