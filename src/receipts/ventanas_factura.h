#pragma once
// What the three invoice windows share: the date box, the IVA rate read when
// a window opens, the amount in words, and sending the invoice.
#include "core/iva.h"

#include <QString>
#include <optional>

class QDateEdit;
class QWidget;

namespace kelba::receipts {

struct FacturaImpresa;

inline const QString kSinTasaIva =
    QStringLiteral("No hay tasa de I.V.A. registrada (tabla iva); no se puede imprimir la factura");
inline const QString kImporteInvalido = QStringLiteral("Escribe un importe válido para la factura");

// The window's date box `DTPicker1`.
QDateEdit* FechaFactura(QWidget* ventana);
// Opens the connection, reads the rate and closes it; a failure is shown.
std::optional<TasaIva> LeerTasaIvaVentana();
// "(" + the words + " 00/100 M.N.)"; empty for a text that is no amount.
QString ImporteConLetraSeguro(const QString& importe);
// Prints the invoice and says so; a printer that did not take it is said
// instead, with the offer to send it again. True when it was sent.
bool EnviarFactura(const FacturaImpresa& f);
// The reason shown when an invoice did not reach the printer.
QString MensajeFacturaNoImpresa(const QString& motivo);

}  // namespace kelba::receipts
