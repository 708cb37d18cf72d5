/*
 * Registers the enrolment life-cycle windows under their names so the consoles can open them by
 * name. Nine of them open as modal windows of their own class. The maintenance name instead runs
 * the older maintenance with the owner widget it is given.
 */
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
    // Each class is registered under the name spelt in its own kNombreVentana, so renaming one
    // there changes the name it is opened by here too.
    RegistrarVentanaModal<lifecycle::frmestatus>(lifecycle::frmestatus::kNombreVentana);
    RegistrarVentanaModal<lifecycle::frmalutransfer>(lifecycle::frmalutransfer::kNombreVentana);
    RegistrarVentanaModal<lifecycle::frmCorrecHorarioVac>(lifecycle::frmCorrecHorarioVac::kNombreVentana);
    RegistrarVentanaModal<lifecycle::frmCambioColeg>(lifecycle::frmCambioColeg::kNombreVentana);
    RegistrarVentanaModal<lifecycle::frmimportealtas>(lifecycle::frmimportealtas::kNombreVentana);
    RegistrarVentanaModal<lifecycle::frmDatosAlu>(lifecycle::frmDatosAlu::kNombreVentana);
    RegistrarVentanaModal<lifecycle::frmreingreso>(lifecycle::frmreingreso::kNombreVentana);
    RegistrarVentanaModal<lifecycle::frmbajvol>(lifecycle::frmbajvol::kNombreVentana);
    RegistrarVentanaModal<lifecycle::frmegreso>(lifecycle::frmegreso::kNombreVentana);
    // Loading it runs the older maintenance, and the pass closes it.
    RegistrarVentana(lifecycle::frmmantenimiento::kNombreVentana,
                     [](QWidget* propietario, const QVariantList&) { lifecycle::AbrirMantenimientoAnterior(propietario); });
}

}  // namespace kelba
