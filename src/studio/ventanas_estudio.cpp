/*
 * Registers the studio and other-income windows under their window names so consoles can open them
 * as modal dialogs. The charges window is also registered a second time, so a console can open it
 * driven by a student credential.
 */
#include "studio/ventanas_estudio.h"

#include "studio/Form4.h"
#include "studio/frmCobrosOtrosIngresos.h"
#include "studio/frmDepositosOtrosIngresos.h"
#include "widgets/conduccion.h"
#include "widgets/ventanas.h"

namespace kelba {

void RegistrarVentanasEstudio() {
    RegistrarVentanaModal<studio::frmCobrosOtrosIngresos>(studio::frmCobrosOtrosIngresos::kNombreVentana);
    RegistrarVentanaModal<studio::frmDepositosOtrosIngresos>(studio::frmDepositosOtrosIngresos::kNombreVentana);
    RegistrarVentanaModal<studio::Form4>(studio::Form4::kNombreVentana);
    // The group cashier console opens it on its selected student.
    RegistrarVentanaConducidaPorCredencial<studio::frmCobrosOtrosIngresos>(studio::frmCobrosOtrosIngresos::kNombreVentana);
}

}  // namespace kelba
