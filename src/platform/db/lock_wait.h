#pragma once
// A bound of its own for one operation's lock waits.
//
// Every statement of a connection waits for a row or database lock held by
// another workstation at most ConnectionSettings::lockWaitMs (the setting
// EsperaBloqueo) and is then refused: DbError::lockWait() is true and its text
// is kBusyMessage; the transaction rolls back. An operation that must wait
// another time (the attempts of the campus lock, a record that another
// workstation holds while its operator answers a question) declares a scope
// around its statements, before or after its transaction begins:
//
//     db::LockWaitScope espera(c, esperaMs);
//     db::Transaction tx(c);
//     c.exec(...);        // waits at most esperaMs for a lock
//     tx.commit();
//     ...
//     } catch (const db::DbError& e) {
//         if (!e.lockWait()) throw;
//         // refuse in Spanish: nothing was written
//     }
//
// The bound holds for every statement from the scope's start to its end,
// inside a transaction or outside one, on both backends; at its end the bound
// in force before it is back (scopes nest). It costs no round trip: on SQLite
// it is the handle's busy timeout; on PostgreSQL `lock_timeout` goes, set for
// the transaction only, in front of the next flight's statements (right after
// a pending BEGIN; outside a transaction, for that flight's own statements).
// Never SET or PRAGMA the lock waits by hand: the connection would not know.
#include "platform/db/db.h"

namespace kelba::db {

class LockWaitScope {
public:
    LockWaitScope(Connection& c, int ms) : c_(c), before_(c.lockWaitMs()) { c_.setLockWaitMs(ms); }
    ~LockWaitScope() { c_.setLockWaitMs(before_); }
    LockWaitScope(const LockWaitScope&) = delete;
    LockWaitScope& operator=(const LockWaitScope&) = delete;

private:
    Connection& c_;
    int before_;
};

}  // namespace kelba::db
