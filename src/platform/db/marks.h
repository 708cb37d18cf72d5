#pragma once
// A commit whose answer was lost: the doubt it leaves, the later look for
// its mark, and the table of the marks (platform/db/db.h's CommitTrace is
// what the commit carries).
#include "platform/db/db.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <any>
#include <functional>
#include <optional>

namespace kelba::db {

// A traced commit whose answer was lost and whose work could not be looked
// for (the server out of reach): nobody knows whether it was recorded. It
// travels with the DbError (DbError::doubt) to the caller, whose station
// already keeps the save (its journal's entry, written before the commit was
// sent) and settles it before it writes anything else.
struct Doubt {
    QString what;
    QString folio;                // the trace's: "12", or "%1" for the mark's value
    QString mark;                 // the key its transaction wrote
    // The server process its transaction ran in, which a later look ends
    // and waits to see gone before it says that nothing was recorded.
    std::optional<ServerProcess> process;
    QList<Statement> lookups;     // the trace's
    std::function<std::any(const QList<StatementResult>&)> result;  // the trace's
};

// A later look for a save's mark (its answer lost, kept by the station), on
// a new connection of its own through `via` (the link the station uses
// now). Not recorded is said only on proof that the save's transaction can
// no longer commit: its server process (`process`, from its connection's
// opening) is gone, ended by the look where it still runs (only a process
// that still carries the number, start and name the save's connection had),
// or the server holds no such process any more (restarted since). Then, in
// one flight, the mark, the statements `then` builds (a kind's look-up:
// whether the work still stands), the server's date and the database's
// identity.
//  - Recorded: `rows` holds the mark's row (its `valor`) then the results of
//    `then`'s statements (the mark found is proof enough, whatever the
//    process);
//  - NotRecorded: the process proven gone and the mark not there, though a
//    mark pruned since (kMarksKeptDays) is not found either: the caller holds
//    the save's age against `serverDate`;
//  - Unproven: the mark not there and the process not proven gone (still
//    running after the bound, or not known): nothing is known yet;
//  - OutOfReach: the server could not be reached: nothing is known;
//  - Refused: the server answered and refused the look (`refusal`, its
//    Spanish words): nothing is known, and the server is not out of reach.
// On SQLite there is no server process: a save's transaction dies with its
// connection, which the caller knows gone (the journal's lock of a dead
// program, or its own connection rolled back).
// A `mark` that is no save's key (isSaveMark) is refused before anything is sent.
// Whose work a mark names, as the books keep it with the mark (its kind,
// subject, words and folio, as the save's commit wrote them).
struct WorkOfMark {
    QString kind;
    QString subject;
    QString what;
    QString folio;
    QString data;  // db::Commit::data, as JSON text
};
struct MarkLook {
    enum class Outcome { Recorded, NotRecorded, Unproven, OutOfReach, Refused };
    Outcome outcome = Outcome::OutOfReach;
    QList<StatementResult> rows;
    // Recorded: the work as the books keep it with the mark. Recorded or
    // NotRecorded: whether its verdict was said already (markSaidStatement).
    WorkOfMark work;
    bool said = false;
    QDate serverDate;
    QString databaseId;
    QString refusal;
};
// `ifNotRecorded`: where given, a look that proves the save not recorded
// writes its mark as a save that never was (naming this work), so that the
// save can never commit after the look and its verdict is read again from
// the books; `alreadySaid` writes it as said (the caller says it now).
MarkLook lookForMark(const ConnectionSettings& via, const QString& mark, const std::optional<ServerProcess>& process,
                     const std::function<QList<Statement>(const Connection&)>& then = {},
                     const std::optional<WorkOfMark>& ifNotRecorded = std::nullopt, bool alreadySaid = false);
// A mark's verdict said (recorded, or written not recorded by a look): it is
// not said again, whoever looks for it later.
Statement markSaidStatement(const Connection& c, const QString& mark);
// The marks of other saves than `mark` recorded for the subject `subject`
// (their commits wrote them: state 0) since `since`, the server's date their
// `fecha` took: each one's folio and value (`folio`, `valor`), so that a
// work found done since is told by whose row it is: a row whose folio such
// a mark names (markNamesFolio) is that save's.
Statement recordedMarksOfSubject(const QString& subject, const QString& mark, const QDate& since);
// (Then each one's kind and data, `obra` and `datos`, to tell whose series.)
// Whether row `row` of those marks names the folio `folio`: its own folio,
// or, where its folio came with the commit ("%1"), its value.
bool markNamesFolio(const Recordset& marks, int row, const QString& folio);
// The books' rows of the marks `marks` (a station's notes of works said
// recorded: what the question before a repeat names is read from here), in
// one statement; keys that are no save's mark are left out.
struct MarkRow {
    QString mark;
    // 0: its commit wrote it; 1: a look wrote it, the save proven never
    // recorded (a row under its folio written by hand since is the books'
    // word for it).
    int state = 0;
    WorkOfMark work;
    QVariant value;  // its value, where its folio came with the commit
};
Statement marksOf(const QStringList& marks);
QList<MarkRow> markRowsOf(const Recordset& rows);
// For tests: the next `looks` looks find the server out of reach.
void lookOutOfReachForTests(int looks);

// The table of the marks: its name and columns are the schema's
// (server/schema_huellas.cpp); rows older than `days` serve no look any more.
// They are pruned by the server's own date, the one their `fecha` takes when
// they are written (the column's default), never by a date a pass was given.
extern const QString kMarksTable;
Statement pruneMarksStatement(const Connection& c, int days);
// How many days the weekly pass keeps the marks: a doubt older than that
// whose mark is not found can no longer be told unrecorded.
inline constexpr int kMarksKeptDays = 90;
// The table that holds the database's identity (one row, made with the
// schema), and the statement that reads it.
extern const QString kIdentityTable;
Statement databaseIdStatement();

}  // namespace kelba::db
