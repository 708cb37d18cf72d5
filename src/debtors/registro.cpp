#include "debtors/registro.h"

#include "debtors/frmdeudores.h"
#include "debtors/frmdeudoresv.h"
#include "debtors/ventanas_deudores.h"
#include "lifecycle/frmmantenimiento.h"
#include "widgets/ventanas.h"

namespace kelba::debtors {

void Registrar() {
    // Windows the consoles open by name.
    RegistrarVentanasDeudores();
    RegistrarVentanaDeudoresVacaciones();
    // "Consultar Deudores" of the older maintenance window.
    lifecycle::setAbrirDeudoresComputacion(
        [](QWidget* padre) { AbrirVentana(frmdeudorescomp::kNombreVentana, padre); });
}

}  // namespace kelba::debtors
