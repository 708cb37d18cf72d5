#include "students/ventanas_alumnos.h"

#include "students/frmDatosAlumno.h"
#include "students/frmalumno.h"
#include "students/frmbuskeda.h"
#include "widgets/ventanas.h"

namespace kelba {

void RegistrarVentanasAlumnos() {
    RegistrarVentana(QStringLiteral("frmalumno"),
                     [](QWidget* propietario, const QVariantList&) { students::AbrirFichaAlumno(propietario); });
    RegistrarVentana(QStringLiteral("frmbuskeda"),
                     [](QWidget* propietario, const QVariantList&) { students::MostrarBusquedaAlumnos(propietario); });
    RegistrarVentana(QStringLiteral("frmDatosAlumno"), [](QWidget* propietario, const QVariantList& argumentos) {
        students::AbrirCredencialesAlumnos(propietario, argumentos.value(0).toBool());
    });
}

}  // namespace kelba
