/*
 * Runs statements one at a time on a single libpq connection and bulk-loads rows through COPY. The
 * constructor connects, exec sends one parameterized statement and returns its rows as text, and
 * copy streams rows that a caller's callback builds with campo and campoNulo. The static viajes
 * counter is shared by every instance and grows by one per connection and per exec call, while
 * copy adds nothing to it. Each failure surfaces as std::runtime_error carrying the server's or
 * libpq's message.
 */
#include "pgcrudo.h"

#include <stdexcept>
#include <vector>

namespace kelba::bench {

qint64 PgCrudo::viajes = 0;

PgCrudo::PgCrudo(const QByteArray& conninfo) {
    // Counted before the attempt, so a connection that fails still adds one.
    ++viajes;
    conn_ = PQconnectdb(conninfo.constData());
    if (PQstatus(conn_) != CONNECTION_OK) {
        const std::string why = PQerrorMessage(conn_);
        // A throwing constructor gets no destructor call, so the failed PGconn is finished here.
        PQfinish(conn_);
        conn_ = nullptr;
        throw std::runtime_error("no se pudo conectar: " + why);
    }
    PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);
    // The raw statements stand for the earlier program and load or reset the
    // bench's school: they write money with no save of the program's, which
    // the schema lets through only where the session says so.
    PQclear(PQexec(conn_, "SELECT set_config('kelba.grabacion', 'fuera_de_una_grabacion', false)"));
}

PgCrudo::~PgCrudo() {
    if (conn_) PQfinish(conn_);
}

QList<QStringList> PgCrudo::exec(const QByteArray& sql, const QList<QByteArray>& values) {
    std::vector<const char*> v;
    // A null QByteArray is sent as SQL NULL; an empty, non-null one is sent as an empty string.
    for (const QByteArray& b : values) v.push_back(b.isNull() ? nullptr : b.constData());
    ++viajes;
    PGresult* r = PQexecParams(conn_, sql.constData(), int(v.size()), nullptr, v.data(), nullptr, nullptr, 0);
    const ExecStatusType st = PQresultStatus(r);
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
        const std::string why = PQresultErrorMessage(r);
        PQclear(r);
        throw std::runtime_error(why + " en: " + sql.toStdString());
    }
    QList<QStringList> out;
    for (int i = 0; i < PQntuples(r); ++i) {
        QStringList row;
        // libpq gives an empty string for a NULL column, so a NULL and an empty value read the
        // same here.
        for (int j = 0; j < PQnfields(r); ++j) row << QString::fromUtf8(PQgetvalue(r, i, j));
        out << row;
    }
    PQclear(r);
    return out;
}

qint64 PgCrudo::copy(const QString& table, const QStringList& columns, const std::function<bool(QByteArray&)>& line) {
    const QByteArray sql = QStringLiteral("COPY %1 (%2) FROM STDIN").arg(table, columns.join(QStringLiteral(", "))).toUtf8();
    PGresult* r = PQexec(conn_, sql.constData());
    if (PQresultStatus(r) != PGRES_COPY_IN) {
        const std::string why = PQresultErrorMessage(r);
        PQclear(r);
        throw std::runtime_error(why);
    }
    PQclear(r);
    qint64 n = 0;
    QByteArray buffer, row;
    for (;;) {
        row.clear();
        const bool more = line(row);
        if (more) {
            row += '\n';
            buffer += row;
            ++n;
        }
        // Sends in chunks of just over 1 MiB (1 << 20 bytes), then the remainder at the end; with
        // no rows at all nothing is sent and the COPY is only ended.
        if (buffer.size() > (1 << 20) || (!more && !buffer.isEmpty())) {
            if (PQputCopyData(conn_, buffer.constData(), int(buffer.size())) != 1)
                throw std::runtime_error(PQerrorMessage(conn_));
            buffer.clear();
        }
        if (!more) break;
    }
    if (PQputCopyEnd(conn_, nullptr) != 1) throw std::runtime_error(PQerrorMessage(conn_));
    r = PQgetResult(conn_);
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    const std::string why = ok ? std::string() : PQresultErrorMessage(r);
    PQclear(r);
    while ((r = PQgetResult(conn_)) != nullptr) PQclear(r);
    if (!ok) throw std::runtime_error("COPY " + table.toStdString() + ": " + why);
    return n;
}

void campoNulo(QByteArray& line, bool first) {
    if (!first) line += '\t';
    line += "\\N";
}

void campo(QByteArray& line, const QString& value, bool first) {
    if (!first) line += '\t';
    if (value.isNull()) {
        line += "\\N";
        return;
    }
    const QByteArray u = value.toUtf8();
    // Works on the UTF-8 bytes: only the four ASCII escapes change, and a multi-byte character
    // never contains those bytes.
    for (char ch : u) {
        switch (ch) {
        case '\\': line += "\\\\"; break;
        case '\t': line += "\\t"; break;
        case '\n': line += "\\n"; break;
        case '\r': line += "\\r"; break;
        default: line += ch;
        }
    }
}

}  // namespace kelba::bench
