/*
 * Helpers the invoice windows share: setting up the date box, reading the IVA rate over a
 * connection opened and closed around that read, the amount in words with bad input turned into an
 * empty text, and drawing an invoice and sending it to the printer.
 */
#include "receipts/ventanas_factura.h"

#include "cashier/envio.h"
#include "core/numeros.h"
#include "platform/print/print.h"
#include "platform/ui/control.h"
#include "platform/ui/ui.h"
#include "receipts/factura.h"
#include "session/dataaccess.h"

#include <QDateEdit>
#include <stdexcept>

namespace kelba::receipts {

QDateEdit* FechaFactura(QWidget* ventana) {
    auto* d = control<QDateEdit>(ventana, "DTPicker1");
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return d;
}

std::optional<TasaIva> LeerTasaIvaVentana() {
    std::optional<TasaIva> tasa;
    // When the read fails, `tasa` stays nullopt; the connection is closed afterwards whether the
    // read succeeded or not.
    Proteger([&tasa] {
        AbrirConexion();
        tasa = LeerTasaIva(cnConexion);
    });
    CerrarConexion();
    return tasa;
}

QString ImporteConLetraSeguro(const QString& importe) {
    try {
        return ImporteConLetra(importe);
    } catch (const std::invalid_argument&) {
        return {};
    }
}

QString MensajeFacturaNoImpresa(const QString& motivo) {
    return cashier::TextoNoSeImprimio(QString(), QStringLiteral("la factura"), motivo);
}

bool EnviarFactura(const FacturaImpresa& f) {
    print::Printer p;
    DibujarFactura(p, f);
    // When the printer did not take it, no confirmation is shown and false is returned.
    if (!cashier::EnviarSinGrabar(QStringLiteral("la factura"), p)) return false;
    ui::MsgBox(kImpresionEnviada);
    return true;
}

}  // namespace kelba::receipts
