#pragma once
// The studio counter's receipt on the 35-column frame.
#include "cashier/recibo35.h"
#include "core/money.h"

namespace kelba::studio {

// ---- the studio counter's receipt -------------------------------------------

struct LineaVentaRecibo {
    QString concepto;       // CONCEPTO as stored
    Money importe;          // IMPORTE
};

// The amounts come from the recorded sale (its lines, the cash it took and the
// change it computed), never from what a label shows.
struct ReciboEstudio {
    qint64 folio = 0;
    QDate fecha;             // the receipt date kept by the sale
    QString cliente;         // txtinombre as typed
    QList<LineaVentaRecibo> lineas;
    Money total;
    Money efectivo;
    Money cambio;
    QString operador;        // strNombreUsuario
};

// Draws the whole studio receipt into `p` (not sent); the words line is the
// total's.
void dibujarReciboEstudio(print::Printer& p, const LineasRazon& razon, const ReciboEstudio& r);

}  // namespace kelba::studio
