#pragma once
// The tuition part of the demo data: the demo students' payments as rows of
// `cobros`, written through the table's store like every other writer's.
#include "server/demo.h"
#include "tuition/cobros_tabla.h"

#include <QList>

namespace kelba::tuition {

// The rows of the payments, one each, in their order: the receipt's folio
// of type 0, the cashier's shift 0, no description and no repeat mark.
QList<FilaCobro> FilasCobroDemo(const QList<server::PagoDemo>& pagos);

// Writes the rows of the payments a demo load took (server::ParteDemo).
void CargarDemoCobros(db::Connection& c, const server::DemoCargado& cargado);

}  // namespace kelba::tuition
