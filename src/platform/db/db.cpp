#include "platform/db/db.h"
#include "platform/db/messages.h"

#include "core/limites.h"
#include "platform/db/internal.h"
#include "platform/db/marks.h"

#include <QRandomGenerator>
#include <QAtomicInt>
#include <QRegularExpression>

namespace kelba::db {

namespace {
QAtomicInt g_connectionCounter;
std::optional<QDateTime> g_pinnedNow;
}  // namespace

QDateTime parseDateTime(const QString& s) {
    QString t = s.trimmed();
    t.replace(QLatin1Char('T'), QLatin1Char(' '));
    for (const char* f : {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm",
                          "yyyy-MM-dd"}) {
        QDateTime d = QDateTime::fromString(t.left(QString::fromLatin1(f).size()), QString::fromLatin1(f));
        if (d.isValid()) return d;
    }
    return {};
}

bool boundAsNull(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return true;
    switch (v.metaType().id()) {
    case QMetaType::QDate: return !v.toDate().isValid();
    case QMetaType::QTime: return !v.toTime().isValid();
    case QMetaType::QDateTime: return !v.toDateTime().isValid();
    default: return false;
    }
}

QString sameText(const QString& column) {
    return QStringLiteral("COALESCE(%1, '') = COALESCE(?, '')").arg(column);
}

ProviderError ownError(qint64 number, const QString& text, const QString& sqlState) {
    ProviderError e;
    e.number = number;
    e.description = text;
    e.source = QStringLiteral("kelba");
    e.sqlState = sqlState;
    return e;
}

QString longQueryTimeoutText(int limitMs) {
    return QStringLiteral("La consulta pasó del límite de %1 s y se detuvo; no se leyó nada. "
                          "Acota el periodo o intenta más tarde.")
        .arg((limitMs + 999) / 1000);
}

QString longQueryCancelledText() { return QStringLiteral("Se canceló la consulta; se detuvo sin leer nada."); }

bool DbError::lockWait() const {
    return error.sqlState == QLatin1String("55P03") ||
           (error.source == QLatin1String("QSQLITE") && (error.nativeError == 5 || error.nativeError == 6));
}

bool DbError::conflict() const {
    return error.sqlState == QLatin1String("40P01") || error.sqlState == QLatin1String("40001");
}

// ---------------------------------------------------------------- settings

ConnectionSettings ConnectionSettings::fromLink(const QString& link, const QString& database,
                                                const QString& user, const QString& password) {
    ConnectionSettings s;
    QString l = link.trimmed();
    const bool pg = l.startsWith(QLatin1String("pg:"), Qt::CaseInsensitive);
    if (!pg && (l.startsWith(QLatin1String("sqlite:"), Qt::CaseInsensitive) ||
        l.endsWith(QLatin1String(".db"), Qt::CaseInsensitive))) {
        s.backend = Backend::SQLite;
        s.sqliteFile = l.startsWith(QLatin1String("sqlite:"), Qt::CaseInsensitive) ? l.mid(7) : l;
        return s;
    }
    if (pg) l = l.mid(3);
    s.backend = Backend::PostgreSQL;
    s.host = l;
    const int colon = l.lastIndexOf(QLatin1Char(':'));
    if (colon > 0) {
        bool ok = false;
        const int port = l.mid(colon + 1).toInt(&ok);
        if (ok) {
            s.host = l.left(colon);
            s.port = port;
        }
    }
    s.database = database;
    s.user = user;
    s.password = password;
    return s;
}

ConnectionSettings ConnectionSettings::sqliteInMemory() {
    ConnectionSettings s;
    s.backend = Backend::SQLite;
    s.sqliteFile = QStringLiteral(":memory:");
    s.createSqliteFile = true;
    return s;
}

ConnectionSettings ConnectionSettings::fromPgConnInfo(const QString& conninfo) {
    ConnectionSettings s;
    s.backend = Backend::PostgreSQL;
    const auto parts = conninfo.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    for (const QString& p : parts) {
        const int eq = p.indexOf(QLatin1Char('='));
        if (eq < 0) continue;
        const QString k = p.left(eq).toLower();
        const QString v = p.mid(eq + 1);
        if (k == QLatin1String("host")) s.host = v;
        else if (k == QLatin1String("port")) s.port = v.toInt();
        else if (k == QLatin1String("dbname")) s.database = v;
        else if (k == QLatin1String("user")) s.user = v;
        else if (k == QLatin1String("password")) s.password = v;
        else if (k == QLatin1String("schema")) s.schema = v;
        else if (k == QLatin1String("sslmode")) s.sslMode = v;
        else if (k == QLatin1String("sslrootcert")) s.sslRootCert = v;
    }
    return s;
}

QString ConnectionSettings::describe() const {
    if (backend == Backend::SQLite) return QStringLiteral("SQLite ") + sqliteFile;
    return QStringLiteral("PostgreSQL %1:%2/%3").arg(host).arg(port).arg(database);
}

// ---------------------------------------------------------------- connection

Connection::Connection() {
    name_ = QStringLiteral("kelba_conn_%1").arg(g_connectionCounter.fetchAndAddRelaxed(1));
}

void Connection::reset(const ConnectionSettings& s) {
    settings_ = s;
    inTx_ = false;
    beginPending_ = false;
    lockWaitMs_ = qMax(0, s.lockWaitMs);
    lockWaitInTx_ = -1;
    roundTrips_ = 0;
    committedFlights_ = 0;
    databaseId_.reset();
    sessionTag_.clear();
    // A number no other opening of a connection, here or on another
    // workstation, is expected to draw.
    sessionId_ = qint64(QRandomGenerator::system()->generate64() >> 1);
}

bool Connection::open(const ConnectionSettings& s) {
    if (isOpen()) return true;
    reset(s);
    return s.backend == Backend::SQLite ? openSqlite(s) : openPg(s);
}

void Connection::fail(ProviderError e) {
    errors_.push_back(e);
    throw DbError(std::move(e));
}

namespace {
constexpr qint64 kClosedConnection = 3704;
}  // namespace

bool DbError::connectionClosed() const {
    return error.number == kClosedConnection && error.source == QLatin1String("kelba");
}

bool DbError::connectionLost() const {
    return error.sqlState.startsWith(QLatin1String("08")) || error.sqlState.startsWith(QLatin1String("57P0"));
}

bool DbError::commitInDoubt() const { return error.sqlState == kCommitInDoubtState; }

bool DbError::markWithoutRow() const { return error.sqlState == kMarkWithoutRowState; }

// A NUL inside a bound text: libpq sends a text up to it and SQLite's LIKE
// reads a pattern up to it, so "A\0B" would be stored or looked up as "A".
// Refused on both backends, in the words of the one input checker, whatever
// statement carries it: the last guard behind each save's and look-up's own
// check, which names its field.
static void refuseNul(const QList<Statement>& statements) {
    for (const Statement& s : statements)
        for (const QVariant& v : s.params)
            if (v.metaType().id() == QMetaType::QString)
                if (const auto nulo = DefectoBusqueda(QStringLiteral("Un texto"), v.toString()))
                    throw DbError(ownError(-1, *nulo, QStringLiteral("22021")));
}

static void throwIfClosed(const Connection& c) {
    if (!c.isOpen())
        throw DbError(ownError(kClosedConnection, QStringLiteral("La conexión con la base de datos está cerrada.")));
}

QList<StatementResult> Connection::run(const QList<Statement>& statements, bool commitAfter, int limitMs,
                                       const std::function<bool()>& cancelled) {
    // A save's guard first: a statement on its connection from elsewhere
    // spoils it, whatever else refuses that statement.
    beforeFlight(statements);
    throwIfClosed(*this);
    if (commitAfter && !inTx_)
        throw DbError(ownError(-1, QStringLiteral("No hay una transacción abierta que grabar.")));
    refuseNul(statements);
    struct Unguard {
        bool& g;
        ~Unguard() { g = false; }
    } unguard{guardedFlight_};
    // What this flight may leave committed (committedFlights()).
    const bool outside = !inTx_;
    // A commit takes the transaction's trace with it (and the test hook's
    // lost answer, for a commit that left a trace); a trace is only ever left
    // inside a transaction (SaveRun).
    const bool commits = commitAfter ||
                         (statements.size() == 1 &&
                          statements[0].sql.trimmed().compare(QLatin1String("COMMIT"), Qt::CaseInsensitive) == 0);
    std::optional<CommitTrace> trace;
    std::optional<LostAnswer> lostAnswer;
    QList<Statement> sent = statements;
    QString mark;
    if (commits && trace_) {
        const std::optional<qsizetype> de =
            commitAfter && trace_->valueFrom && *trace_->valueFrom >= 0 && *trace_->valueFrom < sent.size()
                ? trace_->valueFrom
                : std::nullopt;
        if (de && isPg()) {
            // The mark written by the statement that gives its value, from what it returns.
            sent[*de] = markedWrite(sent[*de]);
        } else if (commitAfter || outside) {
            // The mark goes last before the commit, after every write it vouches for.
            sent << markStatement({});
            // On SQLite its value is taken from that statement's answer as the flight runs.
            if (de) sqliteMarkValue_ = std::pair{deferred_.size() + *de, deferred_.size() + sent.size() - 1};
        } else {
            // A COMMIT alone: the mark goes before it.
            sent.prepend(markStatement({}));
        }
        mark = traceMark_;
        trace = std::exchange(trace_, std::nullopt);
        lostAnswer = std::exchange(lostAnswer_, std::nullopt);
    }
    // The server process that runs this opening's session, read once with
    // its first flight: a save's lost answer is settled by proving it gone.
    // Only where the flight is a pipeline anyway (in a transaction, or several
    // statements): a statement alone outside one may be one that no pipeline
    // takes (CREATE DATABASE, VACUUM).
    if (inTx_ || statements.size() > 1) askServerProcessStart();
    // The process a traced commit runs in, kept before the flight: a lost
    // answer closes the connection.
    const std::optional<ServerProcess> process = trace ? serverProcess() : std::nullopt;
    // Where the caller's statements' results begin and how many there are.
    const qsizetype first = (trace && !commitAfter && !outside) ? 1 : 0;
    QList<StatementResult> out;
    try {
        if (lostAnswer) {
            deferredReaders_.clear();
            out = runLosingAnswer(*lostAnswer, sent, commitAfter, outside);
        } else if (!deferred_.isEmpty()) {
            // The statements held back go first, in this flight; their
            // results are nobody's but a deferred read's.
            const QList<Statement> todas = deferred_ + sent;
            const qsizetype antes = deferred_.size();
            const auto lectores = std::exchange(deferredReaders_, {});
            deferred_.clear();
            out = isPg() ? runPg(todas, commitAfter, limitMs, cancelled)
                         : runSqlite(todas, commitAfter, limitMs, cancelled);
            for (qsizetype i = 0; i < antes && i < lectores.size(); ++i)
                if (lectores[i]) {
                    lectores[i](out.value(i));
                    // A read of the layer's own riding the flight: on SQLite,
                    // where each statement counts, it is no trip of the caller's.
                    if (!isPg()) --roundTrips_;
                }
            out = out.mid(antes);
        } else {
            out = isPg() ? runPg(sent, commitAfter, limitMs, cancelled)
                         : runSqlite(sent, commitAfter, limitMs, cancelled);
        }
    } catch (const DbError& e) {
        sqliteMarkValue_.reset();
        if (outside && !undoesFailedFlight()) ++committedFlights_;
        if (commits) sessionTag_.clear();
        if (trace && e.commitInDoubt())
            return settleLostAnswer(*trace, mark, e, statements.size(), outside || commitAfter,
                                    lostAnswer == LostAnswer::AfterCommitOutOfReach ||
                                        lostAnswer == LostAnswer::BeforeCommitOutOfReach,
                                    process);
        throw;
    }
    sqliteMarkValue_.reset();
    if (commits) sessionTag_.clear();
    if (trace) out = out.mid(first, statements.size());
    if (outside || commitAfter) ++committedFlights_;
    return out;
}

void Connection::defer(const QList<Statement>& statements) {
    if (statements.isEmpty()) return;
    // Beside a running body's handle nothing rides its transaction's next
    // flight (its commit's, maybe): it goes now, under the body's guard.
    if (!inTx_ || (bodyRunning_ && throughHandle_ == 0 && callStep_ == 0)) {
        batch(statements);
        return;
    }
    throwIfClosed(*this);
    deferred_ << statements;
    while (deferredReaders_.size() < deferred_.size()) deferredReaders_ << nullptr;
}

void Connection::deferRead(const Statement& s, std::function<void(const StatementResult&)> read) {
    if (!inTx_) {
        const StatementResult r = batch({s}).value(0);
        if (read) read(r);
        return;
    }
    throwIfClosed(*this);
    while (deferredReaders_.size() < deferred_.size()) deferredReaders_ << nullptr;
    deferred_ << s;
    deferredReaders_ << std::move(read);
}

QString Connection::databaseId() {
    if (!databaseId_) {
        const Recordset r = query(databaseIdStatement());
        databaseId_ = r.empty() ? QString() : r.value(0, 0).toString().trimmed();
    }
    return *databaseId_;
}

int Connection::exec(const QString& sql, const QVariantList& params, std::source_location at) {
    return run({{sql, params, false, at}}, false, 0, {}).value(0).affected;
}

Recordset Connection::query(const QString& sql, const QVariantList& params, std::source_location at) {
    return run({{sql, params, false, at}}, false, 0, {}).value(0).rows;
}

Recordset Connection::queryLong(const QString& sql, const QVariantList& params, const std::function<bool()>& cancelled,
                                std::source_location at) {
    return run({{sql, params, false, at}}, false, qMax(0, settings_.longQueryLimitMs), cancelled).value(0).rows;
}

QList<StatementResult> Connection::queryLongBatch(const QList<Statement>& statements,
                                                  const std::function<bool()>& cancelled) {
    if (statements.isEmpty()) return {};
    return run(statements, false, qMax(0, settings_.longQueryLimitMs), cancelled);
}

QList<StatementResult> Connection::queryLongBatchAndCommit(const QList<Statement>& statements,
                                                           const std::function<bool()>& cancelled) {
    refuseWhileSaveOwned("COMMIT");
    if (statements.isEmpty()) {
        commit();
        return {};
    }
    return run(statements, true, qMax(0, settings_.longQueryLimitMs), cancelled);
}

QVariant Connection::scalar(const QString& sql, const QVariantList& params, std::source_location at) {
    return scalar(Statement{sql, params, false, at});
}

int Connection::exec(const Statement& s) { return run({s}, false, 0, {}).value(0).affected; }

Recordset Connection::query(const Statement& s) { return run({s}, false, 0, {}).value(0).rows; }

QVariant Connection::scalar(const Statement& s) {
    Recordset r = query(s);
    if (r.empty() || r.fieldCount() == 0) return {};
    return r.value(0, 0);
}

void Connection::execScript(const QString& script, std::source_location at) {
    const auto parts = script.split(QLatin1Char(';'));
    for (const QString& p : parts) {
        if (p.trimmed().isEmpty()) continue;
        exec(p, {}, at);
    }
}

QList<StatementResult> Connection::batch(const QList<Statement>& statements) {
    if (statements.isEmpty()) return {};
    return run(statements, false, 0, {});
}

void Connection::refuseWhileSaveOwned(const char* what) {
    if (saveOwned_) refuseTransactionCall(QLatin1String(what));
}

QList<StatementResult> Connection::batchAndCommit(const QList<Statement>& statements) {
    refuseWhileSaveOwned("COMMIT");
    // A traced commit sends its mark whatever else it carries: the mark is
    // what tells later whether it was recorded.
    if (!isPg() || !beginPending_ || !statements.isEmpty() || !deferred_.isEmpty() || trace_)
        return run(statements, true, 0, {});
    // Nothing was sent: nothing to commit.
    beginPending_ = false;
    inTx_ = false;
    trace_.reset();
    return {};
}

void Connection::begin() {
    refuseWhileSaveOwned("BEGIN");
    trace_.reset();
    if (isPg()) {
        throwIfClosed(*this);
        if (inTx_) throw DbError(ownError(-1, QStringLiteral("Ya hay una transacción abierta en esta conexión.")));
        // Sent with the first statement of the transaction: one round trip less.
        inTx_ = true;
        beginPending_ = true;
        return;
    }
    // The BEGIN goes outside a transaction but commits nothing.
    const qint64 committed = committedFlights_;
    try {
        exec(QStringLiteral("BEGIN IMMEDIATE"));
    } catch (const DbError&) {
        committedFlights_ = committed;
        throw;
    }
    committedFlights_ = committed;
    inTx_ = true;
}

void Connection::commit() {
    refuseWhileSaveOwned("COMMIT");
    if (!deferred_.isEmpty() || (trace_ && !beginPending_)) {
        // What was held back, and a trace's mark, go with the commit.
        run({}, true, 0, {});
        return;
    }
    if (beginPending_) {
        beginPending_ = false;
        inTx_ = false;
        trace_.reset();
        return;
    }
    exec(QStringLiteral("COMMIT"));
    ++committedFlights_;
    inTx_ = false;
}

QDateTime Connection::serverNow() {
    if (g_pinnedNow) return *g_pinnedNow;
    const Statement s = clockStatement();
    return parseDateTime(scalar(s).toString());
}

void Connection::pinServerNow(std::optional<QDateTime> when) { g_pinnedNow = std::move(when); }

Statement Connection::clockStatement() const {
    return {isPg() ? QStringLiteral("SELECT to_char(LOCALTIMESTAMP, 'YYYY-MM-DD HH24:MI:SS')")
                   : QStringLiteral("SELECT ") + localTimestamp(),
            {}};
}

QString Connection::localTimestamp() const {
    return isPg() ? QStringLiteral("LOCALTIMESTAMP(0)") : QStringLiteral("datetime('now','localtime')");
}

QString Connection::localDate() const {
    return isPg() ? QStringLiteral("CURRENT_DATE") : QStringLiteral("date('now', 'localtime')");
}

QString Connection::yearOf(const QString& dateExpr) const {
    return isPg() ? QStringLiteral("CAST(EXTRACT(YEAR FROM %1) AS INTEGER)").arg(dateExpr)
                  : QStringLiteral("CAST(strftime('%Y', %1) AS INTEGER)").arg(dateExpr);
}

namespace {
// A backend's start in microseconds since 1970.
QString pgBackendStart(const QString& column) {
    return QStringLiteral("CAST(EXTRACT(EPOCH FROM %1) * 1000000 AS BIGINT)").arg(column);
}
}  // namespace

QString Connection::sessionPidExpression() const {
    return hasServerSessions() ? QStringLiteral("pg_backend_pid()") : QString();
}

QString Connection::sessionStartExpression() const {
    if (!hasServerSessions()) return {};
    return QStringLiteral("(SELECT %1 FROM pg_stat_activity s WHERE s.pid = pg_backend_pid())")
        .arg(pgBackendStart(QStringLiteral("s.backend_start")));
}

QString Connection::sessionEnded(const QString& pidColumn, const QString& startColumn) const {
    if (!hasServerSessions()) return QStringLiteral("1 = 1");
    return QStringLiteral("(%1 IS NULL OR NOT EXISTS (SELECT 1 FROM pg_stat_activity s WHERE s.pid = %1 "
                          "AND (s.backend_start IS NULL OR %2 IS NULL OR %3 = %2)))")
        .arg(pidColumn, startColumn, pgBackendStart(QStringLiteral("s.backend_start")));
}

QString Connection::epochMsExpression() const {
    return isPg() ? QStringLiteral("CAST(EXTRACT(EPOCH FROM statement_timestamp()) * 1000 AS BIGINT)")
                  : QStringLiteral("CAST((julianday('now') - 2440587.5) * 86400000 AS INTEGER)");
}

void Connection::setLockWaitMs(int ms) {
    lockWaitMs_ = qMax(0, ms);
    // PostgreSQL sets it with the next flight (pg.cpp).
    if (!isPg()) sqliteBusyTimeout(name_, lockWaitMs_);
}

QDateTime Connection::clockFrom(const Recordset& rows) {
    if (g_pinnedNow) return *g_pinnedNow;
    return parseDateTime(rows.value(0, 0).toString());
}

QString Connection::sameNumber(const QString& column) const {
    return isPg() ? QStringLiteral("%1 IS NOT DISTINCT FROM ?").arg(column)
                  : QStringLiteral("NULLIF(%1, '') IS ?").arg(column);
}

Statement Connection::schemaObjectsStatement(bool definitions) const {
    if (isPg()) {
        // pg_get_indexdef names the table with its schema: the form that
        // makes the index again names it as the schema's objects are named.
        const QString sql = definitions
                                ? QStringLiteral("CASE c.relkind WHEN 'i' THEN regexp_replace(pg_get_indexdef(c.oid), "
                                                 "' ON (ONLY )?[^ .]+\\.', ' ON \\1') WHEN 'v' THEN 'CREATE VIEW ' || "
                                                 "quote_ident(c.relname) || ' AS ' || pg_get_viewdef(c.oid) END")
                                : QStringLiteral("CAST(NULL AS TEXT)");
        return {QStringLiteral("SELECT CASE c.relkind WHEN 'i' THEN 'index' WHEN 'v' THEN 'view' WHEN 'm' THEN 'view' "
                               "WHEN 'S' THEN 'sequence' ELSE 'table' END AS type, c.relname AS name, %1 AS sql "
                               "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                               "WHERE n.nspname = current_schema() AND c.relkind IN ('r', 'p', 'f', 'v', 'm', 'i', 'S') "
                               "AND NOT EXISTS (SELECT 1 FROM pg_constraint k WHERE k.conindid = c.oid "
                               "AND k.conrelid = (SELECT x.indrelid FROM pg_index x WHERE x.indexrelid = c.oid) "
                               "AND k.contype IN ('p', 'u', 'x')) ORDER BY c.oid")
                    .arg(sql),
                {}};
    }
    return {QStringLiteral("SELECT type, name, CASE WHEN type = 'table' THEN NULL ELSE sql END AS sql FROM sqlite_master "
                           "WHERE (type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\') "
                           "OR (type IN ('index', 'view', 'trigger') AND sql IS NOT NULL) ORDER BY rowid"),
            {}};
}

bool Connection::keepsSchemaSql() const { return !isPg(); }

ConnectionSettings Connection::throwawaySchemaSettings() const {
    if (!isPg()) return ConnectionSettings::sqliteInMemory();
    ConnectionSettings s = settings_;
    s.schema = QStringLiteral("pg_temp");
    return s;
}

QStringList Connection::ownFunctions() const { return isPg() ? QStringList() : sqliteOwnFunctions(); }

QString Connection::identityColumn() const {
    return isPg() ? QStringLiteral("BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY")
                  : QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
}

QString typedAs(Backend b, const QString& expr, SqlType type) {
    if (b == Backend::PostgreSQL) {
        switch (type) {
        case SqlType::Date: return QStringLiteral("CAST(%1 AS DATE)").arg(expr);
        case SqlType::Time: return QStringLiteral("CAST(%1 AS TIME)").arg(expr);
        case SqlType::DateTime: return QStringLiteral("CAST(%1 AS TIMESTAMP)").arg(expr);
        case SqlType::Numeric: return QStringLiteral("CAST(%1 AS NUMERIC)").arg(expr);
        case SqlType::Integer: return QStringLiteral("CAST(%1 AS BIGINT)").arg(expr);
        case SqlType::Text: return QStringLiteral("CAST(%1 AS TEXT)").arg(expr);
        }
    }
    switch (type) {
    case SqlType::Date: return QStringLiteral("date(%1)").arg(expr);
    case SqlType::Time: return QStringLiteral("time(%1)").arg(expr);
    case SqlType::DateTime: return QStringLiteral("datetime(%1)").arg(expr);
    default: return expr;
    }
}

QString storedAs(Backend b, const QString& column, SqlType type) {
    // PostgreSQL columns carry their type; SQLite keeps dates as text, with
    // or without a time, so both sides of a comparison take the same form.
    if (b == Backend::PostgreSQL) return column;
    if (type == SqlType::Date || type == SqlType::DateTime || type == SqlType::Time) return typedAs(b, column, type);
    return column;
}

BoundValue decimalBound(Backend b, const QString& decimalText) {
    // SQLite: a text parameter compared with a computed column (which has no
    // affinity) would compare as text, so the statement itself reads it as a
    // number; a bare parameter is enough where PostgreSQL is told its type.
    if (b == Backend::SQLite) return {QStringLiteral("CAST(? AS NUMERIC)"), decimalText};
    return {typedAs(b, QStringLiteral("?"), SqlType::Numeric), decimalText};
}

QString Connection::typed(const QString& expr, SqlType type) const { return typedAs(backend(), expr, type); }

bool Connection::tableExists(const QString& name) { return !existingTables({name}).isEmpty(); }

QStringList Connection::existingTables(const QStringList& names) {
    if (names.isEmpty()) return {};
    const Statement s = existingTablesStatement(names);
    return tablesFrom(query(s));
}

Statement Connection::existingTablesStatement(const QStringList& names) const {
    QStringList marks;
    QVariantList lower;
    for (const QString& n : names) {
        marks << QStringLiteral("?");
        lower << n.toLower();
    }
    const QString in = marks.isEmpty() ? QStringLiteral("NULL") : marks.join(QLatin1Char(','));
    return {isPg() ? QStringLiteral("SELECT DISTINCT lower(table_name) FROM information_schema.tables "
                                    "WHERE table_schema = current_schema() AND lower(table_name) IN (%1)")
                         .arg(in)
                   : QStringLiteral("SELECT DISTINCT lower(name) FROM sqlite_master WHERE type IN ('table','view') "
                                    "AND lower(name) IN (%1)")
                         .arg(in),
            lower};
}

QStringList Connection::tablesFrom(const Recordset& rows) {
    QStringList out;
    for (const auto& row : rows.rows()) out << row.value(0).toString().toLower();
    return out;
}

QStringList Connection::tablesStartingWith(const QString& prefix) {
    // LIKE's own wildcards in the prefix are taken as themselves.
    QString pattern = prefix.toLower();
    pattern.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('%'), QStringLiteral("\\%"))
        .replace(QLatin1Char('_'), QStringLiteral("\\_"));
    pattern += QLatin1Char('%');
    const Recordset r =
        isPg() ? query(QStringLiteral("SELECT lower(table_name) FROM information_schema.tables WHERE table_schema = "
                                      "current_schema() AND table_type = 'BASE TABLE' AND lower(table_name) LIKE ? "
                                      "ESCAPE '\\' ORDER BY 1"),
                       {pattern})
               : query(QStringLiteral("SELECT lower(name) FROM sqlite_master WHERE type = 'table' AND lower(name) LIKE ? "
                                      "ESCAPE '\\' ORDER BY 1"),
                       {pattern});
    QStringList out;
    for (const auto& row : r.rows()) out << row.value(0).toString();
    return out;
}

namespace {

// Table, index and column names written into SQL are plain identifiers: a
// name that is not one is a programming fault, refused before any SQL.
void checkIdentifiers(const QStringList& names, const QString& what) {
    static const QRegularExpression ok(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    for (const QString& n : names)
        if (!ok.match(n).hasMatch())
            throw DbError({-1, QStringLiteral("%1 no válido: %2").arg(what, n), QStringLiteral("kelba"), {}, 0});
}

}  // namespace

QList<Statement> Connection::writeLockStatements(const QStringList& tables) const {
    checkIdentifiers(tables, QStringLiteral("Nombre de tabla"));
    if (!isPg() || tables.isEmpty()) return {};
    return {Statement{QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(tables.join(QStringLiteral(", "))), {}}};
}

QList<Statement> Connection::coveringIndexStatements(const QString& name, const QString& table, const QStringList& keys,
                                                     const QStringList& carried) const {
    checkIdentifiers({name}, QStringLiteral("Nombre de índice"));
    checkIdentifiers({table}, QStringLiteral("Nombre de tabla"));
    checkIdentifiers(carried, QStringLiteral("Nombre de columna"));
    static const QRegularExpression key(
        QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*( (ASC|DESC))?( NULLS (FIRST|LAST))?$"));
    for (const QString& k : keys)
        if (!key.match(k).hasMatch())
            throw DbError({-1, QStringLiteral("Columna de índice no válida: %1").arg(k), QStringLiteral("kelba"), {}, 0});
    if (!isPg() || keys.isEmpty()) return {};
    return {Statement{QStringLiteral("CREATE INDEX %1 ON %2 (%3) INCLUDE (%4)")
                          .arg(name, table, keys.join(QStringLiteral(", ")), carried.join(QStringLiteral(", "))),
                      {}}};
}

Statement Connection::deleteDuplicatesStatement(const QString& table, const QStringList& keys,
                                                std::source_location builtAt) const {
    checkIdentifiers({table}, QStringLiteral("Nombre de tabla"));
    checkIdentifiers(keys, QStringLiteral("Nombre de columna"));
    if (keys.isEmpty())
        throw DbError({-1, QStringLiteral("Sin columnas que comparar en %1").arg(table), QStringLiteral("kelba"), {}, 0});
    const QString k = keys.join(QStringLiteral(", "));
    // PostgreSQL has no row id: a row's place (ctid) tells the rows apart, and
    // the numbering of each group by it keeps the furthest.
    if (isPg())
        return {QStringLiteral("DELETE FROM %1 WHERE ctid IN (SELECT d.ctid FROM (SELECT ctid, ROW_NUMBER() OVER "
                               "(PARTITION BY %2 ORDER BY ctid DESC) AS n FROM %1) d WHERE d.n > 1)")
                    .arg(table, k),
                {},
                false,
                builtAt};
    return {QStringLiteral("DELETE FROM %1 WHERE rowid NOT IN (SELECT MAX(rowid) FROM %1 GROUP BY %2)").arg(table, k), {},
            false, builtAt};
}

bool Connection::columnExists(const QString& table, const QString& column) {
    if (isPg()) {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.columns WHERE table_schema = current_schema() "
                                     "AND table_name = lower(?) AND column_name = lower(?)"),
                      {table, column})
                   .toInt() > 0;
    }
    static const QRegularExpression ok(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!ok.match(table).hasMatch()) return false;
    Recordset r = query(QStringLiteral("PRAGMA table_info(%1)").arg(table));
    for (r.moveFirst(); !r.eof(); r.moveNext())
        if (r.text(QStringLiteral("name")).compare(column, Qt::CaseInsensitive) == 0) return true;
    return false;
}

}  // namespace kelba::db
