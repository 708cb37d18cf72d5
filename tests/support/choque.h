#pragma once
// A second workstation that makes a save meet a real deadlock on PostgreSQL
// (SQLSTATE 40P01): it holds a row, waits until the save's connection waits
// for that row, then asks for a row the save already holds. Each waits for
// the other; the server ends the transaction that waited first, the save's,
// and this workstation then commits (it changes nothing: its statements
// write the values the rows hold). SQLite has no deadlocks: its writers wait
// for each other's whole transaction.
//
// Two ways to cross a save:
//   - before it: cruzar(the row the save takes last, a row it takes first);
//     the save meets the deadlock at its own statement;
//   - from inside it, in its receipt callback, any number of its runs:
//     chocarDentro(): this workstation holds a `folios` row of a campus the
//     test does not use, the save's connection asks for it, and this
//     workstation asks for the `folios` row of the save's campus, which the
//     save holds from its first flight.
#include "platform/db/db.h"

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace kelba::test {

class CajaQueChoca {
public:
    // `guardado`: the save's connection (its thread calls chocarDentro);
    // `ajustes`: the database's; `plantel`: the campus whose `folios` row
    // the save holds from its first flight.
    CajaQueChoca(db::Connection& guardado, const db::ConnectionSettings& ajustes, int plantel = 1);
    ~CajaQueChoca();
    CajaQueChoca(const CajaQueChoca&) = delete;
    CajaQueChoca& operator=(const CajaQueChoca&) = delete;

    // Holds `retenida` at once (it returns once held), and, once the save's
    // connection waits for a lock, asks for `pedida`; commits when it gets it.
    void cruzar(const db::Statement& retenida, const db::Statement& pedida);
    // From inside the save's transaction: the first `veces` calls end in the
    // save's deadlock (the call throws it, as the save's statement would);
    // later calls do nothing.
    void chocarDentro(int veces);
    // Waits for the last crossing to end: empty, or what went wrong in it.
    std::string terminar();
    // How many crossings this workstation finished.
    int cruces() const { return cruces_; }

    // The statement that holds (or asks for) the `folios` row of `plantel`.
    static db::Statement filaFolios(int plantel);

private:
    db::Connection& guardado_;
    db::ConnectionSettings ajustes_;
    int plantel_;
    int llamadas_ = 0;
    std::atomic<int> cruces_{0};
    std::thread hilo_;
    std::string falla_;
};

}  // namespace kelba::test
