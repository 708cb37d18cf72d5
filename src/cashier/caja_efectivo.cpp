/*
 * Wraps a dialog's cash line edit in a helper parented to it, so the helper is deleted with the
 * box; tecla filters keys as they are typed, and aceptar does the final check through
 * RevisarEfectivo, turning each shortfall into its message.
 */
#include "cashier/caja_efectivo.h"

#include "core/teclas.h"
#include "platform/ui/ui.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace kelba::cashier {

CajaEfectivo::CajaEfectivo(QLineEdit* caja, QLabel* cambio, int cifras)
    : QObject(caja), caja_(caja), cambio_(cambio), cifras_(cifras) {
    // Digits of any length: a pasted amount longer than the box allows stays
    // whole, and the check says so, instead of being cut to the box.
    caja_->setMaxLength(32767);
    // The validator only keeps out non-digits; the place limit is kept by tecla and by
    // RevisarEfectivo, not by the box.
    caja_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), caja_));
}

bool CajaEfectivo::tecla(int& KeyAscii) {
    if (!TeclaDeDigitos(KeyAscii)) return false;
    if (KeyAscii == 8) {
        caja_->clear();
        if (cambio_) cambio_->clear();
        KeyAscii = 0;
        return false;
    }
    if (KeyAscii == 13) return true;
    // Counts what would remain after the typed digit replaces the selection: with six places and
    // "123456" typed, nothing selected gives 6 and the digit is refused, while "56" selected gives
    // 4 and it goes in.
    if (caja_->text().size() - caja_->selectedText().size() >= cifras_) {
        KeyAscii = 0;
        ui::MsgBox(TextoCifrasEfectivo(cifras_), ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Aviso"));
        caja_->setFocus();
    }
    return false;
}

bool CajaEfectivo::vacia() const { return caja_->text().trimmed().isEmpty(); }

Money CajaEfectivo::efectivo() const { return ImporteTecleado(caja_->text()).value_or(Money()); }

std::optional<Money> CajaEfectivo::aceptar(Money total, const QString& textoVacio) const {
    const RevisionEfectivo r = RevisarEfectivo(caja_->text(), total, cifras_);
    switch (r.falta) {
    case FaltaEfectivo::Ninguna:
        return r.efectivo;
    case FaltaEfectivo::Vacio:
        ui::MsgBox(textoVacio);
        break;
    case FaltaEfectivo::Cifras:
        ui::MsgBox(TextoCifrasEfectivo(cifras_), ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Aviso"));
        break;
    case FaltaEfectivo::Insuficiente:
        ui::MsgBox(kEfectivoInsuficiente, ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Aviso"));
        break;
    }
    caja_->setFocus();
    return std::nullopt;
}

}  // namespace kelba::cashier
