#include "grades/ventanas_calificaciones.h"

#include "grades/frmcalifica.h"
#include "grades/frmcapturacalindiv.h"
#include "grades/frmgencalif.h"
#include "grades/frmimpboletas.h"
#include "grades/frmimpcali.h"
#include "widgets/ventanas.h"

namespace kelba {

void RegistrarVentanasCalificaciones() {
    RegistrarVentanaModal<grades::frmcapturacalindiv>(QStringLiteral("frmcapturacalindiv"));
    RegistrarVentanaModal<grades::frmcapturaindiving>(QStringLiteral("frmcapturaindiving"));
    RegistrarVentanaModal<grades::frmimpcali>(QStringLiteral("frmimpcali"));
    RegistrarVentanaModal<grades::frmimpinding>(QStringLiteral("frmimpinding"));
    RegistrarVentanaModal<grades::frmimpboletas>(grades::frmimpboletas::kNombreVentana);
    RegistrarVentanaModal<grades::frmgencalif>(QStringLiteral("frmgencalif"));
    RegistrarVentanaModal<grades::opcgeneraaing>(QStringLiteral("opcgeneraaing"));
    RegistrarVentanaModal<grades::frmcalifica>(grades::frmcalifica::kNombreVentana);
}

}  // namespace kelba
