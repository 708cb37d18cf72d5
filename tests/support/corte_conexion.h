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

    enum class Momento { TrasElCommit, AntesDelCommit };
    // The next COMMIT is cut: of a connection that sent, after this call and
    // in the transaction that COMMIT ends, a statement holding `tras` (of
    // any, with `tras` empty).
    void cortar(Momento momento, const QByteArray& tras = {});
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
    std::thread hilo_;
};

}  // namespace kelba::test
