/*
 * Registers the products subsystem with the console. It first declares the five kinds of money
 * work whose saves the station's journal keeps. It then registers ten modal windows, each under
 * the name it is opened by.
 */
#include "products/registro.h"

#include "products/manuales.h"
#include "products/productos.h"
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
    // The kinds of money work its saves keep in the station's journal.
    cashier::RegistrarTiposObra({kObraEntregaManual, kObraEntradaManual, kObraDepositoLibros, kObraVentaProductos, kObraEntradaProducto});
    RegistrarVentanaModal<frmProductVenta>(frmProductVenta::kNombreVentana);
    RegistrarVentanaModal<frmIngresaProduct>(frmIngresaProduct::kNombreVentana);
    RegistrarVentanaModal<frmegresos>(frmegresos::kNombreVentana);
    RegistrarVentanaModal<frmingresos>(frmingresos::kNombreVentana);
    RegistrarVentanaModal<frmrptexmanuales>(frmrptexmanuales::kNombreVentana);
    // The three listing windows pass this same constant to setObjectName, so the name a window is
    // opened by and its object name always match.
    RegistrarVentanaModal<frmrptingresos>(frmrptingresos::kNombreVentana);
    RegistrarVentanaModal<frmrptegresosman>(frmrptegresosman::kNombreVentana);
    RegistrarVentanaModal<frmrptmanporalumno>(frmrptmanporalumno::kNombreVentana);
    RegistrarVentanaModal<frmdep>(frmdep::kNombreVentana);
    RegistrarVentanaModal<frmrptdepositos>(frmrptdepositos::kNombreVentana);
}

}  // namespace kelba::products
