#pragma once
// A save run once more when the server rolled it back for a deadlock or a
// serialization failure (DbError::conflict(): SQLSTATE 40P01, 40001).
//
// Every save takes its holds in one order (the campus lock, then the student,
// then the folio counters), so two saves do not wait for each other in
// opposite orders; a conflict that still comes (a lock the order does not
// name) rolled the whole transaction back, the folio included, and a second
// run usually finds the other workstation done:
//
//     return db::retryOnceOnConflict(c, [&] {
//         db::Transaction tx(c);
//         ...                  // the save's flights; `dentro` draws its receipt
//         tx.commitWith(...);
//         return folio;
//     });
//
// `attempt` is the whole save: it begins its transaction and ends it, so
// that a failure leaves none open. It runs again only when the failed run
// committed nothing (Connection::committedFlights() as before it: a save of
// several transactions whose earlier one was committed is not run again, and
// its message says that a part may be recorded), after a short pause that
// lets the other workstation commit first. Whatever the failed run drew
// is drawn again by the second one: a receipt callback starts from an empty
// document (print::Printer::killDoc) so that only what was committed is sent.
// A second conflict reaches the caller with the Spanish text that nothing was
// recorded and to try again (conflictMessage()). SQLite has no conflicts: the
// save runs once.
#include "platform/db/db.h"
#include "platform/db/messages.h"

#include <QList>
#include <QRandomGenerator>
#include <chrono>
#include <thread>
#include <utility>

namespace kelba::db {

template <typename F>
auto retryOnceOnConflict(Connection& c, F&& attempt) -> decltype(attempt()) {
    const qint64 committed = c.committedFlights();
    const QList<ProviderError> errors = c.errors();
    try {
        return attempt();
    } catch (const DbError& e) {
        // Inside a transaction of the caller's, the caller ends it (and may run it again).
        if (!e.conflict() || c.inTransaction()) throw;
        if (c.committedFlights() != committed) {
            ProviderError p = e.error;
            p.description = conflictMessage(true);
            throw DbError(std::move(p));
        }
    }
    // The conflict was undone whole: it is no provider error of the save's.
    c.clearErrors();
    for (const ProviderError& p : errors) c.addError(p);
    // The other workstation was woken when the server undid this run, but it
    // still has to take what it waited for and commit. A second run sent at
    // once can take that lock before it does, read the rows as they were
    // before its commit, and meet it again; a short pause, uneven so that two
    // victims do not come back together, lets it finish first.
    std::this_thread::sleep_for(std::chrono::milliseconds(QRandomGenerator::global()->bounded(50, 150)));
    return attempt();
}

}  // namespace kelba::db
