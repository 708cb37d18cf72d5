/*
 * Draws the SEP justification receipt on Recibo35 with a frame set up for it, and splits the typed
 * concept into rows that fit. The header, folio, credential, name and concept rows come first,
 * then the totals without VAT and the amount in words, then the footer.
 */
#include "sep/recibo_justificacion_sep.h"

#include "cashier/totales_recibo.h"
#include "sep/justificacion_sep.h"
#include "sep/recibo_sep.h"

namespace kelba::sep {

namespace {

Recibo35::Formato formatoJustificacion() {
    Recibo35::Formato f = Recibo35::Formato::centrado();
    f.lineasLn11Ln12 = false;
    f.tamanoCabecera = 8;
    f.filasEnteras = true;
    f.cierreEnFuenteCuerpo = true;
    return f;
}

}  // namespace

QStringList PiezasConcepto(const QString& concepto) {
    QString t = concepto;
    // Each break character takes a column, as the receipt always counted them.
    t.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    // For example, an 80-character concept prints as rows of 36, 36 and 8 characters.
    return Recibo35::piezas(t.trimmed(), 36);
}

void dibujarReciboJustificacionSEP(print::Printer& p, const LineasRazon& razon, const ReciboJustificacionSEP& r) {
    Recibo35 rec(p, razon, formatoJustificacion(), QStringLiteral("recibo de justificacion SEP"), r.credencial);
    rec.encabezado();
    rec.folio(r.folio);
    rec.renglon(QStringLiteral("Credencial: ") + r.credencial);
    rec.renglon(r.nombre);
    rec.renglon(QStringLiteral("Concepto:"));
    rec.renglon(QStringLiteral("JUST. ") + EtiquetaCobro(r.numCobro) + QStringLiteral(" PAGO ARANCEL S.E.P. (") + r.area +
                QLatin1Char(')'));
    for (const QString& pieza : PiezasConcepto(r.concepto)) rec.renglon(pieza);
    rec.renglon(QStringLiteral("Horario: ") + r.horario);
    // The block in the body's face, not the frame's totals face: only its size changes.
    p.setFontSize(10);
    // The amount is the only input: the totals class and the rate decide the subtotal, VAT and
    // total texts printed below.
    const cashier::TotalesRecibo t = cashier::totalesRecibo(cashier::ClaseTotales::SinIva, r.importe, TasaIva());
    rec.renglonImporte(QStringLiteral("SUBTOTAL --->"), t.textoSubtotal);
    rec.renglonImporte(QStringLiteral("I.V.A. --->"), t.textoIva);
    rec.renglonImporte(QStringLiteral("TOTAL --->"), t.textoTotal);
    rec.conLetra(t.conLetra());
    rec.reglaCierre();
    rec.pie(-1, r.fecha, r.operador);
}

}  // namespace kelba::sep
