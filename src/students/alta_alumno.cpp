/*
 * Holds the registered new-student save in a function-local static: the setter replaces it and the
 * getter returns it.
 */
#include "students/alta_alumno.h"

namespace kelba::students {

namespace {
GuardarAlumnoNuevo& registrado() {
    static GuardarAlumnoNuevo f;
    return f;
}
}  // namespace

void setGuardarAlumnoNuevo(GuardarAlumnoNuevo guardar) { registrado() = std::move(guardar); }
const GuardarAlumnoNuevo& guardarAlumnoNuevo() { return registrado(); }

}  // namespace kelba::students
