#pragma once
// What the receipt rules and windows share: a folio typed in a box, and a
// receipt as the subject of a save in its one call (cashier/grabar_obra.h).
// (Their controls: ventana_comun.h; the student's name: students/alumno.h.)
#include "cashier/grabar_obra.h"
#include "cashier/recibo_cobros.h"
#include "core/money.h"
#include "platform/db/db.h"

#include <QString>
#include <optional>

namespace kelba::receipts {

// A folio typed in a digits-only box; nullopt when empty or too large.
std::optional<qint64> FolioDeTexto(const QString& texto);

// A receipt as whose work a save is (its cancellation, its invoice's mark):
// its campus, kind, folio type, series, folio and student tell it from every
// other receipt, also from another of the same number. Its words follow the
// work's name: "con el folio 40 del alumno 210101E01".
cashier::Sujeto SujetoRecibo(const cashier::ReciboCobros& r);
// What a save on a receipt wrote, as its trace names it to the operator:
// "la cancelación del recibo de $350.00 del alumno 210101E01 con el folio 40"
// (no student named where the receipt names none).
QString QueRecibo(const QString& obra, Money total, const QString& credencial, qint64 folio);

}  // namespace kelba::receipts
