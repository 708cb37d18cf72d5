#include "receipts/ventanas_factura.h"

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

std::optional<int> LeerTasaIvaVentana() {
    std::optional<int> tasa;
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
    return QStringLiteral("No se imprimió la factura: %1").arg(motivo);
}

bool EnviarFactura(const FacturaImpresa& f) {
    try {
        ImprimirFactura(f);
    } catch (const print::PrinterNotReady& e) {
        ui::MsgBox(MensajeFacturaNoImpresa(e.mensaje()), ui::Buttons::Ok, ui::Icon::Exclamation,
                   QStringLiteral("¡Error!"));
        return false;
    }
    ui::MsgBox(kImpresionEnviada);
    return true;
}

}  // namespace kelba::receipts
