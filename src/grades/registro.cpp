#include "grades/registro.h"

#include "grades/ventanas_belleza.h"
#include "grades/captura_grupal.h"
#include "grades/ventanas_calificaciones.h"
#include "grades/ventanas_grupales.h"

namespace kelba::grades {

void Registrar() {
    // Windows the consoles open by name.
    RegistrarVentanasCalificaciones();
    RegistrarVentanasBelleza();
    RegistrarVentanasGrupales();
    // The grouped capture's recording, callable by name.
    registrarProcedimientosCapturaGrupal();
}

}  // namespace kelba::grades
