#pragma once
// A window into the SQLite backend for the test builds, which record what
// each statement writes and which file built it (SQLite's authorizer): a
// function called with every SQLite handle the layer opens, and the statement
// the layer is preparing or running on this thread. The program installs
// nothing: it pays a pointer's test at each opening and a pointer kept per
// statement.
#include "platform/db/db.h"

struct sqlite3;

namespace kelba::db {

// Called on the opening thread with each SQLite handle, before the
// connection's first statement. Installed once, before any connection opens;
// nullptr removes it.
using SqliteOpened = void (*)(sqlite3* handle);
void watchSqliteOpenings(SqliteOpened opened);

// The statement this thread's SQLite connection is preparing or stepping
// (SQLite prepares it again within the step when the schema changed under
// it); nullptr between statements.
const Statement* sqliteStatementInFlight();

}  // namespace kelba::db
