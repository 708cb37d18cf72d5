// A commit whose answer was lost, settled by looking on a new connection for
// what its transaction wrote (Connection::traceCommit).
#include "platform/db/db.h"
#include "platform/db/internal.h"
#include "platform/db/messages.h"

#include <QDataStream>
#include <QElapsedTimer>
#include <QJsonArray>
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

// The doubt's mark, then its lookups, then (when it has one) whether its work
// still stands, then the server's date, on a connection of their own: the
// mark there, recorded.
Verdict lookFor(const Doubt& d, QList<StatementResult>& rows, bool* stands = nullptr, QDate* today = nullptr) {
    const ConnectionSettings& s = d.settings;
    // A database of one connection alone cannot be looked into from another.
    if (s.backend == Backend::SQLite && s.sqliteFile == QLatin1String(":memory:")) return Verdict::Unknown;
    ConnectionSettings other = s;
    other.createSqliteFile = false;
    Connection c;
    if (!c.open(other)) return Verdict::Unknown;
    try {
        if (!endedOnServer(c, d.pid, d.sessionName)) return Verdict::Unknown;
        QList<Statement> flight = QList<Statement>{markLookup(d.mark)} + d.lookups;
        if (stands && d.stands) flight << *d.stands;
        if (today) flight << Statement{QStringLiteral("SELECT ") + c.localDate(), {}};
        rows = c.batch(flight);
        if (today) *today = parseDateTime(rows.takeLast().rows.value(0, 0).toString()).date();
        if (stands && d.stands) *stands = !rows.takeLast().rows.empty();
    } catch (const DbError&) {
        return Verdict::Unknown;
    }
    return rows.value(0).rows.empty() ? Verdict::NotRecorded : Verdict::Recorded;
}

}  // namespace

const QString kMarksTable = QStringLiteral("huellas_grabacion");

Statement pruneMarksStatement(const Connection& c, int days) {
    // The server's date on both sides: the one the mark was written with
    // (markStatement) and the one it is held against now.
    const QString limite = c.backend() == Backend::PostgreSQL
                               ? QStringLiteral("CURRENT_DATE - %1").arg(days)
                               : QStringLiteral("date('now', 'localtime', '-%1 days')").arg(days);
    return {QStringLiteral("DELETE FROM huellas_grabacion WHERE fecha < %1").arg(limite), {}};
}

void Connection::traceCommit(CommitTrace trace) {
    trace_ = std::move(trace);
    traceMark_ = QUuid::createUuid().toString(QUuid::WithoutBraces);
}

Statement Connection::markStatement() const {
    if (!trace_->value)
        return {QStringLiteral("INSERT INTO huellas_grabacion (clave, valor, fecha) VALUES (?, NULL, %1)").arg(localDate()),
                {traceMark_}};
    return {QStringLiteral("INSERT INTO huellas_grabacion (clave, valor, fecha) SELECT ?, v.valor, %1 FROM (%2) v")
                .arg(localDate(), trace_->value->sql),
            QVariantList{traceMark_} + trace_->value->params};
}

QList<StatementResult> Connection::settleLostAnswer(const CommitTrace& trace, const QString& mark, const DbError& lost,
                                                    qsizetype statements, bool committed, bool outOfReach) {
    Doubt d{settings_, trace.what, trace.folio, mark, trace.lookups, trace.stands, trace.result, 0, serverSession_.name};
    // A session still open is no lost one (the tests' hook): it is not ended.
    if (!isOpen()) d.pid = serverSession_.pid;
    QList<StatementResult> rows;
    const Verdict v = outOfReach ? Verdict::Unknown : lookFor(d, rows);
    // The lost answer is said once, by the save's own words of what became of
    // its work: it stays in no error list for a later window to show again.
    for (qsizetype i = errors_.size() - 1; i >= 0; --i)
        if (errors_[i].sqlState == kCommitInDoubtState) errors_.removeAt(i);
    ProviderError e = lost.error;
    switch (v) {
    case Verdict::Recorded:
        // The window goes on as after any save, on the connection it had.
        if (!isOpen()) open(settings_);
        if (committed) ++committedFlights_;
        lastCommitMarked_ = true;
        if (trace.found) trace.found(rows);
        return QList<StatementResult>(statements);
    case Verdict::NotRecorded: {
        if (!isOpen()) open(settings_);
        e.description = notRecordedAfterLostAnswer(trace.what);
        e.sqlState = QStringLiteral("08006");
        throw DbError(e);
    }
    case Verdict::Unknown:
        break;
    }
    e.description = unknownAfterLostAnswer(trace.what);
    DbError out(e);
    out.doubt = std::make_shared<const Doubt>(std::move(d));
    throw out;
}

namespace {
std::atomic<int> g_looksOutOfReach{0};

// A statement's values as Qt streams them: every type a statement binds
// (texts, whole numbers, dates, times, none) comes back as it went.
QString valuesToText(const QVariantList& values) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << values;
    return QString::fromLatin1(bytes.toBase64());
}
QVariantList valuesFromText(const QString& text) {
    const QByteArray bytes = QByteArray::fromBase64(text.toLatin1());
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_0);
    QVariantList values;
    in >> values;
    return values;
}
QJsonObject statementToJson(const Statement& s) {
    return {{QStringLiteral("sql"), s.sql}, {QStringLiteral("valores"), valuesToText(s.params)}};
}
Statement statementFromJson(const QJsonObject& o) {
    return {o.value(QStringLiteral("sql")).toString(), valuesFromText(o.value(QStringLiteral("valores")).toString())};
}
}  // namespace

QJsonObject doubtToJson(const Doubt& d) {
    QJsonArray lookups;
    for (const Statement& s : d.lookups) lookups.append(statementToJson(s));
    const ConnectionSettings& c = d.settings;
    return QJsonObject{
        {QStringLiteral("base"),
         QJsonObject{{QStringLiteral("motor"), c.backend == Backend::PostgreSQL ? QStringLiteral("pg") : QStringLiteral("sqlite")},
                     {QStringLiteral("archivo"), c.sqliteFile},
                     {QStringLiteral("servidor"), c.host},
                     {QStringLiteral("puerto"), c.port},
                     {QStringLiteral("catalogo"), c.database},
                     {QStringLiteral("usuario"), c.user},
                     {QStringLiteral("esquema"), c.schema}}},
        {QStringLiteral("que"), d.what},
        {QStringLiteral("folio"), d.folio},
        {QStringLiteral("marca"), d.mark},
        {QStringLiteral("lecturas"), lookups},
        {QStringLiteral("vigente"), d.stands ? QJsonValue(statementToJson(*d.stands)) : QJsonValue()},
        {QStringLiteral("pid"), d.pid},
        {QStringLiteral("sesion"), d.sessionName}};
}

Doubt doubtFromJson(const QJsonObject& o) {
    Doubt d;
    const QJsonObject b = o.value(QStringLiteral("base")).toObject();
    d.settings.backend = b.value(QStringLiteral("motor")).toString() == QLatin1String("pg") ? Backend::PostgreSQL
                                                                                          : Backend::SQLite;
    d.settings.sqliteFile = b.value(QStringLiteral("archivo")).toString();
    d.settings.host = b.value(QStringLiteral("servidor")).toString();
    d.settings.port = b.value(QStringLiteral("puerto")).toInt(5432);
    d.settings.database = b.value(QStringLiteral("catalogo")).toString();
    d.settings.user = b.value(QStringLiteral("usuario")).toString();
    d.settings.schema = b.value(QStringLiteral("esquema")).toString();
    d.what = o.value(QStringLiteral("que")).toString();
    d.folio = o.value(QStringLiteral("folio")).toString();
    d.mark = o.value(QStringLiteral("marca")).toString();
    for (const QJsonValue& v : o.value(QStringLiteral("lecturas")).toArray()) d.lookups << statementFromJson(v.toObject());
    if (o.value(QStringLiteral("vigente")).isObject())
        d.stands = statementFromJson(o.value(QStringLiteral("vigente")).toObject());
    d.pid = o.value(QStringLiteral("pid")).toInt();
    d.sessionName = o.value(QStringLiteral("sesion")).toString();
    return d;
}

void settleOutOfReachForTests(int looks) { g_looksOutOfReach = looks; }

Settled settleDoubt(const Doubt& d, const ConnectionSettings* via) {
    const bool fuera = g_looksOutOfReach.fetch_sub(1) > 0;
    if (!fuera) g_looksOutOfReach = 0;
    Doubt donde = d;
    if (via) donde.settings = *via;
    Settled out;
    switch (fuera ? Verdict::Unknown : lookFor(donde, out.rows, &out.stands, &out.serverDate)) {
    case Verdict::Recorded: {
        out.recorded = true;
        const QVariant valor = out.rows.value(0).rows.value(0, 0);
        out.folio = d.folio.contains(QLatin1String("%1")) && !valor.isNull() ? d.folio.arg(valor.toLongLong())
                    : d.folio.contains(QLatin1String("%1"))                  ? QString()
                                                                             : d.folio;
        return out;
    }
    case Verdict::NotRecorded:
        out.rows.clear();
        return out;
    case Verdict::Unknown:
        break;
    }
    ProviderError e = ownError(-2147467259, stillUnknownAfterLostAnswer(d.what), kCommitInDoubtState);
    e.source = d.settings.backend == Backend::PostgreSQL ? QStringLiteral("PostgreSQL") : QStringLiteral("QSQLITE");
    DbError err(e);
    err.doubt = std::make_shared<const Doubt>(d);
    throw err;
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
