// Opening a PostgreSQL session over libpq: what the server is given at the
// start (login, schema, encryption, the session's name and lock bound), why a
// link is refused in Spanish, and a session opened ahead on a thread of its
// own while the program waits for something else.
#include "platform/db/internal.h"
#include "platform/db/messages.h"
#include "platform/db/pending.h"

#include <QRegularExpression>
#include <atomic>
#include <poll.h>
#include <thread>
#include <utility>
#include <vector>

namespace kelba::db {

namespace {

// How long an opening waits for the server before it gives up.
constexpr int kConnectTimeoutS = 10;

// What libpq is given to open a session, or why the settings are never tried.
struct PgStartup {
    QString refused;
    QList<QByteArray> keys, vals;
    std::vector<const char*> k, v;  // into keys and vals, null-terminated
};

std::unique_ptr<PgStartup> pgStartup(const ConnectionSettings& s) {
    auto out = std::make_unique<PgStartup>();
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!s.schema.isEmpty() && !identifier.match(s.schema).hasMatch()) {
        out->refused = QStringLiteral("Esquema inválido");
        return out;
    }
    static const QRegularExpression sslModes(QStringLiteral("^(disable|allow|prefer|require|verify-ca|verify-full)$"));
    if (!s.sslMode.isEmpty() && !sslModes.match(s.sslMode).hasMatch()) {
        out->refused = QStringLiteral("Modo de cifrado de la conexión no válido: '%1' (disable, allow, prefer, require, "
                                      "verify-ca o verify-full).")
                           .arg(s.sslMode);
        return out;
    }

    // Session settings travel in the start-up message: no round trip of their own.
    // The server probes an idle link after 30 s and gives it up after three
    // unanswered probes: the session of a workstation that was switched off
    // or cut from the network ends within about a minute, and with it the
    // campus lock it held.
    QByteArray options = "-c client_min_messages=warning -c DateStyle=ISO -c tcp_keepalives_idle=30 "
                         "-c tcp_keepalives_interval=10 -c tcp_keepalives_count=3 -c lock_timeout=" +
                         QByteArray::number(qMax(0, s.lockWaitMs));
    if (!s.schema.isEmpty()) options += " -c search_path=" + s.schema.toLatin1();
    // Every session of the program says so from its first statement: the
    // money guard guards these sessions and leaves the school's own tools
    // alone (money_guard.h).
    options += QByteArray(" -c ") + kProgramSessionSetting + '=' + kProgramSessionValue;
    // A work that writes money with no save says so for its whole session
    // (money_guard.h); a save's transaction sets its own mark over it.
    if (s.moneyOutsideSaves) options += QByteArray(" -c kelba.grabacion=") + kMoneyOutsideSavesTag;
    auto add = [&](const char* k, const QString& v) {
        if (v.isEmpty()) return;
        out->keys << QByteArray(k);
        out->vals << v.toUtf8();
    };
    add("host", s.host);
    if (s.port > 0) add("port", QString::number(s.port));
    add("dbname", s.database);
    add("user", s.user);
    add("password", s.password);
    add("connect_timeout", QString::number(kConnectTimeoutS));
    // This session's own name, part of what tells its server process from a
    // later one of the same number (ServerProcess).
    add("application_name", QStringLiteral("kelba %1").arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0')));
    add("client_encoding", QStringLiteral("UTF8"));
    add("sslmode", s.sslMode);
    add("sslrootcert", s.sslRootCert);
    out->keys << QByteArray("options");
    out->vals << options;
    for (int i = 0; i < out->keys.size(); ++i) {
        out->k.push_back(out->keys[i].constData());
        out->v.push_back(out->vals[i].constData());
    }
    out->k.push_back(nullptr);
    out->v.push_back(nullptr);
    return out;
}

}  // namespace

bool Connection::openPg(const ConnectionSettings& s) {
    pg_ = std::make_unique<Pg>();
    // `own`: a text of this layer's (Spanish), not libpq's.
    auto refuse = [this](const QString& text, bool own = false) {
        ProviderError e;
        e.number = -2147467259;
        e.description = text;
        e.source = own ? QStringLiteral("kelba") : QStringLiteral("PostgreSQL");
        e.sqlState = QStringLiteral("08001");
        errors_.push_back(e);
        pg_.reset();
        return false;
    };
    const auto startup = pgStartup(s);
    if (!startup->refused.isEmpty()) return refuse(startup->refused, true);
    PGconn* conn = PQconnectdbParams(startup->k.data(), startup->v.data(), 0);
    if (!conn || PQstatus(conn) != CONNECTION_OK) {
        const QString why = conn ? QString::fromUtf8(PQerrorMessage(conn)).trimmed() : QString();
        if (conn) PQfinish(conn);
        if (why.isEmpty()) return refuse(QStringLiteral("No se pudo conectar con el servidor."), true);
        // libpq's English ("connection to server at … failed") told as what to check.
        ProviderError dicho;
        dicho.description = why;
        dicho.source = QStringLiteral("PostgreSQL");
        return refuse(connectionFailureMessage(s, {dicho}), true);
    }
    usePg(conn);
    roundTrips_ = 1;
    return true;
}

void Connection::usePg(PGconn* conn) {
    if (!pg_) pg_ = std::make_unique<Pg>();
    pg_->conn = conn;
    pg_->farewell = false;
    // Notices are not shown; a FATAL one is the server's farewell to an idle session.
    PQsetNoticeReceiver(
        pg_->conn,
        [](void* pg, const PGresult* r) {
            const char* severity = PQresultErrorField(r, PG_DIAG_SEVERITY_NONLOCALIZED);
            if (severity && (qstrcmp(severity, "FATAL") == 0 || qstrcmp(severity, "PANIC") == 0))
                static_cast<Pg*>(pg)->farewell = true;
        },
        pg_.get());
    pg_->canceller = PQgetCancel(pg_->conn);
    pg_->pid = PQbackendPID(pg_->conn);
    pg_->startUs = 0;
    const char* nombre = PQparameterStatus(pg_->conn, "application_name");
    pg_->name = nombre ? QString::fromUtf8(nombre) : QString();
}

// ---------------------------------------------------------------- opened ahead

struct PendingConnection::Worker {
    std::atomic<bool> stop{false};
    std::atomic<bool> finished{false};
    PGconn* conn = nullptr;  // the thread's until it ends; then the owner's
    std::thread thread;

    ~Worker() {
        stop = true;
        if (thread.joinable()) thread.join();
        if (conn) PQfinish(conn);
    }

    // libpq's non-blocking opening, so that a stop is heard within a moment.
    void run(const ConnectionSettings& s) {
        const auto startup = pgStartup(s);
        PGconn* c = startup->refused.isEmpty() ? PQconnectStartParams(startup->k.data(), startup->v.data(), 0) : nullptr;
        PostgresPollingStatusType st = c && PQstatus(c) != CONNECTION_BAD ? PGRES_POLLING_WRITING : PGRES_POLLING_FAILED;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kConnectTimeoutS);
        while (st != PGRES_POLLING_OK && st != PGRES_POLLING_FAILED && !stop) {
            if (std::chrono::steady_clock::now() >= deadline) {
                st = PGRES_POLLING_FAILED;
                break;
            }
            pollfd p{PQsocket(c), short(st == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
            const int ready = ::poll(&p, 1, 50);
            if (ready == 0 || (ready < 0 && errno == EINTR)) continue;
            st = ready < 0 ? PGRES_POLLING_FAILED : PQconnectPoll(c);
        }
        if (st == PGRES_POLLING_OK && !stop && PQstatus(c) == CONNECTION_OK) {
            conn = c;
        } else if (c) {
            PQfinish(c);
        }
        finished = true;
    }
};

PendingConnection::PendingConnection(const ConnectionSettings& s) : settings_(s) {
    if (s.backend != Backend::PostgreSQL) return;
    worker_ = std::make_unique<Worker>();
    worker_->thread = std::thread([w = worker_.get(), s] { w->run(s); });
}

PendingConnection::~PendingConnection() = default;

bool PendingConnection::wait() {
    if (!worker_) return false;
    if (worker_->thread.joinable()) worker_->thread.join();
    return worker_->conn != nullptr;
}

bool Connection::open(PendingConnection& p) {
    if (isOpen() || !p.worker_) return false;
    const bool waited = !p.worker_->finished;
    if (!p.wait()) return false;
    reset(p.settings());
    usePg(std::exchange(p.worker_->conn, nullptr));
    // Made while nothing waited for it, unless this taking had to.
    roundTrips_ = waited ? 1 : 0;
    return true;
}

}  // namespace kelba::db
