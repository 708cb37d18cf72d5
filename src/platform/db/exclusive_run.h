#pragma once
// One run at a time over a whole database, for a tool that makes or fills
// it from nothing (kelba-admin init: the schema, then a school), where two
// runs at once would trip over each other's tables and rows. The hold is
// taken without waiting, so that a second run is told at once that another
// is at work and writes nothing; it lasts until released or until the
// process ends, so that a run killed half way holds nothing afterwards.
// PostgreSQL: an advisory lock of the session, named by the hold's name and
// the connection's schema (two test schemas of one database do not meet).
// SQLite: a lock file beside the database file ("kelba.db-init.lock"), which
// a run of another process finds taken while its holder lives.
#include "platform/db/db.h"

#include <QString>
#include <memory>

class QLockFile;

namespace kelba::db {

class ExclusiveRun {
public:
    // Tries to take the hold `name` (a plain word) on the open connection
    // `c`; a database failure, or a lock file that cannot be made, throws
    // DbError.
    ExclusiveRun(Connection& c, const QString& name);
    // Opens `c` on `s` and takes the hold, in the order the backend needs: a
    // SQLite file's hold is taken first, so that a run that finds another at
    // work never opens the file, which that run may be setting up under its
    // locks (an open that meets them fails as if the file could not be
    // opened); PostgreSQL's, once the connection is open. A run that finds
    // the hold taken is told so whether or not it opened. The connection's
    // failure to open is in c.errors(); a database failure, or a lock file
    // that cannot be made beside a file that opens, throws DbError.
    ExclusiveRun(Connection& c, const ConnectionSettings& s, const QString& name);
    ~ExclusiveRun();
    ExclusiveRun(const ExclusiveRun&) = delete;
    ExclusiveRun& operator=(const ExclusiveRun&) = delete;
    // Whether this run holds it; false: another run does, or the connection
    // did not open.
    bool held() const { return held_; }
    // Whether another run holds it.
    bool heldByAnother() const { return heldByAnother_; }

private:
    void takeFile(const QString& databaseFile, const QString& name);
    void takeOnServer();

    Connection& c_;
    int key_ = 0;
    bool held_ = false;
    bool heldByAnother_ = false;
    std::unique_ptr<QLockFile> file_;
};

}  // namespace kelba::db
