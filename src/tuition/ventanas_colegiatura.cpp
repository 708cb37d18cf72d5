#include "tuition/ventanas_colegiatura.h"

#include "tuition/Form1.h"
#include "tuition/Form9.h"
#include "tuition/ventana_cobro_repetido.h"
#include "widgets/ventanas.h"

namespace kelba {

void RegistrarVentanasColegiatura() {
    RegistrarVentanaModal<tuition::Form1>(QStringLiteral("Form1"));
    RegistrarVentanaModal<tuition::frmcobespecial>(QStringLiteral("frmcobespecial"));
    RegistrarVentanaModal<tuition::Form9>(QStringLiteral("Form9"));
}

}  // namespace kelba
