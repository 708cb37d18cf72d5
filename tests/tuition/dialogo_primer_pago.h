#pragma once
// A student's first-payment dialog as the cashier opens it for him (his
// first payment's id, the week it starts), and a part of 300 paid in it.
#include "tuition/frmEfectivoInscrip.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

namespace kelba::test {

inline std::unique_ptr<tuition::frmEfectivoInscrip> DialogoPrimerPago(const QString& credencial, qint64 idPrimerPago,
                                                                      int anio = 2025, int semana = 11) {
    auto f = std::make_unique<tuition::frmEfectivoInscrip>();
    f->lblCredencial->setText(credencial);
    f->ParametrosPrimerPago(idPrimerPago, anio, semana, true, true, 0);
    f->show();
    return f;
}

inline void Pagar300(tuition::frmEfectivoInscrip& f) {
    f.txtAbono->setText(QStringLiteral("300"));
    f.txtefec->setText(QStringLiteral("300"));
    f.cmdAceptar->click();
}

}  // namespace kelba::test
