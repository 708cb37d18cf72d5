// Reading the campus lines that receipts print; kept apart from the drawing
// so that the frame can be drawn from any source of lines.
#include "platform/db/db.h"
#include "cashier/recibo35.h"

namespace kelba {

db::Statement sentenciaRazon(int plantel) { return {QStringLiteral("SELECT * FROM razon WHERE bdplan = ?"), {plantel}}; }

std::optional<LineasRazon> razonDe(db::Recordset rs) {
    if (rs.empty()) return std::nullopt;
    rs.moveFirst();
    LineasRazon l;
    for (int n = 1; n <= 20; ++n) {
        const QString col = QStringLiteral("ln%1").arg(n, 2, 10, QLatin1Char('0'));
        if (rs.hasField(col)) l[n] = rs.text(col);
    }
    return l;
}

std::optional<LineasRazon> leerRazon(db::Connection& c, int plantel) {
    const db::Statement s = sentenciaRazon(plantel);
    return razonDe(c.query(s.sql, s.params));
}

}  // namespace kelba
