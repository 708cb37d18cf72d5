#include "products/registro.h"

#include "products/frmIngresaProduct.h"
#include "products/frmProductVenta.h"
#include "products/frmdep.h"
#include "products/frmegresos.h"
#include "products/frmingresos.h"
#include "products/frmrptexmanuales.h"
#include "products/ventana_listados_manuales.h"
#include "widgets/ventanas.h"

namespace kelba::products {

void Registrar() {
    RegistrarVentanaModal<frmProductVenta>(QStringLiteral("frmProductVenta"));
    RegistrarVentanaModal<frmIngresaProduct>(QStringLiteral("frmIngresaProduct"));
    RegistrarVentanaModal<frmegresos>(QStringLiteral("frmegresos"));
    RegistrarVentanaModal<frmingresos>(QStringLiteral("frmingresos"));
    RegistrarVentanaModal<frmrptexmanuales>(QStringLiteral("frmrptexmanuales"));
    RegistrarVentanaModal<frmrptingresos>(QStringLiteral("frmrptingresos"));
    RegistrarVentanaModal<frmrptegresosman>(QStringLiteral("frmrptegresosman"));
    RegistrarVentanaModal<frmrptmanporalumno>(QStringLiteral("frmrptmanporalumno"));
    RegistrarVentanaModal<frmdep>(QStringLiteral("frmdep"));
    RegistrarVentanaModal<frmrptdepositos>(QStringLiteral("frmrptdepositos"));
}

}  // namespace kelba::products
