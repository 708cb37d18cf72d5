#include "platform/db/save.h"

#include "platform/db/internal.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>
#include <thread>

namespace kelba::db {

namespace {

// The save whose body runs on this thread, and whether the statement on its
// way was sent through the body's handle: a body writes through its handle
// alone (Connection::refuseWriteOutsideSave).
thread_local Connection* t_bodyOf = nullptr;
thread_local bool t_throughHandle = false;

struct ThroughHandle {
    ThroughHandle() : before(std::exchange(t_throughHandle, true)) {}
    ~ThroughHandle() { t_throughHandle = before; }
    bool before;
};

struct BodyRunning {
    explicit BodyRunning(Connection* c) : before(std::exchange(t_bodyOf, c)), handle(std::exchange(t_throughHandle, false)) {}
    ~BodyRunning() {
        t_bodyOf = before;
        t_throughHandle = handle;
    }
    Connection* before;
    bool handle;
};

// The first word of each statement of a text (after blanks and comments),
// and the second where the first alone does not tell: a text may hold
// several statements separated by ';' outside quotes and comments.
QStringList leadingWords(const QString& sql) {
    QStringList out;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    bool atStart = true;
    const auto skipBlanks = [&] {
        for (;;) {
            while (i < n && (sql[i].isSpace() || sql[i] == QLatin1Char('('))) ++i;
            if (i + 1 < n && sql[i] == QLatin1Char('-') && sql[i + 1] == QLatin1Char('-')) {
                while (i < n && sql[i] != QLatin1Char('\n')) ++i;
                continue;
            }
            if (i + 1 < n && sql[i] == QLatin1Char('/') && sql[i + 1] == QLatin1Char('*')) {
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
    while (i < n) {
        if (atStart) {
            const QString first = word();
            const qsizetype after = i;
            out << (first + QLatin1Char(' ') + word());
            i = after;
            atStart = false;
            continue;
        }
        const QChar ch = sql[i];
        if (ch == QLatin1Char('\'') || ch == QLatin1Char('"')) {
            for (++i; i < n && sql[i] != ch; ++i) {
            }
            ++i;
        } else if (ch == QLatin1Char('$')) {
            // A dollar-quoted text ($$ … $$, $tag$ … $tag$).
            qsizetype j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == QLatin1Char('_'))) ++j;
            if (j < n && sql[j] == QLatin1Char('$')) {
                const QString tag = sql.mid(i, j - i + 1);
                const qsizetype end = sql.indexOf(tag, j + 1);
                i = end < 0 ? n : end + tag.size();
            } else {
                ++i;
            }
        } else if (ch == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            while (i < n && sql[i] != QLatin1Char('\n')) ++i;
        } else if (ch == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else if (ch == QLatin1Char(';')) {
            ++i;
            atStart = true;
        } else {
            ++i;
        }
    }
    return out;
}

// The statement's words when it would end or split the transaction.
std::optional<QString> endsTransaction(const Statement& s) {
    for (const QString& w : leadingWords(s.sql)) {
        const QString first = w.section(QLatin1Char(' '), 0, 0);
        const QString second = w.section(QLatin1Char(' '), 1, 1);
        static const QStringList alone{QStringLiteral("COMMIT"),    QStringLiteral("END"),
                                       QStringLiteral("ROLLBACK"),  QStringLiteral("ABORT"),
                                       QStringLiteral("BEGIN"),     QStringLiteral("START"),
                                       QStringLiteral("SAVEPOINT"), QStringLiteral("RELEASE")};
        if (alone.contains(first)) return first;
        if (first == QLatin1String("PREPARE") && second == QLatin1String("TRANSACTION")) return w;
    }
    return std::nullopt;
}

// A statement that may write (anything but a plain read).
bool mayWrite(const Statement& s) {
    static const QRegularExpression lectura(QStringLiteral("^\\s*(SELECT|WITH|SHOW|VALUES|EXPLAIN|PRAGMA)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression escritura(QStringLiteral("\\b(INSERT|UPDATE|DELETE|MERGE|REPLACE|UPSERT)\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
    return !lectura.match(s.sql).hasMatch() || escritura.match(s.sql).hasMatch();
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

void Connection::refuseWriteOutsideSave(const QList<Statement>& statements) {
    if (!t_bodyOf || (t_throughHandle && t_bodyOf == this)) return;
    for (const Statement& s : statements)
        if (mayWrite(s)) {
            t_bodyOf->saveMisused_ = true;
            throw DbError(ownError(-1, spoiled(QStringLiteral("intentó escribir fuera de su transacción"))));
        }
}

void Connection::tagSession(const QString& mark) {
    sessionTag_ = isPg() && !mark.isEmpty() ? QStringLiteral("kelba ") + mark : QString();
}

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
    const ThroughHandle h;
    return c_.exec(s);
}
Recordset SaveTx::query(const Statement& s) {
    c_.refuseEndingStatements({s});
    const ThroughHandle h;
    return c_.query(s);
}
QVariant SaveTx::scalar(const Statement& s) {
    c_.refuseEndingStatements({s});
    const ThroughHandle h;
    return c_.scalar(s);
}
QList<StatementResult> SaveTx::batch(const QList<Statement>& statements) {
    c_.refuseEndingStatements(statements);
    const ThroughHandle h;
    return c_.batch(statements);
}
void SaveTx::defer(const QList<Statement>& statements) {
    c_.refuseEndingStatements(statements);
    const ThroughHandle h;
    c_.defer(statements);
}
QDateTime SaveTx::serverNow() {
    const ThroughHandle h;
    return c_.serverNow();
}
bool SaveTx::tableExists(const QString& name) {
    const ThroughHandle h;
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
    const ThroughHandle h;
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
    if (!isSaveMark(ahead.mark))
        throw DbError(ownError(-1, QStringLiteral("La grabación no tiene una marca válida; no se grabó nada.")));
    // A save run from inside another's body (a second workstation a test
    // plays) is a save of its own: the other body's rule is not its.
    const BodyRunning ninguna(nullptr);
    return retryOnceOnConflict(c, [&]() -> std::any {
        const std::unique_ptr<SaveTx> tx = open(c, ahead.mark);
        detail::AnyCommit k;
        try {
            std::optional<BodyRunning> running;
            if (!key.direct_) running.emplace(&c);
            k = body(*tx);
            if (c.saveMisused_ || !c.inTransaction())
                throw DbError(ownError(-1, spoiled(QStringLiteral("intentó terminar su transacción por su cuenta"))));
            // The station keeps the save before anything of its commit is sent.
            if (ahead.beforeCommit) {
                // Known from an earlier flight of this opening, or not at all:
                // no round trip is spent on it here.
                ahead.beforeCommit(CommitInfo{k.what, k.folio, k.data, c.databaseId_.value_or(QString())});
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
        t.value = k.markValue;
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
