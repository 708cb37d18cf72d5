#include "widgets/cajas_periodo.h"

#include "core/periodo.h"
#include "core/teclas.h"
#include "platform/ui/ui.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kelba {

bool TeclaDeCajaPeriodo(int& KeyAscii, const std::function<void()>& alBorrar) {
    if (!TeclaDeDigitos(KeyAscii)) return false;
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
    caja->setText(nuevo);
    return true;
}

}  // namespace kelba
