// A commit whose answer was lost, settled by looking on a new connection for
// what its transaction wrote (Connection::traceCommit).
#include "platform/db/db.h"
#include "platform/db/marks.h"
#include "platform/db/internal.h"
#include "platform/db/lock_wait.h"
#include "platform/db/messages.h"
#include "platform/db/save.h"

#include <QElapsedTimer>
#include <atomic>
#include <chrono>
#include <thread>

namespace kelba::db {

const QString kCommitInDoubtState = QStringLiteral("08007");

bool commitInDoubt(const std::exception& e) {
    const auto* d = dynamic_cast<const DbError*>(&e);
    return d && d->commitInDoubt();
}

namespace {

// Whether the save's server process is gone: ended here where it still runs,
// then waited for. A server that has not noticed a cut yet still holds that
// process's transaction and its locks, and a flight still on its way
// through the network (its COMMIT, or the whole of it) could reach it after
// the look and record what the look did not find. Once the process is gone
// nothing of it can change any more, and its locks are free for the
// operator's next try. The process is the one of that number that still
// carries the start and the name the save's connection had (a later process
// of the same number is another, and proves the save's gone); only that one
// is ended. False when it is still there after the lock-wait bound, or when
// what would tell it is not known: the look then proves nothing.
bool processGone(Connection& c, const std::optional<ServerProcess>& p) {
    if (c.backend() != Backend::PostgreSQL) return true;
    if (!p || p->pid <= 0 || (p->startUs == 0 && p->name.isEmpty())) return false;
    // A session of another role shows the look no start (its role may not
    // read it): it may be the save's, so it is counted as still there.
    const Statement suyo{
        QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ? AND pid <> pg_backend_pid() "
                       "AND (CAST(? AS BIGINT) = 0 OR backend_start IS NULL "
                       "OR CAST(EXTRACT(EPOCH FROM backend_start) * 1000000 AS BIGINT) = ?) "
                       "AND (? = '' OR application_name = ? OR backend_start IS NULL)"),
        {p->pid, p->startUs, p->startUs, p->name, p->name}};
    try {
        c.query(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE pid = ? "
                               "AND pid <> pg_backend_pid() "
                               "AND (CAST(? AS BIGINT) = 0 OR CAST(EXTRACT(EPOCH FROM backend_start) * 1000000 AS BIGINT) = ?) "
                               "AND (? = '' OR application_name = ?)"),
                suyo.params);
    } catch (const DbError& e) {
        // Not allowed to end it: the wait below still tells when it ends.
        if (!c.isOpen() || e.connectionLost()) throw;
    }
    QElapsedTimer t;
    t.start();
    const int bound = qMax(c.settings().lockWaitMs, 1000);
    for (;;) {
        if (c.scalar(suyo).toInt() == 0) return true;
        if (t.elapsed() > bound) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

Statement markLookup(const QString& mark) {
    return {QStringLiteral("SELECT valor, obra, sujeto, que, folio, estado, dicha, datos FROM huellas_grabacion "
                           "WHERE clave = ?"),
            {mark}};
}

// The mark of a save proven not recorded, where no mark holds its key yet.
Statement notRecordedMark(const Connection& c, const QString& mark, const WorkOfMark& w, bool said) {
    return {QStringLiteral("INSERT INTO huellas_grabacion (clave, valor, fecha, con_valor, obra, sujeto, que, folio, datos, "
                           "estado, dicha) SELECT ?, NULL, %1, 0, ?, ?, ?, ?, ?, 1, ? WHERE NOT EXISTS (SELECT 1 FROM "
                           "huellas_grabacion WHERE clave = ?)")
                .arg(c.localDate()),
            {mark, w.kind, w.subject, w.what, w.folio, w.data,
             said ? QVariant(QDateTime::currentDateTime().toString(Qt::ISODate)) : QVariant(QMetaType::fromType<QString>()),
             mark}};
}

// The save's process proven gone, then the mark, what `then` reads, the
// server's date and the database's identity, on a connection of their own.
// Not proven gone: the mark alone (found, it is recorded whatever the process).
MarkLook lookFor(const ConnectionSettings& s, const QString& mark, const std::optional<ServerProcess>& process,
                 const std::function<QList<Statement>(const Connection&)>& then, bool withDate,
                 const std::optional<WorkOfMark>& ifNotRecorded, bool alreadySaid) {
    MarkLook out;
    // A database of one connection alone cannot be looked into from another.
    if (s.backend == Backend::SQLite && s.sqliteFile == QLatin1String(":memory:")) return out;
    ConnectionSettings other = s;
    other.createSqliteFile = false;
    Connection c;
    // The look is no write of a save that may run meanwhile on this workstation.
    c.actAsAnotherWorkstation();
    if (!c.open(other)) return out;
    try {
        const bool gone = processGone(c, process);
        // SQLite: the look reads first, never waiting on another station's
        // hold of the file (a save's transaction there dies with its
        // connection, so nothing can commit after the look); the mark of a
        // save that never was is written after, only if the file is free.
        const bool escribeAntes = c.backend() == Backend::PostgreSQL;
        QList<Statement> flight;
        if (gone && ifNotRecorded && escribeAntes) flight << notRecordedMark(c, mark, *ifNotRecorded, alreadySaid);
        const qsizetype primera = flight.size();
        flight << markLookup(mark);
        const QList<Statement> more = then ? then(c) : QList<Statement>{};
        flight << more;
        if (withDate) flight << Statement{QStringLiteral("SELECT ") + c.localDate(), {}} << databaseIdStatement();
        out.rows = c.batch(flight).mid(primera);
        if (withDate) {
            out.databaseId = out.rows.takeLast().rows.value(0, 0).toString().trimmed();
            out.serverDate = parseDateTime(out.rows.takeLast().rows.value(0, 0).toString()).date();
        }
        const Recordset& fila = out.rows.value(0).rows;
        const bool found = !fila.empty();
        const bool neverWas = found && fila.value(0, 5).toInt() == 1;
        out.said = found && !fila.value(0, 6).isNull() && !fila.value(0, 6).toString().isEmpty();
        out.work = {fila.value(0, 1).toString(), fila.value(0, 2).toString(), fila.value(0, 3).toString(),
                    fila.value(0, 4).toString(), fila.value(0, 7).toString()};
        out.outcome = found && !neverWas ? MarkLook::Outcome::Recorded
                      : neverWas || gone ? MarkLook::Outcome::NotRecorded
                                         : MarkLook::Outcome::Unproven;
        if (out.outcome != MarkLook::Outcome::Recorded) out.rows.clear();
        if (!escribeAntes && !found && gone && ifNotRecorded) {
            try {
                const LockWaitScope sinEspera(c, 0);
                c.exec(notRecordedMark(c, mark, *ifNotRecorded, alreadySaid));
                out.said = alreadySaid;
            } catch (const DbError& e) {
                // Held by another station: the verdict stands without it.
                if (!e.lockWait()) throw;
            }
        }
    } catch (const DbError& e) {
        out.rows.clear();
        // A server that answered and refused is not out of reach.
        if (!c.isOpen() || e.connectionLost() || e.connectionClosed() || e.lockWait()) return out;
        out.outcome = MarkLook::Outcome::Refused;
        out.refusal = e.text();
        return out;
    }
    return out;
}

std::atomic<int> g_looksOutOfReach{0};

}  // namespace

const QString kMarksTable = QStringLiteral("huellas_grabacion");
const QString kIdentityTable = QStringLiteral("identidad_base");

Statement databaseIdStatement() { return {QStringLiteral("SELECT id FROM identidad_base"), {}}; }

Statement pruneMarksStatement(const Connection& c, int days) {
    // The server's date on both sides: the one the mark was written with
    // (markStatement) and the one it is held against now.
    const QString limite = c.backend() == Backend::PostgreSQL
                               ? QStringLiteral("CURRENT_DATE - %1").arg(days)
                               : QStringLiteral("date('now', 'localtime', '-%1 days')").arg(days);
    return {QStringLiteral("DELETE FROM huellas_grabacion WHERE fecha < %1").arg(limite), {}};
}

void Connection::traceCommit(CommitTrace trace, const QString& mark) {
    trace_ = std::move(trace);
    traceMark_ = mark;
}

Statement Connection::markStatement(const QVariant& value) const {
    // What names the work travels with it, so that a later look reads it
    // from the books; `con_valor` asks for the value where the flight takes one.
    const bool conValor = trace_->valueFrom.has_value();
    return {QStringLiteral("INSERT INTO huellas_grabacion (clave, valor, fecha, con_valor, obra, sujeto, que, folio, datos) "
                           "VALUES (?, ?, %1, ?, ?, ?, ?, ?, ?)")
                .arg(localDate()),
            {traceMark_, conValor ? value : QVariant(QMetaType::fromType<qlonglong>()), conValor ? 1 : 0, trace_->kind,
             trace_->subject, trace_->what, trace_->folio, trace_->data}};
}

Statement Connection::markedWrite(const Statement& write) const {
    // One statement: the write, and the mark that takes the value it returns
    // (none, or more than one: no value, and the mark's check refuses it).
    const Statement marca = markStatement({});
    QString insercion = marca.sql;
    insercion.replace(QStringLiteral("VALUES (?, ?, "), QStringLiteral("VALUES (?, (SELECT huella FROM escrita), "));
    QVariantList params = write.params;
    params << marca.params.value(0);
    params << marca.params.mid(2);
    return {QStringLiteral("WITH escrita AS (%1), huella AS (%2) SELECT * FROM escrita").arg(write.sql, insercion), params,
            false, write.builtAt};
}

QList<StatementResult> Connection::settleLostAnswer(const CommitTrace& trace, const QString& mark, const DbError& lost,
                                                    qsizetype statements, bool committed, bool outOfReach,
                                                    const std::optional<ServerProcess>& process) {
    const Doubt d{trace.what, trace.folio, mark, process, trace.lookups, trace.result};
    MarkLook look;
    if (!outOfReach)
        look = lookFor(settings_, mark, process, [&](const Connection&) { return trace.lookups; }, false,
                       WorkOfMark{trace.kind, trace.subject, trace.what, trace.folio, trace.data}, true);
    // The lost answer is said once, by the save's own words of what became of
    // its work: it stays in no error list for a later window to show again.
    for (qsizetype i = errors_.size() - 1; i >= 0; --i)
        if (errors_[i].sqlState == kCommitInDoubtState) errors_.removeAt(i);
    ProviderError e = lost.error;
    switch (look.outcome) {
    case MarkLook::Outcome::Recorded:
        // The window goes on as after any save, on the connection it had.
        reopenKeepingCounts();
        if (committed) ++committedFlights_;
        if (trace.found) trace.found(look.rows);
        return QList<StatementResult>(statements);
    case MarkLook::Outcome::NotRecorded: {
        reopenKeepingCounts();
        e.description = notRecordedAfterLostAnswer(trace.what);
        e.sqlState = QStringLiteral("08006");
        throw DbError(e);
    }
    case MarkLook::Outcome::Unproven:
    case MarkLook::Outcome::OutOfReach:
    case MarkLook::Outcome::Refused:
        break;
    }
    e.description = unknownAfterLostAnswer(trace.what);
    DbError out(e);
    out.doubt = std::make_shared<const Doubt>(d);
    throw out;
}

void Connection::reopenKeepingCounts() {
    if (isOpen()) return;
    const qint64 viajes = roundTrips_, confirmados = committedFlights_;
    if (open(settings_)) {
        roundTrips_ += viajes;
        committedFlights_ += confirmados;
    }
}

void lookOutOfReachForTests(int looks) { g_looksOutOfReach = looks; }

Statement recordedMarksOfSubject(const QString& subject, const QString& mark, const QDate& since) {
    return {QStringLiteral("SELECT folio, valor, obra, datos FROM huellas_grabacion WHERE sujeto = ? AND estado = 0 "
                           "AND clave <> ? AND fecha >= ?"),
            {subject, mark, since.isValid() ? since : QDate(2000, 1, 1)}};
}

bool markNamesFolio(const Recordset& marks, int row, const QString& folio) {
    if (folio.trimmed().isEmpty()) return false;
    const QString suyo = marks.value(row, 0).toString().trimmed();
    if (suyo == folio.trimmed()) return true;
    const QVariant valor = marks.value(row, 1);
    return suyo == QLatin1String("%1") && !valor.isNull() && valor.toString().trimmed() == folio.trimmed();
}

Statement marksOf(const QStringList& marks) {
    QStringList marcas;
    QVariantList v;
    for (const QString& m : marks)
        if (isSaveMark(m)) {
            marcas << QStringLiteral("?");
            v << m;
        }
    if (marcas.isEmpty()) {
        marcas << QStringLiteral("?");
        v << QString();
    }
    return {QStringLiteral("SELECT clave, estado, obra, sujeto, que, folio, valor, datos FROM huellas_grabacion "
                           "WHERE clave IN (%1)")
                .arg(marcas.join(QStringLiteral(", "))),
            v};
}

QList<MarkRow> markRowsOf(const Recordset& r) {
    QList<MarkRow> out;
    for (int i = 0; i < r.recordCount(); ++i) {
        MarkRow m;
        m.mark = r.value(i, 0).toString().trimmed();
        m.state = r.value(i, 1).toInt();
        m.work = WorkOfMark{r.value(i, 2).toString(), r.value(i, 3).toString(), r.value(i, 4).toString(),
                            r.value(i, 5).toString(), r.value(i, 7).toString()};
        m.value = r.value(i, 6);
        out << m;
    }
    return out;
}

Statement markSaidStatement(const Connection&, const QString& mark) {
    return {QStringLiteral("UPDATE huellas_grabacion SET dicha = ? WHERE clave = ? AND dicha IS NULL"),
            {QDateTime::currentDateTime().toString(Qt::ISODate), mark}};
}

MarkLook lookForMark(const ConnectionSettings& via, const QString& mark, const std::optional<ServerProcess>& process,
                     const std::function<QList<Statement>(const Connection&)>& then,
                     const std::optional<WorkOfMark>& ifNotRecorded, bool alreadySaid) {
    MarkLook out;
    if (!isSaveMark(mark)) {
        out.outcome = MarkLook::Outcome::Refused;
        out.refusal = QStringLiteral("la marca de la grabación no es una marca de este programa");
        return out;
    }
    const bool fuera = g_looksOutOfReach.fetch_sub(1) > 0;
    if (!fuera) g_looksOutOfReach = 0;
    if (fuera) return out;
    return lookFor(via, mark, process, then, true, ifNotRecorded, alreadySaid);
}

QList<StatementResult> Connection::runLosingAnswer(LostAnswer how, const QList<Statement>& statements,
                                                   bool commitAfter, bool outside) {
    const QList<Statement> todas = deferred_ + statements;
    deferred_.clear();
    const auto flight = [&](bool commit) {
        return isPg() ? runPg(todas, commit, 0, {}) : runSqlite(todas, commit, 0, {});
    };
    if (how != LostAnswer::BeforeCommit && how != LostAnswer::BeforeCommitOutOfReach) {
        flight(commitAfter);
    } else if (!outside) {
        // Everything before the commit reached the server; the commit did not.
        if (commitAfter) flight(false);
        rollback();
    }
    // (A flight outside a transaction that never reached the server did nothing.)
    inTx_ = false;
    // A link that lost an answer is gone: on PostgreSQL its session ends as
    // a cut link's does, so that the look proves its process gone as it
    // must; the hook's connection goes on as a new opening that keeps its counts.
    if (isPg()) {
        close();
        reopenKeepingCounts();
    }
    ProviderError e = ownError(-2147467259, lostConnectionMessage(true), kCommitInDoubtState);
    e.source = isPg() ? QStringLiteral("PostgreSQL") : QStringLiteral("QSQLITE");
    fail(e);
}

}  // namespace kelba::db
