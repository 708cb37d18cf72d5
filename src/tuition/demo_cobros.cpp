/*
 * Maps each demo payment field by field onto a `cobros` row, keeping their order. It then writes
 * every row in one batch built by `SentenciasInsertarCobros`, through the table's own insert
 * statements; when those statements come out empty, no batch is sent.
 */
#include "tuition/demo_cobros.h"

namespace kelba::tuition {

QList<FilaCobro> FilasCobroDemo(const QList<server::PagoDemo>& pagos) {
    QList<FilaCobro> out;
    out.reserve(pagos.size());
    for (const server::PagoDemo& p : pagos)
        out << FilaCobro{.bdfoli = p.folio, .bdcome = p.movimiento, .bdfcob = p.fecha, .bdhcob = p.hora,
                         .bdimpc = p.importe, .bdusua = p.usuario, .bdspag = p.semana, .bdcred = p.credencial,
                         .bdavig = p.anio, .bdplan = p.plantel, .bdfact = p.factura, .bdserie = p.serie};
    return out;
}

void CargarDemoCobros(db::Connection& c, const server::DemoCargado& cargado) {
    const QList<db::Statement> filas = SentenciasInsertarCobros(FilasCobroDemo(cargado.pagos));
    if (!filas.isEmpty()) c.batch(filas);
}

}  // namespace kelba::tuition
