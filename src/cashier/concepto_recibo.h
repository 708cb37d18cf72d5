#pragma once
// What a receipt of `cobros` rows says it is on paper: the concept each
// cashier prints on its receipt, by whose receipt it is (the kind of its
// totals block), and the name of the document it prints. The cashiers print
// them from here, and every window that names a receipt to the operator (the
// choice among the receipts of one folio, the reprint) names it the same way,
// so that he reads on the screen what the paper in his hand says, and a
// reprint is filed as the receipt it repeats. The cuts write the two
// first-payment texts in their own SQL; the report tests hold them to these.
#include "cashier/totales_recibo.h"

#include <QString>

namespace kelba::cashier {

// "COLEGIATURA" (the tuition weeks), "COLEGIATURA ABONO" (an instalment),
// "PAGO DE COLEGIATURA" (a week charged again), "Inscrip. y/o 1er. Coleg."
// (a first payment), "Reporte Efectivo Alta." (its registration part),
// "COLEGIATURA DE REINGRESO" (a re-enrolment); empty for SinIva, whose
// receipts print what was sold or paid.
QString ConceptoRecibo(ClaseTotales clase);

// The document its cashier prints: "recibo de colegiatura" (the tuition
// weeks and an instalment), "recibo de cobro repetido", "recibo de primer
// pago", "recibo de reporte de alta", "recibo de reingreso"; empty for SinIva.
QString DocumentoRecibo(ClaseTotales clase);

}  // namespace kelba::cashier
