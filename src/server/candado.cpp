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

// One attempt, one statement (one round trip on PostgreSQL): the first free
// row, or one this holder already has, is marked taken. A row that another
// workstation is taking at this very moment is skipped, so the attempt never
// waits on it; SQLite's write lock is waited for up to `esperaMs`. True when
// a row was taken.
bool intentar(db::Connection& c, const QString& tabla, const QString& holder, qint64 esperaMs) {
    const qint64 espera = std::clamp<qint64>(esperaMs, 1, 60000);
    const QList<db::ProviderError> antes = c.errors();
    if (!c.isPg()) c.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(espera));
    const QString ahora = c.isPg() ? QStringLiteral("LOCALTIMESTAMP(0)") : QStringLiteral("datetime('now','localtime')");
    try {
        const db::Recordset r = c.query(
            QStringLiteral("UPDATE %1 SET vali = 0, holder = ?, taken_at = %2 WHERE id = (SELECT id FROM %1 "
                           "WHERE vali = 1 OR (vali = 0 AND holder = ?) ORDER BY vali, id LIMIT 1%3) RETURNING id")
                .arg(tabla, ahora, c.isPg() ? QStringLiteral(" FOR UPDATE SKIP LOCKED") : QString()),
            {holder, holder});
        if (!c.isPg()) c.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(esperaSqlite(c)));
        return !r.empty();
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
// Calls `intento` until it succeeds (true) or the wait is over (false after
// the last failed attempt): pauses of 50 ms, doubling up to 500.
bool esperarCandado(const QDeadlineTimer& limite, const std::function<bool()>& intento) {
    int pausa = 50;
    for (;;) {
        if (intento()) return true;
        if (limite.hasExpired()) return false;
        QThread::msleep(static_cast<unsigned long>(qMin<qint64>(pausa, qMax<qint64>(1, limite.remainingTime()))));
        pausa = qMin(pausa * 2, 500);
    }
}
}  // namespace

void tomarCandado(db::Connection& c, int plantel, const QString& holder, int esperaMs) {
    if (c.inTransaction())
        throw db::DbError(errorPropio(QStringLiteral("El candado del plantel se toma antes de iniciar la transacción.")));
    const QString tabla = lockTable(plantel);
    if (tabla.isEmpty()) tablaExistente(c, plantel);
    QDeadlineTimer limite(qMax(0, esperaMs));
    const bool tomado = esperarCandado(limite, [&] {
        try {
            return intentar(c, tabla, holder, limite.remainingTime());
        } catch (const db::DbError&) {
            // A missing lock table is said plainly; any other failure as it came.
            tablaExistente(c, plantel);
            throw;
        }
    });
    if (tomado) return;
    throw candadoOcupado(c, plantel);
}

CandadoOcupado candadoOcupado(db::Connection& c, int plantel) {
    const db::Recordset r =
        c.query(QStringLiteral("SELECT holder, taken_at FROM %1 WHERE vali = 0 ORDER BY id").arg(lockTable(plantel)));
    QString quien;
    if (!r.empty()) {
        quien = r.text(QStringLiteral("holder")).trimmed();
        const QTime desde = r.time(QStringLiteral("taken_at"));
        if (desde.isValid()) quien += QStringLiteral(", desde las ") + desde.toString(QStringLiteral("HH:mm:ss"));
    }
    if (quien.isEmpty()) quien = QStringLiteral("sin datos de quién lo tiene");
    return CandadoOcupado(errorPropio(QStringLiteral("El plantel está ocupado por otra operación (%1). "
                                                     "Intenta de nuevo en unos momentos.")
                                          .arg(quien)));
}

void comprobarTablaCandado(db::Connection& c, int plantel) { tablaExistente(c, plantel); }

db::Statement sentenciaTomarCandado(int plantel, const QString& holder, const QDateTime& ahora) {
    const QString tabla = lockTable(plantel);
    if (tabla.isEmpty()) throw db::DbError(errorPropio(QStringLiteral("No existe el plantel %1.").arg(plantel)));
    return {QStringLiteral("UPDATE %1 SET vali = 0, holder = ?, taken_at = ? WHERE vali = 1 OR holder = ?").arg(tabla),
            {holder, ahora, holder}};
}

db::Statement sentenciaLiberarCandado(int plantel, const QString& holder) {
    if (lockTable(plantel).isEmpty())
        throw db::DbError(errorPropio(QStringLiteral("No existe el plantel %1.").arg(plantel)));
    return {QStringLiteral("UPDATE %1 SET vali = 1, holder = NULL, taken_at = NULL WHERE vali = 0 AND holder = ?")
                .arg(lockTable(plantel)),
            {holder}};
}

void reintentarConCandado(db::Connection& c, int plantel, int esperaMs, const std::function<bool()>& intento) {
    QDeadlineTimer limite(qMax(0, esperaMs));
    if (esperarCandado(limite, intento)) return;
    throw candadoOcupado(c, plantel);
}

namespace {
int liberarEn(db::Connection& c, const QString& tabla, const QString& holder) {
    return c.exec(QStringLiteral("UPDATE %1 SET vali = 1, holder = NULL, taken_at = NULL WHERE vali = 0 AND holder = ?")
                      .arg(tabla),
                  {holder});
}
}  // namespace

int liberarCandado(db::Connection& c, int plantel, const QString& holder) {
    const QString tabla = lockTable(plantel);
    if (tabla.isEmpty()) tablaExistente(c, plantel);
    try {
        return liberarEn(c, tabla, holder);
    } catch (const db::DbError&) {
        tablaExistente(c, plantel);
        throw;
    }
}

int forzarLiberacionCandado(db::Connection& c, int plantel) {
    const QString tabla = tablaExistente(c, plantel);
    return c.exec(QStringLiteral("UPDATE %1 SET vali = 1, holder = NULL, taken_at = NULL WHERE vali = 0").arg(tabla));
}

}  // namespace kelba::server
