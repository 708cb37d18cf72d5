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
    RegistrarVentana(QStringLiteral("frmcancelaciones"), [](QWidget* propietario, const QVariantList& argumentos) {
        receipts::frmcancelaciones w(propietario);
        w.Parametros(argumentos.value(0).toString(), argumentos.value(1).toBool());
        ui::ShowModal(&w);
    });
    RegistrarVentanaModal<receipts::Form5>(QStringLiteral("Form5"));
    // The group cashier console opens it on its selected student.
    RegistrarVentanaConducidaPorCredencial<receipts::Form5>(QStringLiteral("Form5"));
    RegistrarVentanaModal<receipts::frmReimprimeRecibo>(QStringLiteral("frmReimprimeRecibo"));
    RegistrarVentanaModal<receipts::Form6>(QStringLiteral("Form6"));
    RegistrarVentanaModal<receipts::Form6x>(QStringLiteral("Form6x"));
    RegistrarVentanaModal<receipts::frmFacturaRecibos>(QStringLiteral("frmFacturaRecibos"));
}

}  // namespace kelba
