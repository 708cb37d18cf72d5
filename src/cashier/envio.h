#pragma once
// Sending a document after what it records was committed. The record stands
// whatever the printer does: when the document does not go, the cashier is
// told what was recorded (with its folio), that the document did not print
// and why, and is offered to send the same document again, as many times as
// he asks. A retry sends the document already drawn; it never records again.
#include <QString>
#include <functional>

namespace kelba::print {
class Printer;
}

namespace kelba::cashier {

// The one message of a document that did not print. `hecho` is what was
// recorded ("Se grabó el movimiento con el folio 12"); empty when nothing was
// (a reprint, a report card, a pass). `documento` names it ("el recibo").
QString TextoNoSeImprimio(const QString& hecho, const QString& documento, const QString& motivo);
// What the message adds when the document can be sent again.
inline const QString kOfrecerReenvio = QStringLiteral("\n¿Lo envío de nuevo a la impresora?");
inline const QString kTituloNoSeImprimio = QStringLiteral("No se imprimió");

// The same message, with an OK button alone, for a document that could not
// even be drawn (the campus lacks its receipt lines): nothing to send again.
void AvisarNoSeImprimio(const QString& hecho, const QString& documento, const QString& motivo);
inline const QString kSinRazonRecibo = QStringLiteral("el plantel no tiene sus datos de recibo (razon).");

// Calls `enviar` until the document goes (true) or the cashier gives up at the
// message (false). `enviar` throws print::PrinterNotReady, or any
// std::exception, when the document did not go; it only sends.
bool EnviarTrasGrabar(const QString& hecho, const QString& documento, const std::function<void()>& enviar);

// The document drawn in `p`: the first send is p.endDoc(), every retry sends
// the same pages to the configured device.
bool EnviarTrasGrabar(const QString& hecho, const QString& documento, print::Printer& p);

// A document whose printing records nothing: the same message without a record.
inline bool EnviarSinGrabar(const QString& documento, print::Printer& p) { return EnviarTrasGrabar({}, documento, p); }
inline bool EnviarSinGrabar(const QString& documento, const std::function<void()>& enviar) {
    return EnviarTrasGrabar({}, documento, enviar);
}

}  // namespace kelba::cashier
