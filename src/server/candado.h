#pragma once
// The campus lock (`valida<N>`): serialises the new-student save, the
// re-enrolment and the repeated charge of one campus. A row with `vali` 1 is
// free; taking it writes 0 and who took it (`holder`, `taken_at`) in a short
// transaction of its own, so that other workstations see it at once. Only the
// holder frees it again.
//
// A hold dies with its holder: on PostgreSQL the row names the holder's
// database session (`pid`, `sesion`: its backend and when that backend
// started), and a row whose session is gone is free; on SQLite, which has no
// sessions, the row carries a lease (`vence`, milliseconds on the database's
// clock) that the holder renews while it keeps the hold, and a row whose lease
// ran out is free (`sesion` there names the opening of the holder's
// connection). The weekly maintenance's guard (`mantenimiento_en_curso`)
// is a hold of the same kind, one row for the whole school.
#include "platform/db/db.h"
#include "platform/db/save.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

namespace kelba::server {

// The lock could not be taken within the wait: someone else holds it.
class CandadoOcupado : public db::DbError {
public:
    explicit CandadoOcupado(db::ProviderError e) : db::DbError(std::move(e)) {}
};

// How long a SQLite hold stays its holder's without being renewed: three
// times the connection's lock wait (30 s with the usual 10 s), so that a
// holder that renews at every lock wait misses two renewals before losing it.
int arriendoCandadoMs(const db::Connection& c);

// ---- who holds a hold --------------------------------------------------------
// A hold's holder names the operator, his workstation and the program that
// took it: "27@CAJA-01#4711-2bq9d1" (its process and a key of that process's
// start, so that a later program given the same process number is another
// holder). Two programs of one workstation are two holders: one waits for
// the other, as two workstations do.
struct Titular {
    qint64 usuario = 0;
    QString estacion;
    qint64 proceso = 0;
    QString arranque;  // letters and digits alone
};
// The size of the `holder` column of the hold tables.
inline constexpr int kLargoTitular = 120;
// The holder as the `holder` column keeps it: within kLargoTitular, a
// workstation name longer than any host name is shortened, the same way
// every time (its start, "~" and a digest of the whole name).
QString textoTitular(const Titular& t);
// What every holder of `usuario` at `estacion` begins with: "27@CAJA-01#".
QString prefijoTitular(qint64 usuario, const QString& estacion);
// A holder read back from its text; nullopt for another form (an earlier
// version's "27@CAJA-01", the admin tool's).
std::optional<Titular> leerTitular(const QString& texto);
// A holder in the words that say who keeps the campus: "27@CAJA-01, proceso
// 4711"; another form as it is.
QString palabrasTitular(const QString& texto);

// Takes a free row of the campus's lock table for `holder`, retrying for up
// to `esperaMs`. A row already held by the same holder is taken again (an
// earlier operation of this program ended without releasing it), and so
// is a row whose holder is gone (its session ended, its lease ran out).
// Throws CandadoOcupado after the wait, db::DbError when the table is missing
// or the connection is inside a transaction (the lock must be visible to the
// other workstations before the operation's own transaction begins).
void tomarCandado(db::Connection& c, int plantel, const QString& holder, int esperaMs = 10000);

// One attempt at the lock as a statement of a flight sent outside any
// transaction: it takes a free row (or one of `holder`, or one whose holder is
// gone) without waiting on a row another taker is taking, and gives the row's
// id back when it took it (candadoTomado). The statements after it in the
// flight run holding the lock when it was taken.
db::Statement sentenciaIntentoCandado(const db::Connection& c, int plantel, const QString& holder);
bool candadoTomado(const db::StatementResult& r);

// Frees the rows of the campus's lock table held by `holder`; returns how many.
// Another holder's rows stay taken.
int liberarCandado(db::Connection& c, int plantel, const QString& holder);

// Renews the lease of `holder`'s hold (SQLite); the rows renewed, 0 when the
// hold is no longer his. On PostgreSQL the hold lives with the session:
// nothing to renew, no round trip, 0.
int renovarCandado(db::Connection& c, int plantel, const QString& holder);

// Frees the holds of `holder`'s operator and workstation (holders that begin
// as his, prefijoTitular) left by a program that ended without releasing
// them: on PostgreSQL, one whose session ended; without server sessions,
// this program's own taken on another opening of a connection than `c`, and
// another program's that `vivo` says is gone (the workstation itself knows
// its programs), or whose lease ran out. A hold taken on `c` (an operation
// of this program) and a live program's stay; a holder of another form is
// left to its session or lease. Returns how many rows were freed.
int liberarCandadoSobrante(db::Connection& c, int plantel, const QString& holder,
                           const std::function<bool(const Titular&)>& vivo);

// ---- the lock inside the operation's own transaction -----------------------
// An operation that asks nothing while it records (the question comes before)
// takes the lock with the first statement of its transaction and frees it
// with the last one before the commit: the row stays locked meanwhile, so
// the other takers wait for that commit (bounded) and then find it free, and
// a rollback leaves it as it was. No extra round trips.

// Takes the free row (or one this holder already holds, or one whose holder
// is gone): one row written when taken, none while another live holder keeps
// it. Use inside a transaction; `ahora` is the operation's time (recorded as
// when the lock was taken).
db::Statement sentenciaTomarCandado(const db::Connection& c, int plantel, const QString& holder, const QDateTime& ahora);
// Frees the rows of this holder again (the last write before the commit).
db::Statement sentenciaLiberarCandado(int plantel, const QString& holder);
// Runs `intento` (the flight of a money save's body that takes the lock with
// sentenciaTomarCandado) until it returns true, pausing between attempts,
// for at most `esperaMs`; then throws CandadoOcupado naming who holds the
// lock. `intento` returns false when the lock was held by another; what it
// wrote is rolled back and the pause waited with no transaction open
// (db::SaveTx::waitOutside) before the next attempt, so that the holder is
// never kept waiting on this save (on SQLite a write transaction holds the
// whole database).
void reintentarConCandado(db::SaveTx& t, int plantel, int esperaMs, const std::function<bool()>& intento);
// The refusal of a busy lock, naming who holds it.
CandadoOcupado candadoOcupado(db::Connection& c, int plantel);
// Throws the clear Spanish error when the campus has no lock table (the
// second inside a money save's transaction, rolled back first when a
// statement failed).
void comprobarTablaCandado(db::Connection& c, int plantel);
void comprobarTablaCandado(db::SaveTx& t, int plantel);

// Frees every row whatever the holder (the admin tool, for a lock left by a
// workstation that is gone). Returns how many rows were taken.
int forzarLiberacionCandado(db::Connection& c, int plantel);

// ---- the weekly maintenance's guard -----------------------------------------
// One pass at a time across every workstation. The guard is taken outside any
// transaction and kept across the pass's transactions; it dies with its
// holder like a campus lock.

// The statement of one attempt to take the guard for `holder` (a row back:
// taken), for the flight that reads the pass's inputs.
db::Statement sentenciaTomarGuardiaMantenimiento(const db::Connection& c, const QString& holder);
// Whether the attempt's result took the guard.
bool guardiaTomada(const db::StatementResult& r);
// Attempts until taken or `esperaMs` is over: false when another live pass
// keeps it.
bool tomarGuardiaMantenimiento(db::Connection& c, const QString& holder, int esperaMs);
// The renewal of its lease, for a flight of the pass (SQLite; none on PostgreSQL).
std::optional<db::Statement> sentenciaRenovarGuardiaMantenimiento(const db::Connection& c, const QString& holder);
// Frees it, alone or as the last statement of the pass's last flight.
int liberarGuardiaMantenimiento(db::Connection& c, const QString& holder);
db::Statement sentenciaLiberarGuardiaMantenimiento(const QString& holder);

}  // namespace kelba::server
