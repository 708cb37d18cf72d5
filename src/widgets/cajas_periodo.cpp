/*
 * Shared key handling and helpers for the year and week boxes of period windows. The year box gets
 * a validator that trims blanks before cutting to four characters, and PasoCajaPeriodo runs a
 * box's own validator to refuse a stepped number the box would alter.
 */
#include "widgets/cajas_periodo.h"

#include "core/periodo.h"
#include "core/teclas.h"
#include "platform/ui/ui.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>
#include <algorithm>

namespace kelba {

namespace {

constexpr int kLargoAnio = 4;

// The year box's length counted without the blanks around the text.
class AnioRecortado : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& texto, int& pos) const override {
        int delante = 0;
        while (delante < texto.size() && texto.at(delante).isSpace()) ++delante;
        texto = texto.trimmed().left(kLargoAnio);
        // The cursor moves back by the leading blanks removed and stays within the trimmed text.
        pos = std::clamp(pos - delante, 0, int(texto.size()));
        // Never rejects: it only rewrites the text.
        return Acceptable;
    }
};

}  // namespace

void CajaDeAnio(QLineEdit* anio) {
    // The length is the validator's: the box's own would cut a pasted text
    // before its blanks are taken off.
    anio->setMaxLength(32767);
    anio->setValidator(new AnioRecortado(anio));
}

bool TeclaDeCajaPeriodo(int& KeyAscii, const std::function<void()>& alBorrar) {
    if (!TeclaDeDigitos(KeyAscii)) return false;
    // Backspace gets past the digit filter and also makes the window forget its period; only Enter
    // returns true.
    if (KeyAscii == 8 && alBorrar) alBorrar();
    return KeyAscii == 13;
}

bool TeclaDeCajaPeriodo(int& KeyAscii, QLabel* inicio, QLabel* fin, QPushButton* verReporte) {
    return TeclaDeCajaPeriodo(KeyAscii, [=] {
        inicio->clear();
        fin->clear();
        verReporte->setEnabled(false);
    });
}

void EnterEnAnio(QLineEdit* anio, QWidget* siguiente) {
    if (AnioConsulta(anio->text())) {
        siguiente->setFocus();
    } else {
        ui::MsgBox(QStringLiteral("introduce un año valido a consultar"));
        anio->setFocus();
    }
}

bool PasoCajaPeriodo(QLineEdit* caja, int paso) {
    const QString nuevo = QString::number(caja->text().trimmed().toInt() + paso);
    if (caja->maxLength() < nuevo.size()) return false;
    if (const QValidator* v = caja->validator()) {
        QString cabe = nuevo;
        int pos = int(cabe.size());
        // A validator that changes the text counts as a refusal: stepping "9999" by 1 gives
        // "10000", the year validator cuts it to "1000", and the box is left as it was.
        if (v->validate(cabe, pos) == QValidator::Invalid || cabe != nuevo) return false;
    }
    caja->setText(nuevo);
    return true;
}

}  // namespace kelba
