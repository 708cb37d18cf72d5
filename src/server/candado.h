#pragma once
// The campus lock (`valida<N>`): serialises the new-student save, the
// re-enrolment and the repeated charge of one campus. A row with `vali` 1 is
// free; taking it writes 0 and who took it (`holder`, `taken_at`) in a short
// transaction of its own, so that other workstations see it at once. Only the
// holder frees it again.
#include "platform/db/db.h"

#include <QString>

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

// Frees every row whatever the holder (the admin tool, for a lock left by a
// workstation that is gone). Returns how many rows were taken.
int forzarLiberacionCandado(db::Connection& c, int plantel);

}  // namespace kelba::server
