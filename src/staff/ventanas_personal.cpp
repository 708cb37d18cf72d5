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
    RegistrarVentanaModal<frmpersonal>(QStringLiteral("frmpersonal"));
    RegistrarVentanaModal<frmConsultaPersonal>(QStringLiteral("frmConsultaPersonal"));
    RegistrarVentanaModal<frmpertransfer>(QStringLiteral("frmpertransfer"));
    RegistrarVentanaModal<frmcambioplan>(QStringLiteral("frmcambioplan"));
    RegistrarVentanaModal<frmLeerChecadas>(QStringLiteral("frmLeerChecadas"));
    RegistrarVentanaModal<frmrptasistencia>(QStringLiteral("frmrptasistencia"));
}

}  // namespace kelba
