/*
 * Draws the receipts of SEP half payments on the 35-column frame. Each receipt starts at a given
 * row and returns the row where it ended. A list of receipts therefore stacks down one page by
 * passing each receipt's end row to the next.
 */
#include "sep_earlier/recibo_mitades_sep.h"

#include "cashier/totales_recibo.h"
#include "sep/recibo_sep.h"

namespace kelba::sep_earlier {

double dibujarReciboMitad(print::Printer& p, const LineasRazon& razon, const ReciboMitad& r, double fila) {
    Recibo35::Formato f = Recibo35::Formato::centrado();
    f.tamanoCabecera = 8;
    f.filasEnteras = true;
    // Whole rows and a given start row let a receipt begin exactly where the previous one ended.
    f.filaInicial = fila;
    f.cierreEnFuenteCuerpo = true;
    f.blancosPresentes = true;
    Recibo35 rec(p, razon, f, QStringLiteral("recibo SEP por mitades"), r.credencial);
    rec.encabezado();
    rec.folio(r.folio);
    rec.renglon(QStringLiteral("Credencial:  ") + r.credencial);
    rec.renglon(r.nombre);
    rec.renglon(QStringLiteral("Concepto: ") + r.concepto);
    // No tax is charged: the subtotal and the total are the half itself.
    rec.fuente(QStringLiteral("Courier New"), 10);
    // The SinIva class makes the subtotal and the total the half's own amount; the tax line is
    // printed anyway, with the text totalesRecibo gives for it.
    const cashier::TotalesRecibo t = cashier::totalesRecibo(cashier::ClaseTotales::SinIva, r.importe, TasaIva());
    rec.renglonImporte(QStringLiteral("SUBTOTAL --->"), t.textoSubtotal);
    rec.renglonImporte(QStringLiteral("I.V.A. --->"), t.textoIva);
    rec.renglonImporte(QStringLiteral("TOTAL --->"), t.textoTotal);
    rec.conLetra(t.conLetra());
    rec.reglaCierre();
    rec.pie(0, r.fecha, r.operador);
    // The three rows advanced after the footer separate this receipt from the next, because y() is
    // what the caller passes on as the next start row.
    rec.avanzar(3);
    return rec.y();
}

void dibujarRecibosMitades(print::Printer& p, const LineasRazon& razon, const QList<ReciboMitad>& recibos) {
    double fila = 0;
    QStringList folios;
    for (const ReciboMitad& r : recibos) {
        fila = dibujarReciboMitad(p, razon, r, fila);
        folios << QString::number(r.folio);
    }
    // A single receipt keeps whatever document name the printer already has; only a charge with
    // several halves gets one naming all their folios, e.g. folios 7 and 8 give "… folios 7 8
    // <credential>".
    if (recibos.size() > 1)
        p.setDocumentName(print::nombreDocumento({QStringLiteral("recibo SEP por mitades folios"),
                                                  folios.join(QLatin1Char(' ')), recibos.first().credencial}));
}

}  // namespace kelba::sep_earlier
