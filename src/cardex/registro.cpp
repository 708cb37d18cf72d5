#include "cardex/registro.h"

#include "cardex/frmconscalif.h"
#include "cardex/frmrptcardexcalifica.h"
#include "widgets/ventanas.h"

namespace kelba::cardex {

void Registrar() {
    RegistrarVentanaModal<frmconscalif>(QStringLiteral("frmconscalif"));
    RegistrarVentanaModal<frmrptcardexcalifica>(QStringLiteral("frmrptcardexcalifica"));
}

}  // namespace kelba::cardex
