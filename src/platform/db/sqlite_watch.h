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

// Called, where installed, with every action a statement of any connection
// asks the engine for (SQLite's authorizer: action, its two names, the
// database, the trigger), before the layer's own rule of the money tables;
// its answer stands where it refuses. Installed once, before any connection opens.
using SqliteAuthorizer = int (*)(int action, const char* a1, const char* a2, const char* db, const char* trigger);
void watchSqliteAuthorizations(SqliteAuthorizer watcher);

// The statement this thread's SQLite connection is preparing or stepping
// (SQLite prepares it again within the step when the schema changed under
// it); nullptr between statements.
const Statement* sqliteStatementInFlight();

}  // namespace kelba::db
