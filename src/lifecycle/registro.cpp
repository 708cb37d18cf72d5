#include "lifecycle/registro.h"

#include "lifecycle/ventana_avance_mantenimiento.h"
#include "lifecycle/ventanas_ciclo.h"

namespace kelba::lifecycle {

void Registrar() {
    // Windows the consoles open by name.
    RegistrarVentanasCiclo();
    // Hook: the weekly maintenance that the administrative console starts.
    InstalarMantenimientoSemanal();
}

}  // namespace kelba::lifecycle
