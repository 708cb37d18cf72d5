#include "cuts/registro.h"

#include "cuts/presupuesto_belleza.h"
#include "cuts/ventanas_cortes.h"

namespace kelba::cuts {

void Registrar() {
    // Server procedures the windows run by name.
    registrarProcedimientosCortes();
    // Windows the consoles open by name.
    RegistrarVentanasCortes();
}

}  // namespace kelba::cuts
