// Reading the campus lines that receipts print; kept apart from the drawing
// so that the frame can be drawn from any source of lines.
#include "platform/db/db.h"
#include "cashier/recibo35.h"

namespace kelba {

std::optional<LineasRazon> leerRazon(db::Connection& c, int plantel) {
    db::Recordset rs = c.query(QStringLiteral("SELECT * FROM razon WHERE bdplan = ?"), {plantel});
    if (rs.empty()) return std::nullopt;
    rs.moveFirst();
    LineasRazon l;
    for (int n = 1; n <= 20; ++n) {
        const QString col = QStringLiteral("ln%1").arg(n, 2, 10, QLatin1Char('0'));
        if (rs.hasField(col)) l[n] = rs.text(col);
    }
    return l;
}

}  // namespace kelba
