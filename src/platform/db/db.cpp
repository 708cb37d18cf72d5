#include "platform/db/db.h"

#include "core/money.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

namespace kelba::db {

namespace {
QAtomicInt g_connectionCounter;
std::optional<QDateTime> g_pinnedNow;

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
}  // namespace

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
    }
    return s;
}

QString ConnectionSettings::describe() const {
    if (backend == Backend::SQLite) return QStringLiteral("SQLite ") + sqliteFile;
    return QStringLiteral("PostgreSQL %1:%2/%3").arg(host).arg(port).arg(database);
}

// ---------------------------------------------------------------- recordset

Recordset::Recordset(QStringList columns, QVector<QVector<QVariant>> rows)
    : columns_(std::move(columns)), rows_(std::move(rows)), open_(true) {
    for (int i = 0; i < columns_.size(); ++i) {
        const QString k = columns_[i].toLower();
        if (!index_.contains(k)) index_.insert(k, i);
    }
}

int Recordset::indexOf(const QString& name) const { return index_.value(name.toLower(), -1); }

QVariant Recordset::field(const QString& name) const {
    const int i = indexOf(name);
    if (i < 0) {
        ProviderError e;
        e.number = -1;
        e.description = QStringLiteral("No se encontró el campo '%1' en el resultado.").arg(name);
        e.source = QStringLiteral("kelba");
        throw DbError(e);
    }
    return field(i);
}

QVariant Recordset::field(int index) const {
    if (eof() || pos_ < 0) {
        ProviderError e;
        e.number = -2;
        e.description = QStringLiteral("No hay un registro actual (fin del resultado).");
        e.source = QStringLiteral("kelba");
        throw DbError(e);
    }
    return rows_[pos_].value(index);
}

bool Recordset::isNull(const QString& name) const { return field(name).isNull(); }
QString Recordset::text(const QString& name) const {
    const QVariant v = field(name);
    return v.isNull() ? QString() : v.toString();
}
qint64 Recordset::toInt(const QString& name) const {
    const QVariant v = field(name);
    if (v.isNull()) return 0;
    bool ok = false;
    qint64 n = v.toLongLong(&ok);
    if (!ok) n = static_cast<qint64>(std::llround(v.toDouble()));
    return n;
}
double Recordset::toDouble(const QString& name) const {
    const QVariant v = field(name);
    return v.isNull() ? 0.0 : v.toDouble();
}
QDate Recordset::date(const QString& name) const {
    const QVariant v = field(name);
    if (v.isNull()) return {};
    if (v.metaType().id() == QMetaType::QDate) return v.toDate();
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime().date();
    return parseDateTime(v.toString()).date();
}
QTime Recordset::time(const QString& name) const {
    const QVariant v = field(name);
    if (v.isNull()) return {};
    if (v.metaType().id() == QMetaType::QTime) return v.toTime();
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime().time();
    const QString s = v.toString().trimmed();
    QTime t = QTime::fromString(s.left(8), QStringLiteral("HH:mm:ss"));
    if (!t.isValid()) t = parseDateTime(s).time();
    return t;
}
qint64 Recordset::centavos(const QString& name) const { return centavosFromVariant(field(name)); }

// ---------------------------------------------------------------- money

bool isIntegerValue(const QVariant& v) {
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

bool isNumberValue(const QVariant& v) {
    const int t = v.metaType().id();
    return isIntegerValue(v) || t == QMetaType::Double || t == QMetaType::Float;
}

qint64 centavosFromVariant(const QVariant& v) {
    if (v.isNull()) return 0;
    if (isIntegerValue(v)) return v.toLongLong() * 100;
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // SQLite keeps NUMERIC as a double; two decimals survive the trip exactly
        // once rounded to the nearest centavo.
        return static_cast<qint64>(std::llround(v.toDouble() * 100.0));
    default: {
        const auto m = Money::parse(v.toString());
        return m ? m->centavos() : static_cast<qint64>(std::llround(v.toDouble() * 100.0));
    }
    }
}

// ---------------------------------------------------------------- connection

Connection::Connection() {
    name_ = QStringLiteral("kelba_conn_%1").arg(g_connectionCounter.fetchAndAddRelaxed(1));
}

Connection::~Connection() {
    close();
    if (QSqlDatabase::contains(name_)) QSqlDatabase::removeDatabase(name_);
}

bool Connection::open(const ConnectionSettings& s) {
    if (isOpen()) return true;
    settings_ = s;
    if (QSqlDatabase::contains(name_)) QSqlDatabase::removeDatabase(name_);
    const bool lite = s.backend == Backend::SQLite;
    if (lite && !s.createSqliteFile && !QFileInfo::exists(s.sqliteFile)) {
        ProviderError e;
        e.number = -2147467259;
        e.description = QStringLiteral("No existe la base de datos '%1'.").arg(s.sqliteFile);
        e.source = QStringLiteral("QSQLITE");
        e.sqlState = QStringLiteral("08001");
        errors_.push_back(e);
        return false;
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(lite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL"), name_);
        if (lite) {
            db.setDatabaseName(s.sqliteFile);
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=15000"));
        } else {
            db.setHostName(s.host);
            db.setPort(s.port);
            db.setDatabaseName(s.database);
            db.setUserName(s.user);
            db.setPassword(s.password);
            db.setConnectOptions(QStringLiteral("connect_timeout=10"));
        }
        if (!db.open()) {
            errors_.push_back(makeError(db.lastError(), QString()));
            return false;
        }
    }
    inTx_ = false;
    try {
        if (lite) {
            exec(QStringLiteral("PRAGMA journal_mode=WAL"));
            exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
        } else {
            exec(QStringLiteral("SET client_min_messages TO warning"));
            if (!s.schema.isEmpty()) {
                static const QRegularExpression ok(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
                if (!ok.match(s.schema).hasMatch()) throw DbError({-1, QStringLiteral("Esquema inválido"), {}, {}, 0});
                exec(QStringLiteral("SET search_path TO %1").arg(s.schema));
            }
        }
    } catch (const DbError&) {
        close();
        return false;
    }
    return true;
}

void Connection::close() {
    if (!QSqlDatabase::contains(name_)) return;
    QSqlDatabase db = QSqlDatabase::database(name_, false);
    if (db.isOpen()) {
        if (inTx_) rollback();
        db.close();
    }
    inTx_ = false;
}

bool Connection::isOpen() const {
    if (!QSqlDatabase::contains(name_)) return false;
    return QSqlDatabase::database(name_, false).isOpen();
}

ProviderError Connection::makeError(const QSqlError& e, const QString& sql) const {
    ProviderError p;
    bool ok = false;
    p.nativeError = e.nativeErrorCode().toLongLong(&ok);
    p.number = ok ? p.nativeError : -2147217900;
    p.description = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    if (p.description.trimmed().isEmpty()) p.description = e.driverText();
    p.source = settings_.backend == Backend::SQLite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL");
    p.sqlState = settings_.backend == Backend::PostgreSQL ? e.nativeErrorCode() : QString();
    return p;
}

QVariant Connection::prepareValue(const QVariant& v) const {
    if (v.isNull()) return v;
    switch (v.metaType().id()) {
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QTime: return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::Bool: return v.toBool() ? 1 : 0;
    default: return v;
    }
}

static void throwIfClosed(const Connection& c) {
    if (!c.isOpen()) {
        ProviderError e;
        e.number = 3704;
        e.description = QStringLiteral("La conexión con la base de datos está cerrada.");
        e.source = QStringLiteral("kelba");
        throw DbError(e);
    }
}

int Connection::exec(const QString& sql, const QVariantList& params) {
    throwIfClosed(*this);
    QSqlQuery q(QSqlDatabase::database(name_, false));
    q.setForwardOnly(true);
    bool ok;
    if (params.isEmpty()) {
        ok = q.exec(sql);
    } else {
        ok = q.prepare(sql);
        if (ok) {
            for (int i = 0; i < params.size(); ++i) q.bindValue(i, prepareValue(params[i]));
            ok = q.exec();
        }
    }
    if (!ok) {
        ProviderError e = makeError(q.lastError(), sql);
        errors_.push_back(e);
        throw DbError(e);
    }
    return q.numRowsAffected();
}

Recordset Connection::query(const QString& sql, const QVariantList& params) {
    throwIfClosed(*this);
    QSqlDatabase db = QSqlDatabase::database(name_, false);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    bool ok = q.prepare(sql);
    if (ok) {
        for (int i = 0; i < params.size(); ++i) q.bindValue(i, prepareValue(params[i]));
        ok = q.exec();
    }
    if (!ok) {
        ProviderError e = makeError(q.lastError(), sql);
        errors_.push_back(e);
        throw DbError(e);
    }
    const QSqlRecord rec = q.record();
    QStringList cols;
    for (int i = 0; i < rec.count(); ++i) cols << rec.fieldName(i);
    QVector<QVector<QVariant>> rows;
    while (q.next()) {
        QVector<QVariant> r(cols.size());
        for (int i = 0; i < cols.size(); ++i) r[i] = q.value(i);
        rows.push_back(std::move(r));
    }
    if (q.lastError().isValid()) {
        ProviderError e = makeError(q.lastError(), sql);
        errors_.push_back(e);
        throw DbError(e);
    }
    return Recordset(cols, rows);
}

QVariant Connection::scalar(const QString& sql, const QVariantList& params) {
    Recordset r = query(sql, params);
    if (r.empty() || r.fieldCount() == 0) return {};
    return r.value(0, 0);
}

void Connection::execScript(const QString& script) {
    const auto parts = script.split(QLatin1Char(';'));
    for (const QString& p : parts) {
        if (p.trimmed().isEmpty()) continue;
        exec(p);
    }
}

void Connection::begin() {
    exec(isPg() ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
    inTx_ = true;
}

void Connection::commit() {
    exec(QStringLiteral("COMMIT"));
    inTx_ = false;
}

void Connection::rollback() {
    if (!isOpen()) {
        inTx_ = false;
        return;
    }
    QSqlQuery q(QSqlDatabase::database(name_, false));
    q.exec(QStringLiteral("ROLLBACK"));
    inTx_ = false;
}

QDateTime Connection::serverNow() {
    if (g_pinnedNow) return *g_pinnedNow;
    const QVariant v = scalar(isPg() ? QStringLiteral("SELECT to_char(LOCALTIMESTAMP, 'YYYY-MM-DD HH24:MI:SS')")
                                     : QStringLiteral("SELECT datetime('now','localtime')"));
    return parseDateTime(v.toString());
}

void Connection::pinServerNow(std::optional<QDateTime> when) { g_pinnedNow = std::move(when); }

QString Connection::identityColumn() const {
    return isPg() ? QStringLiteral("BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY")
                  : QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
}

bool Connection::tableExists(const QString& name) {
    if (isPg()) {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = current_schema() "
                                     "AND table_name = lower(?)"),
                      {name})
                   .toInt() > 0;
    }
    return scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type IN ('table','view') AND lower(name) = lower(?)"),
                  {name})
               .toInt() > 0;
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
