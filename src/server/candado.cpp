#include "server/candado.h"

#include "server/errores.h"
#include "server/schema.h"

#include <QDeadlineTimer>
#include <QThread>
#include <algorithm>

namespace kelba::server {

namespace {
// The connection's usual wait for SQLite's write lock (see db::Connection::open).
int esperaSqlite(const db::Connection& c) { return qMax(0, c.settings().lockWaitMs); }

QString tablaExistente(db::Connection& c, int plantel) {
    const QString t = lockTable(plantel);
    if (t.isEmpty() || !c.tableExists(t))
        throw db::DbError(errorPropio(QStringLiteral("No existe la tabla de candado del plantel %1 (valida%1). "
                                               "Avisa al administrador del sistema.")
                                    .arg(plantel)));
    return t;
}

// One attempt in its own transaction: true when a row was taken. Waiting for
// another workstation's row or write lock is bounded by `esperaMs` too.
bool intentar(db::Connection& c, const QString& tabla, const QString& holder, qint64 esperaMs) {
    const qint64 espera = std::clamp<qint64>(esperaMs, 1, 60000);
    const QList<db::ProviderError> antes = c.errors();
    if (!c.isPg()) c.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(espera));
    try {
        db::Transaction tx(c);
        if (c.isPg()) c.exec(QStringLiteral("SET LOCAL lock_timeout = %1").arg(espera));
        const db::Recordset r = c.query(
            QStringLiteral("SELECT id FROM %1 WHERE vali = 1 OR (vali = 0 AND holder = ?) ORDER BY vali, id%2")
                .arg(tabla, c.forUpdate()),
            {holder});
        bool tomado = false;
        for (const auto& fila : r.rows()) {
            // The update checks the row again: nobody took it in between.
            const int n = c.exec(QStringLiteral("UPDATE %1 SET vali = 0, holder = ?, taken_at = ? "
                                                "WHERE id = ? AND (vali = 1 OR holder = ?)")
                                     .arg(tabla),
                                 {holder, c.serverNow(), fila.value(0), holder});
            if (n == 1) {
                tomado = true;
                break;
            }
        }
        if (tomado) tx.commit();
        else tx.rollback();
        if (!c.isPg()) c.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(esperaSqlite(c)));
        return tomado;
    } catch (const db::DbError& e) {
        if (!c.isPg()) c.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(esperaSqlite(c)));
        // Lock wait over (PostgreSQL 55P03, SQLite busy/locked): the lock is busy.
        if (!e.lockWait()) throw;
        // A busy lock is no provider error for the error list.
        c.clearErrors();
        for (const db::ProviderError& p : antes) c.addError(p);
        return false;
    }
}
}  // namespace

void tomarCandado(db::Connection& c, int plantel, const QString& holder, int esperaMs) {
    if (c.inTransaction())
        throw db::DbError(errorPropio(QStringLiteral("El candado del plantel se toma antes de iniciar la transacción.")));
    const QString tabla = tablaExistente(c, plantel);
    QDeadlineTimer limite(qMax(0, esperaMs));
    int pausa = 50;
    for (;;) {
        if (intentar(c, tabla, holder, limite.remainingTime())) return;
        if (limite.hasExpired()) break;
        QThread::msleep(static_cast<unsigned long>(qMin<qint64>(pausa, qMax<qint64>(1, limite.remainingTime()))));
        pausa = qMin(pausa * 2, 500);
    }
    const db::Recordset r =
        c.query(QStringLiteral("SELECT holder, taken_at FROM %1 WHERE vali = 0 ORDER BY id").arg(tabla));
    QString quien;
    if (!r.empty()) {
        quien = r.text(QStringLiteral("holder")).trimmed();
        const QTime desde = r.time(QStringLiteral("taken_at"));
        if (desde.isValid()) quien += QStringLiteral(", desde las ") + desde.toString(QStringLiteral("HH:mm:ss"));
    }
    if (quien.isEmpty()) quien = QStringLiteral("sin datos de quién lo tiene");
    throw CandadoOcupado(errorPropio(QStringLiteral("El plantel está ocupado por otra operación (%1). "
                                              "Intenta de nuevo en unos momentos.")
                                   .arg(quien)));
}

int liberarCandado(db::Connection& c, int plantel, const QString& holder) {
    const QString tabla = tablaExistente(c, plantel);
    return c.exec(QStringLiteral("UPDATE %1 SET vali = 1, holder = NULL, taken_at = NULL WHERE vali = 0 AND holder = ?")
                      .arg(tabla),
                  {holder});
}

int forzarLiberacionCandado(db::Connection& c, int plantel) {
    const QString tabla = tablaExistente(c, plantel);
    return c.exec(QStringLiteral("UPDATE %1 SET vali = 1, holder = NULL, taken_at = NULL WHERE vali = 0").arg(tabla));
}

}  // namespace kelba::server
