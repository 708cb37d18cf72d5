#pragma once
// A money save's transaction, opened and committed by the one call that runs
// the save (cashier::GrabarObra), never by the save itself.
//
// The save is a body: it is handed a SaveTx, the open transaction, through
// which it reads and writes, and it returns a Commit<R>: the last writes that
// travel with the COMMIT, the words of its work, what to read should the
// answer to the commit be lost, and how its result R comes from the commit's
// flight. The call (SaveRun, which only the one call, the demo load and the
// layer's tests can reach) then commits with that trace, so that a commit and its mark are one:
// a body cannot commit, trace apart, hand back another save's trace, or fail
// after the commit and be told "not recorded":
//  - a failure before the commit rolls everything back (nothing recorded);
//  - a failure after the commit (the result built from the commit's flight)
//    comes back as FailedAfterCommit when the mark was written with the
//    commit, so the work is recorded whatever went wrong after it; a mark
//    that was not written (its value read nothing: the flight's own condition
//    wrote no row) says that the commit recorded nothing of the work, and the
//    failure goes on as any failure before a save.
// A deadlock or serialization failure runs the whole body once more
// (retryOnceOnConflict). While the body runs, the connection refuses to end
// its transaction through any other way (Connection::commit, begin, a
// Transaction of its own): nothing is committed behind the call's back.
#include "platform/db/db.h"
#include "platform/db/retry.h"

#include <QString>
#include <exception>
#include <functional>
#include <optional>
#include <utility>

namespace kelba::cashier::detalle {
class Compromiso;
}
namespace kelba::server {
class CargaDemo;
}
namespace kelba::test {
struct GrabacionDirecta;
}

namespace kelba::db {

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
    // The key the commit's mark will carry (see CommitTrace): a statement of
    // the body may name it, so that what it reads is tied to this save alone.
    const QString& mark() const { return mark_; }

    // Rolls back what the body wrote so far and begins again: a body that
    // found a hold another keeps waits and tries once more (the campus lock).
    void restart();

private:
    friend class SaveRun;
    SaveTx(Connection& c, QString mark) : c_(c), mark_(std::move(mark)) {}
    Connection& c_;
    QString mark_;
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
    // Should the answer be lost (CommitTrace): a value of the commit's flight
    // kept with the mark, read inside the transaction as the mark is written
    // (no row: no mark, so the mark is there exactly when the row is); the
    // reads that follow the mark once it is found; and the save's result from
    // the mark's row and theirs. `found` holds its values itself (captured by
    // value): it may run after the body has returned, or in a later program.
    std::optional<Statement> markValue;
    QList<Statement> lookups;
    std::function<R(const QList<StatementResult>&)> found;
    // Read when a doubt of this work is settled later and its mark found:
    // whether the work still stands (a row: it does; none: its receipt was
    // cancelled since). It may name the work's folio as the mark's value
    // through markValueSql(), with the mark's key bound in its place.
    std::optional<Statement> stands;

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
// `stands` statement names the work's folio so when it came with the commit.
QString markValueSql();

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

// The one way a money save's transaction is opened and committed.
class SaveRun {
private:
    friend class kelba::cashier::detalle::Compromiso;
    friend class kelba::server::CargaDemo;
    friend struct kelba::test::GrabacionDirecta;  // the layer's own tests
    friend class SaveTx;

    // Runs `body` (db::Commit<R>(SaveTx&)) in a transaction of its own and
    // commits it with its trace; its result, or the failure as the header says.
    template <class F>
    static auto run(Connection& c, F&& body) {
        using K = std::decay_t<decltype(body(std::declval<SaveTx&>()))>;
        using R = std::decay_t<decltype(std::declval<K>().value(QList<StatementResult>{}))>;
        return retryOnceOnConflict(c, [&]() -> R {
            Opened o = open(c);
            K k;
            try {
                k = body(*o.tx);
            } catch (...) {
                abandon(c);
                throw;
            }
            std::optional<QList<StatementResult>> found;
            const Committed r = commit(c, o, trace(k, found), k.with);
            try {
                if (found) return k.found(*found);
                return k.value(r.results);
            } catch (...) {
                if (!r.marked) throw;
                throw FailedAfterCommit(std::current_exception(), k.what, k.folio);
            }
        });
    }

    struct Opened {
        std::unique_ptr<SaveTx> tx;
    };
    struct Committed {
        QList<StatementResult> results;
        bool marked = false;
    };
    static Opened open(Connection& c);
    // The body failed: its transaction rolled back.
    static void abandon(Connection& c);
    static Committed commit(Connection& c, const Opened& o, CommitTrace trace, const QList<Statement>& with);
    static void restart(Connection& c);

    template <class R>
    static CommitTrace trace(const Commit<R>& k, std::optional<QList<StatementResult>>& found) {
        CommitTrace t;
        t.what = k.what;
        t.folio = k.folio;
        t.lookups = k.lookups;
        t.value = k.markValue;
        t.stands = k.stands;
        t.found = [&found](const QList<StatementResult>& rows) { found = rows; };
        const auto f = k.found;
        if (f) t.result = [f](const QList<StatementResult>& rows) { return std::any(f(rows)); };
        return t;
    }
};

}  // namespace kelba::db
