/*
 * Registers the four group-grade windows as modal windows under their kNombreVentana, so the
 * consoles can open them by name. grades::Registrar calls this at start-up.
 */
#include "grades/ventanas_grupales.h"

#include "grades/frmCalificacionesGrupalGral.h"
#include "grades/frmlistas.h"
#include "grades/frmrptReporteAgrupadoCalificaciones.h"
#include "grades/frmrptxlslistanegra.h"
#include "widgets/ventanas.h"

namespace kelba {

void RegistrarVentanasGrupales() {
    RegistrarVentanaModal<grades::frmCalificacionesGrupalGral>(grades::frmCalificacionesGrupalGral::kNombreVentana);
    RegistrarVentanaModal<grades::frmrptReporteAgrupadoCalificaciones>(
        grades::frmrptReporteAgrupadoCalificaciones::kNombreVentana);
    RegistrarVentanaModal<grades::frmrptxlslistanegra>(grades::frmrptxlslistanegra::kNombreVentana);
    RegistrarVentanaModal<grades::frmlistas>(grades::frmlistas::kNombreVentana);
}

}  // namespace kelba
