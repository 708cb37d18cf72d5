#include "lifecycle/ventanas_ciclo.h"

#include "lifecycle/frmCambioColeg.h"
#include "lifecycle/frmCorrecHorarioVac.h"
#include "lifecycle/frmDatosAlu.h"
#include "lifecycle/frmalutransfer.h"
#include "lifecycle/frmestatus.h"
#include "lifecycle/frmimportealtas.h"
#include "lifecycle/frmmantenimiento.h"
#include "widgets/ventanas.h"

namespace kelba {

void RegistrarVentanasCiclo() {
    RegistrarVentanaModal<lifecycle::frmestatus>(QStringLiteral("frmestatus"));
    RegistrarVentanaModal<lifecycle::frmalutransfer>(QStringLiteral("frmalutransfer"));
    RegistrarVentanaModal<lifecycle::frmCorrecHorarioVac>(QStringLiteral("frmCorrecHorarioVac"));
    RegistrarVentanaModal<lifecycle::frmCambioColeg>(QStringLiteral("frmCambioColeg"));
    RegistrarVentanaModal<lifecycle::frmimportealtas>(QStringLiteral("frmimportealtas"));
    RegistrarVentanaModal<lifecycle::frmDatosAlu>(QStringLiteral("frmDatosAlu"));
    // Loading it runs the older maintenance, and the pass closes it.
    RegistrarVentana(QStringLiteral("frmmantenimiento"),
                     [](QWidget* propietario, const QVariantList&) { lifecycle::AbrirMantenimientoAnterior(propietario); });
}

}  // namespace kelba
