#include "students/registro.h"

#include "students/ventanas_alumnos.h"

namespace kelba::students {

void Registrar() {
    // Windows the consoles open by name.
    RegistrarVentanasAlumnos();
}

}  // namespace kelba::students
