#include "grades/ventanas_belleza.h"

#include "grades/frmbezaacademico.h"
#include "grades/frmbezacalific.h"
#include "grades/frmbezacapturaindcalif.h"
#include "grades/frmbezagenarchcalif.h"
#include "grades/frmbezaimpboleta.h"
#include "widgets/ventanas.h"

namespace kelba {

void RegistrarVentanasBelleza() {
    RegistrarVentanaModal<grades::frmBezaGenArchCalif>(QStringLiteral("frmBezaGenArchCalif"));
    RegistrarVentanaModal<grades::frmBezacalific>(QStringLiteral("frmBezacalific"));
    RegistrarVentanaModal<grades::frmBezaCapturaIndCalif>(QStringLiteral("frmBezaCapturaIndCalif"));
    RegistrarVentanaModal<grades::frmBezaImpBoleta>(QStringLiteral("frmBezaImpBoleta"));
    RegistrarVentanaModal<grades::frmBezaAcademico>(QStringLiteral("frmBezaAcademico"));
}

}  // namespace kelba
