#include "support/choque.h"

#include "support/grabacion_directa.h"

#include <QDeadlineTimer>
#include <latch>

namespace kelba::test {

namespace {
// A campus no test uses: its `folios` row is the one the save is made to ask for.
constexpr int kPlantelAjeno = 98;
}  // namespace

db::Statement CajaQueChoca::filaFolios(int plantel) {
    return {QStringLiteral("UPDATE folios SET bdplan = bdplan WHERE bdplan = ?"), {plantel}};
}

CajaQueChoca::CajaQueChoca(db::Connection& guardado, const db::ConnectionSettings& ajustes, int plantel)
    : guardado_(guardado), ajustes_(ajustes), plantel_(plantel) {
    guardado_.exec(QStringLiteral("INSERT INTO folios (bdplan) VALUES (?) ON CONFLICT (bdplan) DO NOTHING"),
                   {kPlantelAjeno});
}

CajaQueChoca::~CajaQueChoca() { terminar(); }

void CajaQueChoca::cruzar(const db::Statement& retenida, const db::Statement& pedida) {
    terminar();
    falla_.clear();
    std::latch retenidaYa(1);
    hilo_ = std::thread([this, retenida, pedida, &retenidaYa] {
        bool avisado = false;
        const auto avisar = [&] {
            if (!avisado) retenidaYa.count_down();
            avisado = true;
        };
        try {
            if (ajustes_.backend != db::Backend::PostgreSQL)
                throw std::runtime_error("SQLite has no deadlocks: its writers wait for each other's transaction");
            // A connection belongs to the thread that opened it.
            db::ConnectionSettings s = ajustes_;
            s.lockWaitMs = 30000;
            db::Connection otra;
            db::Connection mira;
            // Another workstation's: a save of the program does not hold it.
            otra.actAsAnotherWorkstation();
            mira.actAsAnotherWorkstation();
            if (!otra.open(s) || !mira.open(s)) throw std::runtime_error("could not open the second workstation");
            // The server ends the transaction whose wait ran past its own
            // deadlock timeout first: the save's, which waits first; a
            // longer timeout here (a superuser's setting) makes sure of it.
            try {
                otra.exec(QStringLiteral("SET deadlock_timeout = '20s'"));
            } catch (const db::DbError&) {
            }
            const qint64 yo = otra.scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
            otra.begin();
            otra.exec(retenida.sql, retenida.params);
            avisar();
            QDeadlineTimer limite(15000);
            while (mira.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE ? = ANY(pg_blocking_pids(pid))"),
                               {yo})
                       .toInt() == 0) {
                if (limite.hasExpired()) throw std::runtime_error("the save never waited for the row held");
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            otra.exec(pedida.sql, pedida.params);
            otra.commit();
            ++cruces_;
        } catch (const std::exception& e) {
            falla_ = e.what();
        }
        avisar();
    });
    retenidaYa.wait();
}

void CajaQueChoca::chocarDentro(int veces) {
    if (++llamadas_ > veces) return;
    cruzar(filaFolios(kPlantelAjeno), filaFolios(plantel_));
    const db::Statement s = filaFolios(kPlantelAjeno);
    // Inside the save's transaction, through its handle as its body writes.
    if (tGrabacionEnCurso)
        tGrabacionEnCurso->exec(s);
    else
        guardado_.exec(s.sql, s.params);
}

std::string CajaQueChoca::terminar() {
    if (hilo_.joinable()) hilo_.join();
    return falla_;
}

}  // namespace kelba::test
