/*
 * Lays out the re-enrolment receipt on a printer. The format moves the centred 35-column frame
 * down and sets its header size. The drawing computes the subtotal and IVA split once, then feeds
 * the Recibo35 frame from top to bottom: heading, folio, student lines, the week in Courier,
 * totals, the amount in words, the closing rule and the footer.
 */
#include "lifecycle/recibo_reingreso.h"

#include "cashier/concepto_recibo.h"
#include "cashier/totales_recibo.h"

namespace kelba::lifecycle {

Recibo35::Formato formatoReciboReingreso() {
    Recibo35::Formato f = Recibo35::Formato::centrado();
    f.filaInicial = 5;
    f.tamanoCabecera = 8;
    return f;
}

void dibujarReciboReingreso(print::Printer& p, const LineasRazon& razon, const ReciboReingreso& r) {
    const QString courier = QStringLiteral("Courier New");
    // The totals are computed once, before the frame, so the totals rows and the amount in words
    // come from the same split.
    const cashier::TotalesRecibo t = cashier::totalesRecibo(cashier::ClaseTotales::Reingreso, r.importe, r.tasaIva);
    Recibo35 rec(p, razon, formatoReciboReingreso(), cashier::DocumentoRecibo(cashier::ClaseTotales::Reingreso),
                 r.credencial);
    rec.encabezado();
    rec.folio(r.folio);
    rec.renglon(QStringLiteral("Credencial: ") + r.credencial);
    rec.renglon(r.nombre);
    rec.renglon(QStringLiteral("Concepto: ") + cashier::ConceptoRecibo(cashier::ClaseTotales::Reingreso));
    rec.renglon(QStringLiteral("No. Colegiatura(s) que paga: 1"));
    rec.renglon(QStringLiteral("Detalle de Colegiatura(s) pagada(s): "));
    rec.fuente(courier, 8);
    rec.avanzar(0.7);
    // The week text goes out exactly as typed, at column 0 of the frame.
    rec.escribir(0, r.semana);
    rec.totales(t);
    rec.fuente(courier, 8);
    rec.conLetra(t.conLetra());
    rec.reglaCierre();
    rec.pie(r.tipoFolio, r.fecha, r.operador);
}

}  // namespace kelba::lifecycle
