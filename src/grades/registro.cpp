#include "grades/registro.h"

#include "grades/ventanas_belleza.h"
#include "grades/ventanas_calificaciones.h"

namespace kelba::grades {

void Registrar() {
    // Windows the consoles open by name.
    RegistrarVentanasCalificaciones();
    RegistrarVentanasBelleza();
}

}  // namespace kelba::grades
