#include "sep/registro.h"

#include "sep/frmCobrosSEP.h"
#include "widgets/ventanas.h"

namespace kelba::sep {

void Registrar() {
    // Windows the consoles open by name.
    RegistrarVentanaModal<frmCobrosSEP>(QStringLiteral("frmCobrosSEP"));
}

}  // namespace kelba::sep
