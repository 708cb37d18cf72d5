#pragma once
// A connection's PostgreSQL session opened ahead (platform/db/db.h).
#include "platform/db/db.h"

#include <memory>

namespace kelba::db {

// A PostgreSQL session opened on a thread of its own while the program waits
// for something else (a login window waiting for its user), for a Connection
// to take over (Connection::open(PendingConnection&)). It shows nothing: a
// failure only leaves it down. Destroying it stops the opening within a
// moment and closes whatever it opened and nobody took. SQLite has no
// start-up to hide: nothing is opened ahead, and it is never up.
class PendingConnection {
public:
    explicit PendingConnection(const ConnectionSettings& s);
    ~PendingConnection();
    PendingConnection(const PendingConnection&) = delete;
    PendingConnection& operator=(const PendingConnection&) = delete;

    const ConnectionSettings& settings() const { return settings_; }
    // Waits for the opening to end (at the latest at the connect timeout);
    // whether the session is up and not yet taken.
    bool wait();

private:
    friend class Connection;
    struct Worker;
    ConnectionSettings settings_;
    std::unique_ptr<Worker> worker_;
};

}  // namespace kelba::db
