// The SQLite backend: Qt Sql's QSQLITE driver over the system's SQLite.
#include "platform/db/internal.h"
#include "platform/db/messages.h"
#include "platform/db/money_guard.h"
#include "platform/db/sqlite_watch.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <array>
#include <memory>
#include <sqlite3.h>
#include <string>

namespace kelba::db {

namespace {

SqliteOpened g_opened = nullptr;
SqliteAuthorizer g_autorizadorVigia = nullptr;
thread_local const Statement* t_inFlight = nullptr;

// The statement in flight on this thread while it lives (nested runs
// restore the outer one).
class InFlight {
public:
    explicit InFlight(const Statement& s) : outer_(t_inFlight) { t_inFlight = &s; }
    ~InFlight() { t_inFlight = outer_; }
    InFlight(const InFlight&) = delete;
    InFlight& operator=(const InFlight&) = delete;

private:
    const Statement* outer_;
};

sqlite3* handleOf(const QString& name) {
    if (!QSqlDatabase::contains(name)) return nullptr;
    const QSqlDatabase db = QSqlDatabase::database(name, false);
    if (!db.isOpen() || !db.driver()) return nullptr;
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

// A value as QSQLITE binds it, under the rule both backends share
// (boundAsNull): the driver itself binds a null QString or QByteArray as
// NULL, so those go as the empty text or bytes they stand for.
QVariant prepareValue(const QVariant& v) {
    if (boundAsNull(v)) return QVariant();
    switch (v.metaType().id()) {
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QTime: return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::Bool: return v.toBool() ? 1 : 0;
    case QMetaType::QString: return v.toString().isNull() ? QVariant(QStringLiteral("")) : v;
    case QMetaType::QByteArray: return v.toByteArray().isNull() ? QVariant(QByteArray("", 0)) : v;
    default: return v;
    }
}

// A long read's watch: SQLite calls it every few thousand steps; a true
// answer interrupts the statement.
struct Watch {
    QDeadlineTimer deadline{QDeadlineTimer::Forever};
    const std::function<bool()>* cancelled = nullptr;
    bool timedOut = false;
    bool wasCancelled = false;
};

int watchStep(void* p) {
    auto* w = static_cast<Watch*>(p);
    if (w->deadline.hasExpired()) {
        w->timedOut = true;
        return 1;
    }
    if (w->cancelled && *w->cancelled && (*w->cancelled)()) {
        w->wasCancelled = true;
        return 1;
    }
    return 0;
}

// SQLite's own upper() and lower() change ASCII letters only: "muñoz"
// upper-cased stays "MUñOZ" and a search misses the "MUÑOZ" that PostgreSQL
// finds. These take their place on every connection the program opens, with
// Unicode's case mapping; ASCII text keeps the quick path.
template <bool Upper>
void sqliteUnicodeCase(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int n = sqlite3_value_bytes(argv[0]);
    if (!text) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    QByteArray out(text, n);
    bool ascii = true;
    for (char& ch : out) {
        if (static_cast<unsigned char>(ch) >= 0x80) {
            ascii = false;
            break;
        }
        if (Upper && ch >= 'a' && ch <= 'z') ch = char(ch - 'a' + 'A');
        if (!Upper && ch >= 'A' && ch <= 'Z') ch = char(ch - 'A' + 'a');
    }
    if (!ascii) {
        const QString s = QString::fromUtf8(text, n);
        out = (Upper ? s.toUpper() : s.toLower()).toUtf8();
    }
    sqlite3_result_text(ctx, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

// PostgreSQL's translate(text, from, to), which SQLite lacks: each character
// of the text found in `from` becomes the character at the same position of
// `to`, or is dropped where `to` is shorter (the first of a repeated `from`
// counts); a NULL argument gives NULL. Names are folded with it
// (db::foldedName), in queries and in the index on the students' names, so
// both backends compare them alike.
struct Translation {
    QByteArray from, to;  // the arguments it was built from
    QHash<char32_t, char32_t> map;
    std::array<int, 128> ascii{};  // an ASCII character's result: -1 dropped, -2 not ASCII
    static constexpr char32_t kDrop = 0xFFFFFFFF;

    Translation(QByteArray f, QByteArray t) : from(std::move(f)), to(std::move(t)) {
        const QList<uint> a = QString::fromUtf8(from).toUcs4();
        const QList<uint> b = QString::fromUtf8(to).toUcs4();
        for (qsizetype i = 0; i < a.size(); ++i)
            if (!map.contains(a[i])) map.insert(a[i], i < b.size() ? char32_t(b[i]) : kDrop);
        for (int c = 0; c < 128; ++c) {
            const char32_t r = map.value(char32_t(c), char32_t(c));
            ascii[c] = r == kDrop ? -1 : r < 128 ? int(r) : -2;
        }
    }
};

QByteArray valueBytes(sqlite3_value* v) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return t ? QByteArray(t, sqlite3_value_bytes(v)) : QByteArray();
}

void sqliteTranslate(sqlite3_context* ctx, int, sqlite3_value** argv) {
    for (int i = 0; i < 3; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(ctx);
            return;
        }
    const QByteArray text = valueBytes(argv[0]);
    const QByteArray from = valueBytes(argv[1]);
    const QByteArray to = valueBytes(argv[2]);
    // The table is kept between rows while `from` is a constant of the statement.
    std::unique_ptr<Translation> made;
    const auto* t = static_cast<const Translation*>(sqlite3_get_auxdata(ctx, 1));
    if (!t || t->from != from || t->to != to) t = (made = std::make_unique<Translation>(from, to)).get();

    QByteArray out;
    out.reserve(text.size());
    bool ascii = true;
    for (const char ch : text) {
        const int r = static_cast<unsigned char>(ch) < 128 ? t->ascii[static_cast<unsigned char>(ch)] : -2;
        if (r == -2) {
            ascii = false;
            break;
        }
        if (r >= 0) out += char(r);
    }
    if (!ascii) {
        std::u32string u;
        const QList<uint> cps = QString::fromUtf8(text).toUcs4();
        u.reserve(cps.size());
        for (const uint c : cps) {
            const auto it = t->map.constFind(char32_t(c));
            if (it == t->map.cend()) u.push_back(char32_t(c));
            else if (*it != Translation::kDrop) u.push_back(*it);
        }
        out = QString::fromUcs4(u.data(), qsizetype(u.size())).toUtf8();
    }
    sqlite3_result_text(ctx, out.constData(), int(out.size()), SQLITE_TRANSIENT);
    // Last: SQLite may free the table at once.
    if (made) sqlite3_set_auxdata(ctx, 1, made.release(), [](void* p) { delete static_cast<Translation*>(p); });
}

// What every connection the program opens adds or replaces. The schema never
// calls one of them (Connection::ownFunctions): another tool on the file
// lacks them, or computes upper() and lower() otherwise.
struct FuncionPropia {
    const char* nombre;
    int argumentos;
    void (*funcion)(sqlite3_context*, int, sqlite3_value**);
};
constexpr FuncionPropia kFuncionesPropias[] = {
    {"upper", 1, &sqliteUnicodeCase<true>},
    {"lower", 1, &sqliteUnicodeCase<false>},
    {"translate", 3, &sqliteTranslate},
};

bool sqliteRegisterTextFunctions(sqlite3* h) {
    int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
#ifdef SQLITE_INNOCUOUS
    flags |= SQLITE_INNOCUOUS;  // harmless in a view whatever the schema's trust
#endif
    for (const FuncionPropia& f : kFuncionesPropias)
        if (sqlite3_create_function_v2(h, f.nombre, f.argumentos, flags, nullptr, f.funcion, nullptr, nullptr, nullptr) !=
            SQLITE_OK)
            return false;
    return true;
}

}  // namespace

QStringList sqliteOwnFunctions() {
    QStringList out;
    for (const FuncionPropia& f : kFuncionesPropias) out << QString::fromLatin1(f.nombre);
    return out;
}

void watchSqliteOpenings(SqliteOpened opened) { g_opened = opened; }

void watchSqliteAuthorizations(SqliteAuthorizer watcher) { g_autorizadorVigia = watcher; }

// SQLite asks at every compile of a statement, for each table it would write
// (a trigger's writes included): a money table is written only while the
// call runs a save on this connection, or where its work said it writes
// money with no save. PostgreSQL's schema keeps the same rule (money_guard.cpp).
int Connection::authorizeSqlite(void* conexion, int accion, const char* a1, const char* a2, const char* db,
                                const char* disparador) {
    const int vigia = g_autorizadorVigia ? g_autorizadorVigia(accion, a1, a2, db, disparador) : SQLITE_OK;
    if (vigia != SQLITE_OK) return vigia;
    Connection* c = static_cast<Connection*>(conexion);
    // A running body's transaction is ended or split by the call alone,
    // whatever text carries the statement (save.cpp reads its first word).
    if ((accion == SQLITE_TRANSACTION || accion == SQLITE_SAVEPOINT) && c->bodyRunning_ && c->callStep_ == 0) {
        c->spoilEnding(QString::fromUtf8(a1 ? a1 : ""));
        return SQLITE_DENY;
    }
    if ((accion != SQLITE_INSERT && accion != SQLITE_UPDATE && accion != SQLITE_DELETE) || !a1) return SQLITE_OK;
    if (c->saveRunning_ || c->settings_.moneyOutsideSaves) return SQLITE_OK;
    for (const QString& t : c->moneyTables_)
        if (t.compare(QLatin1String(a1), Qt::CaseInsensitive) == 0) return SQLITE_DENY;
    return SQLITE_OK;
}

// The money tables the schema named (money_guard.h), read on the engine's
// own handle: none before the schema is made.
static QStringList sqliteMoneyTables(sqlite3* handle) {
    QStringList out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(handle, "SELECT tabla FROM tablas_de_dinero", -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return out;
}

const Statement* sqliteStatementInFlight() { return t_inFlight; }

bool sqliteIsOpen(const QString& name) {
    return QSqlDatabase::contains(name) && QSqlDatabase::database(name, false).isOpen();
}

void sqliteClose(const QString& name) {
    if (!QSqlDatabase::contains(name)) return;
    QSqlDatabase db = QSqlDatabase::database(name, false);
    if (db.isOpen()) db.close();
}

void sqliteRemove(const QString& name) {
    if (QSqlDatabase::contains(name)) QSqlDatabase::removeDatabase(name);
}

void sqliteRollback(const QString& name) {
    if (!sqliteIsOpen(name)) return;
    QSqlQuery q(QSqlDatabase::database(name, false));
    q.exec(QStringLiteral("ROLLBACK"));
}

void sqliteBusyTimeout(const QString& name, int ms) {
    if (sqlite3* h = handleOf(name)) sqlite3_busy_timeout(h, ms);
}

void sqliteInterrupt(const QString& name) {
    if (sqlite3* h = handleOf(name)) sqlite3_interrupt(h);
}

// Whether a prepared statement leaves the database as it is (SQLite's own
// answer, sqlite3_stmt_readonly): a BEGIN IMMEDIATE or a write is not.
static bool sqliteStatementReadOnly(const QSqlQuery& q) {
    const QVariant h = q.result() ? q.result()->handle() : QVariant();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3_stmt*") != 0) return false;
    sqlite3_stmt* stmt = *static_cast<sqlite3_stmt* const*>(h.constData());
    return stmt && sqlite3_stmt_readonly(stmt) != 0;
}

static ProviderError sqliteError(const QSqlError& e) {
    ProviderError p;
    bool ok = false;
    p.nativeError = e.nativeErrorCode().toLongLong(&ok);
    p.number = ok ? p.nativeError : -2147217900;
    p.description = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    if (p.description.trimmed().isEmpty()) p.description = e.driverText();
    p.source = QStringLiteral("QSQLITE");
    // SQLITE_BUSY, SQLITE_LOCKED: the wait for another workstation's write ran out.
    if (ok && (p.nativeError == 5 || p.nativeError == 6)) p.description = kBusyMessage;
    wordConstraintFailure(p);
    if (ok && p.nativeError == SQLITE_AUTH) p.description = moneyOutsideSaveMessage();
    // The driver's own refusal of a text of several statements is in its text, not SQLite's.
    if (e.driverText().contains(QLatin1String("multiple statements"))) p.description = e.driverText();
    wordSeveralStatements(p);
    static const QString sinTabla = QStringLiteral("no such table: ");
    if (p.description.startsWith(sinTabla)) p.description = missingObjectMessage(p.description.mid(sinTabla.size()).trimmed());
    return p;
}

bool Connection::openSqlite(const ConnectionSettings& s) {
    sqliteKept_.reset();
    sqliteRemove(name_);
    if (!s.createSqliteFile && !QFileInfo::exists(s.sqliteFile)) {
        ProviderError e;
        e.number = -2147467259;
        e.description = QStringLiteral("No existe la base de datos '%1'.").arg(s.sqliteFile);
        e.source = QStringLiteral("kelba");  // the layer's own text, not the engine's
        e.sqlState = QStringLiteral("08001");
        errors_.push_back(e);
        return false;
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(s.sqliteFile);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(qMax(0, s.lockWaitMs)));
        if (!db.open()) {
            errors_.push_back(sqliteError(db.lastError()));
            return false;
        }
    }
    sqlite3* handle = handleOf(name_);
    if (!handle || !sqliteRegisterTextFunctions(handle)) {
        // Searches would answer differently from the server's: refused, not
        // left to find fewer students.
        errors_.push_back(ownError(-2147467259,
                                   QStringLiteral("No se pudieron preparar las funciones de texto de la base de datos '%1'.")
                                       .arg(s.sqliteFile)));
        close();
        return false;
    }
    if (g_opened) g_opened(handle);
    sqlite3_set_authorizer(handle, &authorizeSqlite, this);
    try {
        exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        // Money: a receipt that printed must survive a power cut.
        exec(QStringLiteral("PRAGMA synchronous=FULL"));
        // Pages kept between statements, taken only as they are read (the
        // default keeps 2 MB): a whole campus's students and payments, read
        // again by the next statement, stay in memory instead of being read
        // from the file once more.
        exec(QStringLiteral("PRAGMA cache_size=-65536"));
        moneyTables_ = sqliteMoneyTables(handle);
    } catch (const DbError&) {
        close();
        return false;
    }
    roundTrips_ = 0;
    return true;
}

QList<StatementResult> Connection::runSqlite(const QList<Statement>& statements, bool commitAfter, int limitMs,
                                             const std::function<bool()>& cancelled) {
    QSqlDatabase db = QSqlDatabase::database(name_, false);
    Watch watch;
    sqlite3* handle = nullptr;
    if (limitMs > 0 || cancelled) {
        handle = handleOf(name_);
        if (limitMs > 0) watch.deadline = QDeadlineTimer(limitMs);
        watch.cancelled = &cancelled;
        if (handle) sqlite3_progress_handler(handle, 1000, &watchStep, &watch);
    }
    struct Unwatch {
        sqlite3* h;
        ~Unwatch() {
            if (h) sqlite3_progress_handler(h, 0, nullptr, nullptr);
        }
    } unwatch{handle};

    QList<StatementResult> out;
    auto one = [&](const Statement& s) {
        const QString& sql = s.sql;
        const QVariantList& params = s.params;
        const InFlight inFlight(s);
        const auto nueva = [&db] {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            q.setNumericalPrecisionPolicy(QSql::HighPrecision);
            return q;
        };
        const bool keep = s.keepPlan && !params.isEmpty();
        if (keep && !sqliteKept_) sqliteKept_ = std::make_unique<SqliteKept>();
        // Kept by its text and the place that built it: a statement is
        // authorized where it is prepared, so the same text built elsewhere
        // is prepared there again and says who built it.
        const QString clave = keep ? sql + QChar(0) + QString::fromUtf8(s.builtAt.file_name()) + QChar(0) +
                                         QString::number(s.builtAt.line())
                                   : QString();
        // A kept statement is prepared the first time only; at most 200.
        const bool kept = keep && sqliteKept_->queries.contains(clave);
        if (keep && !kept && sqliteKept_->queries.size() >= 200) sqliteKept_->queries.clear();
        QSqlQuery q = kept ? sqliteKept_->queries.value(clave) : nueva();
        ++roundTrips_;
        bool ok = kept || q.prepare(sql);
        // Under a running save's guard (another connection of its
        // workstation), the engine says whether the statement writes.
        if (ok && guardedFlight_ && !sqliteStatementReadOnly(q)) {
            if (keep) sqliteKept_->queries.remove(clave);
            refusedByGuard();
        }
        if (ok) {
            for (int i = 0; i < params.size(); ++i) q.bindValue(i, prepareValue(params[i]));
            ok = q.exec();
        }
        auto failed = [&](const QSqlError& err) {
            if (keep) sqliteKept_->queries.remove(clave);
            ProviderError e = sqliteError(err);
            // Refused by the authorizer as the end of a running body's transaction: its words.
            if (e.nativeError == SQLITE_AUTH && bodyRunning_ && saveMisused_) e.description = spoiledWords();
            if (e.nativeError == SQLITE_INTERRUPT && (watch.timedOut || watch.wasCancelled))
                e.description = watch.timedOut ? longQueryTimeoutText(limitMs) : longQueryCancelledText();
            fail(e);
        };
        if (!ok) failed(q.lastError());
        StatementResult r;
        if (q.isSelect()) {
            const QSqlRecord rec = q.record();
            QStringList cols;
            for (int i = 0; i < rec.count(); ++i) cols << rec.fieldName(i);
            QVector<QVector<QVariant>> rows;
            while (q.next()) {
                QVector<QVariant> row(cols.size());
                for (int i = 0; i < cols.size(); ++i) row[i] = q.value(i);
                rows.push_back(std::move(row));
            }
            if (q.lastError().isValid()) failed(q.lastError());
            r.rows = Recordset(cols, rows);
            r.affected = int(rows.size());
        } else {
            r.rows = Recordset(QStringList{}, {});
            r.affected = q.numRowsAffected();
        }
        if (keep) {
            // Reset, so that it holds no read of the file while it waits.
            q.finish();
            sqliteKept_->queries.insert(clave, q);
        }
        return r;
    };
    if (!sqliteMarkValue_) {
        for (const Statement& s : statements) out << one(s);
    } else {
        // A save's mark takes its value from the one row the statement that
        // gives it returns: none, or more, and the flight fails before the commit.
        const auto [de, marca] = *sqliteMarkValue_;
        QVariant valor;
        for (qsizetype i = 0; i < statements.size(); ++i) {
            Statement s = statements[i];
            if (i == marca) {
                if (!valor.isValid()) fail(ownError(-1, markWithoutRowMessage(), kMarkWithoutRowState));
                s.params[1] = valor;
            }
            out << one(s);
            if (i == de) {
                const Recordset& r = out.last().rows;
                const int col = r.indexOf(QStringLiteral("huella"));
                if (r.recordCount() == 1 && col >= 0 && !r.value(0, col).isNull()) valor = r.value(0, col);
            }
        }
    }
    if (commitAfter) {
        one({QStringLiteral("COMMIT"), {}});
        inTx_ = false;
    }
    return out;
}

}  // namespace kelba::db
