#pragma once
// Which paper a receipt of `cobros` rows is: the cashier that printed it, told
// from what its save left on the rows, and so the concept that paper printed
// (cashier::ConceptoRecibo). Every look-up that names a receipt to the
// operator (the cancellation, the reprint, the invoice, and the choice among
// the receipts of one folio they open) reads the same facts beside the rows
// (ColumnasHechosRecibo) and names the receipt by this one rule, so that what
// the screen says is what the paper in his hand says; the reprint prints the
// concept and the totals block the same way.
#include "cashier/concepto_recibo.h"
#include "cashier/totales_recibo.h"
#include "platform/db/db.h"
#include "server/marca_factura.h"

#include <QList>
#include <QString>

namespace kelba::receipts {

// Which cashier printed the receipt: each printed its concept and its totals
// block its own way (Colegiatura, Abono, PrimerPago, Reporte, Reingreso,
// CobroRepetido).
using OrigenRecibo = cashier::ClaseTotales;

// What a look-up reads about a receipt's rows to tell its origin.
struct HechosRecibo {
    QString codigo;        // bdcome of its first row
    int marcaFactura = server::factura::Ordinaria;  // bdfact of its first row (0: none)
    int filas = 0;
    // An instalment row (ABOC, AVAC), one closed by a later receipt ("FOLIO
    // FINAL" on it), or the receipt whose folio closed the open instalments.
    bool abono = false;
    bool reingreso = false;  // a re-enrolment recorded that day for its week
    bool repetido = false;   // earlier rows of its week carry the repeated-charge mark
};
OrigenRecibo OrigenDeRecibo(const HechosRecibo& h);

// The columns a look-up of `cobros` rows (alias "c") selects after its own to
// tell each receipt's paper: bdfact, abono, reingreso and repetido, as an SQL
// list with its values, which go before the rest of the statement's.
db::Statement ColumnasHechosRecibo();
// The facts of one receipt: `filas` (its rows in a read that selected those
// columns and bdcome), the first of them standing for it.
HechosRecibo HechosDeFilas(const db::Recordset& r, const QList<int>& filas);

// The concept its paper printed ("Reporte Efectivo Alta.", "COLEGIATURA" …).
QString ConceptoDeRecibo(const HechosRecibo& h);

}  // namespace kelba::receipts
