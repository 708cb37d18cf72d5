#include "cardex/registro.h"

#include "cardex/frmconscalif.h"
#include "cardex/frmrptcardexcalifica.h"
#include "widgets/conduccion.h"
#include "widgets/ventanas.h"

namespace kelba::cardex {

void Registrar() {
    RegistrarVentanaModal<frmconscalif>(frmconscalif::kNombreVentana);
    RegistrarVentanaModal<frmrptcardexcalifica>(frmrptcardexcalifica::kNombreVentana);
    // The group cashier console opens it on its selected student.
    RegistrarVentanaConducidaPorCredencial<frmrptcardexcalifica>(frmrptcardexcalifica::kNombreVentana);
}

}  // namespace kelba::cardex
