#pragma once
// The campus lock (`valida<N>`): serialises the new-student save, the
// re-enrolment and the repeated charge of one campus. A row with `vali` 1 is
// free; taking it writes 0 and who took it (`holder`, `taken_at`) in a short
// transaction of its own, so that other workstations see it at once. Only the
// holder frees it again.
#include "platform/db/db.h"

#include <QDateTime>
#include <QString>
#include <functional>

namespace kelba::server {

// The lock could not be taken within the wait: someone else holds it.
class CandadoOcupado : public db::DbError {
public:
    explicit CandadoOcupado(db::ProviderError e) : db::DbError(std::move(e)) {}
};

// Takes a free row of the campus's lock table for `holder`, retrying for up
// to `esperaMs`. A row already held by the same holder is taken again (an
// earlier operation of this workstation ended without releasing it).
// Throws CandadoOcupado after the wait, db::DbError when the table is missing
// or the connection is inside a transaction (the lock must be visible to the
// other workstations before the operation's own transaction begins).
void tomarCandado(db::Connection& c, int plantel, const QString& holder, int esperaMs = 10000);

// Frees the rows of the campus's lock table held by `holder`; returns how many.
// Another holder's rows stay taken.
int liberarCandado(db::Connection& c, int plantel, const QString& holder);

// ---- the lock inside the operation's own transaction -----------------------
// An operation that asks nothing while it records (the question comes before)
// takes the lock with the first statement of its transaction and frees it
// with the last one before the commit: the row stays locked meanwhile, so
// the other takers wait for that commit (bounded) and then find it free, and
// a rollback leaves it as it was. No extra round trips.

// Takes the free row (or one this holder already holds): one row written
// when taken, none while another holder keeps it. Use inside a transaction;
// `ahora` is the operation's time (recorded as when the lock was taken).
db::Statement sentenciaTomarCandado(int plantel, const QString& holder, const QDateTime& ahora);
// Frees the rows of this holder again (the last write before the commit).
db::Statement sentenciaLiberarCandado(int plantel, const QString& holder);
// Runs `intento` (one whole transaction that takes the lock with
// sentenciaTomarCandado) until it returns true, pausing between attempts,
// for at most `esperaMs`; then throws CandadoOcupado naming who holds the
// lock. `intento` returns false when the lock was held by another (its
// transaction rolled back, nothing written).
void reintentarConCandado(db::Connection& c, int plantel, int esperaMs, const std::function<bool()>& intento);
// The refusal of a busy lock, naming who holds it.
CandadoOcupado candadoOcupado(db::Connection& c, int plantel);
// Throws the clear Spanish error when the campus has no lock table.
void comprobarTablaCandado(db::Connection& c, int plantel);

// Frees every row whatever the holder (the admin tool, for a lock left by a
// workstation that is gone). Returns how many rows were taken.
int forzarLiberacionCandado(db::Connection& c, int plantel);

}  // namespace kelba::server
