#pragma once
// What a cashier is told, in Spanish, of a server failure: never the
// server's English, and always whether anything was recorded.
#include <QList>
#include <QString>

namespace kelba::db {

struct ConnectionSettings;
struct ProviderError;

// A server refusal that the program's own checks should have caught first: a
// text longer than its column (SQLSTATE 22001), a number beyond its column
// (22003), a character the server does not store (22021, 22P05); and a
// deadlock or serialization failure (40P01, 40001: conflictMessage()). Each
// says that nothing was recorded; empty for any other state, whose own
// description stands.
QString stateMessage(const QString& sqlState);
// A refused write of a key another row holds (SQLSTATE 23505, SQLite's
// UNIQUE constraint), or a save's mark that read no row of what its flight
// wrote (the marks' check): Spanish words, and the state kMarkWithoutRow
// for the latter; `description` and `sqlState` as the server gave them.
// False when the failure is neither.
extern const QString kMarkWithoutRowState;
bool wordConstraintFailure(ProviderError& e);
QString markWithoutRowMessage();
// A text of several statements given where one goes (PostgreSQL's extended
// protocol and SQLite's prepare both refuse it, each in its own words): the
// same Spanish words and state on both backends. False when it is not that.
extern const QString kSeveralStatementsState;
bool wordSeveralStatements(ProviderError& e);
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
// The name between the first pair of quotes of a server's message, whatever its language.
QString quotedName(const QString& message);
// A connection lost in the middle of an operation. Lost while its commit was
// on the way, nobody can say whether it was recorded, and the message says so.
QString lostConnectionMessage(bool whileCommitting);
// Why a connection to `s` did not open, in Spanish, from the errors its
// opening recorded: libpq's English (a server that does not answer, a login
// or a database it does not know, a refused encryption …) told as what to
// check, with the setting that holds it; the layer's own texts as they are.
QString connectionFailureMessage(const ConnectionSettings& s, const QList<ProviderError>& errors);
// A commit whose answer was lost, then looked for on a new connection
// (Connection::traceCommit) by `what` it wrote ("el recibo folio 12 del
// alumno 250101A01"): not there, so nothing was recorded; or the server out
// of reach again, so nobody knows, and the operator is told to check.
QString notRecordedAfterLostAnswer(const QString& what);
QString unknownAfterLostAnswer(const QString& what);

}  // namespace kelba::db
