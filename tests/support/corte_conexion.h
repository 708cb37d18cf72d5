#pragma once
// A link to the test's PostgreSQL cut at a commit, for real: a small TCP
// proxy between the program's connections and the server that, when told,
// cuts the client off at the next COMMIT
//   - after forwarding it to the server and once the server answered it: the
//     server committed, and the answer never reaches the program;
//   - or before forwarding it: the server never sees it and rolls the
//     transaction back when the link goes.
// The program's connection then fails with its commit in doubt. Every other
// connection through the proxy goes on untouched, so a new connection with
// the same settings reaches the server.
#include "platform/db/db.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace kelba::test {

class CorteDeConexion {
public:
    // `servidor`: the test's PostgreSQL (a socket folder or a host).
    explicit CorteDeConexion(db::ConnectionSettings servidor);
    ~CorteDeConexion();
    CorteDeConexion(const CorteDeConexion&) = delete;
    CorteDeConexion& operator=(const CorteDeConexion&) = delete;

    // The same settings, through the proxy.
    db::ConnectionSettings ajustes() const;

    // TrasElCommitSinVuelta: cut after the COMMIT, and the server out of
    // reach of every connection through the proxy from then on, until
    // `reabrir`. CommitTardio: the client cut off before the flight of its
    // COMMIT reached the server, whose side of the link stays open (the
    // server has not noticed the cut), and that whole flight (what went with
    // the COMMIT up to its Sync: a BEGIN, the writes, the mark) reaches the
    // server `tardanza` later, as a network that held it back delivers it,
    // and runs there unless the server ended the session meanwhile.
    // CommitRetenido: that whole flight held for good and the client left
    // waiting for its answer, its link open: a program killed then never got
    // its COMMIT to the server, whose side of the link goes with the client's.
    enum class Momento { TrasElCommit, AntesDelCommit, TrasElCommitSinVuelta, CommitTardio, CommitRetenido };
    static constexpr std::chrono::milliseconds kEntregaTardia{300};
    // The next COMMIT is cut: of a connection that sent, after this call and
    // in the transaction that COMMIT ends, a statement holding `tras` (of
    // any, with `tras` empty).
    void cortar(Momento momento, const QByteArray& tras = {},
                std::chrono::milliseconds tardanza = kEntregaTardia);
    // When a COMMIT's flight held back (CommitTardio) reaches the server, by
    // what the look after the lost answer does, the first connection made
    // through the proxy after the cut (its look), and never by a clock:
    //  - AntesDeLaMirada: delivered at once, and the look's connection waits,
    //    unread, until the server answered it: the COMMIT runs before the
    //    look begins;
    //  - AlEmpezarLaMirada: the look's connection comes up; its first
    //    statement (the end of the save's session) waits until the flight,
    //    delivered then, was answered: the COMMIT runs after the look began;
    //  - TrasLaMirada: delivered once the look's first statement was
    //    answered (the save's session ended): it reaches a session that
    //    is gone or going.
    enum class Entrega { AntesDeLaMirada, AlEmpezarLaMirada, TrasLaMirada };
    void cortar(Momento momento, const QByteArray& tras, Entrega entrega);
    // Whether the flight held back reached the server (CommitTardio).
    bool entregado() const { return entregado_.load(); }
    // The server out of reach of new connections through the proxy (those
    // open go on), until `reabrir`.
    void fueraDeAlcance();
    // New connections reach the server again.
    void reabrir();
    // Whether the cut asked for was made.
    bool cortado() const { return cortado_.load(); }

private:
    struct Estado;
    void correr();

    db::ConnectionSettings servidor_;
    int escucha_ = -1;
    int puerto_ = 0;
    int despertar_[2] = {-1, -1};
    std::unique_ptr<Estado> estado_;
    std::atomic<bool> cortado_{false};
    std::atomic<bool> entregado_{false};
    std::thread hilo_;
};

// The program's connection (cnConexion) cut at the commit of the save the
// test runs, on either backend: on PostgreSQL the connection goes through a
// CorteDeConexion for the life of the scope; on SQLite, which has no link to
// cut, the database layer's hook loses the answer of the next commit that
// left a trace (db::Connection::loseNextCommitAnswer), the same path for the
// save. At the end of the scope the connection opens on the test's database
// again, directly.
class CorteAlGrabar {
public:
    explicit CorteAlGrabar(db::ConnectionSettings propia);
    ~CorteAlGrabar();
    CorteAlGrabar(const CorteAlGrabar&) = delete;
    CorteAlGrabar& operator=(const CorteAlGrabar&) = delete;

    using Momento = CorteDeConexion::Momento;
    // The next commit of the program's connection is cut (on PostgreSQL, of
    // a transaction that sent a statement holding `tras`; a late flight
    // reaches the server `tardanza` later, or as `entrega` says).
    void cortar(Momento momento, const QByteArray& tras,
                std::chrono::milliseconds tardanza = CorteDeConexion::kEntregaTardia);
    void cortar(Momento momento, const QByteArray& tras, CorteDeConexion::Entrega entrega);
    // Whether the cut was made; whether its flight held back reached the server.
    bool cortado() const;
    bool entregado() const { return proxy_ && proxy_->entregado(); }
    // After TrasElCommitSinVuelta: the server within reach again.
    void reabrir();

private:
    db::ConnectionSettings propia_;
    std::unique_ptr<CorteDeConexion> proxy_;
    bool armado_ = false;
};

}  // namespace kelba::test
