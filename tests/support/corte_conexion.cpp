#include "support/corte_conexion.h"

#include "session/dataaccess.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <list>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace kelba::test {

namespace {

// The frontend's untyped start-up requests answered by one byte.
constexpr quint32 kPideSsl = 80877103;
constexpr quint32 kPideGss = 80877104;

quint32 entero32(const QByteArray& b, qsizetype en) {
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData() + en);
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

bool enviarTodo(int fd, const char* datos, qsizetype n) {
    while (n > 0) {
        const ssize_t k = ::send(fd, datos, size_t(n), MSG_NOSIGNAL);
        if (k <= 0) return false;
        datos += k;
        n -= k;
    }
    return true;
}

// The SQL text of a simple query ('Q') or of a statement being parsed ('P').
QByteArray sqlDe(char tipo, const QByteArray& m) {
    // m: the whole message, type byte and length included.
    if (tipo == 'Q') return QByteArray(m.constData() + 5);
    if (tipo == 'P') {
        const char* nombre = m.constData() + 5;
        return QByteArray(nombre + std::strlen(nombre) + 1);
    }
    return {};
}

bool esCommit(const QByteArray& sql) { return sql.trimmed().toUpper() == "COMMIT"; }

int conectarServidor(const db::ConnectionSettings& s) {
    if (s.host.startsWith(QLatin1Char('/'))) {
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        const QByteArray ruta = (s.host + QStringLiteral("/.s.PGSQL.%1").arg(s.port)).toLocal8Bit();
        if (size_t(ruta.size()) >= sizeof a.sun_path) return -1;
        std::memcpy(a.sun_path, ruta.constData(), size_t(ruta.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) return fd;
        if (fd >= 0) ::close(fd);
        return -1;
    }
    addrinfo pista{};
    pista.ai_socktype = SOCK_STREAM;
    addrinfo* r = nullptr;
    const QByteArray host = (s.host.isEmpty() ? QStringLiteral("localhost") : s.host).toLocal8Bit();
    if (::getaddrinfo(host.constData(), QByteArray::number(s.port).constData(), &pista, &r) != 0) return -1;
    int fd = -1;
    for (addrinfo* i = r; i && fd < 0; i = i->ai_next) {
        fd = ::socket(i->ai_family, i->ai_socktype, i->ai_protocol);
        if (fd >= 0 && ::connect(fd, i->ai_addr, i->ai_addrlen) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    ::freeaddrinfo(r);
    return fd;
}

}  // namespace

// One client's link: its two sockets and where each stream stands.
struct Enlace {
    int cliente = -1, servidor = -1;
    QByteArray deCliente, deServidor;  // bytes read and not yet forwarded whole
    bool arranque = true;              // the client's untyped start-up messages
    int bytesSueltos = 0;              // one-byte answers the server owes (SSL, GSS)
    int vistoEn = -1;                  // the order this connection's `tras` statement answers
    bool esperandoCommit = false;      // forwarded its COMMIT: the answers are held back
    QByteArray grupo;                  // the messages since the last Sync, while an order waits
    bool grupoConCommit = false;       // a COMMIT among them
    qsizetype antesDelCommit = 0;      // the bytes of the group before its COMMIT
    QByteArray retenido;               // a flight held back, for the server alone (CommitTardio)
    std::chrono::steady_clock::time_point entregarEn;
    // The held flight goes as the look says (CorteDeConexion::Entrega), not by the clock.
    std::optional<CorteDeConexion::Entrega> segunMirada;
    bool mirada = false;          // accepted after such a cut: the look
    bool espera = false;          // the look's client bytes unread until the held flight was answered
    bool primeraEnviada = false;  // the look's first statement went to the server
    bool disparada = false;       // the look's step that delivers the held flight came
    bool cerrado = false;
};

struct CorteDeConexion::Estado {
    std::mutex m;
    int orden = 0;  // each cortar() is a new order
    std::optional<Momento> momento;
    QByteArray tras;
    std::chrono::milliseconds tardanza{0};
    std::optional<CorteDeConexion::Entrega> entrega;
    std::atomic<bool> sinVuelta{false};  // new connections are closed at once
    std::atomic<bool> parar{false};
    std::list<Enlace> enlaces;
};

CorteDeConexion::CorteDeConexion(db::ConnectionSettings servidor)
    : servidor_(std::move(servidor)), estado_(std::make_unique<Estado>()) {
    escucha_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t largo = sizeof a;
    if (escucha_ < 0 || ::bind(escucha_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(escucha_, 16) != 0 || ::getsockname(escucha_, reinterpret_cast<sockaddr*>(&a), &largo) != 0 ||
        ::pipe(despertar_) != 0)
        throw std::runtime_error("the cutting proxy could not listen");
    puerto_ = ntohs(a.sin_port);
    hilo_ = std::thread([this] { correr(); });
}

CorteDeConexion::~CorteDeConexion() {
    estado_->parar = true;
    const char uno = 1;
    (void)!::write(despertar_[1], &uno, 1);
    if (hilo_.joinable()) hilo_.join();
    for (Enlace& e : estado_->enlaces) {
        if (e.cliente >= 0) ::close(e.cliente);
        if (e.servidor >= 0) ::close(e.servidor);
    }
    ::close(escucha_);
    ::close(despertar_[0]);
    ::close(despertar_[1]);
}

db::ConnectionSettings CorteDeConexion::ajustes() const {
    db::ConnectionSettings s = servidor_;
    s.host = QStringLiteral("127.0.0.1");
    s.port = puerto_;
    // The proxy reads the protocol: no TLS on its side.
    s.sslMode = QStringLiteral("disable");
    return s;
}

void CorteDeConexion::cortar(Momento momento, const QByteArray& tras, std::chrono::milliseconds tardanza) {
    std::lock_guard<std::mutex> l(estado_->m);
    ++estado_->orden;
    estado_->momento = momento;
    estado_->tras = tras;
    estado_->tardanza = tardanza;
    estado_->entrega.reset();
    cortado_ = false;
    entregado_ = false;
}

void CorteDeConexion::cortar(Momento momento, const QByteArray& tras, Entrega entrega) {
    cortar(momento, tras, std::chrono::milliseconds(0));
    std::lock_guard<std::mutex> l(estado_->m);
    estado_->entrega = entrega;
}

void CorteDeConexion::fueraDeAlcance() { estado_->sinVuelta = true; }

void CorteDeConexion::reabrir() { estado_->sinVuelta = false; }

void CorteDeConexion::correr() {
    Estado& st = *estado_;
    const auto cerrar = [](Enlace& e) {
        if (e.cerrado) return;
        e.cerrado = true;
        ::shutdown(e.cliente, SHUT_RDWR);
        ::close(e.cliente);
        ::close(e.servidor);
        e.cliente = e.servidor = -1;
    };
    // The held flight sent to the server now.
    const auto entregar = [&](Enlace& e) {
        if (e.cerrado || e.retenido.isEmpty()) return;
        const QByteArray m = std::exchange(e.retenido, QByteArray());
        if (!enviarTodo(e.servidor, m.constData(), m.size())) {
            cerrar(e);
        } else {
            e.esperandoCommit = true;
            entregado_ = true;
        }
    };
    // The link whose flight waits for the look, while it is held or unanswered.
    const auto retenidoPorLaMirada = [&]() -> Enlace* {
        for (Enlace& e : st.enlaces)
            if (!e.cerrado && e.segunMirada && (!e.retenido.isEmpty() || e.esperandoCommit)) return &e;
        return nullptr;
    };
    // The client's whole messages, forwarded one by one; the order's cut
    // where its COMMIT comes.
    const auto delCliente = [&](Enlace& e) {
        for (;;) {
            if (e.arranque) {
                if (e.deCliente.size() < 8) return;
                const quint32 largo = entero32(e.deCliente, 0);
                if (largo < 8 || e.deCliente.size() < qsizetype(largo)) return;
                const quint32 codigo = entero32(e.deCliente, 4);
                if (codigo == kPideSsl || codigo == kPideGss) ++e.bytesSueltos;
                else e.arranque = false;
                if (!enviarTodo(e.servidor, e.deCliente.constData(), largo)) return cerrar(e);
                e.deCliente.remove(0, largo);
                continue;
            }
            if (e.deCliente.size() < 5) return;
            const qsizetype largo = 1 + qsizetype(entero32(e.deCliente, 1));
            if (e.deCliente.size() < largo) return;
            const QByteArray m = e.deCliente.left(largo);
            e.deCliente.remove(0, largo);
            const char tipo = m.at(0);
            if (e.mirada && !e.primeraEnviada) {
                Enlace* retenido = retenidoPorLaMirada();
                if (retenido && *retenido->segunMirada == Entrega::AlEmpezarLaMirada && !retenido->retenido.isEmpty()) {
                    // The look's first statement waits for the held flight's answer.
                    entregar(*retenido);
                    e.deCliente.prepend(m);
                    e.espera = true;
                    return;
                }
                e.primeraEnviada = true;
            }
            const QByteArray sql = sqlDe(tipo, m);
            std::unique_lock<std::mutex> l(st.m);
            if (!st.momento) {
                // No order waits: everything goes on as it comes.
                l.unlock();
                if (!e.grupo.isEmpty()) {
                    const QByteArray g = std::exchange(e.grupo, QByteArray());
                    e.grupoConCommit = false;
                    if (!enviarTodo(e.servidor, g.constData(), g.size())) return cerrar(e);
                }
                if (!enviarTodo(e.servidor, m.constData(), m.size())) return cerrar(e);
                continue;
            }
            if (!st.tras.isEmpty() && sql.contains(st.tras)) e.vistoEn = st.orden;
            if (esCommit(sql) && !e.grupoConCommit) {
                e.grupoConCommit = true;
                e.antesDelCommit = e.grupo.size();
            }
            e.grupo += m;
            // A flight ends at its Sync (a simple query is one of its own).
            if (tipo != 'S' && tipo != 'Q') continue;
            const QByteArray g = std::exchange(e.grupo, QByteArray());
            const bool conCommit = std::exchange(e.grupoConCommit, false);
            const bool cortar = conCommit && (st.tras.isEmpty() || e.vistoEn == st.orden);
            if (conCommit) e.vistoEn = -1;
            if (!cortar) {
                l.unlock();
                if (!enviarTodo(e.servidor, g.constData(), g.size())) return cerrar(e);
                continue;
            }
            const Momento cual = *st.momento;
            st.momento.reset();
            const std::chrono::milliseconds tardanza = st.tardanza;
            l.unlock();
            cortado_ = true;
            if (cual == Momento::AntesDelCommit) {
                // What went before the COMMIT reached the server; the COMMIT did not.
                if (!enviarTodo(e.servidor, g.constData(), e.antesDelCommit)) return cerrar(e);
                return cerrar(e);
            }
            if (cual == Momento::CommitRetenido) continue;  // never forwarded; the client waits
            if (cual == Momento::CommitTardio) {
                e.retenido = g;
                {
                    std::lock_guard<std::mutex> otra(st.m);
                    e.segunMirada = st.entrega;
                }
                e.entregarEn = e.segunMirada ? std::chrono::steady_clock::time_point::max()
                                             : std::chrono::steady_clock::now() + tardanza;
                ::shutdown(e.cliente, SHUT_RDWR);
                ::close(e.cliente);
                e.cliente = -1;
                e.deCliente.clear();
                return;
            }
            if (cual == Momento::TrasElCommitSinVuelta) st.sinVuelta = true;
            e.esperandoCommit = true;
            if (!enviarTodo(e.servidor, g.constData(), g.size())) return cerrar(e);
        }
    };
    // The server's whole messages, forwarded; once the cut COMMIT went,
    // held back until its answer came, and then the link is cut.
    const auto delServidor = [&](Enlace& e) {
        for (;;) {
            if (e.bytesSueltos > 0) {
                if (e.deServidor.isEmpty()) return;
                --e.bytesSueltos;
                if (!enviarTodo(e.cliente, e.deServidor.constData(), 1)) return cerrar(e);
                e.deServidor.remove(0, 1);
                continue;
            }
            if (e.deServidor.size() < 5) return;
            const qsizetype largo = 1 + qsizetype(entero32(e.deServidor, 1));
            if (e.deServidor.size() < largo) return;
            const QByteArray m = e.deServidor.left(largo);
            e.deServidor.remove(0, largo);
            // The look's first statement answered: the held flight goes now.
            if (e.mirada && e.primeraEnviada && !e.disparada && m.at(0) == 'Z') {
                e.disparada = true;
                Enlace* retenido = retenidoPorLaMirada();
                if (retenido && *retenido->segunMirada == Entrega::TrasLaMirada) entregar(*retenido);
            }
            if (e.esperandoCommit) {
                const char tipo = m.at(0);
                const QByteArray etiqueta(m.constData() + 5);
                if ((tipo == 'C' && (etiqueta == "COMMIT" || etiqueta == "ROLLBACK")) || tipo == 'E' || tipo == 'Z')
                    return cerrar(e);
                continue;
            }
            if (!enviarTodo(e.cliente, m.constData(), m.size())) return cerrar(e);
        }
    };

    std::vector<pollfd> fds;
    std::vector<std::pair<Enlace*, bool>> quien;  // the link of each fd, and whether it is the client's
    char buf[65536];
    while (!st.parar) {
        // A COMMIT held back reaches the server when its time comes (a
        // session the server ended meanwhile closed its link: it goes nowhere).
        bool retenidos = false;
        for (Enlace& e : st.enlaces) {
            if (e.cerrado || e.retenido.isEmpty() || e.segunMirada) continue;
            if (std::chrono::steady_clock::now() < e.entregarEn) {
                retenidos = true;
                continue;
            }
            entregar(e);
        }
        // The look's bytes held for the held flight's answer go on once it came.
        const bool pendiente = retenidoPorLaMirada() != nullptr;
        for (Enlace& e : st.enlaces)
            if (e.espera && !e.cerrado && !pendiente) {
                e.espera = false;
                delCliente(e);
            }
        st.enlaces.remove_if([](const Enlace& e) { return e.cerrado; });
        fds.clear();
        quien.clear();
        fds.push_back({despertar_[0], POLLIN, 0});
        fds.push_back({escucha_, POLLIN, 0});
        quien.push_back({nullptr, false});
        quien.push_back({nullptr, false});
        for (Enlace& e : st.enlaces) {
            // A look that waits is not read meanwhile.
            fds.push_back({e.cliente, short(e.espera ? 0 : POLLIN), 0});
            quien.push_back({&e, true});
            fds.push_back({e.servidor, POLLIN, 0});
            quien.push_back({&e, false});
        }
        if (::poll(fds.data(), nfds_t(fds.size()), retenidos ? 10 : 200) <= 0) continue;
        if (fds[1].revents & POLLIN) {
            const int c = ::accept(escucha_, nullptr, nullptr);
            if (c >= 0 && st.sinVuelta) {
                ::close(c);
            } else if (c >= 0) {
                const int s = conectarServidor(servidor_);
                if (s < 0) {
                    ::close(c);
                } else {
                    const int uno = 1;
                    ::setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &uno, sizeof uno);
                    Enlace e;
                    e.cliente = c;
                    e.servidor = s;
                    // The first connection after a cut whose flight waits for the look is the look.
                    if (Enlace* retenido = retenidoPorLaMirada()) {
                        const bool otraMirada = std::any_of(st.enlaces.begin(), st.enlaces.end(),
                                                            [](const Enlace& x) { return x.mirada && !x.cerrado; });
                        e.mirada = !otraMirada;
                        if (e.mirada && *retenido->segunMirada == Entrega::AntesDeLaMirada) {
                            entregar(*retenido);
                            e.espera = true;
                        }
                    }
                    st.enlaces.push_back(std::move(e));
                }
            }
        }
        for (size_t i = 2; i < fds.size(); ++i) {
            Enlace* e = quien[i].first;
            if (e->cerrado || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const ssize_t n = ::recv(fds[i].fd, buf, sizeof buf, 0);
            if (n <= 0) {
                cerrar(*e);
                continue;
            }
            if (quien[i].second) {
                e->deCliente.append(buf, n);
                delCliente(*e);
            } else {
                e->deServidor.append(buf, n);
                delServidor(*e);
            }
        }
    }
}

// ---- the program's connection cut -------------------------------------------

CorteAlGrabar::CorteAlGrabar(db::ConnectionSettings propia) : propia_(std::move(propia)) {
    if (propia_.backend != db::Backend::PostgreSQL) return;
    proxy_ = std::make_unique<CorteDeConexion>(propia_);
    cnConexion.close();
    cnConexion.clearErrors();
    setConexionForzada(proxy_->ajustes());
    cnConexion.open(proxy_->ajustes());
}

CorteAlGrabar::~CorteAlGrabar() {
    cnConexion.loseNextCommitAnswer(std::nullopt);
    if (!proxy_) return;
    cnConexion.close();
    cnConexion.clearErrors();
    setConexionForzada(propia_);
    cnConexion.open(propia_);
    proxy_.reset();
}

void CorteAlGrabar::cortar(Momento momento, const QByteArray& tras, CorteDeConexion::Entrega entrega) {
    armado_ = true;
    if (proxy_) proxy_->cortar(momento, tras, entrega);
}

void CorteAlGrabar::cortar(Momento momento, const QByteArray& tras, std::chrono::milliseconds tardanza) {
    armado_ = true;
    if (proxy_) {
        proxy_->cortar(momento, tras, tardanza);
        return;
    }
    using Perdida = db::Connection::LostAnswer;
    cnConexion.loseNextCommitAnswer(momento == Momento::TrasElCommit            ? Perdida::AfterCommit
                                    : momento == Momento::TrasElCommitSinVuelta ? Perdida::AfterCommitOutOfReach
                                                                                : Perdida::BeforeCommit);
}

bool CorteAlGrabar::cortado() const {
    return proxy_ ? proxy_->cortado() : armado_ && !cnConexion.losesNextCommitAnswer();
}

void CorteAlGrabar::reabrir() {
    if (proxy_) proxy_->reabrir();
}

}  // namespace kelba::test
