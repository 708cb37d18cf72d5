/*
 * Binds the three student window names to the functions that open them. A console can then open
 * each window by name and pass it a list of arguments.
 */
#include "students/ventanas_alumnos.h"

#include "students/frmDatosAlumno.h"
#include "students/frmalumno.h"
#include "students/frmbuskeda.h"
#include "widgets/ventanas.h"

namespace kelba {

void RegistrarVentanasAlumnos() {
    RegistrarVentana(students::frmalumno::kNombreVentana,
                     [](QWidget* propietario, const QVariantList&) { students::AbrirFichaAlumno(propietario); });
    // From the menu the search only shows students: nobody takes its answer.
    RegistrarVentana(students::frmbuskeda::kNombreVentana, [](QWidget* propietario, const QVariantList&) {
        static_cast<void>(students::MostrarBusquedaAlumnos(propietario));
    });
    RegistrarVentana(students::frmDatosAlumno::kNombreVentana, [](QWidget* propietario, const QVariantList& argumentos) {
        // When there is no first argument, value(0) gives an invalid QVariant, and its toBool is
        // false.
        students::AbrirCredencialesAlumnos(propietario, argumentos.value(0).toBool());
    });
}

}  // namespace kelba
