#pragma once
// The invoice mark of a tuition row (`cobros`.`bdfact`), in one place: what a
// row is to the invoices, and whether it is the registration ("Reporte") part
// of a first payment. The invoice of the day sums the rows marked Ordinaria
// and lists apart every folio marked above it: the registration part is
// marked Registro, so it is always listed apart; a receipt invoiced on its
// own is marked Facturada, and a registration part invoiced on its own
// RegistroFacturada, so that the invoice keeps what the receipt was and the
// cuts, the reports, the receipt picker and the reprint still name it as its
// paper did. A reader asks here (esRegistro, facturada, or their SQL) and
// never compares the column with a number of its own.
//
// The home is here, below every subsystem, because the schema's views, one
// of its upgrade steps and the report definitions read the mark too. A view
// keeps the condition it was created with: a change here is a new step of
// each part whose views use it.
#include "platform/report/definition.h"

#include <QString>

namespace kelba::server::factura {

enum Marca : int {
    Ordinaria = 1,            // summed into the invoice of the day
    Registro = 2,             // the registration part of a first payment
    Facturada = 100,          // invoiced on its own
    RegistroFacturada = 102,  // the registration part, invoiced on its own
};

// A mark as the column holds it (0 for Null).
constexpr bool esRegistro(int marca) { return marca == Registro || marca == RegistroFacturada; }
constexpr bool facturada(int marca) { return marca == Facturada || marca == RegistroFacturada; }
// The mark a row takes when its receipt is invoiced on its own.
constexpr Marca alFacturar(int marca) { return esRegistro(marca) ? RegistroFacturada : Facturada; }

// The same as SQL over `columna` (the statement's own text, "c.bdfact" or
// "bdfact", never an outside value): "c.bdfact IN (2, 102)",
// "bdfact IN (100, 102)", and the mark the invoice writes,
// "CASE WHEN bdfact IN (2, 102) THEN 102 ELSE 100 END". A Null mark is
// neither.
QString sqlEsRegistro(const QString& columna);
QString sqlFacturada(const QString& columna);
QString sqlAlFacturar(const QString& columna);

// The marks as the report definitions name them in their queries:
// "{factura.kRegistro}" is "2, 102", so that "c.bdfact IN ({factura.kRegistro})"
// follows the registration part as the program's own readers do.
void agregarConjuntosParaReportes(report::CodeSets& conjuntos);

}  // namespace kelba::server::factura
