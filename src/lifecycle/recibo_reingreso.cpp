#include "lifecycle/recibo_reingreso.h"

#include "core/numeros.h"

namespace kelba::lifecycle {

DesgloseIva DesglosarIva(Money importe, qint64 tasa) {
    DesgloseIva d;
    // Thousandths of a peso: the amount over (1 + rate), halves to even.
    const qint64 subtotalMilesimos = dividirRedondeoPar(importe.centavos() * 10 * 10000, 10000 + tasa);
    d.subtotal = Money::centavos(dividirRedondeoPar(subtotalMilesimos, 10));
    d.iva = tasa == 0 ? Money() : importe - d.subtotal;
    d.total = Money::pesos((d.subtotal + d.iva).pesosRedondeados());
    d.textoSubtotal = d.subtotal.formato(QStringLiteral("0.00"));
    d.textoIva = d.iva.formato(tasa == 0 ? QStringLiteral("0.00") : QStringLiteral("0,0.00"));
    d.textoTotal = d.total.formato(QStringLiteral("0,0.00"));
    return d;
}

Recibo35::Formato formatoReciboReingreso() {
    Recibo35::Formato f = Recibo35::Formato::centrado();
    f.filaInicial = 5;
    f.tamanoCabecera = 8;
    return f;
}

void dibujarReciboReingreso(print::Printer& p, const LineasRazon& razon, const ReciboReingreso& r) {
    const QString courier = QStringLiteral("Courier New");
    const DesgloseIva d = DesglosarIva(r.importe, r.tasaIva);
    Recibo35 rec(p, razon, formatoReciboReingreso());
    rec.encabezado();
    rec.folio(r.folio);
    rec.renglon(QStringLiteral("Credencial: ") + r.credencial);
    rec.renglon(r.nombre);
    rec.renglon(QStringLiteral("Concepto: COLEGIATURA DE REINGRESO"));
    rec.renglon(QStringLiteral("No. Colegiatura(s) que paga: 1"));
    rec.renglon(QStringLiteral("Detalle de Colegiatura(s) pagada(s): "));
    rec.fuente(courier, 8);
    rec.avanzar(0.7);
    rec.escribir(0, r.semana);
    rec.inicioTotales();
    rec.renglonImporte(QStringLiteral("SUBTOTAL --->"), d.textoSubtotal);
    rec.renglonImporte(QStringLiteral("I.V.A. --->"), d.textoIva);
    rec.renglonImporte(QStringLiteral("TOTAL --->"), d.textoTotal);
    rec.fuente(courier, 8);
    rec.conLetra(ImporteConLetraCentavos(d.total.centavos()));
    rec.reglaCierre();
    rec.pie(r.tipoFolio, r.fecha, r.operador);
}

}  // namespace kelba::lifecycle
