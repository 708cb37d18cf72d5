#include "receipts/registro.h"

#include "receipts/ventanas_recibos.h"

namespace kelba::receipts {

void Registrar() {
    // Windows the consoles open by name.
    RegistrarVentanasRecibos();
}

}  // namespace kelba::receipts
