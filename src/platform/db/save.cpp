#include "platform/db/save.h"

#include "platform/db/internal.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QHash>
#include <QUuid>
#include <mutex>
#include <thread>

namespace kelba::db {

namespace {

// The guard of the saves that run: for each workstation of the program (the
// program's own, 0, and those a test or the bench plays), the connections
// whose save's body runs now, from whatever thread. A statement is sent
// through a body's handle while its connection's count says so.
struct Cuerpos {
    std::mutex m;
    QHash<int, QList<Connection*>> porEstacion;
};
Cuerpos& cuerpos() {
    static Cuerpos c;
    return c;
}
// How many bodies run now anywhere: none, and no flight asks the guard.
std::atomic<int> g_cuerposEnCurso{0};
std::atomic<int> g_otrasEstaciones{0};

}  // namespace

struct SaveGuard {
    // A statement through the body's handle.
    struct ThroughHandle {
        explicit ThroughHandle(Connection& c) : c(c) { ++c.throughHandle_; }
        ~ThroughHandle() { --c.throughHandle_; }
        Connection& c;
    };
    // A body running on its connection, for its workstation's guard.
    struct BodyRunning {
        explicit BodyRunning(Connection& c) : c(c) {
            const std::lock_guard<std::mutex> l(cuerpos().m);
            cuerpos().porEstacion[c.workstation_] << &c;
            c.bodyThread_ = std::this_thread::get_id();
            c.bodyRunning_ = true;
            ++g_cuerposEnCurso;
        }
        ~BodyRunning() {
            const std::lock_guard<std::mutex> l(cuerpos().m);
            cuerpos().porEstacion[c.workstation_].removeOne(&c);
            c.bodyRunning_ = false;
            --g_cuerposEnCurso;
        }
        Connection& c;
    };
    // One of the call's own steps while its body runs: it ends and begins
    // the save's transaction.
    struct CallStep {
        explicit CallStep(Connection& c) : c(c) { ++c.callStep_; }
        ~CallStep() { --c.callStep_; }
        Connection& c;
    };
};

namespace {

// The first two words of a statement, in capitals (after empty statements,
// comments and opening parentheses). A statement is one statement: both
// drivers refuse a text of several (PostgreSQL's extended protocol, SQLite's
// prepare), so its first word alone says what it is, and no quoting further
// on can hide another. Both skip empty statements before it (";COMMIT" is a
// COMMIT).
QString leadingWords(const QString& sql, bool pg = true) {
    const QStringList t = sqlTokens(sql, pg);
    qsizetype i = 0;
    while (i < t.size() && (t[i] == QLatin1String("(") || t[i] == QLatin1String(";"))) ++i;
    const QString first = t.value(i).toUpper();
    ++i;
    while (i < t.size() && t[i] == QLatin1String("(")) ++i;
    return first + QLatin1Char(' ') + t.value(i).toUpper();
}

// The statement's words when it would end or split the transaction.
std::optional<QString> endsTransaction(const Statement& s, bool pg) {
    const QString w = leadingWords(s.sql, pg);
    const QString first = w.section(QLatin1Char(' '), 0, 0);
    const QString second = w.section(QLatin1Char(' '), 1, 1);
    static const QStringList alone{QStringLiteral("COMMIT"),    QStringLiteral("END"),
                                   QStringLiteral("ROLLBACK"),  QStringLiteral("ABORT"),
                                   QStringLiteral("BEGIN"),     QStringLiteral("START"),
                                   QStringLiteral("SAVEPOINT"), QStringLiteral("RELEASE")};
    if (alone.contains(first)) return first;
    if (first == QLatin1String("PREPARE") && second == QLatin1String("TRANSACTION")) return w;
    return std::nullopt;
}

QString spoiled(const QString& why) {
    return QStringLiteral("La grabación %1; se deshizo y no se grabó nada.").arg(why);
}

bool plainName(const QString& name) {
    static const QRegularExpression ok(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return ok.match(name).hasMatch();
}

// The table a statement writes when it is a write of one table named
// plainly, with nothing after its name that could name the row otherwise (an
// alias): INSERT INTO t (…|VALUES|SELECT|DEFAULT, UPDATE t SET, DELETE FROM t
// [WHERE]. Nullopt for anything else.
std::optional<QString> writtenTable(const QStringList& words) {
    QStringList t = words;
    while (!t.isEmpty() && t.first() == QLatin1String(";")) t.removeFirst();
    const auto is = [&](qsizetype i, const char* w) { return t.value(i).compare(QLatin1String(w), Qt::CaseInsensitive) == 0; };
    if (is(0, "INSERT") && is(1, "INTO") && plainName(t.value(2)) &&
        (is(3, "(") || is(3, "VALUES") || is(3, "SELECT") || is(3, "DEFAULT")))
        return t[2];
    if (is(0, "UPDATE") && plainName(t.value(1)) && is(2, "SET")) return t[1];
    if (is(0, "DELETE") && is(1, "FROM") && plainName(t.value(2)) && (t.size() == 3 || is(3, "WHERE"))) return t[2];
    return std::nullopt;
}

// The statement that gives a body's mark its value, as the call sends it:
// its write, returning the declared column of the row it writes. Refused
// (the save spoiled) where it is anything else, or names another column
// than its kind declares.
Statement markValueWrite(const detail::AnyCommit& k, const std::optional<MarkColumn>& declared, bool pg) {
    const auto refuse = [](const QString& why) { throw DbError(ownError(-1, spoiled(why))); };
    if (!k.markValue) {
        refuse(QStringLiteral("no toma el valor de su marca de la columna que declara su tipo (%1.%2)")
                   .arg(declared->table, declared->column));
    }
    const MarkValue& v = *k.markValue;
    if (v.from < 0 || v.from >= k.with.size()) refuse(QStringLiteral("toma el valor de su marca de algo que no escribe"));
    if (!plainName(v.column)) refuse(QStringLiteral("toma el valor de su marca de una columna sin nombre válido"));
    Statement s = k.with[v.from];
    const QStringList words = sqlTokens(s.sql, pg);
    const std::optional<QString> table = writtenTable(words);
    if (!table) refuse(QStringLiteral("toma el valor de su marca de algo que no escribe una fila de una tabla"));
    for (const QString& w : words)
        if (w.compare(QLatin1String("RETURNING"), Qt::CaseInsensitive) == 0)
            refuse(QStringLiteral("devuelve por su cuenta el valor de su marca (RETURNING)"));
    if (declared && (table->compare(declared->table, Qt::CaseInsensitive) != 0 ||
                     v.column.compare(declared->column, Qt::CaseInsensitive) != 0))
        refuse(QStringLiteral("toma el valor de su marca de %1.%2, no de la columna que declara su tipo (%3.%4)")
                   .arg(*table, v.column, declared->table, declared->column));
    // On a line of its own: a comment the statement ends with cannot take it.
    s.sql += QStringLiteral("\nRETURNING %1.%2 AS huella").arg(*table, v.column);
    return s;
}

}  // namespace

void Connection::refuseEndingStatements(const QList<Statement>& statements) {
    for (const Statement& s : statements)
        if (const std::optional<QString> w = endsTransaction(s, isPg())) refuseTransactionCall(*w);
}

void Connection::spoil(const QString& why) {
    const std::lock_guard<std::mutex> l(cuerpos().m);
    // The first refusal is what is said.
    if (!saveMisused_.exchange(true)) misuse_ = why;
}

QString Connection::spoilEnding(const QString& what) {
    const QString why = spoiled(QStringLiteral("intentó terminar su transacción por su cuenta (%1)").arg(what));
    spoil(why);
    return why;
}

void Connection::refuseTransactionCall(const QString& what) { throw DbError(ownError(-1, spoilEnding(what))); }

void Connection::unspoil() {
    const std::lock_guard<std::mutex> l(cuerpos().m);
    saveMisused_ = false;
    misuse_.clear();
}

QString Connection::spoiledWords() const {
    const std::lock_guard<std::mutex> l(cuerpos().m);
    return misuse_.isEmpty() ? spoiled(QStringLiteral("intentó terminar su transacción por su cuenta")) : misuse_;
}

void Connection::actAsAnotherWorkstation() { workstation_ = ++g_otrasEstaciones; }

void Connection::beforeFlight(const QList<Statement>& statements) {
    guardedFlight_ = false;
    if (g_cuerposEnCurso.load() == 0 || statements.isEmpty()) return;
    // Nothing but the call ends or splits a running body's transaction,
    // whatever path carries the statement (the handle, the connection itself).
    if (bodyRunning_ && callStep_ == 0) refuseEndingStatements(statements);
    // The body's own connection writes through its handle alone; the call's
    // own steps (its begin, its commit) are the save's.
    if (bodyRunning_ && throughHandle_ > 0) return;
    if (saveRunning_ && !bodyRunning_) return;
    // A connection is one thread's: the body's, from another thread, spoils it whatever it sends.
    if (bodyRunning_ && std::this_thread::get_id() != bodyThread_) {
        saveMisused_ = true;
        throw DbError(ownError(-1, spoiled(QStringLiteral("vio usar su conexión desde otro hilo"))));
    }
    const std::lock_guard<std::mutex> l(cuerpos().m);
    const auto it = cuerpos().porEstacion.constFind(workstation_);
    // The body's connection other than through its handle, or another
    // connection of the workstation while a body runs: it reads, and the
    // server or the engine refuses whatever would write.
    guardedFlight_ = bodyRunning_ || (it != cuerpos().porEstacion.constEnd() && !it->isEmpty());
}

void Connection::refusedByGuard() {
    const QString why = spoiled(QStringLiteral("en curso no deja escribir en la base de datos fuera de ella"));
    {
        const std::lock_guard<std::mutex> l(cuerpos().m);
        for (Connection* c : cuerpos().porEstacion.value(workstation_))
            if (!c->saveMisused_.exchange(true)) c->misuse_ = why;
    }
    ProviderError e = ownError(-1, why, QStringLiteral("25006"));
    fail(e);
}

void Connection::tagSession(const QString& mark) { sessionTag_ = isPg() ? mark : QString(); }

int SaveTx::exec(const QString& sql, const QVariantList& params, std::source_location at) {
    return exec(Statement{sql, params, false, at});
}
Recordset SaveTx::query(const QString& sql, const QVariantList& params, std::source_location at) {
    return query(Statement{sql, params, false, at});
}
QVariant SaveTx::scalar(const QString& sql, const QVariantList& params, std::source_location at) {
    return scalar(Statement{sql, params, false, at});
}
int SaveTx::exec(const Statement& s) {
    usable();
    c_.refuseEndingStatements({s});
    const SaveGuard::ThroughHandle h(c_);
    return c_.exec(s);
}
Recordset SaveTx::query(const Statement& s) {
    usable();
    c_.refuseEndingStatements({s});
    const SaveGuard::ThroughHandle h(c_);
    return c_.query(s);
}
QVariant SaveTx::scalar(const Statement& s) {
    usable();
    c_.refuseEndingStatements({s});
    const SaveGuard::ThroughHandle h(c_);
    return c_.scalar(s);
}
QList<StatementResult> SaveTx::batch(const QList<Statement>& statements) {
    usable();
    c_.refuseEndingStatements(statements);
    const SaveGuard::ThroughHandle h(c_);
    return c_.batch(statements);
}
void SaveTx::defer(const QList<Statement>& statements) {
    usable();
    c_.refuseEndingStatements(statements);
    const SaveGuard::ThroughHandle h(c_);
    c_.defer(statements);
}
QDateTime SaveTx::serverNow() {
    usable();
    const SaveGuard::ThroughHandle h(c_);
    return c_.serverNow();
}
bool SaveTx::tableExists(const QString& name) {
    usable();
    const SaveGuard::ThroughHandle h(c_);
    return c_.tableExists(name);
}
void SaveTx::waitOutside(std::chrono::milliseconds pause) { SaveRun::waitOutside(c_, mark_, pause); }

void SaveTx::usable() const {
    // A save spoiled, or whose transaction something ended (its connection
    // closed), writes nothing more: what the handle sent now would commit on
    // its own.
    if (c_.saveMisused_ || !c_.inTx_) throw DbError(ownError(-1, c_.spoiledWords()));
}

QString markValueSql() { return QStringLiteral("(SELECT valor FROM huellas_grabacion WHERE clave = ?)"); }

QString newSaveMark() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

QString linkKey(const ConnectionSettings& s) {
    const QString donde = s.backend == Backend::SQLite
                              ? QStringLiteral("sqlite|") + QFileInfo(s.sqliteFile).absoluteFilePath()
                              : QStringLiteral("pg|%1|%2|%3|%4").arg(s.host).arg(s.port).arg(s.database, s.schema);
    return QString::fromLatin1(QCryptographicHash::hash(donde.toUtf8(), QCryptographicHash::Sha256).toHex().left(32));
}

bool isSaveMark(const QString& text) {
    const QUuid u = QUuid::fromString(text);
    return !u.isNull() && u.toString(QUuid::WithoutBraces) == text;
}

namespace {
std::atomic<int> g_llavesHechas{0};  // one bit per kind of key made
}  // namespace

SaveKey::SaveKey(Kind kind) : kind_(kind) {
    const int bit = 1 << int(kind);
    valid_ = (g_llavesHechas.fetch_or(bit) & bit) == 0;
}

SaveKey::~SaveKey() = default;

// What every transaction of a save begins with: its session named after it,
// and the database's identity read with its first flight while it is unknown.
void SaveRun::begin(Connection& c, const QString& mark) {
    c.begin();
    c.tagSession(mark);
    if (!c.databaseId_)
        c.deferRead(databaseIdStatement(), [&c](const StatementResult& r) {
            c.databaseId_ = r.rows.empty() ? QString() : r.rows.value(0, 0).toString().trimmed();
        });
}

std::unique_ptr<SaveTx> SaveRun::open(Connection& c, const QString& mark) {
    begin(c, mark);
    c.saveOwned_ = true;
    c.unspoil();
    return std::unique_ptr<SaveTx>(new SaveTx(c, mark));
}

void SaveRun::abandon(Connection& c) {
    c.saveOwned_ = false;
    c.unspoil();
    c.rollback();
}

void SaveRun::waitOutside(Connection& c, const QString& mark, std::chrono::milliseconds pause) {
    const SaveGuard::ThroughHandle h(c);
    const SaveGuard::CallStep paso(c);
    const bool misused = c.saveMisused_;
    c.saveOwned_ = false;
    c.rollback();
    std::this_thread::sleep_for(pause);
    begin(c, mark);
    c.saveOwned_ = true;
    c.saveMisused_ = misused;
}

std::any SaveRun::runAny(const SaveKey& key, Connection& c, const Ahead& ahead,
                         const std::function<detail::AnyCommit(SaveTx&)>& body) {
    if (!key.valid_)
        throw DbError(ownError(-1, QStringLiteral("La grabación no se corrió por la llamada que graba el dinero; no se "
                                                  "grabó nada.")));
    if (!isSaveMark(ahead.mark))
        throw DbError(ownError(-1, QStringLiteral("La grabación no tiene una marca válida; no se grabó nada.")));
    // The call's own steps (its begin, its commit) are the save's, whatever
    // body of the workstation runs meanwhile (a save run from inside
    // another's body, a second workstation a test plays, is a save of its own).
    struct EnLaLlamada {
        Connection& c;
        bool antes;
        explicit EnLaLlamada(Connection& k) : c(k), antes(std::exchange(k.saveRunning_, true)) {}
        ~EnLaLlamada() { c.saveRunning_ = antes; }
    } enLaLlamada(c);
    return retryOnceOnConflict(c, [&]() -> std::any {
        const std::unique_ptr<SaveTx> tx = open(c, ahead.mark);
        detail::AnyCommit k;
        try {
            std::optional<SaveGuard::BodyRunning> running;
            if (key.kind_ != SaveKey::Kind::DemoLoad) running.emplace(c);
            k = body(*tx);
            if (c.saveMisused_ || !c.inTransaction()) throw DbError(ownError(-1, c.spoiledWords()));
            // A mark's value is the row's the body's own statement writes,
            // returned by the call.
            if (k.markValue || ahead.markColumn) {
                Statement escritura = markValueWrite(k, ahead.markColumn, c.isPg());
                k.with[k.markValue->from] = std::move(escritura);
            }
            // The station keeps the save before anything of its commit is sent.
            if (ahead.beforeCommit) {
                // Known from an earlier flight of this opening, or not at all:
                // no round trip is spent on it here.
                ahead.beforeCommit(
                    CommitInfo{k.what, k.folio, k.data, c.databaseId_.value_or(QString()), c.serverProcess()});
            }
        } catch (...) {
            abandon(c);
            throw;
        }
        c.saveOwned_ = false;
        c.unspoil();
        std::optional<QList<StatementResult>> found;
        CommitTrace t;
        t.what = k.what;
        t.folio = k.folio;
        t.lookups = k.lookups;
        if (k.markValue) t.valueFrom = k.markValue->from;
        t.kind = ahead.kind;
        t.subject = ahead.subject;
        t.data = k.data.isEmpty() ? QString() : QString::fromUtf8(QJsonDocument(k.data).toJson(QJsonDocument::Compact));
        t.found = [&found](const QList<StatementResult>& rows) { found = rows; };
        if (const auto f = k.found) t.result = f;
        c.traceCommit(std::move(t), ahead.mark);
        QList<StatementResult> results;
        try {
            results = c.batchAndCommit(k.with);
        } catch (const DbError& e) {
            c.rollback();
            if (e.markWithoutRow() && k.ifNoRow) k.ifNoRow(c);
            throw;
        } catch (...) {
            c.rollback();
            throw;
        }
        // Committed with its mark: whatever fails from here on, it is recorded.
        try {
            if (found) return k.found ? k.found(*found) : std::any();
            return k.value ? k.value(results) : std::any();
        } catch (...) {
            throw FailedAfterCommit(std::current_exception(), k.what, k.folio);
        }
    });
}

}  // namespace kelba::db
