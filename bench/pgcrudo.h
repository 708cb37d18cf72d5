#pragma once
// A bare libpq connection: what the benchmark compares the program with
// (one statement, one round trip, nothing batched) and the bulk loader of the
// generated school (COPY).
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <libpq-fe.h>

namespace kelba::bench {

class PgCrudo {
public:
    explicit PgCrudo(const QByteArray& conninfo);  // throws std::runtime_error
    ~PgCrudo();
    PgCrudo(const PgCrudo&) = delete;
    PgCrudo& operator=(const PgCrudo&) = delete;

    // One statement with its values ($1..$n) bound on the server: one round
    // trip. Returns the rows as text; throws std::runtime_error on failure.
    QList<QStringList> exec(const QByteArray& sql, const QList<QByteArray>& values = {});
    // COPY table (columns) FROM STDIN: `line` fills one tab-separated row
    // (see campo()) and answers false when there are no more rows.
    qint64 copy(const QString& table, const QStringList& columns, const std::function<bool(QByteArray&)>& line);

    PGconn* conn() const { return conn_; }
    // Round trips of every bare connection so far (a start-up counts one).
    static qint64 viajes;

private:
    PGconn* conn_ = nullptr;
};

// One field of a COPY text row (\N for Null), with its separator.
void campo(QByteArray& line, const QString& value, bool first = false);
void campoNulo(QByteArray& line, bool first = false);

}  // namespace kelba::bench
