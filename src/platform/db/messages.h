#pragma once
// What a cashier is told, in Spanish, of a server failure: never the
// server's English, and always whether anything was recorded.
#include <QString>

namespace kelba::db {

// A server refusal that the program's own checks should have caught first: a
// text longer than its column (SQLSTATE 22001), a number beyond its column
// (22003), a character the server does not store (22021, 22P05); and a
// deadlock or serialization failure (40P01, 40001: conflictMessage()). Each
// says that nothing was recorded; empty for any other state, whose own
// description stands.
QString stateMessage(const QString& sqlState);
// A deadlock or a serialization failure (SQLSTATE 40P01, 40001): another
// workstation was recording the same rows at the same moment. The server
// rolled the transaction back: nothing of it was recorded, and it can be
// tried again. `somethingCommitted`: an earlier transaction of the same
// operation had been committed already, and the message says to check it.
QString conflictMessage(bool somethingCommitted = false);
// A table or view a statement names that the database lacks (SQLite's "no
// such table", SQLSTATE 42P01): another tool dropped it. Nothing was
// recorded; the console's load makes the program's views and indexes again,
// so the operator is told to enter again, and to tell the administrator when
// it still fails. `name`: as the server gave it; empty when it gave none.
QString missingObjectMessage(const QString& name);
// A connection lost in the middle of an operation. Lost while its commit was
// on the way, nobody can say whether it was recorded, and the message says so.
QString lostConnectionMessage(bool whileCommitting);

}  // namespace kelba::db
