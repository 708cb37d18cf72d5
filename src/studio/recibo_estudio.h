#pragma once
// The studio counter's receipt on the 35-column frame.
#include "cashier/recibo35.h"

namespace kelba::studio {

// ---- the studio counter's receipt -------------------------------------------

struct LineaVentaRecibo {
    QString concepto;       // CONCEPTO as stored
    qint64 importe = 0;     // IMPORTE, centavos
};

struct ReciboEstudio {
    qint64 folio = 0;
    QDate fecha;             // the receipt date kept by the sale
    QString cliente;         // txtinombre as typed
    QList<LineaVentaRecibo> lineas;
    QString total;           // text of txtAbono (whole pesos)
    QString efectivo;        // text of txtefec
    QString cambio;          // caption of lblCambio (already ending in ".00")
    QString conLetra;        // caption of Label31
    QString operador;        // strNombreUsuario
};

// Draws the whole studio receipt into `p` (not sent).
void dibujarReciboEstudio(print::Printer& p, const LineasRazon& razon, const ReciboEstudio& r);

}  // namespace kelba::studio
