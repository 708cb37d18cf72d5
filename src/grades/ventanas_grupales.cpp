#include "grades/ventanas_grupales.h"

#include "grades/frmCalificacionesGrupalGral.h"
#include "grades/frmlistas.h"
#include "grades/frmrptReporteAgrupadoCalificaciones.h"
#include "grades/frmrptxlslistanegra.h"
#include "widgets/ventanas.h"

namespace kelba {

void RegistrarVentanasGrupales() {
    RegistrarVentanaModal<grades::frmCalificacionesGrupalGral>(QStringLiteral("frmCalificacionesGrupalGral"));
    RegistrarVentanaModal<grades::frmrptReporteAgrupadoCalificaciones>(
        QStringLiteral("frmrptReporteAgrupadoCalificaciones"));
    RegistrarVentanaModal<grades::frmrptxlslistanegra>(QStringLiteral("frmrptxlslistanegra"));
    RegistrarVentanaModal<grades::frmlistas>(QStringLiteral("frmlistas"));
}

}  // namespace kelba
