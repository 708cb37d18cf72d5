#include "lifecycle/ventanas_ciclo.h"

#include "lifecycle/frmbajvol.h"
#include "lifecycle/frmegreso.h"
#include "lifecycle/frmreingreso.h"
#include "widgets/ventanas.h"

namespace kelba {

void RegistrarVentanasCicloEscolar() {
    RegistrarVentanaModal<lifecycle::frmreingreso>(QStringLiteral("frmreingreso"));
    RegistrarVentanaModal<lifecycle::frmbajvol>(QStringLiteral("frmbajvol"));
    RegistrarVentanaModal<lifecycle::frmegreso>(QStringLiteral("frmegreso"));
}

}  // namespace kelba
