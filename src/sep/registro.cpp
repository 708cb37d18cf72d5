#include "sep/registro.h"

#include "sep/cancelacion_sep.h"
#include "sep/cobro_sep.h"
#include "sep/justificacion_sep.h"
#include "sep/frmCobrosSEP.h"
#include "sep/frmbusqueda.h"
#include "sep/frmcancelasep.h"
#include "sep/frmjustisep.h"
#include "sep/frmrptcreasep.h"
#include "sep/frmrptgrupsep.h"
#include "widgets/conduccion.h"
#include "widgets/ventanas.h"

namespace kelba::sep {

void Registrar() {
    // The kinds of money work its saves keep in the station's journal.
    cashier::RegistrarTiposObra({kObraCancelacionPagoArancel, kObraCancelacionJustificacionArancel, kObraPagoSEP, kObraJustificacionSEPCaja, kObraJustificacionArancel});
    // Windows the consoles open by name.
    RegistrarVentanaModal<frmCobrosSEP>(frmCobrosSEP::kNombreVentana);
    RegistrarVentanaModal<frmjustisep>(frmjustisep::kNombreVentana);
    RegistrarVentanaModal<frmcancelasep>(frmcancelasep::kNombreVentana);
    RegistrarVentanaModal<frmcanceljustsep>(frmcanceljustsep::kNombreVentana);
    RegistrarVentanaModal<frmbusqueda>(frmbusqueda::kNombreVentana);
    RegistrarVentanaModal<frmrptcreasep>(frmrptcreasep::kNombreVentana);
    RegistrarVentanaModal<frmrptgrupsep>(frmrptgrupsep::kNombreVentana);
    // The group cashier console opens it on its selected student.
    RegistrarVentanaConducidaPorCredencial<frmCobrosSEP>(frmCobrosSEP::kNombreVentana);
}

}  // namespace kelba::sep
