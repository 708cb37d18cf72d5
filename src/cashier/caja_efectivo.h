#pragma once
// The cash box every cash dialog shares (the tuition cashier's "Efectivo
// Recibido", the first-payment dialog, the other-income cashier): the box
// takes digits only, up to its places, and a digit more says so instead of
// being cut off; Backspace empties it (and the change shown beside it); Enter
// is the dialog's to accept, and `aceptar` checks the cash against the total
// with the shared messages.
#include "cashier/efectivo.h"

#include <QObject>
#include <optional>

class QLabel;
class QLineEdit;

namespace kelba::cashier {

class CajaEfectivo : public QObject {
public:
    // Attaches to the dialog's cash box; `cambio`, when given, is emptied
    // with the box.
    CajaEfectivo(QLineEdit* caja, QLabel* cambio = nullptr, int cifras = kCifrasEfectivo);

    // The box's key handler (the dialog's txtefec_KeyPress calls it first):
    // digits, Enter and Backspace pass, any other key gives the bell (7);
    // Backspace empties the box and gives 0; a digit beyond the box's places
    // is refused (0) with TextoCifrasEfectivo. True for Enter: the dialog
    // accepts.
    bool tecla(int& KeyAscii);

    bool vacia() const;
    // The cash typed, whole pesos; 0 when none.
    Money efectivo() const;
    // The cash against `total`: an empty box shows `textoVacio` (each dialog
    // words it its own way), too many digits TextoCifrasEfectivo, less than
    // the total kEfectivoInsuficiente ("Aviso"); each puts the focus back in
    // the box and gives nullopt.
    std::optional<Money> aceptar(Money total, const QString& textoVacio) const;

    QLineEdit* caja() const { return caja_; }
    int cifras() const { return cifras_; }

private:
    QLineEdit* caja_;
    QLabel* cambio_;
    int cifras_;
};

}  // namespace kelba::cashier
