#include "studio/recibo_estudio.h"

#include "core/numeros.h"

namespace kelba::studio {

// ---- the studio counter's receipt ---------------------------------------------

void dibujarReciboEstudio(print::Printer& p, const LineasRazon& razon, const ReciboEstudio& r) {
    Recibo35 recibo(p, razon, Recibo35::Formato::estudio(), QStringLiteral("recibo del estudio"), r.cliente);
    recibo.encabezado();
    recibo.folio(r.folio);

    recibo.renglon(QStringLiteral("Cliente:  ") + r.cliente);
    for (const LineaVentaRecibo& l : r.lineas) {
        recibo.renglonesEnPiezas(l.concepto);
        recibo.renglonImporte(QStringLiteral("IMPORTE --->"), l.importe.formato(QStringLiteral("0.00")));
    }
    recibo.reglaCuerpo();

    const QString total = r.total.formato(QStringLiteral("0.00"));
    recibo.totales(total, QStringLiteral("0.00"), total, r.efectivo.formato(QStringLiteral("0.00")),
                   r.cambio.formato(QStringLiteral("0.00")));
    recibo.conLetra(ImporteConLetraCentavos(r.total.centavos()));
    recibo.reglaCierre();
    recibo.pie(0, r.fecha, r.operador);
}

}  // namespace kelba::studio
