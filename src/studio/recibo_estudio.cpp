/*
 * Draws the studio counter's receipt onto the 35-column frame in the frame's printing order:
 * header, folio, client, each sale line, body rule, totals, the total in words, closing rule and
 * footer. Every amount comes from the recorded sale passed in.
 */
#include "studio/recibo_estudio.h"

#include "cashier/totales_recibo.h"

namespace kelba::studio {

// ---- the studio counter's receipt ---------------------------------------------

void dibujarReciboEstudio(print::Printer& p, const LineasRazon& razon, const ReciboEstudio& r) {
    Recibo35 recibo(p, razon, Recibo35::Formato::estudio(), QStringLiteral("recibo del estudio"), r.cliente);
    recibo.encabezado();
    recibo.folio(r.folio);

    recibo.renglon(QStringLiteral("Cliente:  ") + r.cliente);
    for (const LineaVentaRecibo& l : r.lineas) {
        recibo.renglonesEnPiezas(l.concepto);
        // Each line gets its own amount row right after its concept, formatted with two decimals.
        recibo.renglonImporte(QStringLiteral("IMPORTE --->"), l.importe.formato(QStringLiteral("0.00")));
    }
    recibo.reglaCuerpo();

    // Totals without VAT over the recorded total, with the cash received and change rows; the
    // words line below comes from these totals.
    const cashier::TotalesRecibo t = cashier::totalesRecibo(cashier::ClaseTotales::SinIva, r.total, TasaIva(),
                                                            cashier::FilasEfectivo::pago(r.efectivo, r.cambio));
    recibo.totales(t);
    recibo.conLetra(t.conLetra());
    recibo.reglaCierre();
    recibo.pie(0, r.fecha, r.operador);
}

}  // namespace kelba::studio
