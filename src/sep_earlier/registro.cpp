#include "sep_earlier/registro.h"

#include "sep_earlier/frmpagosep1.h"
#include "widgets/ventanas.h"

namespace kelba::sep_earlier {

void Registrar() {
    // The menu opens frmpagosep1 and frmpagosep; frmpagosep2, the first under
    // a second name, is opened by name only.
    RegistrarVentanaModal<frmpagosep1>(QStringLiteral("frmpagosep1"));
    RegistrarVentanaModal<frmpagosep2>(QStringLiteral("frmpagosep2"));
    RegistrarVentanaModal<frmpagosep>(QStringLiteral("frmpagosep"));
}

}  // namespace kelba::sep_earlier
