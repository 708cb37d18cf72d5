#include "cardex/registro.h"

#include "cardex/frmconscalif.h"
#include "cardex/frmrptcardexcalifica.h"
#include "widgets/conduccion.h"
#include "widgets/ventanas.h"

namespace kelba::cardex {

void Registrar() {
    RegistrarVentanaModal<frmconscalif>(QStringLiteral("frmconscalif"));
    RegistrarVentanaModal<frmrptcardexcalifica>(QStringLiteral("frmrptcardexcalifica"));
    // The group cashier console opens it on its selected student.
    RegistrarVentanaConducidaPorCredencial<frmrptcardexcalifica>(QStringLiteral("frmrptcardexcalifica"));
}

}  // namespace kelba::cardex
