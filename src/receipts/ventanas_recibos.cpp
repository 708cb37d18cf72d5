#include "receipts/ventanas_recibos.h"

#include "receipts/Form5.h"
#include "receipts/Form6.h"
#include "receipts/Form6x.h"
#include "receipts/frmFacturaRecibos.h"
#include "receipts/frmReimprimeRecibo.h"
#include "receipts/frmcancelaciones.h"
#include "widgets/conduccion.h"
#include "widgets/ventanas.h"

namespace kelba {

void RegistrarVentanasRecibos() {
    // Prepared with (title, first-payment mode), as the console's two items give them.
    RegistrarVentana(receipts::frmcancelaciones::kNombreVentana, [](QWidget* propietario, const QVariantList& argumentos) {
        receipts::frmcancelaciones w(propietario);
        w.Parametros(argumentos.value(0).toString(), argumentos.value(1).toBool());
        ui::ShowModal(&w);
    });
    RegistrarVentanaModal<receipts::Form5>(receipts::Form5::kNombreVentana);
    // The group cashier console opens it on its selected student.
    RegistrarVentanaConducidaPorCredencial<receipts::Form5>(receipts::Form5::kNombreVentana);
    RegistrarVentanaModal<receipts::frmReimprimeRecibo>(receipts::frmReimprimeRecibo::kNombreVentana);
    RegistrarVentanaModal<receipts::Form6>(receipts::Form6::kNombreVentana);
    RegistrarVentanaModal<receipts::Form6x>(receipts::Form6x::kNombreVentana);
    RegistrarVentanaModal<receipts::frmFacturaRecibos>(receipts::frmFacturaRecibos::kNombreVentana);
}

}  // namespace kelba
