#include "receipts/registro.h"

#include "receipts/cancelacion.h"
#include "receipts/facturacion.h"
#include "receipts/ventanas_recibos.h"

namespace kelba::receipts {

void Registrar() {
    // The kinds of money work its saves keep in the station's journal.
    cashier::RegistrarTiposObra({kObraCancelacionCobro, kObraCancelacionPrimerPago, kObraCancelacionOtroIngreso, kObraFactura});
    // Windows the consoles open by name.
    RegistrarVentanasRecibos();
}

}  // namespace kelba::receipts
