#include "server/candado.h"

#include "platform/db/lock_wait.h"
#include "server/errores.h"
#include "server/schema.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QThread>
#include <algorithm>

namespace kelba::server {

// ---- who holds a hold --------------------------------------------------------

namespace {

// A workstation's name in a holder: a host name's longest label (63) fits
// whole, and with the longest operator number, process number and start key
// the holder still fits its column.
constexpr int kLargoEstacion = 64;
constexpr int kLargoArranque = 13;  // a 64-bit number in base 36
static_assert(20 + 1 + kLargoEstacion + 1 + 20 + 1 + kLargoArranque <= kLargoTitular);

QString estacionDelTitular(const QString& estacion) {
    const QString pc = estacion.trimmed();
    if (pc.size() <= kLargoEstacion) return pc;
    // Two long names that start alike stay two workstations.
    const QByteArray huella = QCryptographicHash::hash(pc.toUtf8(), QCryptographicHash::Sha1).toHex().left(8);
    return pc.left(kLargoEstacion - 9) + QLatin1Char('~') + QString::fromLatin1(huella);
}

}  // namespace

QString prefijoTitular(qint64 usuario, const QString& estacion) {
    return QStringLiteral("%1@%2#").arg(usuario).arg(estacionDelTitular(estacion));
}

QString textoTitular(const Titular& t) {
    return prefijoTitular(t.usuario, t.estacion) + QStringLiteral("%1-%2").arg(t.proceso).arg(t.arranque.left(kLargoArranque));
}

std::optional<Titular> leerTitular(const QString& texto) {
    const qsizetype arroba = texto.indexOf(QLatin1Char('@'));
    const qsizetype gato = texto.lastIndexOf(QLatin1Char('#'));
    if (arroba <= 0 || gato <= arroba) return std::nullopt;
    const QString programa = texto.mid(gato + 1);
    const qsizetype guion = programa.indexOf(QLatin1Char('-'));
    Titular t;
    bool usuario = false, proceso = false;
    t.usuario = texto.left(arroba).toLongLong(&usuario);
    t.estacion = texto.mid(arroba + 1, gato - arroba - 1);
    t.proceso = programa.left(guion).toLongLong(&proceso);
    t.arranque = programa.mid(guion + 1);
    if (!usuario || !proceso || guion <= 0 || t.arranque.isEmpty()) return std::nullopt;
    return t;
}

QString palabrasTitular(const QString& texto) {
    const std::optional<Titular> t = leerTitular(texto);
    if (!t) return texto;
    return QStringLiteral("%1@%2, proceso %3").arg(t->usuario).arg(t->estacion).arg(t->proceso);
}

namespace {

const QString kTablaGuardia = QStringLiteral("mantenimiento_en_curso");

// The statements of `f` wait at most `esperaMs` for a lock (at least 1 ms:
// on PostgreSQL 0 would mean no bound at all), then the bound before again.
template <typename F>
auto conEspera(db::Connection& c, qint64 esperaMs, F&& f) {
    db::LockWaitScope espera(c, int(std::clamp<qint64>(esperaMs, 1, 60000)));
    return f();
}

// ---- who holds a hold --------------------------------------------------------

// The condition of a taken row of `t` whose holder is gone: with server
// sessions no session of the server is the holder's any more (a row without a
// session is one that no running program holds); without them its lease ran out.
QString sinTitularVivo(const db::Connection& c, const QString& t) {
    if (c.hasServerSessions()) return c.sessionEnded(t + QStringLiteral(".pid"), t + QStringLiteral(".sesion"));
    return QStringLiteral("(%1.vence IS NULL OR %1.vence < %2)").arg(t, c.epochMsExpression());
}

// What a taker writes besides its name and time: its session, and without
// server sessions its lease (the session there is the opening of its connection).
QString marcaTitular(const db::Connection& c) {
    if (c.hasServerSessions())
        return QStringLiteral("pid = %1, sesion = %2, vence = NULL")
            .arg(c.sessionPidExpression(), c.sessionStartExpression());
    return QStringLiteral("pid = NULL, sesion = %1, vence = %2 + %3")
        .arg(c.sessionId())
        .arg(c.epochMsExpression())
        .arg(arriendoCandadoMs(c));
}

const QString kLibre = QStringLiteral("vali = 1, holder = NULL, taken_at = NULL, pid = NULL, sesion = NULL, vence = NULL");

// One attempt, one statement (one round trip on PostgreSQL): the first free
// row, one this holder already has, or one whose holder is gone, is marked
// taken. A row that another workstation is taking at this very moment is
// skipped, so the attempt never waits on it. The id of the row taken comes
// back.
db::Statement sentenciaIntento(const db::Connection& c, const QString& tabla, const QString& holder) {
    return {QStringLiteral("UPDATE %1 SET vali = 0, holder = ?, taken_at = %2, %3 WHERE id = (SELECT id FROM %1 "
                           "WHERE vali = 1 OR (vali = 0 AND (holder = ? OR %4)) ORDER BY vali, id LIMIT 1%5) RETURNING id")
                .arg(tabla, c.localTimestamp(), marcaTitular(c), sinTitularVivo(c, tabla), c.forUpdateSkipLocked()),
            {holder, holder}};
}

// ---- holds on any hold table ----------------------------------------------------

// One attempt; a wait for SQLite's write lock that ran out is a busy hold.
bool intentar(db::Connection& c, const QString& tabla, const QString& holder, qint64 esperaMs) {
    const QList<db::ProviderError> antes = c.errors();
    try {
        const db::Statement s = sentenciaIntento(c, tabla, holder);
        return conEspera(c, esperaMs, [&] { return !c.query(s.sql, s.params).empty(); });
    } catch (const db::DbError& e) {
        // Lock wait over (PostgreSQL 55P03, SQLite busy/locked): the hold is busy.
        if (!e.lockWait()) throw;
        // A busy hold is no provider error for the error list.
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

int liberarEn(db::Connection& c, const QString& tabla, const QString& holder) {
    return c.exec(QStringLiteral("UPDATE %1 SET %2 WHERE vali = 0 AND holder = ?").arg(tabla, kLibre), {holder});
}

std::optional<db::Statement> sentenciaRenovar(const db::Connection& c, const QString& tabla, const QString& holder) {
    // A hold that lives with its holder's session has no lease.
    if (c.hasServerSessions()) return std::nullopt;
    return db::Statement{QStringLiteral("UPDATE %1 SET vence = %2 + %3 WHERE vali = 0 AND holder = ?")
                             .arg(tabla, c.epochMsExpression())
                             .arg(arriendoCandadoMs(c)),
                         {holder}};
}

// ---- the campus's lock table ------------------------------------------------------

db::DbError sinTablaCandado(int plantel) {
    return db::DbError(errorPropio(
        QStringLiteral("No existe la tabla de candado del plantel %1 (valida%1). Avisa al administrador del sistema.")
            .arg(plantel)));
}

QString tablaExistente(db::Connection& c, int plantel) {
    const QString t = lockTable(plantel);
    if (t.isEmpty() || !c.tableExists(t)) throw sinTablaCandado(plantel);
    return t;
}

// The campus's table for an action on it: a failure of `f` on a campus
// without its table is said plainly; any other failure as it came.
template <typename F>
auto enTablaCandado(db::Connection& c, int plantel, F&& f) {
    const QString tabla = lockTable(plantel);
    if (tabla.isEmpty()) tablaExistente(c, plantel);
    try {
        return f(tabla);
    } catch (const db::DbError&) {
        tablaExistente(c, plantel);
        throw;
    }
}

}  // namespace

int arriendoCandadoMs(const db::Connection& c) { return 3 * qMax(100, c.settings().lockWaitMs); }

void tomarCandado(db::Connection& c, int plantel, const QString& holder, int esperaMs) {
    if (c.inTransaction())
        throw db::DbError(errorPropio(QStringLiteral("El candado del plantel se toma antes de iniciar la transacción.")));
    QDeadlineTimer limite(qMax(0, esperaMs));
    const bool tomado = enTablaCandado(c, plantel, [&](const QString& tabla) {
        return esperarCandado(limite, [&] { return intentar(c, tabla, holder, limite.remainingTime()); });
    });
    if (tomado) return;
    throw candadoOcupado(c, plantel);
}

namespace {
template <class C>
CandadoOcupado ocupadoPor(C& c, const db::Connection& dialecto, int plantel) {
    const QString tabla = lockTable(plantel);
    // A holder who is alive first: he is the one who keeps the campus busy.
    const db::Recordset r = c.query(
        QStringLiteral("SELECT holder, taken_at FROM %1 WHERE vali = 0 ORDER BY CASE WHEN %2 THEN 1 ELSE 0 END, id")
            .arg(tabla, sinTitularVivo(dialecto, tabla)));
    QString quien;
    if (!r.empty()) {
        quien = palabrasTitular(r.text(QStringLiteral("holder")).trimmed());
        const QTime desde = r.time(QStringLiteral("taken_at"));
        if (desde.isValid()) quien += QStringLiteral(", desde las ") + desde.toString(QStringLiteral("HH:mm:ss"));
    }
    if (quien.isEmpty()) quien = QStringLiteral("sin datos de quién lo tiene");
    return CandadoOcupado(errorPropio(QStringLiteral("El plantel está ocupado por otra operación (%1). "
                                                     "Intenta de nuevo en unos momentos.")
                                          .arg(quien)));
}
}  // namespace

CandadoOcupado candadoOcupado(db::Connection& c, int plantel) { return ocupadoPor(c, c, plantel); }

void comprobarTablaCandado(db::Connection& c, int plantel) { tablaExistente(c, plantel); }

void comprobarTablaCandado(db::SaveTx& t, int plantel) {
    const QString tabla = lockTable(plantel);
    if (tabla.isEmpty() || !t.tableExists(tabla)) throw sinTablaCandado(plantel);
}

db::Statement sentenciaIntentoCandado(const db::Connection& c, int plantel, const QString& holder) {
    const QString tabla = lockTable(plantel);
    if (tabla.isEmpty()) throw db::DbError(errorPropio(QStringLiteral("No existe el plantel %1.").arg(plantel)));
    return sentenciaIntento(c, tabla, holder);
}

bool candadoTomado(const db::StatementResult& r) { return !r.rows.empty(); }

db::Statement sentenciaTomarCandado(const db::Connection& c, int plantel, const QString& holder, const QDateTime& ahora) {
    const QString tabla = lockTable(plantel);
    if (tabla.isEmpty()) throw db::DbError(errorPropio(QStringLiteral("No existe el plantel %1.").arg(plantel)));
    return {QStringLiteral("UPDATE %1 SET vali = 0, holder = ?, taken_at = ?, %2 WHERE vali = 1 OR holder = ? OR %3")
                .arg(tabla, marcaTitular(c), sinTitularVivo(c, tabla)),
            {holder, ahora, holder}};
}

db::Statement sentenciaLiberarCandado(int plantel, const QString& holder) {
    if (lockTable(plantel).isEmpty())
        throw db::DbError(errorPropio(QStringLiteral("No existe el plantel %1.").arg(plantel)));
    return {QStringLiteral("UPDATE %1 SET %2 WHERE vali = 0 AND holder = ?").arg(lockTable(plantel), kLibre), {holder}};
}

void reintentarConCandado(db::SaveTx& t, int plantel, int esperaMs, const std::function<bool()>& intento) {
    QDeadlineTimer limite(qMax(0, esperaMs));
    int pausa = 50;
    for (;;) {
        if (intento()) return;
        if (limite.hasExpired()) break;
        // The wait goes with no transaction open: what the try wrote is
        // rolled back first, so the holder (on SQLite, every writer) can
        // finish meanwhile.
        t.waitOutside(std::chrono::milliseconds(qMin<qint64>(pausa, qMax<qint64>(1, limite.remainingTime()))));
        pausa = qMin(pausa * 2, 500);
    }
    throw ocupadoPor(t, t.connection(), plantel);
}

int liberarCandado(db::Connection& c, int plantel, const QString& holder) {
    return enTablaCandado(c, plantel, [&](const QString& tabla) { return liberarEn(c, tabla, holder); });
}

int renovarCandado(db::Connection& c, int plantel, const QString& holder) {
    return enTablaCandado(c, plantel, [&](const QString& tabla) {
        const std::optional<db::Statement> s = sentenciaRenovar(c, tabla, holder);
        if (!s) return 0;
        // A renewal never keeps a cashier waiting long: a busy database is
        // tried again at the next renewal.
        return conEspera(c, qMin(c.lockWaitMs(), 1000), [&] { return c.exec(s->sql, s->params); });
    });
}

int liberarCandadoSobrante(db::Connection& c, int plantel, const QString& holder,
                           const std::function<bool(const Titular&)>& vivo) {
    // Every holder of this operator at this workstation begins as his; a
    // holder of another form is his alone. The prefix is compared as a
    // substring: a workstation's name may hold what LIKE reads as wildcards.
    const bool conPrograma = leerTitular(holder).has_value();
    const QString prefijo = holder.left(holder.lastIndexOf(QLatin1Char('#')) + 1);
    const QString suyos = conPrograma ? QStringLiteral("substr(holder, 1, %1) = ?").arg(prefijo.size())
                                      : QStringLiteral("holder = ?");
    const QString clave = conPrograma ? prefijo : holder;
    return enTablaCandado(c, plantel, [&](const QString& tabla) {
        // With server sessions a session that ended left its hold over (a
        // live one, of this program or another of this workstation, keeps it).
        if (c.hasServerSessions())
            return c.exec(QStringLiteral("UPDATE %1 SET %2 WHERE vali = 0 AND %3 AND %4")
                              .arg(tabla, kLibre, suyos, sinTitularVivo(c, tabla)),
                          {clave});
        // Without them: this program's own hold, taken on another opening of
        // a connection, is one it left over; a hold of this very connection
        // is an operation's that goes on.
        int libres = c.exec(
            QStringLiteral("UPDATE %1 SET %2 WHERE vali = 0 AND holder = ? AND (sesion IS NULL OR sesion <> ?)").arg(tabla, kLibre),
            {holder, c.sessionId()});
        if (!conPrograma) return libres;
        // Another program of this workstation: gone when the workstation no
        // longer runs it (a dead program renews nothing, so its hold cannot
        // change meanwhile), or when its lease ran out (then only while it
        // still has not renewed it).
        const db::Recordset otros =
            c.query(QStringLiteral("SELECT holder, CASE WHEN %3 THEN 1 ELSE 0 END AS vencido FROM %1 "
                                   "WHERE vali = 0 AND %2 AND holder <> ?")
                        .arg(tabla, suyos, sinTitularVivo(c, tabla)),
                    {clave, holder});
        for (const auto& fila : otros.rows()) {
            const QString otro = fila.value(0).toString();
            const std::optional<Titular> t = leerTitular(otro);
            if (t && vivo && !vivo(*t))
                libres += c.exec(QStringLiteral("UPDATE %1 SET %2 WHERE vali = 0 AND holder = ?").arg(tabla, kLibre), {otro});
            else if (fila.value(1).toInt() == 1)
                libres += c.exec(QStringLiteral("UPDATE %1 SET %2 WHERE vali = 0 AND holder = ? AND %3")
                                     .arg(tabla, kLibre, sinTitularVivo(c, tabla)),
                                 {otro});
        }
        return libres;
    });
}

int forzarLiberacionCandado(db::Connection& c, int plantel) {
    const QString tabla = tablaExistente(c, plantel);
    return c.exec(QStringLiteral("UPDATE %1 SET %2 WHERE vali = 0").arg(tabla, kLibre));
}

// ---- the weekly maintenance's guard ----------------------------------------------

db::Statement sentenciaTomarGuardiaMantenimiento(const db::Connection& c, const QString& holder) {
    return sentenciaIntento(c, kTablaGuardia, holder);
}

bool guardiaTomada(const db::StatementResult& r) { return !r.rows.empty(); }

bool tomarGuardiaMantenimiento(db::Connection& c, const QString& holder, int esperaMs) {
    QDeadlineTimer limite(qMax(0, esperaMs));
    return esperarCandado(limite, [&] { return intentar(c, kTablaGuardia, holder, limite.remainingTime()); });
}

std::optional<db::Statement> sentenciaRenovarGuardiaMantenimiento(const db::Connection& c, const QString& holder) {
    return sentenciaRenovar(c, kTablaGuardia, holder);
}

int liberarGuardiaMantenimiento(db::Connection& c, const QString& holder) { return liberarEn(c, kTablaGuardia, holder); }

db::Statement sentenciaLiberarGuardiaMantenimiento(const QString& holder) {
    return {QStringLiteral("UPDATE %1 SET %2 WHERE vali = 0 AND holder = ?").arg(kTablaGuardia, kLibre), {holder}};
}

}  // namespace kelba::server
