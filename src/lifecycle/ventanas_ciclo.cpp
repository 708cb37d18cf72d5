#include "lifecycle/ventanas_ciclo.h"

#include "lifecycle/frmCambioColeg.h"
#include "lifecycle/frmCorrecHorarioVac.h"
#include "lifecycle/frmDatosAlu.h"
#include "lifecycle/frmalutransfer.h"
#include "lifecycle/frmestatus.h"
#include "lifecycle/frmimportealtas.h"
#include "lifecycle/frmmantenimiento.h"
#include "lifecycle/frmbajvol.h"
#include "lifecycle/frmegreso.h"
#include "lifecycle/frmreingreso.h"
#include "widgets/ventanas.h"

namespace kelba {

void RegistrarVentanasCiclo() {
    RegistrarVentanaModal<lifecycle::frmestatus>(QStringLiteral("frmestatus"));
    RegistrarVentanaModal<lifecycle::frmalutransfer>(QStringLiteral("frmalutransfer"));
    RegistrarVentanaModal<lifecycle::frmCorrecHorarioVac>(QStringLiteral("frmCorrecHorarioVac"));
    RegistrarVentanaModal<lifecycle::frmCambioColeg>(QStringLiteral("frmCambioColeg"));
    RegistrarVentanaModal<lifecycle::frmimportealtas>(QStringLiteral("frmimportealtas"));
    RegistrarVentanaModal<lifecycle::frmDatosAlu>(QStringLiteral("frmDatosAlu"));
    RegistrarVentanaModal<lifecycle::frmreingreso>(QStringLiteral("frmreingreso"));
    RegistrarVentanaModal<lifecycle::frmbajvol>(QStringLiteral("frmbajvol"));
    RegistrarVentanaModal<lifecycle::frmegreso>(QStringLiteral("frmegreso"));
    // Loading it runs the older maintenance, and the pass closes it.
    RegistrarVentana(QStringLiteral("frmmantenimiento"),
                     [](QWidget* propietario, const QVariantList&) { lifecycle::AbrirMantenimientoAnterior(propietario); });
}

}  // namespace kelba
