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
    RegistrarVentanaModal<frmpersonal>(frmpersonal::kNombreVentana);
    RegistrarVentanaModal<frmConsultaPersonal>(frmConsultaPersonal::kNombreVentana);
    RegistrarVentanaModal<frmpertransfer>(frmpertransfer::kNombreVentana);
    RegistrarVentanaModal<frmcambioplan>(frmcambioplan::kNombreVentana);
    RegistrarVentanaModal<frmLeerChecadas>(frmLeerChecadas::kNombreVentana);
    RegistrarVentanaModal<frmrptasistencia>(frmrptasistencia::kNombreVentana);
}

}  // namespace kelba
