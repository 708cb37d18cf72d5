#pragma once
// A money save's transaction, opened and committed by the one call that runs
// the save (cashier::GrabarObra), never by the save itself.
//
// The save is a body: it is handed a SaveTx, the open transaction, through
// which it reads and writes, and it returns a Commit<R>: the last writes that
// travel with the COMMIT, the words of its work, what to read should the
// answer to the commit be lost, the data that tell its work apart later, and
// how its result R comes from the commit's flight. The call (SaveRun, which
// takes a SaveKey that only the one call, the demo load and the layer's own
// tests can make) then hands the station what it keeps before the COMMIT is
// sent (Ahead: the journal's entry of the save, written and synced) and
// commits with the body's trace, so that a commit and its mark are one:
//  - a failure before the commit rolls everything back (nothing recorded),
//    and so does an entry the station could not keep;
//  - a failure after the commit (the result built from the commit's flight)
//    comes back as FailedAfterCommit: the mark went with the commit, so the
//    work is recorded whatever went wrong after it. A mark's value is the
//    written row's, returned by the call itself (MarkValue): no row written
//    fails the commit's flight itself, so a commit never goes through
//    without its mark.
// A deadlock or serialization failure runs the whole body once more
// (retryOnceOnConflict). While the body runs, nothing ends its transaction
// but the call: a statement that would (COMMIT, END, ROLLBACK, BEGIN,
// SAVEPOINT …) is refused whatever path carries it, the handle or the
// body's connection beside it, the connection refuses its own commit, begin
// and rollback, a body that closes its connection is spoiled, and a write
// sent on any connection other than through the handle (the shared one, one
// of the body's own) is refused; any of them rolls the save back, nothing of
// it committed. A body that must wait (a hold another workstation keeps)
// waits with no transaction open (waitOutside).
#include "platform/db/db.h"
#include "platform/db/marks.h"
#include "platform/db/retry.h"

#include <QJsonObject>
#include <QString>
#include <any>
#include <chrono>
#include <exception>
#include <functional>
#include <optional>
#include <utility>

namespace kelba::db {

class SaveRun;

// The open transaction of a save, as its body sees it: it reads and writes,
// and neither commits nor traces. Dialect, settings and statement builders
// come from connection(), a const view on which no statement runs.
class SaveTx {
public:
    SaveTx(const SaveTx&) = delete;
    SaveTx& operator=(const SaveTx&) = delete;

    int exec(const QString& sql, const QVariantList& params = {},
             std::source_location at = std::source_location::current());
    Recordset query(const QString& sql, const QVariantList& params = {},
                    std::source_location at = std::source_location::current());
    QVariant scalar(const QString& sql, const QVariantList& params = {},
                    std::source_location at = std::source_location::current());
    int exec(const Statement& s);
    Recordset query(const Statement& s);
    QVariant scalar(const Statement& s);
    QList<StatementResult> batch(const QList<Statement>& statements);
    void defer(const QList<Statement>& statements);
    QDateTime serverNow();
    bool tableExists(const QString& name);

    const Connection& connection() const { return c_; }
    // The key the commit's mark will carry: a statement of the body may name
    // it, so that what it reads is tied to this save alone.
    const QString& mark() const { return mark_; }

    // Rolls back what the body wrote so far, waits `pause` with no
    // transaction open, and begins again: a body that found a hold another
    // workstation keeps (the campus lock) waits for it holding nothing, so
    // that the holder can finish (on SQLite a write transaction holds the
    // whole database).
    void waitOutside(std::chrono::milliseconds pause);
    // The same with no wait: a body that must read again from a clean
    // transaction (after a statement failed on PostgreSQL).
    void restart() { waitOutside(std::chrono::milliseconds(0)); }

private:
    friend class SaveRun;
    SaveTx(Connection& c, QString mark) : c_(c), mark_(std::move(mark)) {}
    void usable() const;
    Connection& c_;
    QString mark_;
};

// A column of a table, by its plain names: where a kind of save takes its
// mark's value from (cashier::TipoObra::valorDeMarca, "OtrosIngresos",
// "Folio").
struct MarkColumn {
    QString table;
    QString column;
};

// Where a body's mark takes its value: `column` (a plain name, the one its
// kind declares: "Folio", "id") of the row that the statement `from` of
// Commit::with writes. That statement is an INSERT INTO, UPDATE or DELETE
// FROM of one table named plainly (no alias), with no RETURNING of its own:
// the call appends it ("RETURNING <table>.<column>"), so the value can only
// be the written row's. Anything else refuses the save before its commit.
struct MarkValue {
    qsizetype from = -1;
    QString column;
};

// What a body hands the call to commit. `what` names the work for the
// operator without the folio it takes ("el cobro de $320.00 del alumno
// 250101A01"); `folio`, when it takes one, that folio as the words name it
// ("12", "12 (folioIns)"), or "%1" where it is the mark's value (a folio that
// comes with the commit's own flight): words of a work in doubt name it only
// as the folio it will have if recorded.
template <class R>
struct Commit {
    QString what;
    QString folio;
    // The last writes, sent with the COMMIT in one flight.
    QList<Statement> with;
    // The save's result from the results of `with` (in their order).
    std::function<R(const QList<StatementResult>&)> value;
    // A value of the commit's flight kept with the mark (the folio it took,
    // the key of the row it wrote): the statement of `with` that writes the
    // row and the column of that row (MarkValue). The call itself returns
    // that column of the row the statement writes, so that the mark's value
    // is the written row's and no other's: no row written, or more than one,
    // and the commit's flight fails, nothing of it recorded (the mark is
    // there exactly when the row is). `found` then reads it as the mark's
    // `valor`.
    std::optional<MarkValue> markValue;
    // Should the answer be lost while this program runs: the reads that
    // follow the mark once it is found, and the save's result from the
    // mark's row and theirs. `found` holds its values itself (captured by
    // value): it may run after the body has returned.
    QList<Statement> lookups;
    std::function<R(const QList<StatementResult>&)> found;
    // Where the mark's value read no row (the write's own condition stopped
    // it, as a campus rule may), the flight fails and is rolled back; this
    // then says why in the save's own words (a refusal it throws), reading
    // what it needs on the connection, outside any transaction.
    std::function<void(Connection&)> ifNoRow;
    // What tells this work apart later, as plain values (its campus, folio,
    // series, credential …): kept in the station's journal with the save, so
    // that a later program can read, by the kind of work, whether it still
    // stands (its receipt not cancelled since) and print its paper from the
    // books. Data only: no statement travels in it.
    QJsonObject data;

    // A save whose result is known before the commit.
    static Commit known(QString what, R r, QList<Statement> with = {}, QString folio = {}) {
        Commit k;
        k.what = std::move(what);
        k.folio = std::move(folio);
        k.with = std::move(with);
        k.value = [r](const QList<StatementResult>&) { return r; };
        k.found = [r](const QList<StatementResult>&) { return r; };
        return k;
    }
};

// The mark's value, as an SQL expression with one '?' for the mark's key: a
// statement built later (a kind's look-up) names the work's folio so when it
// came with the commit.
QString markValueSql();
// A new key for a save's mark (a UUID), and whether a text is one: a key read
// back from a file is used only when it is.
QString newSaveMark();
bool isSaveMark(const QString& text);
// A key of the database a link reaches (its backend, file, host, port and
// database; never its login or password), one-way: what a station keeps of a
// save where the database's own identity was not read yet.
QString linkKey(const ConnectionSettings& s);

// The work was committed, with its mark, and what came after the commit
// failed: it is recorded, whatever `cause` says.
class FailedAfterCommit : public std::exception {
public:
    FailedAfterCommit(std::exception_ptr cause, QString what, QString folio)
        : cause(std::move(cause)), what_(std::move(what)), folio_(std::move(folio)) {}
    const char* what() const noexcept override { return "committed, then failed"; }
    const QString& work() const { return what_; }
    const QString& folio() const { return folio_; }
    std::exception_ptr cause;

private:
    QString what_;
    QString folio_;
};

// What a body's commit is about to be, for the station to keep before the
// COMMIT is sent: its words, its folio, its data and the database it goes to
// (Connection::databaseId(), when an earlier flight of the connection's
// opening read it; empty otherwise: no round trip is spent on it).
struct CommitInfo {
    QString what;
    QString folio;
    QJsonObject data;
    QString databaseId;
    // The server process the commit goes through (PostgreSQL): what a later
    // look proves gone before it says that nothing was recorded.
    std::optional<ServerProcess> process;
};

// The station's part around the commit: the mark its commit carries (made by
// the caller before anything is sent, newSaveMark(), so that the station
// keeps it first) and what it keeps of the commit before it is sent. A throw
// from `beforeCommit` refuses the save: it rolls back and nothing is
// committed.
struct Ahead {
    QString mark;
    std::function<void(const CommitInfo&)> beforeCommit;
    // Whose work it is (its kind and subject, as keys), written with the
    // mark so that a later look reads it from the books.
    QString kind;
    QString subject;
    // Where its kind takes its marks' values from, if it declares it: the
    // body's MarkValue must name that column of that table. A kind that
    // declares one needs it: a body of it that names none is refused.
    std::optional<MarkColumn> markColumn;
};

// Who may run a money save's transaction: the one call (cashier/grabar_obra.cpp),
// the demo load (a database being made, with no station: server/demo.cpp)
// and the layer's own tests (tests/support, which the program does not
// link). Each home makes its key once, through a class of its own that only
// its file defines; a key is no plain bytes (it cannot be copied, nor made
// by std::bit_cast), its constructor is the layer's, and a second key of one
// kind made in a program is refused, so that a key forged elsewhere runs
// nothing. tests/estructura/llave_no_compila.cmake holds the compiler to it.
class SaveKey {
public:
    enum class Kind { TheCall, DemoLoad, LayerTests };
    SaveKey(const SaveKey&) = delete;
    SaveKey(SaveKey&&) = delete;
    SaveKey& operator=(const SaveKey&) = delete;
    SaveKey& operator=(SaveKey&&) = delete;
    ~SaveKey();

private:
    friend class SaveRun;
    friend class KeyOfTheCall;
    friend class KeyOfTheDemoLoad;
    friend class KeyOfTheLayerTests;
    explicit SaveKey(Kind kind);
    Kind kind_;
    // The first of its kind made in this program; any other runs nothing.
    bool valid_ = false;
};

namespace detail {
// A Commit<R> without its R, for the call's one body of code.
struct AnyCommit {
    QString what;
    QString folio;
    QList<Statement> with;
    std::function<std::any(const QList<StatementResult>&)> value;
    std::optional<MarkValue> markValue;
    QList<Statement> lookups;
    std::function<std::any(const QList<StatementResult>&)> found;
    std::function<void(Connection&)> ifNoRow;
    QJsonObject data;
};
template <class R>
AnyCommit anyCommit(Commit<R> k) {
    AnyCommit a;
    a.what = std::move(k.what);
    a.folio = std::move(k.folio);
    a.with = std::move(k.with);
    if (k.value) a.value = [v = std::move(k.value)](const QList<StatementResult>& r) { return std::any(v(r)); };
    a.markValue = std::move(k.markValue);
    a.lookups = std::move(k.lookups);
    if (k.found) a.found = [f = std::move(k.found)](const QList<StatementResult>& r) { return std::any(f(r)); };
    a.ifNoRow = std::move(k.ifNoRow);
    a.data = std::move(k.data);
    return a;
}
template <class T>
struct CommitOf;
template <class R>
struct CommitOf<Commit<R>> {
    using Result = R;
};
}  // namespace detail

// The one way a money save's transaction is opened and committed.
class SaveRun {
public:
    // Runs `body` (db::Commit<R>(SaveTx&)) in a transaction of its own, has
    // the station keep what `ahead` asks before the COMMIT is sent, and
    // commits it with its trace; its result, or the failure as the header says.
    template <class F>
    static auto run(const SaveKey& key, Connection& c, const Ahead& ahead, F&& body) {
        using K = std::decay_t<std::invoke_result_t<F&, SaveTx&>>;
        using R = typename detail::CommitOf<K>::Result;
        std::any r = runAny(key, c, ahead, [&](SaveTx& t) { return detail::anyCommit<R>(body(t)); });
        return std::any_cast<R>(std::move(r));
    }
    // The same without its result's type.
    static std::any runAny(const SaveKey& key, Connection& c, const Ahead& ahead,
                           const std::function<detail::AnyCommit(SaveTx&)>& body);

private:
    friend class SaveTx;
    static std::unique_ptr<SaveTx> open(Connection& c, const QString& mark);
    static void begin(Connection& c, const QString& mark);
    // The body failed: its transaction rolled back.
    static void abandon(Connection& c);
    static void waitOutside(Connection& c, const QString& mark, std::chrono::milliseconds pause);
};

}  // namespace kelba::db
