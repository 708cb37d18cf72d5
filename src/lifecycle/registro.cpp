#include "lifecycle/registro.h"

#include "lifecycle/correcciones.h"
#include "lifecycle/reingreso.h"
#include "lifecycle/ventana_avance_mantenimiento.h"
#include "lifecycle/ventanas_ciclo.h"

namespace kelba::lifecycle {

void Registrar() {
    // The kinds of money work its saves keep in the station's journal.
    cashier::RegistrarTiposObra({kObraMoverSemana, kObraReingreso});
    // Windows the consoles open by name.
    RegistrarVentanasCiclo();
    // Hook: the weekly maintenance that the administrative console starts.
    InstalarMantenimientoSemanal();
}

}  // namespace kelba::lifecycle
