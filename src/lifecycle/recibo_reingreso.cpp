#include "lifecycle/recibo_reingreso.h"

#include "core/numeros.h"

namespace kelba::lifecycle {

TotalesReingreso TotalesDeReingreso(Money importe, TasaIva tasa) {
    const DesgloseIva desglose = DesglosarIva(importe, tasa, RedondeoIva::IvaPorDiferencia);
    TotalesReingreso d;
    d.subtotal = desglose.subtotal;
    d.iva = desglose.iva;
    d.total = (d.subtotal + d.iva).redondeadoAPesos();
    d.textoSubtotal = d.subtotal.textoImporte();
    d.textoIva = d.iva.formato(tasa.esCero() ? QStringLiteral("0.00") : QStringLiteral("0,0.00"));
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
    const TotalesReingreso d = TotalesDeReingreso(r.importe, TasaIva::centesimas(r.tasaIva));
    Recibo35 rec(p, razon, formatoReciboReingreso(), QStringLiteral("recibo de reingreso"), r.credencial);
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
