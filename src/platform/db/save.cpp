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
};

namespace {

// The first two words of a statement (after blanks, comments and opening
// parentheses). A statement is one statement: both drivers refuse a text of
// several (PostgreSQL's extended protocol, SQLite's prepare), so its first
// word alone says what it is, and no quoting further on can hide another.
QString leadingWords(const QString& sql) {
    const qsizetype n = sql.size();
    qsizetype i = 0;
    const auto skipBlanks = [&] {
        for (;;) {
            while (i < n && (sql[i].isSpace() || sql[i] == QLatin1Char('('))) ++i;
            if (i + 1 < n && sql[i] == QLatin1Char('-') && sql[i + 1] == QLatin1Char('-')) {
                while (i < n && sql[i] != QLatin1Char('\n')) ++i;
                continue;
            }
            if (i + 1 < n && sql[i] == QLatin1Char('/') && sql[i + 1] == QLatin1Char('*')) {
                // PostgreSQL's comments nest.
                int depth = 0;
                do {
                    if (i + 1 < n && sql[i] == QLatin1Char('/') && sql[i + 1] == QLatin1Char('*')) {
                        ++depth;
                        i += 2;
                    } else if (i + 1 < n && sql[i] == QLatin1Char('*') && sql[i + 1] == QLatin1Char('/')) {
                        --depth;
                        i += 2;
                    } else {
                        ++i;
                    }
                } while (i < n && depth > 0);
                continue;
            }
            return;
        }
    };
    const auto word = [&] {
        skipBlanks();
        const qsizetype start = i;
        while (i < n && (sql[i].isLetter() || sql[i] == QLatin1Char('_'))) ++i;
        return sql.mid(start, i - start).toUpper();
    };
    const QString first = word();
    return first + QLatin1Char(' ') + word();
}

// Whether the statement writes rows (and may return them).
bool writesRows(const Statement& s) {
    const QString first = leadingWords(s.sql).section(QLatin1Char(' '), 0, 0);
    return first == QLatin1String("INSERT") || first == QLatin1String("UPDATE") || first == QLatin1String("DELETE");
}

// The statement's words when it would end or split the transaction.
std::optional<QString> endsTransaction(const Statement& s) {
    const QString w = leadingWords(s.sql);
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

}  // namespace

void Connection::refuseEndingStatements(const QList<Statement>& statements) {
    for (const Statement& s : statements)
        if (const std::optional<QString> w = endsTransaction(s)) {
            saveMisused_ = true;
            throw DbError(ownError(-1, spoiled(QStringLiteral("intentó terminar su transacción por su cuenta (%1)").arg(*w))));
        }
}

void Connection::actAsAnotherWorkstation() { workstation_ = ++g_otrasEstaciones; }

void Connection::beforeFlight(const QList<Statement>& statements) {
    guardedFlight_ = false;
    if (g_cuerposEnCurso.load() == 0 || statements.isEmpty()) return;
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
    {
        const std::lock_guard<std::mutex> l(cuerpos().m);
        for (Connection* c : cuerpos().porEstacion.value(workstation_)) c->saveMisused_ = true;
    }
    ProviderError e = ownError(-1, spoiled(QStringLiteral("en curso no deja escribir en la base de datos fuera de ella")),
                               QStringLiteral("25006"));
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
    c_.refuseEndingStatements({s});
    const SaveGuard::ThroughHandle h(c_);
    return c_.exec(s);
}
Recordset SaveTx::query(const Statement& s) {
    c_.refuseEndingStatements({s});
    const SaveGuard::ThroughHandle h(c_);
    return c_.query(s);
}
QVariant SaveTx::scalar(const Statement& s) {
    c_.refuseEndingStatements({s});
    const SaveGuard::ThroughHandle h(c_);
    return c_.scalar(s);
}
QList<StatementResult> SaveTx::batch(const QList<Statement>& statements) {
    c_.refuseEndingStatements(statements);
    const SaveGuard::ThroughHandle h(c_);
    return c_.batch(statements);
}
void SaveTx::defer(const QList<Statement>& statements) {
    c_.refuseEndingStatements(statements);
    const SaveGuard::ThroughHandle h(c_);
    c_.defer(statements);
}
QDateTime SaveTx::serverNow() {
    const SaveGuard::ThroughHandle h(c_);
    return c_.serverNow();
}
bool SaveTx::tableExists(const QString& name) {
    const SaveGuard::ThroughHandle h(c_);
    return c_.tableExists(name);
}
void SaveTx::waitOutside(std::chrono::milliseconds pause) { SaveRun::waitOutside(c_, mark_, pause); }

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
    c.saveMisused_ = false;
    return std::unique_ptr<SaveTx>(new SaveTx(c, mark));
}

void SaveRun::abandon(Connection& c) {
    c.saveOwned_ = false;
    c.saveMisused_ = false;
    c.rollback();
}

void SaveRun::waitOutside(Connection& c, const QString& mark, std::chrono::milliseconds pause) {
    const SaveGuard::ThroughHandle h(c);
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
            if (c.saveMisused_ || !c.inTransaction())
                throw DbError(ownError(-1, spoiled(QStringLiteral("intentó terminar su transacción por su cuenta"))));
            // A mark's value vouches for a row the body's own statement writes.
            if (k.markValueFrom && (*k.markValueFrom < 0 || *k.markValueFrom >= k.with.size() ||
                                    !writesRows(k.with[*k.markValueFrom])))
                throw DbError(ownError(-1, spoiled(QStringLiteral("toma el valor de su marca de algo que no escribe"))));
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
        c.saveMisused_ = false;
        std::optional<QList<StatementResult>> found;
        CommitTrace t;
        t.what = k.what;
        t.folio = k.folio;
        t.lookups = k.lookups;
        t.valueFrom = k.markValueFrom;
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
