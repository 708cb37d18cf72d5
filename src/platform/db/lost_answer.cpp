// A commit whose answer was lost, settled by looking on a new connection for
// what its transaction wrote (Connection::traceCommit).
#include "platform/db/db.h"
#include "platform/db/internal.h"
#include "platform/db/messages.h"

#include <QElapsedTimer>
#include <QUuid>
#include <atomic>
#include <chrono>
#include <thread>

namespace kelba::db {

const QString kCommitInDoubtState = QStringLiteral("08007");

bool commitInDoubt(const std::exception& e) {
    const auto* d = dynamic_cast<const DbError*>(&e);
    return d && d->commitInDoubt();
}

namespace {

enum class Verdict { Recorded, NotRecorded, Unknown };

// The session the answer was lost on, ended on the server and gone before
// anything is looked for. A server that has not noticed the cut yet still
// holds that session's transaction and its locks, and a COMMIT still on its
// way through the network could reach it after the look and record what the
// look did not find. Once the session is gone nothing of it can change any
// more, and its locks are free for the operator's next try. False when it
// is still there after the lock-wait bound: the look would prove nothing.
bool endedOnServer(Connection& c, int pid, const QString& name) {
    if (c.backend() != Backend::PostgreSQL || pid <= 0) return true;
    // By its number and its name, which no other session has: the number
    // alone may already be another session's.
    const QString ese = QStringLiteral("FROM pg_stat_activity WHERE pid = ? AND application_name = ?");
    const QVariantList cual{pid, name};
    try {
        c.query(QStringLiteral("SELECT pg_terminate_backend(pid) ") + ese, cual);
    } catch (const DbError&) {
        // Not allowed to end it: the wait below still tells when it ends.
    }
    QElapsedTimer t;
    t.start();
    const int bound = qMax(c.settings().lockWaitMs, 1000);
    for (;;) {
        if (c.scalar(QStringLiteral("SELECT COUNT(*) ") + ese, cual).toInt() == 0) return true;
        if (t.elapsed() > bound) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

Statement markLookup(const QString& mark) {
    return {QStringLiteral("SELECT valor FROM huellas_grabacion WHERE clave = ?"), {mark}};
}

// The doubt's mark, then its lookups, on a connection of their own: the mark there, recorded.
Verdict lookFor(const Doubt& d, QList<StatementResult>& rows) {
    const ConnectionSettings& s = d.settings;
    // A database of one connection alone cannot be looked into from another.
    if (s.backend == Backend::SQLite && s.sqliteFile == QLatin1String(":memory:")) return Verdict::Unknown;
    ConnectionSettings other = s;
    other.createSqliteFile = false;
    Connection c;
    if (!c.open(other)) return Verdict::Unknown;
    try {
        if (!endedOnServer(c, d.pid, d.sessionName)) return Verdict::Unknown;
        rows = c.batch(QList<Statement>{markLookup(d.mark)} + d.lookups);
    } catch (const DbError&) {
        return Verdict::Unknown;
    }
    return rows.value(0).rows.empty() ? Verdict::NotRecorded : Verdict::Recorded;
}

}  // namespace

const QString kMarksTable = QStringLiteral("huellas_grabacion");

Statement pruneMarksStatement(const QDate& today, int days) {
    return {QStringLiteral("DELETE FROM huellas_grabacion WHERE fecha < ?"), {today.addDays(-days)}};
}

void Connection::traceCommit(CommitTrace trace) {
    trace_ = std::move(trace);
    traceMark_ = QUuid::createUuid().toString(QUuid::WithoutBraces);
}

Statement Connection::markStatement() const {
    if (!trace_->value)
        return {QStringLiteral("INSERT INTO huellas_grabacion (clave, valor) VALUES (?, NULL)"), {traceMark_}};
    return {QStringLiteral("INSERT INTO huellas_grabacion (clave, valor) SELECT ?, v.valor FROM (%1) v")
                .arg(trace_->value->sql),
            QVariantList{traceMark_} + trace_->value->params};
}

QList<StatementResult> Connection::settleLostAnswer(const CommitTrace& trace, const QString& mark, const DbError& lost,
                                                    qsizetype statements, bool committed, bool outOfReach) {
    Doubt d{settings_, trace.what, mark, trace.lookups, trace.result, 0, serverSession_.name};
    // A session still open is no lost one (the tests' hook): it is not ended.
    if (!isOpen()) d.pid = serverSession_.pid;
    QList<StatementResult> rows;
    const Verdict v = outOfReach ? Verdict::Unknown : lookFor(d, rows);
    ProviderError e = lost.error;
    switch (v) {
    case Verdict::Recorded: {
        // The lost answer is no error of the save's: what it wrote is there.
        for (qsizetype i = errors_.size() - 1; i >= 0; --i)
            if (errors_[i].sqlState == kCommitInDoubtState) errors_.removeAt(i);
        // The window goes on as after any save, on the connection it had.
        if (!isOpen()) open(settings_);
        if (committed) ++committedFlights_;
        if (trace.found) trace.found(rows);
        return QList<StatementResult>(statements);
    }
    case Verdict::NotRecorded:
        if (!isOpen()) open(settings_);
        e.description = notRecordedAfterLostAnswer(trace.what);
        e.sqlState = QStringLiteral("08006");
        fail(e);
    case Verdict::Unknown:
        break;
    }
    e.description = unknownAfterLostAnswer(trace.what);
    errors_.push_back(e);
    DbError out(e);
    out.doubt = std::make_shared<const Doubt>(std::move(d));
    throw out;
}

namespace {
std::atomic<int> g_looksOutOfReach{0};
}  // namespace

void settleOutOfReachForTests(int looks) { g_looksOutOfReach = looks; }

std::optional<QList<StatementResult>> settleDoubt(const Doubt& d, const ConnectionSettings* via) {
    QList<StatementResult> rows;
    const bool fuera = g_looksOutOfReach.fetch_sub(1) > 0;
    if (!fuera) g_looksOutOfReach = 0;
    Doubt donde = d;
    if (via) donde.settings = *via;
    switch (fuera ? Verdict::Unknown : lookFor(donde, rows)) {
    case Verdict::Recorded: return rows;
    case Verdict::NotRecorded: return std::nullopt;
    case Verdict::Unknown: break;
    }
    ProviderError e = ownError(-2147467259, stillUnknownAfterLostAnswer(d.what), kCommitInDoubtState);
    e.source = d.settings.backend == Backend::PostgreSQL ? QStringLiteral("PostgreSQL") : QStringLiteral("QSQLITE");
    DbError out(e);
    out.doubt = std::make_shared<const Doubt>(d);
    throw out;
}

QList<StatementResult> Connection::runLosingAnswer(LostAnswer how, const QList<Statement>& statements,
                                                   bool commitAfter, bool outside) {
    const QList<Statement> todas = deferred_ + statements;
    deferred_.clear();
    const auto flight = [&](bool commit) {
        return isPg() ? runPg(todas, commit, 0, {}) : runSqlite(todas, commit, 0, {});
    };
    if (how != LostAnswer::BeforeCommit && how != LostAnswer::BeforeCommitOutOfReach) {
        flight(commitAfter);
    } else if (!outside) {
        // Everything before the commit reached the server; the commit did not.
        if (commitAfter) flight(false);
        rollback();
    }
    // (A flight outside a transaction that never reached the server did nothing.)
    inTx_ = false;
    ProviderError e = ownError(-2147467259, lostConnectionMessage(true), kCommitInDoubtState);
    e.source = isPg() ? QStringLiteral("PostgreSQL") : QStringLiteral("QSQLITE");
    fail(e);
}

}  // namespace kelba::db
