#pragma once
// Which `cobros` rows make up one receipt. A campus's folio series can reach
// the same number under one folio type: a first payment takes its folio from
// `folioIns` (or from the shift's series) and writes its rows under the folio
// type of the shift, beside the tuition receipts that the shift's series
// numbers. So a receipt is named by its campus, folio, folio type and kind:
// the first payment's rows ("CPCI", cancelled "CANCCPCI") are one kind, every
// other row (weeks, instalments, justified weeks, re-enrolments, and those
// rows once cancelled, "CANCEL") the other. A tuition receipt's cancellation
// never reaches a first payment's rows, and the reverse.
//
// Every statement that reads or writes a receipt by its folio (the
// cancellations, the reprint, the invoices) names its rows through
// CondicionRecibo, and a window that must tell which receipt a typed folio
// names takes the kind of the row it found (ClaseDeCodigo).
#include "platform/db/db.h"

#include <QString>
#include <optional>

namespace kelba::cashier {

enum class ClaseRecibo {
    Colegiatura,  // weeks, instalments, justified weeks, re-enrolments ("C", "CRA", "ABOC", "AVAC", "JUSTIF", "CANCEL")
    PrimerPago,   // a first payment's parts ("CPCI", "CANCCPCI")
};

// The kind of receipt a row with this movement code belongs to.
ClaseRecibo ClaseDeCodigo(const QString& bdcome);

// The rows of one kind: an SQL condition on `alias`'s bdcome (no alias: the
// bare column). It binds no value.
QString sqlClaseRecibo(ClaseRecibo clase, const QString& alias = {});

// One receipt: campus, folio, kind and, where the statement names it, the
// folio type (the reprint finds a receipt by its folio, student and date
// whatever its type).
struct ReciboCobros {
    int plantel = 0;
    qint64 folio = 0;
    std::optional<int> tipoFolio;
    ClaseRecibo clase = ClaseRecibo::Colegiatura;
};

// "<alias>.bdplan = ? AND <alias>.bdfoli = ? [AND <alias>.bdtipo = ?] AND
// <kind>", with its values in that order, to follow a WHERE or an AND.
db::Statement CondicionRecibo(const ReciboCobros& recibo, const QString& alias = {});

}  // namespace kelba::cashier
