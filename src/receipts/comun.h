#pragma once
// What the receipt rules and windows share: a folio typed in a box. (Their
// controls: ventana_comun.h; the student's name: students/alumno.h.)
#include "platform/db/db.h"

#include <QString>
#include <optional>

namespace kelba::receipts {

// A folio typed in a digits-only box; nullopt when empty or too large.
std::optional<qint64> FolioDeTexto(const QString& texto);

}  // namespace kelba::receipts
