#include "lifecycle/ventanas_ciclo.h"

#include "lifecycle/frmreingreso.h"
#include "widgets/ventanas.h"

namespace kelba {

void RegistrarVentanasCicloEscolar() {
    RegistrarVentanaModal<lifecycle::frmreingreso>(QStringLiteral("frmreingreso"));
}

}  // namespace kelba
