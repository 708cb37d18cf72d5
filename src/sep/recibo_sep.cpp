/*
 * Draws the SEP payment receipt and its reprint on Recibo35, both using the same frame settings
 * and the same payer header. The receipt prints the payment lines, totals with cash and change,
 * the amount in words and the debt lines. The reprint rebuilds one line from the stored row and
 * adds the current debt line, with no totals.
 */
#include "sep/recibo_sep.h"

#include "cashier/totales_recibo.h"
#include "sep/cuotas_sep.h"

namespace kelba::sep {

namespace {

// The frame of the tuition and other-income receipts, without ln11 and ln12;
// a settings line of blanks keeps its row.
Recibo35::Formato formatoSEP() {
    Recibo35::Formato f = Recibo35::Formato::centrado();
    f.lineasLn11Ln12 = false;
    f.blancosPresentes = true;
    return f;
}

// The frame's top and the payer: folio, credential, name and tuition.
void cabecera(Recibo35& rec, qint64 folio, const QString& credencial, const QString& nombre, const QString& colegiatura) {
    rec.encabezado();
    rec.folio(folio);
    rec.renglon(QStringLiteral("Credencial:  ") + credencial);
    rec.renglon(nombre.trimmed());
    rec.renglon(QStringLiteral("Colegiatura: ") + colegiatura);
}

}  // namespace

void dibujarReciboSEP(print::Printer& p, const LineasRazon& razon, const ReciboSEP& r) {
    Recibo35 rec(p, razon, formatoSEP(), QStringLiteral("recibo SEP"), r.credencial);
    // On the receipt the tuition prints rounded to whole pesos; the reprint prints it with
    // textoImporte instead.
    cabecera(rec, r.folio, r.credencial, r.nombre, QString::number(r.colegiatura.pesosRedondeados()));
    rec.renglon(QStringLiteral("Detalle del Pago: "));
    for (const QString& l : r.lineasPago) rec.renglon(l);
    const cashier::TotalesRecibo t = cashier::totalesRecibo(cashier::ClaseTotales::SinIva, r.importe, TasaIva(),
                                                            cashier::FilasEfectivo::pago(r.efectivo, r.cambio));
    rec.totales(t);
    rec.conLetra(t.conLetra());
    rec.reglaCierre();
    rec.renglon(QStringLiteral("DETALLE DE ADEUDO:"));
    for (const QString& l : r.lineasAdeudo) rec.renglon(l);
    rec.reglaCierre();
    rec.pie(-1, r.fecha, r.operador);
}

void dibujarReimpresionSEP(print::Printer& p, const LineasRazon& razon, const ReimpresionSEP& r) {
    Recibo35 rec(p, razon, formatoSEP(), QStringLiteral("reimpresion recibo SEP"), r.credencial);
    cabecera(rec, r.folio, r.credencial, r.nombre, r.colegiatura.textoImporte());
    rec.renglon(QStringLiteral("Detalle del Pago Reimpreso: "));
    // The line is built from the row's instalment, its trimmed area code and its amount in pesos,
    // for example "PagoSEP#2 com--$…--".
    rec.renglon(QStringLiteral("PagoSEP#%1 %2--$%3--").arg(r.numCobro).arg(r.area.trimmed(), r.importe.textoPesos()));
    rec.reglaCierre();
    rec.renglon(QStringLiteral("DETALLE DE ADEUDO ACTUAL:"));
    rec.renglon(r.lineaAdeudo);
    rec.reglaCierre();
    // The footer's working date falls back to the payment's own date when none was given.
    rec.pie(-1, r.fecha, r.operador, r.fechaTrabajo.isValid() ? r.fechaTrabajo : r.fecha);
}

}  // namespace kelba::sep
