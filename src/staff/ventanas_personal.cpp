/*
 * Registers each of the six staff dialogs as a modal window under its kNombreVentana, so that a
 * console can open it by that name.
 */
#include "staff/ventanas_personal.h"

#include "staff/frmConsultaPersonal.h"
#include "staff/frmLeerChecadas.h"
#include "staff/frmcambioplan.h"
#include "staff/frmpersonal.h"
#include "staff/frmpertransfer.h"
#include "staff/frmrptasistencia.h"
#include "widgets/ventanas.h"

namespace kelba {

void RegistrarVentanasPersonal() {
    // Each registration uses the dialog's own kNombreVentana, the same name the dialog sets as its
    // object name.
    RegistrarVentanaModal<staff::frmpersonal>(staff::frmpersonal::kNombreVentana);
    RegistrarVentanaModal<staff::frmConsultaPersonal>(staff::frmConsultaPersonal::kNombreVentana);
    RegistrarVentanaModal<staff::frmpertransfer>(staff::frmpertransfer::kNombreVentana);
    RegistrarVentanaModal<staff::frmcambioplan>(staff::frmcambioplan::kNombreVentana);
    RegistrarVentanaModal<staff::frmLeerChecadas>(staff::frmLeerChecadas::kNombreVentana);
    RegistrarVentanaModal<staff::frmrptasistencia>(staff::frmrptasistencia::kNombreVentana);
}

}  // namespace kelba
