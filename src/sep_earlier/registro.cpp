#include "sep_earlier/registro.h"

#include "sep_earlier/mitades_sep.h"
#include "sep_earlier/frmpagosep1.h"
#include "widgets/ventanas.h"

namespace kelba::sep_earlier {

void Registrar() {
    // The kinds of money work its saves keep in the station's journal.
    cashier::RegistrarTiposObra({kObraCobroMitades});
    // The menu opens frmpagosep1 and frmpagosep; frmpagosep2, the first under
    // a second name, is opened by name only.
    RegistrarVentanaModal<frmpagosep1>(frmpagosep1::kNombreVentana);
    RegistrarVentanaModal<frmpagosep2>(frmpagosep2::kNombreVentana);
    RegistrarVentanaModal<frmpagosep>(frmpagosep::kNombreVentana);
}

}  // namespace kelba::sep_earlier
