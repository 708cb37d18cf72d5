#include "studio/registro.h"

#include "studio/ventanas_estudio.h"

namespace kelba::studio {

void Registrar() {
    // Windows the consoles open by name.
    RegistrarVentanasEstudio();
}

}  // namespace kelba::studio
