/*
 * Draws the other-income receipt, or its cancelled reprint, on a centred 35-column frame without
 * the ln11/ln12 lines. The cancelled flag changes both the receipt's title and its body, which
 * gets a centred mark.
 */
#include "studio/recibo_otros_ingresos.h"

#include "cashier/totales_recibo.h"

namespace kelba::studio {

Recibo35::Formato formatoReciboOtrosIngresos() {
    Recibo35::Formato f = Recibo35::Formato::centrado();
    // Starts from the centred layout and switches off only the ln11/ln12 lines; every other point
    // stays as the centred format sets it.
    f.lineasLn11Ln12 = false;
    return f;
}

void dibujarReciboOtrosIngresos(print::Printer& p, const LineasRazon& razon, const ReciboOtrosIngresos& r) {
    // Whom it is for: the student, or the person named for a charge without
    // a credential ("0").
    const QString cred = r.credencial.trimmed();
    // A credential of " 0 " trims to "0", so the receipt is filed under the person's name. Any
    // other non-empty credential is used as it trims.
    const QString quien = cred.isEmpty() || cred == QLatin1String("0") ? r.nombre : cred;
    Recibo35 rec(p, razon, formatoReciboOtrosIngresos(),
                 r.cancelado ? QStringLiteral("recibo cancelado de otros ingresos") : QStringLiteral("recibo de otros ingresos"),
                 quien);
    rec.encabezado();
    rec.folio(r.folio);
    rec.renglon(QStringLiteral("Credencial:  ") + r.credencial);
    rec.renglon(r.nombre);
    rec.renglonesEnPiezas(QStringLiteral("Concepto: ") + r.concepto);
    // The mark sits between the concept and the totals, placed at the column that centres it.
    if (r.cancelado) rec.renglon(kMarcaCancelado, Recibo35::columnaCentrada(kMarcaCancelado));
    const cashier::TotalesRecibo t = cashier::totalesRecibo(cashier::ClaseTotales::SinIva, r.importe, TasaIva(),
                                                            cashier::FilasEfectivo::pago(r.efectivo, r.cambio));
    rec.totales(t);
    rec.conLetra(t.conLetra());
    rec.reglaCierre();
    rec.pie(-1, r.fecha, r.operador);
}

}  // namespace kelba::studio
