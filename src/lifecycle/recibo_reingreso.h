#pragma once
// The re-enrolment receipt: the 35-column frame, five rows lower and in the
// smaller size, with the concept, the week paid and the tuition split into
// subtotal and IVA (cashier::ClaseTotales::Reingreso); no cash or change rows.
#include "cashier/recibo35.h"
#include "core/iva.h"
#include "core/money.h"

#include <QDate>
#include <QString>

namespace kelba::lifecycle {

struct ReciboReingreso {
    qint64 folio = 0;
    QString credencial;
    QString nombre;
    QString semana;      // the week box as typed
    Money importe;       // the tuition, or the partial amount of an ABONO
    TasaIva tasaIva;     // the rate of `iva`, to the hundredth
    int tipoFolio = 0;   // ln11 and ln12 only for type 0
    QString operador;    // the cashier, after ln17
    QDate fecha;         // working date
};

// The frame's points of this receipt: the centred frame starting at row 5
// in size 8.
Recibo35::Formato formatoReciboReingreso();

// Draws the whole receipt into `p` (not sent).
void dibujarReciboReingreso(print::Printer& p, const LineasRazon& razon, const ReciboReingreso& r);

}  // namespace kelba::lifecycle
