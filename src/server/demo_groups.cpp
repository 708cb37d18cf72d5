/*
 * Seeds the demo's course starts: for each active campus with a positive bdplan, one inicios row
 * for this month and one for next month, registering from day 1 to day 15. A name already present
 * at that campus is skipped, so reloading adds nothing.
 */
#include "server/demo.h"

#include "core/formato.h"

namespace kelba::server {

// Two course starts for every active campus: this month's and next month's,
// registering from the 1st to the 15th.
void cargarDemoGroups(db::Connection& c, const QDate& hoy) {
    const db::Recordset planteles =
        c.query(QStringLiteral("SELECT bdplan FROM razon WHERE bdActivo = 1 AND bdplan > 0 ORDER BY bdplan"));
    for (int k = 0; k < 2; ++k) {
        // k = 0 gives day 1 of this month, k = 1 day 1 of the next.
        const QDate inicio = QDate(hoy.year(), hoy.month(), 1).addMonths(k);
        const QString nombre =
            QStringLiteral("INICIO %1 %2").arg(nombreMesCorto(inicio.month()).toUpper()).arg(inicio.year() % 100, 2, 10, QLatin1Char('0'));
        for (int i = 0; i < planteles.recordCount(); ++i) {
            const int plantel = planteles.value(i, 0).toInt();
            if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM inicios WHERE bdnini = ? AND bdplan = ?"), {nombre, plantel}).toInt() > 0)
                continue;
            c.exec(QStringLiteral("INSERT INTO inicios (bdnini, bdfeci, bdfecf, bdplan) VALUES (?, ?, ?, ?)"),
                   {nombre, inicio, inicio.addDays(14), plantel});
        }
    }
}

}  // namespace kelba::server
