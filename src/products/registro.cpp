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
    RegistrarVentanaModal<frmegresos>(frmegresos::kNombreVentana);
    RegistrarVentanaModal<frmingresos>(frmingresos::kNombreVentana);
    RegistrarVentanaModal<frmrptexmanuales>(frmrptexmanuales::kNombreVentana);
    RegistrarVentanaModal<frmrptingresos>(QStringLiteral("frmrptingresos"));
    RegistrarVentanaModal<frmrptegresosman>(QStringLiteral("frmrptegresosman"));
    RegistrarVentanaModal<frmrptmanporalumno>(frmrptmanporalumno::kNombreVentana);
    RegistrarVentanaModal<frmdep>(frmdep::kNombreVentana);
    RegistrarVentanaModal<frmrptdepositos>(frmrptdepositos::kNombreVentana);
}

}  // namespace kelba::products
