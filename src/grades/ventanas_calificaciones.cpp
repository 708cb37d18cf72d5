/*
 * Registers the computing and English grade windows as modal windows, each under its own
 * kNombreVentana, so the consoles can open them by name. grades::Registrar calls this at start-up
 * together with the other registrations.
 */
#include "grades/ventanas_calificaciones.h"

#include "grades/frmcalifica.h"
#include "grades/frmcapturacalindiv.h"
#include "grades/frmgencalif.h"
#include "grades/frmimpboletas.h"
#include "grades/frmimpcali.h"
#include "widgets/ventanas.h"

namespace kelba {

// There are eight registrations; each window class must provide the kNombreVentana it is looked up
// by.
void RegistrarVentanasCalificaciones() {
    RegistrarVentanaModal<grades::frmcapturacalindiv>(grades::frmcapturacalindiv::kNombreVentana);
    RegistrarVentanaModal<grades::frmcapturaindiving>(grades::frmcapturaindiving::kNombreVentana);
    RegistrarVentanaModal<grades::frmimpcali>(grades::frmimpcali::kNombreVentana);
    RegistrarVentanaModal<grades::frmimpinding>(grades::frmimpinding::kNombreVentana);
    RegistrarVentanaModal<grades::frmimpboletas>(grades::frmimpboletas::kNombreVentana);
    RegistrarVentanaModal<grades::frmgencalif>(grades::frmgencalif::kNombreVentana);
    RegistrarVentanaModal<grades::opcgeneraaing>(grades::opcgeneraaing::kNombreVentana);
    RegistrarVentanaModal<grades::frmcalifica>(grades::frmcalifica::kNombreVentana);
}

}  // namespace kelba
