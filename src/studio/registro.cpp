#include "studio/registro.h"

#include "studio/otros_ingresos.h"
#include "studio/venta_estudio.h"
#include "studio/ventanas_estudio.h"

namespace kelba::studio {

void Registrar() {
    // The kinds of money work its saves keep in the station's journal.
    cashier::RegistrarTiposObra({kObraVentaEstudio, kObraCobroOtrosIngresos, kObraDepositoOtrosIngresos});
    // Windows the consoles open by name.
    RegistrarVentanasEstudio();
}

}  // namespace kelba::studio
