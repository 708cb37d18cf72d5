#include "receipts/comun.h"

namespace kelba::receipts {

std::optional<qint64> FolioDeTexto(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty() || t.size() > 18) return std::nullopt;
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    if (!ok || n < 0) return std::nullopt;
    return n;
}

}  // namespace kelba::receipts
