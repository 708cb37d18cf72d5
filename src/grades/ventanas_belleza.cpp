/*
 * Registers the five beauty grade windows as modal windows, each under its class's kNombreVentana,
 * so the administrative console can open them by that name.
 */
#include "grades/ventanas_belleza.h"

#include "grades/frmbezaacademico.h"
#include "grades/frmbezacalific.h"
#include "grades/frmbezacapturaindcalif.h"
#include "grades/frmbezagenarchcalif.h"
#include "grades/frmbezaimpboleta.h"
#include "widgets/ventanas.h"

namespace kelba {

// Called from grades::Registrar at start-up, before any console asks for one of these windows.
void RegistrarVentanasBelleza() {
    RegistrarVentanaModal<grades::frmBezaGenArchCalif>(grades::frmBezaGenArchCalif::kNombreVentana);
    RegistrarVentanaModal<grades::frmBezacalific>(grades::frmBezacalific::kNombreVentana);
    RegistrarVentanaModal<grades::frmBezaCapturaIndCalif>(grades::frmBezaCapturaIndCalif::kNombreVentana);
    RegistrarVentanaModal<grades::frmBezaImpBoleta>(grades::frmBezaImpBoleta::kNombreVentana);
    RegistrarVentanaModal<grades::frmBezaAcademico>(grades::frmBezaAcademico::kNombreVentana);
}

}  // namespace kelba
