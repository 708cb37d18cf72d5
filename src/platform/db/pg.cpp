// The PostgreSQL backend over libpq: one round trip per statement with its
// values bound on the server, and batches sent as one flight in pipeline mode.
#include "platform/db/internal.h"
#include "platform/db/messages.h"
#include "platform/db/money_guard.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <poll.h>
#include <thread>
#include <utility>
#include <vector>

namespace kelba::db {

bool sqliteIsOpen(const QString& name);
void sqliteClose(const QString& name);
void sqliteRemove(const QString& name);
void sqliteRollback(const QString& name);
void sqliteInterrupt(const QString& name);

namespace {

// Type OIDs of the built-in types (pg_type.h).
enum : Oid {
    kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kOid = 26, kFloat4 = 700, kFloat8 = 701,
    kDate = 1082, kTime = 1083, kTimestamp = 1114, kTimestampTz = 1184, kNumeric = 1700
};

QMetaType::Type metaTypeOf(Oid t) {
    switch (t) {
    case kBool: return QMetaType::Bool;
    case kBytea: return QMetaType::QByteArray;
    case kInt8:
    case kOid: return QMetaType::LongLong;
    case kInt2:
    case kInt4: return QMetaType::Int;
    case kFloat4:
    case kFloat8: return QMetaType::Double;
    case kDate: return QMetaType::QDate;
    case kTime: return QMetaType::QTime;
    case kTimestamp:
    case kTimestampTz: return QMetaType::QDateTime;
    default: return QMetaType::QString;  // numeric stays exact text
    }
}

QTime parseTime(const QString& s) {
    // "16:20:05" or "16:20:05.123456"
    QTime t = QTime::fromString(s.left(8), QStringLiteral("HH:mm:ss"));
    if (t.isValid() && s.size() > 9 && s[8] == QLatin1Char('.')) {
        const int ms = s.mid(9, 3).leftJustified(3, QLatin1Char('0')).toInt();
        t = t.addMSecs(ms);
    }
    return t;
}

QVariant valueOf(const PGresult* r, int row, int col, Oid type) {
    if (PQgetisnull(r, row, col)) return QVariant(QMetaType(metaTypeOf(type)));
    const char* v = PQgetvalue(r, row, col);
    const int len = PQgetlength(r, row, col);
    switch (type) {
    case kBool: return QVariant(v[0] == 't');
    case kInt8:
    case kOid: return QVariant(qlonglong(std::strtoll(v, nullptr, 10)));
    case kInt2:
    case kInt4: return QVariant(int(std::strtol(v, nullptr, 10)));
    case kFloat4:
    case kFloat8: {
        const QByteArray b(v, len);
        if (b == "NaN") return QVariant(qQNaN());
        if (b == "Infinity") return QVariant(qInf());
        if (b == "-Infinity") return QVariant(-qInf());
        return QVariant(b.toDouble());
    }
    case kDate: {
        // "yyyy-MM-dd" read by hand: the general parse took most of the
        // client's time on reads of thousands of dated rows. Anything else
        // (years past 9999, BC, infinity) still goes through it.
        const auto digito = [v](int i) { return v[i] >= '0' && v[i] <= '9'; };
        if (len == 10 && v[4] == '-' && v[7] == '-' && digito(0) && digito(1) && digito(2) && digito(3) &&
            digito(5) && digito(6) && digito(8) && digito(9)) {
            const auto n = [v](int i, int k) {
                int out = 0;
                for (int j = i; j < i + k; ++j) out = out * 10 + (v[j] - '0');
                return out;
            };
            return QVariant(QDate(n(0, 4), n(5, 2), n(8, 2)));
        }
        return QVariant(QDate::fromString(QString::fromLatin1(v, len), QStringLiteral("yyyy-MM-dd")));
    }
    case kTime: return QVariant(parseTime(QString::fromLatin1(v, len)));
    case kTimestamp: return QVariant(parseDateTime(QString::fromLatin1(v, len)));
    case kTimestampTz: {
        // "2025-03-10 16:20:05.123+00" or "+05:30": shown in the workstation's time.
        QString s = QString::fromLatin1(v, len).replace(QLatin1Char(' '), QLatin1Char('T'));
        static const QRegularExpression shortOffset(QStringLiteral("([+-]\\d\\d)$"));
        s.replace(shortOffset, QStringLiteral("\\1:00"));
        const QDateTime d = QDateTime::fromString(s, Qt::ISODateWithMs);
        return QVariant(d.isValid() ? d.toLocalTime() : d);
    }
    case kBytea: {
        size_t n = 0;
        unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(v), &n);
        QByteArray b(reinterpret_cast<const char*>(raw), qsizetype(n));
        PQfreemem(raw);
        return QVariant(b);
    }
    default: return QVariant(QString::fromUtf8(v, len));
    }
}

StatementResult resultOf(const PGresult* r) {
    StatementResult out;
    const int nf = PQnfields(r);
    const int nt = PQntuples(r);
    QStringList cols;
    std::vector<Oid> types(static_cast<size_t>(nf));
    for (int i = 0; i < nf; ++i) {
        cols << QString::fromUtf8(PQfname(r, i));
        types[size_t(i)] = PQftype(r, i);
    }
    QVector<QVector<QVariant>> rows;
    rows.reserve(nt);
    for (int j = 0; j < nt; ++j) {
        QVector<QVariant> row(nf);
        for (int i = 0; i < nf; ++i) row[i] = valueOf(r, j, i, types[size_t(i)]);
        rows.push_back(std::move(row));
    }
    out.rows = Recordset(cols, rows);
    out.affected = std::atoi(PQcmdTuples(const_cast<PGresult*>(r)));
    return out;
}

// A kept statement that no longer fits its plan inside a transaction that
// had run statements before it: the server undid the transaction.
QString stalePlanText() {
    return QStringLiteral("La base de datos se actualizó durante la operación. No se grabó nada; intenta de nuevo.");
}

}  // namespace

Connection::Pg::~Pg() {
    if (canceller) PQfreeCancel(canceller);
    if (conn) PQfinish(conn);
}

Connection::~Connection() {
    close();
    sqliteRemove(name_);
}

bool Connection::isOpen() const {
    if (isPg()) return pg_ && pg_->conn && PQstatus(pg_->conn) == CONNECTION_OK;
    return sqliteIsOpen(name_);
}

bool Connection::knownClosed() {
    if (!isPg()) return !isOpen();
    if (!isOpen()) return true;
    // What the server sent while nobody asked (its farewell and the end of
    // the link) is waiting on the socket: read it without sending anything.
    // A read takes what came and stops there: the end of the link behind the
    // farewell shows only to the next read, so the socket is read until
    // nothing more is waiting (a few times at most: a live session sends
    // nothing unasked but notices).
    for (int lecturas = 0; lecturas < 8; ++lecturas) {
        pollfd p{PQsocket(pg_->conn), POLLIN, 0};
        if (::poll(&p, 1, 0) <= 0 || (p.revents & (POLLIN | POLLHUP | POLLERR)) == 0) break;
        if (!PQconsumeInput(pg_->conn)) return true;
        while (PGnotify* n = PQnotifies(pg_->conn)) PQfreemem(n);
        if (PQstatus(pg_->conn) != CONNECTION_OK || pg_->farewell) return true;
    }
    return PQstatus(pg_->conn) != CONNECTION_OK || pg_->farewell;
}

std::optional<ServerProcess> Connection::serverProcess() const {
    if (!isPg() || !pg_ || !pg_->conn || pg_->pid <= 0) return std::nullopt;
    return ServerProcess{pg_->pid, pg_->startUs, pg_->name};
}

void Connection::askServerProcessStart() {
    if (!isPg() || !pg_ || !pg_->conn || pg_->startUs != 0) return;
    static const QString lectura =
        QStringLiteral("SELECT CAST(EXTRACT(EPOCH FROM backend_start) * 1000000 AS BIGINT) FROM pg_stat_activity "
                       "WHERE pid = pg_backend_pid()");
    // Once in the next flight: held back with its reader like a deferred read.
    if (!deferred_.isEmpty() && deferred_.first().sql == lectura) return;
    while (deferredReaders_.size() < deferred_.size()) deferredReaders_ << nullptr;
    deferred_.prepend(Statement{lectura, {}});
    deferredReaders_.prepend([this](const StatementResult& r) {
        if (pg_ && !r.rows.empty()) pg_->startUs = r.rows.value(0, 0).toLongLong();
    });
}

void Connection::close() {
    // A save's transaction closed with its connection: rolled back, the save spoiled.
    if (saveOwned_ && isOpen())
        spoil(QStringLiteral("La grabación se quedó sin su conexión con la base de datos; se deshizo y no se grabó nada."));
    if (pg_) {
        // The server rolls back whatever the session left open.
        std::lock_guard<std::mutex> lock(pg_->cancelMutex);
        if (pg_->canceller) PQfreeCancel(pg_->canceller);
        pg_->canceller = nullptr;
        if (pg_->conn) PQfinish(pg_->conn);
        pg_->conn = nullptr;
        pg_->prepared.clear();
        pg_->named = 0;
    }
    if (!isPg()) {
        if (inTx_) sqliteRollback(name_);
        sqliteKept_.reset();
        sqliteClose(name_);
    }
    inTx_ = false;
    beginPending_ = false;
    lockWaitInTx_ = -1;
    deferred_.clear();
    deferredReaders_.clear();
    sessionTag_.clear();
    trace_.reset();
}

void Connection::rollback() {
    // Never throws: a rollback meant to end a save's transaction from inside
    // it only keeps that save from being committed.
    if (saveOwned_) {
        spoilEnding(QStringLiteral("ROLLBACK"));
        return;
    }
    lockWaitInTx_ = -1;
    deferred_.clear();
    deferredReaders_.clear();
    sessionTag_.clear();
    trace_.reset();
    if (beginPending_) {
        beginPending_ = false;
        inTx_ = false;
        return;
    }
    if (isPg()) {
        if (isOpen() && PQtransactionStatus(pg_->conn) != PQTRANS_IDLE) {
            ++roundTrips_;
            PQclear(PQexec(pg_->conn, "ROLLBACK"));
        }
    } else if (sqliteIsOpen(name_)) {
        ++roundTrips_;
        sqliteRollback(name_);
    }
    inTx_ = false;
}

void Connection::cancel() {
    if (!isPg()) {
        sqliteInterrupt(name_);
        return;
    }
    if (!pg_) return;
    std::lock_guard<std::mutex> lock(pg_->cancelMutex);
    if (!pg_->canceller) return;
    char err[256];
    PQcancel(pg_->canceller, err, int(sizeof err));
}

// ---------------------------------------------------------------- a flight

namespace {
// A flight outside a transaction runs as one implicit transaction, committed
// as it ends: one that writes (anything but reads) is on its way to a commit
// all along, and lost on the way nobody knows whether it was recorded.
bool commitsAsItRuns(bool inTransaction, const QList<Statement>& statements) {
    if (inTransaction) return false;
    static const QRegularExpression lectura(QStringLiteral("^\\s*(SELECT|WITH|SHOW|VALUES)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression escritura(QStringLiteral("\\b(INSERT|UPDATE|DELETE|MERGE)\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
    for (const Statement& s : statements)
        if (!lectura.match(s.sql).hasMatch() || escritura.match(s.sql).hasMatch()) return true;
    return false;
}
}  // namespace

// One call of runPg, step by step: its wire (the caller's statements with
// what rides along), sent as one statement alone or as a pipelined flight,
// each answer read, a kept statement prepared again when its plan went
// stale, and the server's errors worded in Spanish.
//
// A flight: every statement is sent before any answer is read. A statement
// to keep is prepared in the flight that first sends it (a name of its own,
// recorded once its preparation is answered), then executed by name; past a
// bound the rest go unnamed, as any other.
//
// A kept statement stops fitting its plan when a schema step changes the
// type of a column it returns (the server refuses it: "cached plan must not
// change result type", SQLSTATE 0A000), or when the session lost its name
// (26000). It is then prepared again, under a new name, and the flight sent
// once more, silently, where nothing of its work can have stayed: outside a
// transaction (the flight ran as one implicit transaction, undone whole) or
// in a transaction whose BEGIN went with this flight (rolled back, and begun
// again). In a transaction that ran statements before, the server has
// aborted it with them: the operation is refused in Spanish, and the next
// one prepares the statement anew.
class Connection::PgFlight {
public:
    PgFlight(Connection& conn, const QList<Statement>& statements, bool commitAfter, int limitMs,
             const std::function<bool()>& cancelled);
    QList<StatementResult> run();

private:
    struct Wire;
    static constexpr int kMaxPrepared = 200;

    void buildWire();
    bool goesAlone() const;
    QList<StatementResult> sendAlone();
    void nameKeptStatements();
    void sendFlight();
    PGresult* nextResult();
    void readPreparation(const Wire& w);
    void readAnswer(const Wire& w);
    void readAnswers();
    void leavePipeline();
    bool prepareAgainAfterStalePlan();
    void noteError(const PGresult* r, const Wire& w);
    ProviderError errorOf(const PGresult* r) const;
    // The transaction's state as the server left it.
    void syncState();
    [[noreturn]] void lost();

    Connection& conn_;
    PGconn* const c_;
    const QList<Statement>& statements_;
    const bool commitAfter_;
    const int limitMs_;
    const std::function<bool()>& cancelled_;
    const bool sendBegin_;
    // Nothing of this flight's transaction ran before it (see above).
    const bool redoable_;
    const bool committing_;
    bool setLockWait_ = false;
    bool setTag_ = false;
    bool guardSavepoint_ = false;
    bool cancelSent_ = false;
    std::vector<Wire> wire_;
    QList<StatementResult> out_;
    std::optional<ProviderError> first_;
    const Wire* failed_ = nullptr;  // the statement whose answer is `first_`
};

// A statement as it goes on the wire, its values as text (bytes: binary).
struct Connection::PgFlight::Wire {
    QByteArray sql;
    std::vector<QByteArray> data;
    std::vector<const char*> values;
    std::vector<int> lengths;
    std::vector<int> formats;
    int user = -1;          // index of the caller's statement; -1: ours
    bool syncAfter = false; // a Sync follows (errors skip only up to it)
    bool keepPlan = false;  // executed by name (see Statement::keepPlan)
    QByteArray name;        // that name, once known
    bool prepareFirst = false;  // the flight prepares it before executing it
    bool preparedBefore = false;  // executed by a name an earlier flight prepared

    Wire(const QString& text, const QVariantList& params, int userIndex) : user(userIndex) {
        sql = (params.isEmpty() ? text : numberedPlaceholders(text)).toUtf8();
        data.resize(size_t(params.size()));
        values.resize(size_t(params.size()));
        lengths.resize(size_t(params.size()));
        formats.resize(size_t(params.size()));
        for (int i = 0; i < params.size(); ++i) {
            const QVariant& v = params[i];
            const size_t k = size_t(i);
            formats[k] = 0;
            // An empty QString is not a null QVariant: it goes as '' (boundAsNull).
            if (boundAsNull(v)) {
                values[k] = nullptr;
                continue;
            }
            switch (v.metaType().id()) {
            case QMetaType::QDate: data[k] = v.toDate().toString(QStringLiteral("yyyy-MM-dd")).toLatin1(); break;
            case QMetaType::QTime: data[k] = v.toTime().toString(QStringLiteral("HH:mm:ss")).toLatin1(); break;
            case QMetaType::QDateTime:
                data[k] = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1();
                break;
            case QMetaType::Bool: data[k] = v.toBool() ? "1" : "0"; break;
            case QMetaType::Double:
            case QMetaType::Float: {
                const double d = v.toDouble();
                data[k] = qIsNaN(d) ? QByteArray("NaN")
                          : qIsInf(d) ? QByteArray(d > 0 ? "Infinity" : "-Infinity")
                                      : QString::number(d, 'g', QLocale::FloatingPointShortest).toLatin1();
                break;
            }
            case QMetaType::QByteArray:
                data[k] = v.toByteArray();
                formats[k] = 1;
                break;
            default: data[k] = v.toString().toUtf8(); break;
            }
            values[k] = data[k].constData();
            lengths[k] = int(data[k].size());
        }
    }
    int count() const { return int(values.size()); }
};

QList<StatementResult> Connection::runPg(const QList<Statement>& statements, bool commitAfter, int limitMs,
                                         const std::function<bool()>& cancelled) {
    return PgFlight(*this, statements, commitAfter, limitMs, cancelled).run();
}

Connection::PgFlight::PgFlight(Connection& conn, const QList<Statement>& statements, bool commitAfter, int limitMs,
                               const std::function<bool()>& cancelled)
    : conn_(conn),
      c_(conn.pg_->conn),
      statements_(statements),
      commitAfter_(commitAfter),
      limitMs_(limitMs),
      cancelled_(cancelled),
      sendBegin_(conn.beginPending_),
      redoable_(conn.beginPending_ || !conn.inTx_),
      committing_(commitAfter || commitsAsItRuns(conn.inTx_, statements) ||
                  (!statements.isEmpty() &&
                   statements.last().sql.trimmed().compare(QLatin1String("COMMIT"), Qt::CaseInsensitive) == 0)) {
    buildWire();
    conn_.beginPending_ = false;
    for (int i = 0; i < statements_.size(); ++i) out_ << StatementResult{};
}

// The caller's statements, with the BEGIN still owed, the lock wait and the
// time limit that ride along, the COMMIT, and the Syncs.
void Connection::PgFlight::buildWire() {
    wire_.reserve(size_t(statements_.size() + 4));
    if (sendBegin_) wire_.emplace_back(QStringLiteral("BEGIN"), QVariantList{}, -1);
    // A save's transaction carries its mark from its first flight to its end
    // (Connection::tagSession): reverted by the server as the transaction ends.
    setTag_ = sendBegin_ && !conn_.sessionTag_.isEmpty();
    if (setTag_)
        wire_.emplace_back(QStringLiteral("SELECT set_config('kelba.grabacion', ?, true)"),
                           QVariantList{conn_.sessionTag_}, -1);
    // A flight under a running save's guard runs read-only: the server
    // refuses whatever would write. Inside a transaction (the save's own, or
    // another's) it runs in a savepoint undone after it, which gives the
    // transaction back as it was; outside one, its implicit transaction ends
    // with it.
    guardSavepoint_ = conn_.guardedFlight_ && conn_.inTx_;
    if (guardSavepoint_) wire_.emplace_back(QStringLiteral("SAVEPOINT kelba_solo_lectura"), QVariantList{}, -1);
    if (conn_.guardedFlight_)
        wire_.emplace_back(QStringLiteral("SELECT set_config('transaction_read_only', 'on', true)"), QVariantList{}, -1);
    // A LockWaitScope's bound, set for the transaction only: inside one it
    // lasts to its end; outside, for this flight, whose statements run in one
    // implicit transaction up to their Sync.
    const int session = qMax(0, conn_.settings_.lockWaitMs);
    const int inForce = conn_.inTx_ && conn_.lockWaitInTx_ >= 0 ? conn_.lockWaitInTx_ : session;
    setLockWait_ = conn_.lockWaitMs_ != inForce;
    if (setLockWait_) {
        wire_.emplace_back(QStringLiteral("SELECT set_config('lock_timeout', ?, true)"),
                           QVariantList{QString::number(conn_.lockWaitMs_)}, -1);
        if (conn_.inTx_) conn_.lockWaitInTx_ = conn_.lockWaitMs_;
    }
    if (limitMs_ > 0)
        wire_.emplace_back(QStringLiteral("SELECT set_config('statement_timeout', ?, false)"),
                           QVariantList{QString::number(limitMs_)}, -1);
    for (int i = 0; i < statements_.size(); ++i) {
        wire_.emplace_back(statements_[i].sql, statements_[i].params, i);
        wire_.back().keepPlan = statements_[i].keepPlan;
    }
    if (guardSavepoint_) {
        wire_.emplace_back(QStringLiteral("ROLLBACK TO SAVEPOINT kelba_solo_lectura"), QVariantList{}, -1);
        wire_.emplace_back(QStringLiteral("RELEASE SAVEPOINT kelba_solo_lectura"), QVariantList{}, -1);
    }
    if (commitAfter_) wire_.emplace_back(QStringLiteral("COMMIT"), QVariantList{}, -1);
    if (limitMs_ > 0) {
        // After a Sync of its own: it runs even when the read failed.
        wire_.back().syncAfter = true;
        wire_.emplace_back(QStringLiteral("RESET statement_timeout"), QVariantList{}, -1);
    }
    wire_.back().syncAfter = true;
}

QList<StatementResult> Connection::PgFlight::run() {
    if (goesAlone()) return sendAlone();
    for (;;) {
        sendFlight();
        readAnswers();
        leavePipeline();
        if (!first_) return out_;
        if (!prepareAgainAfterStalePlan()) break;
    }
    if (conn_.guardedFlight_ && first_->sqlState == QLatin1String("25006")) conn_.refusedByGuard();
    conn_.fail(*first_);
}

// One statement alone, with nothing riding along, goes through a plain
// call of the extended protocol (a BEGIN owed makes it a flight: the same
// round trip). Never the simple protocol: a text of several statements is the
// server's to refuse, so that nothing read in a text of ours decides what ends
// a transaction.
bool Connection::PgFlight::goesAlone() const {
    return !cancelled_ && !commitAfter_ && limitMs_ <= 0 && !setLockWait_ && !setTag_ && !sendBegin_ &&
           !conn_.guardedFlight_ && statements_.size() == 1 && !statements_[0].keepPlan;
}

QList<StatementResult> Connection::PgFlight::sendAlone() {
    const Wire& w = wire_.back();
    ++conn_.roundTrips_;
    PGresult* r = PQexecParams(c_, w.sql.constData(), w.count(), nullptr, w.values.data(), w.lengths.data(),
                               w.formats.data(), 0);
    if (!r) lost();
    const ExecStatusType st = PQresultStatus(r);
    if (st == PGRES_FATAL_ERROR || st == PGRES_BAD_RESPONSE || st == PGRES_NONFATAL_ERROR) {
        const ProviderError e = errorOf(r);
        PQclear(r);
        if (PQstatus(c_) != CONNECTION_OK) lost();
        syncState();
        conn_.fail(e);
    }
    out_[0] = resultOf(r);
    PQclear(r);
    syncState();
    return out_;
}

// Which kept statements this flight prepares (a new name each) and which it
// executes by the name an earlier flight prepared them under.
void Connection::PgFlight::nameKeptStatements() {
    QHash<QByteArray, QByteArray> sentNow;  // prepared in this flight, not yet answered
    for (Wire& w : wire_) {
        if (!w.keepPlan) continue;
        w.prepareFirst = false;
        w.name = conn_.pg_->prepared.value(w.sql);
        w.preparedBefore = !w.name.isEmpty();
        if (w.name.isEmpty()) w.name = sentNow.value(w.sql);
        if (!w.name.isEmpty()) continue;
        if (conn_.pg_->named >= kMaxPrepared) {
            w.keepPlan = false;
            continue;
        }
        w.name = "kelba_" + QByteArray::number(++conn_.pg_->named);
        w.prepareFirst = true;
        sentNow.insert(w.sql, w.name);
    }
}

// Every statement of the wire, sent in pipeline mode before any answer is read: one round trip.
void Connection::PgFlight::sendFlight() {
    if (!PQenterPipelineMode(c_)) lost();
    nameKeptStatements();
    for (const Wire& w : wire_) {
        bool sent;
        if (w.keepPlan) {
            sent = (!w.prepareFirst || PQsendPrepare(c_, w.name.constData(), w.sql.constData(), w.count(), nullptr)) &&
                   PQsendQueryPrepared(c_, w.name.constData(), w.count(), w.values.data(), w.lengths.data(),
                                       w.formats.data(), 0);
        } else {
            sent = PQsendQueryParams(c_, w.sql.constData(), w.count(), nullptr, w.values.data(), w.lengths.data(),
                                     w.formats.data(), 0);
        }
        if (!sent) lost();
        if (w.syncAfter && !PQpipelineSync(c_)) lost();
    }
    ++conn_.roundTrips_;
}

// The next answer; while a long read waits for it, the caller's cancel is heard.
PGresult* Connection::PgFlight::nextResult() {
    if (cancelled_) {
        while (PQisBusy(c_)) {
            pollfd p{PQsocket(c_), POLLIN, 0};
            ::poll(&p, 1, 100);
            if (!PQconsumeInput(c_)) break;
            if (!cancelSent_ && cancelled_()) {
                conn_.cancel();
                cancelSent_ = true;
            }
        }
    }
    return PQgetResult(c_);
}

// The preparation's own answer: the name holds only once the server took it
// (a flight cut short before it prepared nothing).
void Connection::PgFlight::readPreparation(const Wire& w) {
    PGresult* p = nextResult();
    if (!p) lost();
    const ExecStatusType st = PQresultStatus(p);
    if (st == PGRES_COMMAND_OK) conn_.pg_->prepared.insert(w.sql, w.name);
    else if (st == PGRES_FATAL_ERROR || st == PGRES_BAD_RESPONSE) noteError(p, w);
    PQclear(p);
    while ((p = nextResult()) != nullptr) PQclear(p);
}

// A statement's answer, into the caller's results; then its Sync's, where one follows it.
void Connection::PgFlight::readAnswer(const Wire& w) {
    PGresult* r = nextResult();
    if (!r) lost();
    const ExecStatusType st = PQresultStatus(r);
    if (st == PGRES_FATAL_ERROR || st == PGRES_BAD_RESPONSE) noteError(r, w);
    else if (st != PGRES_PIPELINE_ABORTED && w.user >= 0) out_[w.user] = resultOf(r);
    PQclear(r);
    while ((r = nextResult()) != nullptr) PQclear(r);
    if (w.syncAfter) {
        r = nextResult();
        if (!r) lost();
        PQclear(r);
    }
}

void Connection::PgFlight::readAnswers() {
    failed_ = nullptr;
    for (const Wire& w : wire_) {
        if (w.prepareFirst) readPreparation(w);
        readAnswer(w);
    }
}

void Connection::PgFlight::leavePipeline() {
    if (!PQexitPipelineMode(c_)) lost();
    syncState();
}

// The flight's first error is the one the operation fails with.
void Connection::PgFlight::noteError(const PGresult* r, const Wire& w) {
    if (first_) return;
    first_ = errorOf(r);
    failed_ = &w;
}

// After a kept statement's stale plan (0A000, 26000): true when it is to be
// prepared again and the flight sent once more; false when the error stands
// (another error, or a transaction that ran statements before, refused).
bool Connection::PgFlight::prepareAgainAfterStalePlan() {
    const bool stalePlan = failed_ && failed_->keepPlan && failed_->preparedBefore &&
                           (first_->sqlState == QLatin1String("0A000") || first_->sqlState == QLatin1String("26000"));
    if (!stalePlan) return false;
    // Its next sending prepares it again (a statement prepared in the
    // flight is never stale: this ends).
    conn_.pg_->prepared.remove(failed_->sql);
    if (!redoable_) {
        first_->description = stalePlanText();
        return false;
    }
    if (PQtransactionStatus(c_) != PQTRANS_IDLE) {
        // The transaction this flight began, aborted: rolled back before it is begun again.
        ++conn_.roundTrips_;
        PGresult* r = PQexec(c_, "ROLLBACK");
        const bool rolledBack = r && PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
        if (PQstatus(c_) != CONNECTION_OK) lost();
        if (!rolledBack) return false;
    }
    first_.reset();
    for (StatementResult& o : out_) o = StatementResult{};
    return true;
}

ProviderError Connection::PgFlight::errorOf(const PGresult* r) const {
    ProviderError e;
    const QString state = QString::fromLatin1(PQresultErrorField(r, PG_DIAG_SQLSTATE));
    bool ok = false;
    e.nativeError = state.toLongLong(&ok);
    e.number = ok ? e.nativeError : -2147217900;
    e.sqlState = state;
    e.source = QStringLiteral("PostgreSQL");
    const char* primary = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY);
    e.description = primary ? QString::fromUtf8(primary) : QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
    if (const char* detail = PQresultErrorField(r, PG_DIAG_MESSAGE_DETAIL))
        e.description += QStringLiteral(" (") + QString::fromUtf8(detail) + QLatin1Char(')');
    if (state == QLatin1String("55P03")) e.description = kBusyMessage;
    if (state == QLatin1String("KB001")) e.description = moneyOutsideSaveMessage();
    wordConstraintFailure(e);
    wordSeveralStatements(e);
    if (const QString m = stateMessage(state); !m.isEmpty()) e.description = m;
    if (state == QLatin1String("42P01"))
        e.description = missingObjectMessage(quotedName(primary ? QString::fromUtf8(primary) : QString()));
    // The server ending this session (an administrator, a restart) is a lost
    // connection; with a commit on its way, one whose outcome nobody knows.
    if (state.startsWith(QLatin1String("08")) || state.startsWith(QLatin1String("57P0"))) {
        e.description = lostConnectionMessage(committing_);
        if (committing_) e.sqlState = kCommitInDoubtState;
    }
    if (state == QLatin1String("57014") && (limitMs_ > 0 || cancelSent_))
        e.description = cancelSent_ ? longQueryCancelledText() : longQueryTimeoutText(limitMs_);
    return e;
}

void Connection::PgFlight::syncState() {
    const PGTransactionStatusType st = PQtransactionStatus(c_);
    if (st == PQTRANS_INTRANS || st == PQTRANS_INERROR) conn_.inTx_ = true;
    else if (st == PQTRANS_IDLE) conn_.inTx_ = false;
    if (!conn_.inTx_) conn_.lockWaitInTx_ = -1;
}

void Connection::PgFlight::lost() {
    // libpq's own words ("server closed the connection unexpectedly") tell a cashier nothing.
    ProviderError e = ownError(-2147467259, lostConnectionMessage(committing_),
                               committing_ ? kCommitInDoubtState : QStringLiteral("08006"));
    e.source = QStringLiteral("PostgreSQL");
    conn_.close();
    conn_.fail(e);
}

}  // namespace kelba::db
