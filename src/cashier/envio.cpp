/*
 * Builds the one "did not print" message and sends a document after its record is committed,
 * offering the cashier retries until it goes or he declines. The loop shows each failure, taken
 * from PrinterNotReady's message or any std::exception's text, in a Retry/Cancel box. The Printer
 * overload copies the drawn pages first, so its first try ends the document and later tries resend
 * that copy.
 */
#include "cashier/envio.h"

#include "platform/print/print.h"
#include "platform/ui/ui.h"

#include <memory>
#include <utility>

namespace kelba::cashier {

QString TextoNoSeImprimio(const QString& hecho, const QString& documento, const QString& motivo) {
    // With hecho empty and documento "el recibo", this gives "No se imprimió el recibo", then ": "
    // and the reason.
    const QString falta = hecho.isEmpty() ? QStringLiteral("No se imprimió %1").arg(documento)
                                          : QStringLiteral("%1, pero no se imprimió %2").arg(hecho, documento);
    return QStringLiteral("%1: %2").arg(falta, motivo);
}

void AvisarNoSeImprimio(const QString& hecho, const QString& documento, const QString& motivo) {
    ui::MsgBox(TextoNoSeImprimio(hecho, documento, motivo), ui::Buttons::Ok, ui::Icon::Exclamation, kTituloNoSeImprimio);
}

bool EnviarTrasGrabar(const QString& hecho, const QString& documento, const std::function<void()>& enviar) {
    for (;;) {
        QString motivo;
        try {
            enviar();
            return true;
        } catch (const print::PrinterNotReady& e) {
            motivo = e.mensaje();
        } catch (const std::exception& e) {
            motivo = QString::fromUtf8(e.what());
        }
        if (ui::MsgBox(TextoNoSeImprimio(hecho, documento, motivo) + kOfrecerReenvio, ui::Buttons::RetryCancel,
                       ui::Icon::Exclamation, kTituloNoSeImprimio) != ui::Answer::Retry)
            return false;
    }
}

bool EnviarTrasGrabar(const QString& hecho, const QString& documento, print::Printer& p) {
    // endDoc() discards what it could not send: keep the pages for the retries.
    print::Document paginas = p.document();
    while (paginas.pages.size() > 1 && paginas.pages.last().empty()) paginas.pages.removeLast();
    bool primero = true;
    return EnviarTrasGrabar(hecho, documento, [&] {
        // std::exchange clears primero on the first call, so a retry never calls endDoc() again,
        // even when endDoc() threw.
        if (std::exchange(primero, false)) {
            p.endDoc();
            return;
        }
        const std::shared_ptr<print::Device> d = print::currentDevice();
        // No configured device is treated as a printer not ready, so the cashier is offered
        // another try.
        if (!d) throw print::PrinterNotReady();
        d->send(paginas);
    });
}

}  // namespace kelba::cashier
