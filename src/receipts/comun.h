#pragma once
// What the receipt rules and windows share: the student's name, a folio typed
// in a box. (Their controls: ventana_comun.h.)
#include "platform/db/db.h"

#include <QString>
#include <optional>

namespace kelba::receipts {

// The student's surnames and names joined by single blanks, as the receipt
// windows show them; empty when the credential has no student row.
QString NombreAlumno(db::Connection& c, const QString& credencial);
// The same from the current row of a result that joined `alumnos` (its
// bdapat, bdamat and bdnomb); empty when the join found no student.
QString NombreAlumno(const db::Recordset& r);

// A folio typed in a digits-only box; nullopt when empty or too large.
std::optional<qint64> FolioDeTexto(const QString& texto);

}  // namespace kelba::receipts
