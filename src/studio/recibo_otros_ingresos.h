#pragma once
// The other-income receipt: the 35-column frame with the credential, the
// person's name and the concept in its body.
#include "cashier/recibo35.h"
#include "core/money.h"

namespace kelba::studio {

struct ReciboOtrosIngresos {
    qint64 folio = 0;
    QDate fecha;           // day of the charge
    QString credencial;    // the student's credential, or "0"
    QString nombre;        // the student's or the named person's name
    QString concepto;      // as typed (line breaks kept)
    Money importe;         // what was recorded (its words print under the totals)
    Money efectivo;
    Money cambio;
    QString operador;      // the cashier who prints
    bool cancelado = false;  // a cancelled charge printed again says so
};

inline const QString kMarcaCancelado = QStringLiteral("*** RECIBO CANCELADO ***");

// The frame's points of this receipt: ln01 at column 2, ln02..ln06 centred,
// ln07..ln09 on half columns, the folio ending at column 31, no ln11/ln12.
Recibo35::Formato formatoReciboOtrosIngresos();

// Draws the whole receipt into `p` (not sent).
void dibujarReciboOtrosIngresos(print::Printer& p, const LineasRazon& razon, const ReciboOtrosIngresos& r);

}  // namespace kelba::studio
