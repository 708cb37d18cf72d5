#include "staff/registro.h"

#include "staff/ventanas_personal.h"

namespace kelba::staff {

void Registrar() {
    // Windows the consoles open by name.
    RegistrarVentanasPersonal();
}

}  // namespace kelba::staff
