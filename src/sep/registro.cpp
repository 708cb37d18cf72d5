#include "sep/registro.h"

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
    // Windows the consoles open by name.
    RegistrarVentanaModal<frmCobrosSEP>(QStringLiteral("frmCobrosSEP"));
    RegistrarVentanaModal<frmjustisep>(QStringLiteral("frmjustisep"));
    RegistrarVentanaModal<frmcancelasep>(QStringLiteral("frmcancelasep"));
    RegistrarVentanaModal<frmcanceljustsep>(QStringLiteral("frmcanceljustsep"));
    RegistrarVentanaModal<frmbusqueda>(QStringLiteral("frmbusqueda"));
    RegistrarVentanaModal<frmrptcreasep>(QStringLiteral("frmrptcreasep"));
    RegistrarVentanaModal<frmrptgrupsep>(QStringLiteral("frmrptgrupsep"));
    // The group cashier console opens it on its selected student.
    RegistrarVentanaConducidaPorCredencial<frmCobrosSEP>(QStringLiteral("frmCobrosSEP"));
}

}  // namespace kelba::sep
