#include "studio/ventanas_estudio.h"

#include "studio/Form4.h"
#include "studio/frmCobrosOtrosIngresos.h"
#include "studio/frmDepositosOtrosIngresos.h"
#include "widgets/conduccion.h"
#include "widgets/ventanas.h"

namespace kelba {

void RegistrarVentanasEstudio() {
    RegistrarVentanaModal<studio::frmCobrosOtrosIngresos>(QStringLiteral("frmCobrosOtrosIngresos"));
    RegistrarVentanaModal<studio::frmDepositosOtrosIngresos>(QStringLiteral("frmDepositosOtrosIngresos"));
    RegistrarVentanaModal<Form4>(QStringLiteral("Form4"));
    // The group cashier console opens it on its selected student.
    RegistrarVentanaConducidaPorCredencial<studio::frmCobrosOtrosIngresos>(QStringLiteral("frmCobrosOtrosIngresos"));
}

}  // namespace kelba
