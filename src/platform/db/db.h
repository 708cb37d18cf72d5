#pragma once
// The database layer: one Connection to SQLite (Qt Sql) or PostgreSQL
// (libpq), statements with bound values only, transactions, provider errors
// kept on the connection, the server clock, bounded lock waits, and the
// round trips each connection makes. A bound of its own for one operation's
// lock waits: LockWaitScope (platform/db/lock_wait.h).
//
// On PostgreSQL a statement with values is one round trip (bound on the
// server), and a batch of statements that do not need each other's results
// on the client goes as one flight (pipeline mode). A transaction's BEGIN
// travels with its first statement.
#include "core/money.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <QVector>
#include <any>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <source_location>
#include <stdexcept>
#include <thread>

struct pg_conn;  // libpq's session (PGconn)

namespace kelba::db {

enum class Backend { SQLite, PostgreSQL };

struct ConnectionSettings {
    Backend backend = Backend::SQLite;
    QString sqliteFile;         // SQLite: the database file (never created implicitly)
    QString host;               // PostgreSQL: host name or socket folder
    int port = 5432;
    QString database;           // PostgreSQL: database (catalogue) name
    QString user;
    QString password;
    QString schema;             // PostgreSQL: search_path (tests use one schema each)
    QString sslMode;            // PostgreSQL: libpq's sslmode (disable ... verify-full); empty: libpq's default
    QString sslRootCert;        // PostgreSQL: the root certificate that verifies the server
    bool createSqliteFile = false;  // only the admin tool and tests create a new file
    // Every wait for a row or database lock ends after this; the statement is
    // then refused (kBusyMessage) and its transaction rolls back.
    int lockWaitMs = 10000;
    // Long reads (reports) stop on the server after this; 0: no limit.
    int longQueryLimitMs = 120000;
    // A work that writes money rows with no save of its own (a schema
    // upgrade, a test's fixtures, the bench's school): see money_guard.h.
    bool moneyOutsideSaves = false;

    // "sqlite:/path/file.db", a path ending in ".db", or a PostgreSQL host
    // "host", "host:port" (the database, login and password come apart).
    static ConnectionSettings fromLink(const QString& link, const QString& database,
                                       const QString& user, const QString& password);
    // "key=value key=value" as in libpq (host, port, dbname, user, password,
    // schema, sslmode, sslrootcert).
    static ConnectionSettings fromPgConnInfo(const QString& conninfo);
    // A SQLite database in memory, of its connection alone and gone with it.
    static ConnectionSettings sqliteInMemory();
    QString describe() const;
};

// One error as the provider reports it (the fields of the error list window).
struct ProviderError {
    qint64 number = 0;
    QString description;
    QString source;
    QString sqlState;
    qint64 nativeError = 0;
};

struct Doubt;
class Connection;

// The server process of a connection's session (PostgreSQL): its number, when
// it started (microseconds since 1970 on the server's clock, 0 while not read
// yet) and the name the session opened with (a random key of its own). Known
// from the connection's own opening: the number and the name come with the
// start-up, the start rides with the opening's first flight. Together they
// tell that process from any later one that draws the same number.
struct ServerProcess {
    qint64 pid = 0;
    qint64 startUs = 0;
    QString name;
};

class DbError : public std::runtime_error {
public:
    explicit DbError(ProviderError e)
        : std::runtime_error(e.description.toStdString()), error(std::move(e)) {}
    QString text() const { return error.description; }
    // A wait for a row or database lock ran past the bound.
    bool lockWait() const;
    // A deadlock or a serialization failure (SQLSTATE 40P01, 40001): the
    // server rolled the whole transaction back, so running it again may go
    // through (retryOnceOnConflict, platform/db/retry.h). Never on SQLite,
    // whose write transactions hold the whole database one at a time.
    bool conflict() const;
    // A statement was given to a connection that is not open.
    bool connectionClosed() const;
    // A save's mark read no row of what its flight wrote (db::Commit::
    // markValue): the flight failed, nothing of it recorded.
    bool markWithoutRow() const;
    // The server or the network ended the session under the statement (a
    // restart, an administrator, a cut link).
    bool connectionLost() const;
    // The connection was lost while a commit was on its way (SQLSTATE 08007):
    // nobody knows whether the transaction was recorded. A transaction that
    // left a CommitTrace is looked for before this reaches the caller, and
    // then only when it could not be looked for (see Connection::traceCommit).
    bool commitInDoubt() const;
    ProviderError error;
    // With commitInDoubt(), the work to look for again once the server is in
    // reach (null when nothing traced it).
    std::shared_ptr<const Doubt> doubt;
};

// Whether `e` is a DbError whose commit is in doubt: a window then says no
// text of its own that nothing was recorded.
bool commitInDoubt(const std::exception& e);


// What a refused lock wait says: the campus is busy, nothing was recorded.
extern const QString kBusyMessage;

// A read-only, static, client-side list of rows with a current position,
// the shape of the shared result sets. Column names match without regard to case.
class Recordset {
public:
    Recordset() = default;
    Recordset(QStringList columns, QVector<QVector<QVariant>> rows);

    bool isOpen() const { return open_; }
    bool eof() const { return !open_ || pos_ >= rows_.size(); }
    bool bof() const { return !open_ || pos_ < 0 || rows_.isEmpty(); }
    bool empty() const { return rows_.isEmpty(); }
    int recordCount() const { return rows_.size(); }
    int position() const { return pos_; }
    void moveFirst() { pos_ = 0; }
    void moveNext() { if (pos_ < rows_.size()) ++pos_; }
    void movePrevious() { if (pos_ >= 0) --pos_; }
    void moveLast() { pos_ = rows_.size() - 1; }
    void move(int row) { pos_ = row; }

    int fieldCount() const { return columns_.size(); }
    QString fieldName(int i) const { return columns_.value(i); }
    const QStringList& columns() const { return columns_; }
    int indexOf(const QString& name) const;
    bool hasField(const QString& name) const { return indexOf(name) >= 0; }

    // Value of the current row; a missing column throws DbError.
    QVariant field(const QString& name) const;
    QVariant field(int index) const;
    bool isNull(const QString& name) const;
    QString text(const QString& name) const;      // Null -> empty text
    qint64 toInt(const QString& name) const;       // Null -> 0
    double toDouble(const QString& name) const;    // Null -> 0
    QDate date(const QString& name) const;          // ISO text or date
    QTime time(const QString& name) const;
    // Exact money, Null -> 0: the amount as the program keeps it.
    Money money(const QString& name) const;
    // The same amount as a bare count of centavos (exporters and tests).
    qint64 centavos(const QString& name) const;

    const QVector<QVector<QVariant>>& rows() const& { return rows_; }
    // A recordset that is about to go (a query's result walked in place)
    // hands its rows over, so that no loop walks rows already freed.
    QVector<QVector<QVariant>> rows() && { return std::move(rows_); }
    QVariant value(int row, int col) const { return rows_.value(row).value(col); }
    void close() { open_ = false; rows_.clear(); columns_.clear(); pos_ = 0; }

private:
    QStringList columns_;
    QVector<QVector<QVariant>> rows_;
    QHash<QString, int> index_;
    int pos_ = 0;
    bool open_ = false;
};

// One statement of a batch: SQL with '?' placeholders and its values.
// `keepPlan`: a statement the program sends again and again with other values
// (a console's fill at each click): on PostgreSQL it is prepared once per
// connection, in the flight that first sends it, and executed by name after
// that, so the server keeps its parse and may keep its plan; the names go with
// the connection (close, reconnect). On SQLite it stays prepared on the
// connection and runs again with the new values (a look-up whose long text
// costs more to prepare than to run). Give it only to statements whose text
// does not change with the values.
// `builtAt`: where the statement was written ({sql, params} takes the place
// itself; a builder given a caller's place hands that on), so that what runs
// can tell which file built each statement (the tests' record of writes).
struct Statement {
    QString sql;
    QVariantList params;
    bool keepPlan = false;
    std::source_location builtAt = std::source_location::current();
};
// What one statement of a batch gave: its rows (empty for a write without
// RETURNING) and the rows it wrote.
struct StatementResult {
    Recordset rows;
    int affected = 0;
};

// What a transaction wrote, to be looked for on a new connection when the
// answer to its commit is lost (the server may have recorded it or not).
// Every traced transaction carries a mark of its own: a key made on this
// workstation before the commit (newSaveMark()) and written with the
// commit's own flight into `huellas_grabacion`, so that what the look finds
// is this transaction's and no other's (a folio drawn again after a
// rollback, or two saves alike in one second, can never be taken for it).
// Once the mark is found, `lookups` read, in the same flight, what the save
// needs of its work (what its commit's own flight would have read), and
// `found` receives the mark's row (its `valor`) followed by theirs. `what`
// names what was written for the operator, in Spanish ("el recibo folio 12
// (folioIns) del alumno 250101A01"). All of it lives in the program that
// made it: nothing of a trace is ever written to a file.
struct CommitTrace {
    QString what;
    QList<Statement> lookups;
    std::function<void(const QList<StatementResult>&)> found;
    // A value of the commit's own flight kept with the mark (a folio taken
    // in that flight): the statement of the flight (its index) that writes a
    // row and returns it, its one row's column `huella` the value; the mark
    // takes it as that statement returns it (in the same statement on
    // PostgreSQL, from its answer on SQLite). No row, or more than one: the
    // commit's flight fails.
    std::optional<qsizetype> valueFrom;
    // Whose work it is, for the mark's row, so that a later look reads the
    // work from the books and not from a file: its kind, its subject (keys)
    // and the words of its work.
    QString kind;
    QString subject;
    // What tells its work apart (db::Commit::data), as JSON text.
    QString data;
    // What the save returns once its work is known recorded, built from what
    // `found` receives: kept with a doubt (Doubt::result), so that a window
    // that settles it later in the same program goes on as after that save.
    // It must hold its values itself (captured by value).
    std::function<std::any(const QList<StatementResult>&)> result;
    // The folio the work takes, as its words name it ("12"; "%1": the mark's
    // value), said only as the folio it has once recorded (db::Commit).
    QString folio;

    // A trace that names its work and needs nothing more of it.
    static CommitTrace of(QString what) {
        CommitTrace t;
        t.what = std::move(what);
        return t;
    }
};

// What a lost answer's look finds and how it is told (Doubt, MarkLook, the
// marks' table): platform/db/marks.h.

// How a value is written where the server cannot infer its type from the
// column it goes to (a select list, a comparison with an expression).
enum class SqlType { Date, Time, DateTime, Numeric, Integer, Text };

class LockWaitScope;
class PendingConnection;

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // False on failure; the reason is in errors().
    bool open(const ConnectionSettings& s);
    // Takes over the session that `p` opened ahead, waiting for its opening
    // to end when it is still on its way. False when it did not come up (or
    // this connection is already open): nothing changes and no error is
    // recorded, so that an open(settings) that follows says why as usual.
    // The start-up counts as a round trip only when the taking waited for it.
    bool open(PendingConnection& p);
    void close();
    bool isOpen() const;
    // Whether the server has already closed this connection (an administrator,
    // a restart, a link the server gave up on), found without a round trip:
    // what the server sent meanwhile is read, if anything came. An open
    // connection about which nothing came is not known closed.
    bool knownClosed();
    // The identity of the database this connection reaches (kIdentityTable),
    // read once per opening: a save's first flight carries its read, so it
    // costs a round trip only when asked before any flight was sent. Empty
    // where the database has none (a schema not made yet).
    QString databaseId();
    Backend backend() const { return settings_.backend; }
    const ConnectionSettings& settings() const { return settings_; }

    // Statements with '?' placeholders and bound values. Failures throw DbError
    // and are also kept in errors() as the provider's error collection. `at`,
    // the caller's place, is the statement's builtAt.
    int exec(const QString& sql, const QVariantList& params = {},
             std::source_location at = std::source_location::current());
    Recordset query(const QString& sql, const QVariantList& params = {},
                    std::source_location at = std::source_location::current());
    QVariant scalar(const QString& sql, const QVariantList& params = {},
                    std::source_location at = std::source_location::current());
    // The same for a statement a builder made: it keeps the place that built it.
    int exec(const Statement& s);
    Recordset query(const Statement& s);
    QVariant scalar(const Statement& s);
    // Runs a script of statements separated by ';' (schema DDL; no values).
    void execScript(const QString& script, std::source_location at = std::source_location::current());

    // A long read (a report): it stops on the server once it runs past
    // settings().longQueryLimitMs, or when `cancelled` (asked while it waits)
    // answers true; both are refused with a Spanish DbError.
    Recordset queryLong(const QString& sql, const QVariantList& params = {},
                        const std::function<bool()>& cancelled = {},
                        std::source_location at = std::source_location::current());
    // Several long reads under one time limit, in one flight on PostgreSQL
    // (a report with its subreports and the time it is printed at).
    QList<StatementResult> queryLongBatch(const QList<Statement>& statements,
                                          const std::function<bool()>& cancelled = {});
    // The same followed by the commit of the open transaction in the same flight.
    QList<StatementResult> queryLongBatchAndCommit(const QList<Statement>& statements,
                                                   const std::function<bool()>& cancelled = {});
    // Stops the statement this connection is running (from another thread).
    void cancel();

    // Runs the statements in order. On PostgreSQL they go as one flight
    // (pipeline mode): use it for statements that do not need each other's
    // results on the client. The first failure throws DbError once the flight
    // is back, and nothing after it runs; outside a transaction the whole
    // flight is then undone on PostgreSQL, so keep writes inside one.
    QList<StatementResult> batch(const QList<Statement>& statements);
    // Whether a flight sent outside a transaction is undone whole when one of
    // its statements fails (PostgreSQL runs it as one implicit transaction);
    // where not (SQLite), each statement before the failure stays done.
    bool undoesFailedFlight() const { return isPg(); }
    // The same, followed by the commit of the open transaction in the same
    // flight: a save that needs no answer before its commit is one round trip.
    QList<StatementResult> batchAndCommit(const QList<Statement>& statements);

    // Statements that need no answer, held back inside the open transaction
    // and sent at the front of its next flight (a query, a batch, a long read
    // or the commit), in order: a selector row travels with the reads that
    // use it. A failure of one of them is the failure of that flight; a
    // rollback drops them with the transaction. Outside a transaction they
    // run at once, as one batch.
    void defer(const QList<Statement>& statements);

    // SQLite takes the write lock at once (BEGIN IMMEDIATE) so that two
    // workstations never interleave a read-then-update of a counter. On
    // PostgreSQL the BEGIN goes with the transaction's first statement.
    void begin();
    void commit();
    void rollback();  // never throws; a no-op without a transaction
    bool inTransaction() const { return inTx_; }

    // For tests: the answer to the next commit that left a trace is lost, as
    // when the link to the server is cut at that moment, after the server
    // committed (AfterCommit) or before the commit reached it (BeforeCommit:
    // rolled back); AfterCommitOutOfReach, BeforeCommitOutOfReach: the
    // same, and the server is out of reach of the look that follows (a
    // doubt: DbError::doubt). SQLite, which has no link to cut, goes through
    // the same path; the connection stays open.
    enum class LostAnswer { AfterCommit, BeforeCommit, AfterCommitOutOfReach, BeforeCommitOutOfReach };
    // (std::nullopt: none is lost.)
    void loseNextCommitAnswer(std::optional<LostAnswer> how) { lostAnswer_ = how; }
    // Whether that answer is still to be lost (no traced commit came since).
    bool losesNextCommitAnswer() const { return lostAnswer_.has_value(); }

    // How long a statement waits for a row or database lock before it is
    // refused: settings().lockWaitMs, or the bound of the LockWaitScope in force.
    int lockWaitMs() const { return lockWaitMs_; }

    // Flights since the connection was made whose writes may have stayed:
    // every commit, and every flight sent outside a transaction (its
    // statements commit at once; a read counts too, since the layer does not
    // tell them apart), also one that failed where a failed flight is not
    // undone whole. An operation that failed with the count it started with
    // committed nothing (see retryOnceOnConflict).
    qint64 committedFlights() const { return committedFlights_; }

    // Round trips to the server since the connection was made (the start-up
    // counts as one). On SQLite, which has no server, each statement counts.
    qint64 roundTrips() const { return roundTrips_; }
    // Tells this opening of the connection from any other (a new one at every
    // open): what a hold kept on SQLite, which has no server sessions, names.
    qint64 sessionId() const { return sessionId_; }
    // This connection plays another workstation than the program's (a test's
    // second cashier, a bench station): a save running on the program's
    // connections does not hold it, nor it them.
    void actAsAnotherWorkstation();
    // Money rows written with no save on this connection from now on, or no
    // more (money_guard.h); open, outside a transaction.
    void allowMoneyOutsideSaves(bool allowed);
    bool allowsMoneyOutsideSaves() const { return settings_.moneyOutsideSaves; }
    // The server process of this opening (PostgreSQL, open): see ServerProcess.
    std::optional<ServerProcess> serverProcess() const;

    const QList<ProviderError>& errors() const { return errors_; }
    void clearErrors() { errors_.clear(); }
    void addError(ProviderError e) { errors_.push_back(std::move(e)); }

    // The server's clock ("SELECT GETDATE()"); tests pin it.
    QDateTime serverNow();
    static void pinServerNow(std::optional<QDateTime> when);
    // The same as a statement of a batch, and the clock read from its rows.
    Statement clockStatement() const;
    static QDateTime clockFrom(const Recordset& rows);
    // The server's local time to the second as an SQL expression, for a row
    // stamped by the server itself (who took a lock, and when). Tests cannot
    // pin it: a value the tests check is bound from serverNow() instead.
    QString localTimestamp() const;
    // The server's local date (today) as an SQL expression, for a view that
    // compares with today.
    QString localDate() const;
    // The calendar year of a date expression, as an integer.
    QString yearOf(const QString& dateExpr) const;

    // Whether the server keeps a session for each connection whose end the
    // other connections see (PostgreSQL's backends): a hold that names its
    // holder's session dies with it and needs no renewal. Without server
    // sessions (SQLite, a file) a hold carries a lease that its holder renews.
    bool hasServerSessions() const { return isPg(); }
    // Whether the database is a server the program reaches over a link
    // (PostgreSQL), or a file it opens itself with no server at all (SQLite):
    // what the words said to the operator call the place the books are kept.
    bool hasServer() const { return isPg(); }
    // Whether a write transaction holds the whole database against every
    // other writer from its BEGIN to its end (SQLite's BEGIN IMMEDIATE takes
    // the file's one write lock): what it reads then cannot change before it
    // commits, and a read made outside it can only be overtaken while it is
    // not open. Where writers lock rows (PostgreSQL), a read inside the
    // transaction can be overtaken as one outside can, and holds no one out.
    bool writesHoldWholeDatabase() const { return !isPg(); }
    // With server sessions, this connection's session as SQL expressions: its
    // backend's process id, and when that backend started (microseconds since
    // 1970; a process id is used again by later sessions). Empty without them.
    QString sessionPidExpression() const;
    QString sessionStartExpression() const;
    // The condition that the session named by the columns `pidColumn` and
    // `startColumn` (values of the two expressions above) is no longer on the
    // server; a row naming none counts as ended, and so does any row without
    // server sessions.
    QString sessionEnded(const QString& pidColumn, const QString& startColumn) const;
    // Milliseconds since 1970 on the database's clock as an SQL expression
    // (a lease's time; SQLite runs on the workstation, so there each
    // workstation compares with its own clock).
    QString epochMsExpression() const;

    // Dialect pieces kept in one place.
    bool isPg() const { return settings_.backend == Backend::PostgreSQL; }
    QString forUpdate() const { return isPg() ? QStringLiteral(" FOR UPDATE") : QString(); }
    // The same for a reader that passes over a row another is locking instead
    // of waiting on it (SQLite's write transaction already holds everything).
    QString forUpdateSkipLocked() const { return isPg() ? QStringLiteral(" FOR UPDATE SKIP LOCKED") : QString(); }
    // A save's guard that the whole-number `column` still holds the number
    // the user saw, bound in place of its one '?'. A value that holds none
    // (QVariant()) matches a row that holds none: NULL, or the empty text an
    // older SQLite file may keep in a number column (sameText's rule for
    // numbers; a PostgreSQL number column cannot hold a text).
    QString sameNumber(const QString& column) const;
    // A name folded as foldedName folds it, in the form the schema's indexes
    // and views of folded names hold and a look-up names to use one (a
    // programme's module list compares the programme names so): compared with '='
    // to PlegarNombre's text, it matches what foldedName matches. PostgreSQL:
    // foldedName itself (its translate() is built in). SQLite: the built-in
    // replace() for the letters beyond ASCII and the NOCASE collation for the
    // rest, since an index on a function of the program's connections stops
    // every other tool from checking, copying or writing the file.
    QString indexedFoldedName(const QString& expr) const;
    // The tables, indexes, views and triggers the database holds, as rows
    // (type: "table", "index", "view", "trigger" or "sequence"; name; the SQL
    // that made it), in the order they were made; a table's SQL is Null.
    // SQLite keeps an object's SQL as it was given, so it can be compared
    // with what the program makes. PostgreSQL keeps its own rewriting of it,
    // and there the SQL is Null, unless `definitions` asks for the server's
    // own form of each index and view, which makes it again in another
    // session's schema (a reference made apart reads them; the check reads
    // names alone). An index that backs a primary key or a unique or
    // exclusion constraint comes with its table and is left out, as SQLite
    // leaves out its own; PostgreSQL's triggers are left out (the schema
    // makes none, and one is no relation).
    Statement schemaObjectsStatement(bool definitions = false) const;
    // Whether schemaObjectsStatement() gives each object's SQL as it was
    // made (SQLite), so that another form can be told apart from the
    // program's; without (PostgreSQL), objects are told apart by name.
    bool keepsSchemaSql() const;
    // Settings of a new connection, on the same backend, whose tables,
    // indexes and views are its own and go with it: SQLite, a database in
    // memory; PostgreSQL, a session of the same server and login whose
    // objects go to its temporary schema (the privilege TEMP, which every
    // login has unless it was taken away). The program's own schema is made
    // there to be read as the backend keeps it.
    ConnectionSettings throwawaySchemaSettings() const;
    // The SQL functions the program's connections add or replace (SQLite:
    // Unicode's upper() and lower(), translate()); none on PostgreSQL. No
    // index, view, trigger or check may call one: another tool opening the
    // database lacks it or computes it otherwise.
    QStringList ownFunctions() const;
    QString identityColumn() const;  // integer key filled by the database
    // A bound value ("?") written as `type` (see typed()).
    QString param(SqlType type) const { return typed(QStringLiteral("?"), type); }
    // An expression read as `type`: PostgreSQL casts it; SQLite keeps dates
    // and times as ISO text, so a date is date(x), a time time(x).
    QString typed(const QString& expr, SqlType type) const;
    // Many rows bound as one value per column on PostgreSQL (an array each,
    // unnested) and as one JSON text of the rows on SQLite: a statement of
    // thousands of rows binds a handful of values and is parsed once.
    // rowsSource(types, alias) is a FROM item `alias` whose columns are
    // c1..cn (n = types.size()), in the order of the rows; rowsValues gives
    // its bound values, in place of its '?'.
    QString rowsSource(const QList<SqlType>& types, const QString& alias) const;
    QVariantList rowsValues(const QList<SqlType>& types, const QList<QVariantList>& rows) const;
    // `rows` (each as many values as `columns`) into `table` in one statement
    // through rowsSource; built at the caller's place.
    Statement insertRows(const QString& table, const QStringList& columns, const QList<SqlType>& types,
                         const QList<QVariantList>& rows,
                         std::source_location builtAt = std::source_location::current()) const;
    // Statements that hold the write lock of `tables` until the transaction
    // ends, sent first in it: two workstations that test and then write these
    // tables run one after the other, the wait bounded like every lock wait.
    // PostgreSQL locks the tables (SHARE ROW EXCLUSIVE: reads go on, writers
    // queue); SQLite's BEGIN IMMEDIATE already holds the database's write
    // lock, so there are none. A name that is not a plain identifier throws.
    QList<Statement> writeLockStatements(const QStringList& tables) const;
    // The index `name` of `table` ordered by `keys` (a column, or a column
    // with its order: "bdavig DESC NULLS LAST") that also carries the columns
    // `carried`, so that a read of keys and carried columns is answered from
    // the index alone. Only where an index can carry columns outside its keys
    // (PostgreSQL's INCLUDE); elsewhere (SQLite) there are no statements and
    // no index: the caller says why its reads do without. A name that is not
    // a plain identifier throws.
    QList<Statement> coveringIndexStatements(const QString& name, const QString& table, const QStringList& keys,
                                             const QStringList& carried) const;
    // Deletes the rows of `table` whose `keys` repeat another row's, keeping
    // one of each: the one the table holds last (SQLite: the highest row id;
    // PostgreSQL: the furthest place in the table, the last written for rows
    // never updated since). Nulls in the keys count as equal, as GROUP BY
    // takes them. A name that is not a plain identifier throws. Built at the
    // caller's place.
    Statement deleteDuplicatesStatement(const QString& table, const QStringList& keys,
                                        std::source_location builtAt = std::source_location::current()) const;
    bool tableExists(const QString& name);
    bool columnExists(const QString& table, const QString& column);
    // Which of `names` exist as tables or views, in one round trip (lower case).
    QStringList existingTables(const QStringList& names);
    // The tables whose names start with `prefix` (a family: "valida"), lower case.
    QStringList tablesStartingWith(const QString& prefix);
    // The same as a statement of a batch (an empty list finds nothing), and
    // the names (lower case) read from its rows.
    Statement existingTablesStatement(const QStringList& names) const;
    static QStringList tablesFrom(const Recordset& rows);

private:
    friend class LockWaitScope;
    friend class SaveRun;
    friend class SaveTx;
    friend struct SaveGuard;
    friend void guardMoneyTables(Connection& c, const QStringList& tables);
    struct Pg;
    struct SqliteKept;
    // One call of runPg, in its steps (pg.cpp).
    class PgFlight;
    // Puts `ms` in force for the lock waits that follow (see LockWaitScope).
    void setLockWaitMs(int ms);
    QList<StatementResult> run(const QList<Statement>& statements, bool commitAfter, int limitMs,
                               const std::function<bool()>& cancelled);
    QList<StatementResult> runPg(const QList<Statement>& statements, bool commitAfter, int limitMs,
                                 const std::function<bool()>& cancelled);
    QList<StatementResult> runSqlite(const QList<Statement>& statements, bool commitAfter, int limitMs,
                                     const std::function<bool()>& cancelled);
    bool openPg(const ConnectionSettings& s);
    // What every opening starts from: `s` in force, no transaction, no count.
    void reset(const ConnectionSettings& s);
    // The libpq session `conn` (up) becomes this connection's.
    void usePg(pg_conn* conn);
    bool openSqlite(const ConnectionSettings& s);
    // A commit flight (commitAfter, or a COMMIT alone) whose answer was lost,
    // settled by its trace (lost_answer.cpp): its results, or a DbError.
    // `committed`: the flight counts among committedFlights() once recorded;
    // `outOfReach`: the test hook's server out of reach of the look.
    QList<StatementResult> settleLostAnswer(const CommitTrace& trace, const QString& mark, const DbError& lost,
                                            qsizetype statements, bool committed, bool outOfReach,
                                            const std::optional<ServerProcess>& process);
    // Opens again a connection a lost answer closed, its counts going on
    // from where they were (the start-up of the new opening added).
    void reopenKeepingCounts();
    // PostgreSQL: the read of this opening's server process start, put at the
    // front of the next flight while it is not known (see ServerProcess).
    void askServerProcessStart();
    // What the open transaction wrote, looked for when the answer to its
    // commit is lost (the connection lost with the commit on its way). Only
    // the one call that runs a money save traces (SaveRun, save.h), with the
    // save's own mark: its commit's flight carries the mark (see
    // CommitTrace), at no round trip of its own. The look runs on a new
    // connection opened with settings(), and
    //  - recorded: the commit returns as any commit does (its own flight's
    //    results are lost with the answer, so each comes back empty: a value
    //    the save needs from it comes from the trace's `found`), and this
    //    connection is open again if the loss closed it;
    //  - not recorded: DbError saying that nothing was recorded (no
    //    commitInDoubt(): the caller's own "nothing recorded" applies);
    //  - not known (the server out of reach again): the commit's DbError,
    //    commitInDoubt(), saying what could not be looked for, with the
    //    Doubt to settle later (DbError::doubt).
    // Costs nothing until an answer is lost. Kept until the transaction ends.
    void traceCommit(CommitTrace trace, const QString& mark);
    // The open trace's mark, written with the commit's flight (see
    // CommitTrace), with `value` where the trace takes one; and the write
    // that gives that value with its mark in one statement (PostgreSQL).
    Statement markStatement(const QVariant& value) const;
    Statement markedWrite(const Statement& write) const;
    // The test hook's lost answer, on a commit flight (lost_answer.cpp).
    QList<StatementResult> runLosingAnswer(LostAnswer how, const QList<Statement>& statements, bool commitAfter,
                                           bool outside);
    // A read held back like defer()'s statements, its result handed to `read`.
    void deferRead(const Statement& s, std::function<void(const StatementResult&)> read);
    // A save's transaction on PostgreSQL carries the save's mark in a setting
    // of its own (kelba.grabacion, local to the transaction) from its first
    // flight to its end: the schema's guard of the money tables lets a write
    // through only in a save's transaction.
    void tagSession(const QString& mark);
    // The save's rules while its body runs (save.cpp): a statement that would
    // end the transaction, sent through the body's handle, is refused and
    // spoils the save; so are a statement on the body's connection sent
    // other than through its handle, and a write on any other connection of
    // its workstation (beforeFlight).
    void refuseEndingStatements(const QList<Statement>& statements);
    // The running save spoiled (`why`: the guard's refusal, said when the
    // call refuses its commit): nothing of it is committed.
    void spoil(const QString& why);
    // The words of what spoiled it (the refusal's), or the guard's own.
    QString spoiledWords() const;
    // A save begins, or ends, unspoiled.
    void unspoil();
    // The save spoiled by an end or a beginning of its transaction that
    // something but the call asked for (`what`: COMMIT, BEGIN …), and the
    // refusal's words; refused with them.
    QString spoilEnding(const QString& what);
    [[noreturn]] void refuseTransactionCall(const QString& what);
    [[noreturn]] void fail(ProviderError e);

    QString name_;
    ConnectionSettings settings_;
    std::unique_ptr<Pg> pg_;
    std::unique_ptr<SqliteKept> sqliteKept_;  // see Statement::keepPlan
    bool inTx_ = false;
    bool beginPending_ = false;  // PostgreSQL: BEGIN not sent yet
    int lockWaitMs_ = 10000;
    // PostgreSQL: the lock_timeout set locally in the open transaction; -1:
    // the session's (settings().lockWaitMs, from the start-up message).
    int lockWaitInTx_ = -1;
    qint64 roundTrips_ = 0;
    qint64 committedFlights_ = 0;
    qint64 sessionId_ = 0;
    QList<Statement> deferred_;  // see defer()
    // One per deferred statement: who reads its result (deferRead), or none.
    QList<std::function<void(const StatementResult&)>> deferredReaders_;
    std::optional<CommitTrace> trace_;          // see traceCommit()
    QString traceMark_;                         // the key of trace_'s mark
    // SQLite: the statement of the flight whose one row's `huella` the mark
    // takes, and the mark's own place in it (CommitTrace::valueFrom).
    std::optional<std::pair<qsizetype, qsizetype>> sqliteMarkValue_;
    QString sessionTag_;                        // see tagSession()
    std::optional<LostAnswer> lostAnswer_;      // see loseNextCommitAnswer()
    std::optional<QString> databaseId_;         // see databaseId()
    // A money save's transaction is open (SaveRun): only the call that runs
    // it ends it. Another begin, commit or rollback meanwhile is refused, and
    // the save is then not committed (`saveMisused_`).
    bool saveOwned_ = false;
    std::atomic<bool> saveMisused_{false};
    QString misuse_;  // its words (spoil()), kept under the guard's lock
    // The call's own steps while a body runs (its wait outside the
    // transaction): they end and begin the save's transaction, which every
    // other path is refused (beforeFlight, defer, SQLite's authorizer).
    std::atomic<int> callStep_{0};
    // The guard of a running save (save.cpp): the workstation this connection
    // is of (0, the program's; a test's or the bench's other workstation, a
    // number of its own), whether a save's body runs on it, and how many
    // statements its handle is sending now. While a body runs, every other
    // connection of its workstation, from any thread, writes nothing.
    int workstation_ = 0;
    std::atomic<bool> bodyRunning_{false};
    bool saveRunning_ = false;  // inside the call (SaveRun::runAny), its own steps
    // SQLite: the money tables its authorizer keeps to saves (money_guard.cpp).
    QStringList moneyTables_;
    static int authorizeSqlite(void* c, int action, const char* a1, const char* a2, const char* db,
                               const char* trigger);
    std::thread::id bodyThread_;
    std::atomic<int> throughHandle_{0};
    // This flight goes under the guard: PostgreSQL runs it read-only,
    // SQLite refuses a statement that is not (pg.cpp, sqlite.cpp).
    bool guardedFlight_ = false;
    // The guard's verdict on this flight (save.cpp): whether it is guarded,
    // or refused before anything is sent.
    void beforeFlight(const QList<Statement>& statements);
    // A statement the guard refused (the server's or the engine's read-only
    // refusal of a guarded flight): every body of the workstation spoiled.
    [[noreturn]] void refusedByGuard();
    void refuseWhileSaveOwned(const char* what);
    QList<ProviderError> errors_;
};


// Rolls back unless committed: no transaction stays open after an error.
class Transaction {
public:
    explicit Transaction(Connection& c) : c_(c) { c_.begin(); }
    ~Transaction() {
        if (!done_) c_.rollback();
    }
    void commit() {
        c_.commit();
        done_ = true;
    }
    // The statements and the commit in one flight (see Connection::batchAndCommit).
    QList<StatementResult> commitWith(const QList<Statement>& statements) {
        auto r = c_.batchAndCommit(statements);
        done_ = true;
        return r;
    }
    // Long reads (a report) and the commit in one flight (Connection::queryLongBatchAndCommit).
    QList<StatementResult> commitWithLongReads(const QList<Statement>& statements,
                                               const std::function<bool()>& cancelled = {}) {
        auto r = c_.queryLongBatchAndCommit(statements, cancelled);
        done_ = true;
        return r;
    }
    void rollback() {
        c_.rollback();
        done_ = true;
    }

private:
    Connection& c_;
    bool done_ = false;
};

}  // namespace kelba::db

// What code that holds no connection writes in either dialect, and the
// values a driver hands back.
#include "platform/db/dialect.h"
