#pragma once
// The database layer: one Connection over Qt Sql to SQLite or PostgreSQL,
// statements with bound values only, transactions, provider errors kept on
// the connection, and the server clock.
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <QVector>
#include <optional>
#include <stdexcept>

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
    bool createSqliteFile = false;  // only the admin tool and tests create a new file

    // "sqlite:/path/file.db", a path ending in ".db", or a PostgreSQL host
    // "host", "host:port" (the database, login and password come apart).
    static ConnectionSettings fromLink(const QString& link, const QString& database,
                                       const QString& user, const QString& password);
    // "key=value key=value" as in libpq (host, port, dbname, user, password, schema).
    static ConnectionSettings fromPgConnInfo(const QString& conninfo);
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

class DbError : public std::runtime_error {
public:
    explicit DbError(ProviderError e)
        : std::runtime_error(e.description.toStdString()), error(std::move(e)) {}
    QString text() const { return error.description; }
    ProviderError error;
};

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
    qint64 centavos(const QString& name) const;     // exact money, Null -> 0

    const QVector<QVector<QVariant>>& rows() const { return rows_; }
    QVariant value(int row, int col) const { return rows_.value(row).value(col); }
    void close() { open_ = false; rows_.clear(); columns_.clear(); pos_ = 0; }

private:
    QStringList columns_;
    QVector<QVector<QVariant>> rows_;
    QHash<QString, int> index_;
    int pos_ = 0;
    bool open_ = false;
};

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // False on failure; the reason is in errors().
    bool open(const ConnectionSettings& s);
    void close();
    bool isOpen() const;
    Backend backend() const { return settings_.backend; }
    const ConnectionSettings& settings() const { return settings_; }
    QString qtName() const { return name_; }

    // Statements with '?' placeholders and bound values. Failures throw DbError
    // and are also kept in errors() as the provider's error collection.
    int exec(const QString& sql, const QVariantList& params = {});
    Recordset query(const QString& sql, const QVariantList& params = {});
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    // Runs a script of statements separated by ';' (schema DDL; no values).
    void execScript(const QString& script);

    // SQLite takes the write lock at once (BEGIN IMMEDIATE) so that two
    // workstations never interleave a read-then-update of a counter.
    void begin();
    void commit();
    void rollback();  // never throws; a no-op without a transaction
    bool inTransaction() const { return inTx_; }

    const QList<ProviderError>& errors() const { return errors_; }
    void clearErrors() { errors_.clear(); }
    void addError(ProviderError e) { errors_.push_back(std::move(e)); }

    // The server's clock ("SELECT GETDATE()"); tests pin it.
    QDateTime serverNow();
    static void pinServerNow(std::optional<QDateTime> when);

    // Dialect pieces kept in one place.
    bool isPg() const { return settings_.backend == Backend::PostgreSQL; }
    QString forUpdate() const { return isPg() ? QStringLiteral(" FOR UPDATE") : QString(); }
    QString identityColumn() const;  // integer key filled by the database
    bool tableExists(const QString& name);
    bool columnExists(const QString& table, const QString& column);

private:
    ProviderError makeError(const class QSqlError& e, const QString& sql) const;
    QVariant prepareValue(const QVariant& v) const;

    QString name_;
    ConnectionSettings settings_;
    bool inTx_ = false;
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
    void rollback() {
        c_.rollback();
        done_ = true;
    }

private:
    Connection& c_;
    bool done_ = false;
};

// Whether a value holds a whole number (any integer type) or any number.
bool isIntegerValue(const QVariant& v);
bool isNumberValue(const QVariant& v);

// Money: exact integer centavos in C++ (core/money.h), NUMERIC(12,2) in the
// database, whatever type the driver hands back.
qint64 centavosFromVariant(const QVariant& v);

}  // namespace kelba::db
