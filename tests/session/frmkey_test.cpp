/*
 * Tests the login window frmkey and the rules it applies. The rules (reading the user box, the
 * working-date substitution, the version comparison, the refused roles) are called directly;
 * LoginTest builds windows over the test database of test::LoginDb, types into their boxes, clicks
 * their buttons, then reads the session, the message boxes the fixture records in ui.script, and
 * its counts of consoles opened and program ends. ConexionAnticipadaTest covers the connection a
 * window opens at load when the program holds none, watching the database from a second connection
 * and the network through loopback sockets that accept and either drop or never answer.
 */
#include "server/schema.h"
#include "session/adoerr.h"
#include "session/estacion.h"
#include "session/reloj.h"
#include "support/reloj_falso.h"
#include "session/frmkey.h"
#include "session/settings.h"
#include "support/login_fixture.h"
#include "support/rol.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace kelba;
using namespace kelba::session;

// ---------------------------------------------------------------- rules

TEST(LoginRules, UserBox) {
    // numero is checked only when valido is true, and servidor only when conServidor is true, so
    // the table can leave them zero or empty in the other cases.
    struct Caso {
        const char* texto;
        bool valido;
        qint32 numero;
        bool conServidor;
        const char* servidor;
    };
    // The host is everything after the first "@", so "1234@h@x" gives "h@x"; "@h" reports its host
    // yet has no valid number; 99999999999 exceeds 2147483647, the largest 32-bit signed value,
    // and is refused.
    const Caso casos[] = {
        {"1234", true, 1234, false, ""},
        {" 1234 ", true, 1234, false, ""},
        {"1234@h", true, 1234, true, "h"},
        {"1234@h@x", true, 1234, true, "h@x"},
        {"1234@", false, 0, false, ""},       // the last character is never a host's "@"
        {"@h", false, 0, true, "h"},           // no number before the "@"
        {"@", false, 0, false, ""},
        {"", false, 0, false, ""},
        {"12a4", false, 0, false, ""},
        {"99999999999", false, 0, false, ""},  // beyond 32 bits
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        const CajaUsuario r = LeerCajaUsuario(QString::fromLatin1(c.texto));
        EXPECT_EQ(r.numeroValido, c.valido);
        if (c.valido) {
            EXPECT_EQ(r.numero, c.numero);
        }
        EXPECT_EQ(r.conServidor, c.conServidor);
        if (c.conServidor) {
            EXPECT_EQ(r.servidor, QString::fromLatin1(c.servidor));
        }
    }
}

// Server dates from 23/12/2012 to 4/1/2013 become 5/1/2013; 22/12/2012, 5/1/2013 itself and
// 25/12/2025 pass unchanged.
TEST(LoginRules, WorkingDateSubstitutionBounds) {
    const std::pair<QDate, QDate> casos[] = {
        {QDate(2012, 12, 22), QDate(2012, 12, 22)}, {QDate(2012, 12, 23), QDate(2013, 1, 5)},
        {QDate(2013, 1, 1), QDate(2013, 1, 5)},     {QDate(2013, 1, 4), QDate(2013, 1, 5)},
        {QDate(2013, 1, 5), QDate(2013, 1, 5)},     {QDate(2025, 12, 25), QDate(2025, 12, 25)},
    };
    for (const auto& [servidor, trabajo] : casos) EXPECT_EQ(FechaDeTrabajo(servidor), trabajo) << servidor.toString().toStdString();
}

// The program's version is 1.08: as decimals 1.1 is 1.10 and so greater, which a part-by-part
// version comparison (1 against 08) would call lower; a null value is never greater.
TEST(LoginRules, VersionComparesAsDecimal) {
    EXPECT_FALSE(VersionMayorQueLaDelPrograma(QVariant()));
    EXPECT_FALSE(VersionMayorQueLaDelPrograma(QVariant(1.08)));
    EXPECT_FALSE(VersionMayorQueLaDelPrograma(QStringLiteral("1.080")));
    EXPECT_FALSE(VersionMayorQueLaDelPrograma(QStringLiteral("1.079")));
    EXPECT_TRUE(VersionMayorQueLaDelPrograma(QVariant(1.081)));
    EXPECT_TRUE(VersionMayorQueLaDelPrograma(QStringLiteral("1.081")));
    EXPECT_TRUE(VersionMayorQueLaDelPrograma(QStringLiteral("1.1")));
    EXPECT_TRUE(VersionMayorQueLaDelPrograma(QStringLiteral("2")));
}

TEST(LoginRules, RefusedRoles) {
    // Roles 6, 7, 9, 11, 13 and 15 are refused; 42, a number the program names nowhere, is not.
    for (int p : {6, 7, 9, 11, 13, 15}) EXPECT_TRUE(PuestoNoAutorizado(test::rolNumero(p))) << p;
    for (int p : {0, 1, 2, 8, 16, 100, 700, 800, 900, 42})
        EXPECT_FALSE(PuestoNoAutorizado(test::rolNumero(p))) << p;  // a role the program does not name logs in
}

// ---------------------------------------------------------------- the window

class LoginTest : public test::LoginDb {
protected:
    // The QPointers turn null for windows the login already deleted, so only the windows still
    // alive are deleted here.
    void TearDown() override {
        for (auto& w : ventanas)
            if (w) delete w.data();
        test::LoginDb::TearDown();
    }
    // Each window is registered so that TearDown frees any the test leaves behind.
    frmkey* ventana() {
        auto* w = new frmkey;
        ventanas.push_back(w);
        return w;
    }
    // Types the user and password and presses "Aceptar".
    void entrar(frmkey* w, const QString& usuario, const QString& clave) {
        w->txtUserName->setText(usuario);
        w->txtpassword->setText(clave);
        w->btnaceptar->click();
    }
    // A window that disposes of itself with deleteLater is only destroyed when the DeferredDelete
    // events are delivered; sending them first makes the QPointer's null state answer whether the
    // window took itself away.
    static bool descargada(QPointer<frmkey>& w) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return w.isNull();
    }
    QList<QPointer<frmkey>> ventanas;
};
// The TEST_P cases below are run through this macro; isPg() tells each whether it is on
// PostgreSQL.
KELBA_DB_TEST_SUITE(LoginTest);

TEST_P(LoginTest, LoginFillsTheSessionAndOpensTheConsole) {
    QPointer<frmkey> w = ventana();
    // Before anything is typed the window is at its closed height and the session's server is
    // Enlace1.
    EXPECT_EQ(w->height(), frmkey::kAltoCerrado);
    EXPECT_EQ(sesion().strServidor, QStringLiteral("Enlace1"));
    // The blanks around the password are trimmed before it is checked, so "  secreta " logs in as
    // "secreta".
    entrar(w, QStringLiteral("1234"), QStringLiteral("  secreta "));
    EXPECT_TRUE(ui.script.messages.isEmpty()) << ui.script.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(consolasAbiertas, 1);
    // A successful login opens one console and disposes of the window.
    EXPECT_TRUE(descargada(w));
    const Sesion& s = sesion();
    EXPECT_EQ(s.lngUsuario, 1234);
    EXPECT_EQ(s.intPuesto, rol::kCajero);
    EXPECT_EQ(s.strNombreUsuario, QStringLiteral("ANA PRUEBA"));
    EXPECT_EQ(s.intPlantel, 1);
    EXPECT_EQ(s.strVersion, QStringLiteral("1.08"));
    EXPECT_EQ(s.strBaseDatos, ajustes().baseDatos);
    EXPECT_EQ(s.strUsuarioBD, QStringLiteral("zrv0_users"));
    EXPECT_EQ(s.datFechaActual, QDate(2025, 3, 10));
    EXPECT_EQ(s.datHoraActual, QTime(9, 30, 15));
    EXPECT_TRUE(cnConexion.isOpen());
}

TEST_P(LoginTest, ALoginIsTheConnectionAndOneRoundTrip) {
    // With the connection closed first, the login's own opening counts among the round trips.
    cnConexion.close();  // the login opens it
    QPointer<frmkey> w = ventana();
    entrar(w, QStringLiteral("1234"), QStringLiteral("secreta"));
    ASSERT_EQ(consolasAbiertas, 1) << ui.script.texts().join(QLatin1Char('|')).toStdString();
    // PostgreSQL: the start-up, then the employee, parameters and clock in one
    // flight. SQLite counts the three statements.
    EXPECT_LE(cnConexion.roundTrips(), isPg() ? 2 : 3);
}

// The known list holds "central.escuela" and the typed "CENTRAL.escuela" still reaches the session
// as typed, so the match against the list ignores case.
TEST_P(LoginTest, HostAfterTheAtSignStaysUntilAnOptionIsClicked) {
    const Ajustes antes = ajustes();
    ajustes().servidores = {QStringLiteral("central.escuela")};
    frmkey* w = ventana();
    entrar(w, QStringLiteral("1234@CENTRAL.escuela"), QStringLiteral("mala"));
    EXPECT_EQ(sesion().strServidor, QStringLiteral("CENTRAL.escuela"));
    EXPECT_EQ(sesion().lngUsuario, 1234);
    // A second attempt with the number alone keeps the typed host.
    entrar(w, QStringLiteral("1234"), QStringLiteral("mala"));
    EXPECT_EQ(sesion().strServidor, QStringLiteral("CENTRAL.escuela"));
    // Clicking an option replaces a typed host with the link's name.
    w->Option2->click();
    EXPECT_EQ(sesion().strServidor, QStringLiteral("Enlace2"));
    w->Option1->click();
    EXPECT_EQ(sesion().strServidor, QStringLiteral("Enlace1"));

    // The link names go through the settings; a typed host is a PostgreSQL host.
    setConexionForzada(std::nullopt);
    // "host:port" is split, giving host central.escuela and port 5433.
    ajustes().enlace2 = QStringLiteral("central.escuela:5433");
    sesion().strServidor = QStringLiteral("Enlace2");
    EXPECT_EQ(resolverConexion().host, QStringLiteral("central.escuela"));
    EXPECT_EQ(resolverConexion().port, 5433);
    // The typed host resolves to PostgreSQL with its name in lower case.
    sesion().strServidor = QStringLiteral("CENTRAL.escuela");
    EXPECT_EQ(resolverConexion().backend, db::Backend::PostgreSQL);
    EXPECT_EQ(resolverConexion().host, QStringLiteral("central.escuela"));
    ajustes() = antes;
    setConexionForzada(settings());
}

namespace {
// The settings as they were, put back however the test ends.
struct AjustesGuardados {
    // The copy is taken at construction and written back by the destructor, so it happens even
    // when an ASSERT leaves the test early.
    Ajustes antes = ajustes();
    ~AjustesGuardados() { ajustes() = antes; }
};

// A listening socket on a free loopback port; `puerto` receives the port.
int escucharEnLoopback(int& puerto) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port; getsockname then reads back the one chosen.
    a.sin_port = 0;
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    puerto = ntohs(a.sin_port);
    ::listen(fd, 8);
    return fd;
}

// A TCP port that counts the connections made to it and drops each at once,
// so that a client that reaches it learns so without waiting.
class PuertoEspia {
public:
    PuertoEspia() {
        fd_ = escucharEnLoopback(puerto_);
        // The 50 ms poll timeout lets the thread see fin_ within about 50 ms of the destructor
        // setting it.
        hilo_ = std::thread([this] {
            while (!fin_) {
                pollfd p{fd_, POLLIN, 0};
                if (::poll(&p, 1, 50) > 0) {
                    const int c = ::accept(fd_, nullptr, nullptr);
                    if (c >= 0) {
                        // Each connection is counted and closed at once, so the client sees the
                        // drop straight away instead of waiting for a start-up answer.
                        ++conexiones_;
                        ::close(c);
                    }
                }
            }
        });
    }
    ~PuertoEspia() {
        // fin_ is set and the thread joined before the socket is closed, so the thread never polls
        // or accepts on a closed descriptor.
        fin_ = true;
        hilo_.join();
        ::close(fd_);
    }
    int puerto() const { return puerto_; }
    // Connections seen, once whatever was on its way has arrived.
    int conexiones() {
        // While the listening socket still has a connection waiting, the thread is given 60 ms to
        // take it, up to four times (240 ms), so the count includes connections already on their
        // way.
        for (int i = 0; i < 4; ++i) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 0) <= 0) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
        }
        return conexiones_;
    }

private:
    int fd_ = -1;
    int puerto_ = 0;
    // Both atomics are shared between the test's thread and the listening thread.
    std::atomic<bool> fin_{false};
    std::atomic<int> conexiones_{0};
    std::thread hilo_;
};
}  // namespace

TEST_P(LoginTest, AnUnknownHostIsRefusedBeforeAnythingIsSentToIt) {
    PuertoEspia espia;
    // The typed host is the spy's exact address and port.
    const QString host = QStringLiteral("127.0.0.1:%1").arg(espia.puerto());
    AjustesGuardados guardados;
    setConexionForzada(std::nullopt);
    cnConexion.close();
    const struct {
        const char* caso;
        QStringList servidores;
        bool intentado;
    } casos[] = {
        {"not a known server", {}, false},
        {"another port of a known host", {QStringLiteral("127.0.0.1:1")}, false},
        {"a known server", {host}, true},  // the spy does see a login that may go there
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ui.script.clear();
        ajustes().servidores = c.servidores;
        // The count is taken before each case and compared after, so connections from an earlier
        // case do not count.
        const int antesConexiones = espia.conexiones();
        frmkey* w = ventana();
        entrar(w, QStringLiteral("1234@") + host, QStringLiteral("secreta"));
        // Only the known server gets a connection; the spy drops it, so that login still fails,
        // with the connection message.
        EXPECT_EQ(espia.conexiones() - antesConexiones, c.intentado ? 1 : 0);
        EXPECT_EQ(consolasAbiertas, 0);
        EXPECT_FALSE(cnConexion.isOpen());
        if (!c.intentado) {
            ASSERT_EQ(ui.script.messages.size(), 1);
            EXPECT_EQ(ui.script.messages[0].text, MensajeServidorDesconocido(host));
            EXPECT_EQ(ui.script.messages[0].title, QStringLiteral("LOGIN ERROR"));
            EXPECT_EQ(sesion().strServidor, QStringLiteral("Enlace1"));  // the host in force stays
            // The user box keeps the refused text so it can be corrected.
            EXPECT_EQ(w->txtUserName->text(), QStringLiteral("1234@") + host);
        } else {
            EXPECT_TRUE(ui.script.texts().contains(QStringLiteral("No se estableció conexion con el servidor")));
        }
    }
    // The forced settings and the fixture's open connection are restored for the tests that
    // follow.
    setConexionForzada(settings());
    ASSERT_TRUE(cnConexion.open(settings()));
}

// The second database holds employee 1234 with another name and password "otra", role 100 and
// version 1.08, so a successful login shows which database it reached.
TEST_P(LoginTest, ALoginNamingAnotherServerLeavesTheOpenConnectionForIt) {
    // Another database, on the workstation's second link.
    const QString otra = tmp.filePath(QStringLiteral("otra.db"));
    {
        // The setup connection lives only inside this block and goes out of scope before any
        // login.
        db::Connection c;
        db::ConnectionSettings s;
        s.sqliteFile = otra;
        s.createSqliteFile = true;
        ASSERT_TRUE(c.open(s));
        server::ensureSchema(c);
        c.exec(QStringLiteral("INSERT INTO personal (bdno, bdnomb, bdcont, bdpues, bdplan, bdstat) VALUES (1234, 'EN LA OTRA', ?, 100, 1, 1)"),
               {hashClave(QStringLiteral("otra"))});
        c.exec(QStringLiteral("INSERT INTO parametros (id, bdversQTA) VALUES (1, 1.08)"));
    }
    // This first login goes to the fixture's database and leaves its connection open.
    entrar(ventana(), QStringLiteral("1234"), QStringLiteral("secreta"));
    ASSERT_EQ(consolasAbiertas, 1);
    ASSERT_EQ(sesion().strNombreUsuario, QStringLiteral("ANA PRUEBA"));

    // Log-out; the next login names Enlace2, typed or chosen.
    AjustesGuardados guardados;
    // "sqlite:" followed by a file path makes the second link an SQLite file; enlace1EnLaBase
    // shows the "pg:host:port" form.
    ajustes().enlace2 = QStringLiteral("sqlite:") + otra;
    setConexionForzada(std::nullopt);
    // Either way, typed after "@" or chosen with Option2, the open connection to the first
    // database is given up for the other.
    for (const char* usuario : {"1234@Enlace2", "1234"}) {
        SCOPED_TRACE(usuario);
        ASSERT_TRUE(cnConexion.isOpen());
        frmkey* w = ventana();
        w->Option2->click();
        entrar(w, QString::fromLatin1(usuario), QStringLiteral("otra"));
        EXPECT_TRUE(ui.script.messages.isEmpty()) << ui.script.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(sesion().strNombreUsuario, QStringLiteral("EN LA OTRA"));
        EXPECT_EQ(cnConexion.settings().sqliteFile, otra);
        // The connection now open is the one the session's server resolves to.
        EXPECT_TRUE(MismoServidor(cnConexion.settings(), resolverConexion()));
        // Back on the first database for the next round.
        cnConexion.close();
        // Each round begins with the connection open on the first database, as after a log-out.
        ASSERT_TRUE(cnConexion.open(settings()));
    }
    // One console from the first login and one from each of the two rounds.
    EXPECT_EQ(consolasAbiertas, 3);
    setConexionForzada(settings());
}

TEST_P(LoginTest, TheSessionClockRunsFromTheLoginAndTheDateStays) {
    test::RelojFalso reloj;
    // ahora is the fake clock's millisecond count itself, so adding to it moves the clock the
    // session reads.
    qint64& ahora = reloj.ms;
    ahora = 5000;
    // 150500 ms is 150.5 s, so 16:25:56 becomes 16:28:26 with the half second not yet shown;
    // 11:59:30 plus 31 s is 12:00:01; 23:59:50 plus 15 s wraps to 00:00:05.
    const struct {
        QTime servidor;
        qint64 transcurridoMs;
        QTime hora;
    } casos[] = {
        {QTime(16, 25, 56), 0, QTime(16, 25, 56)},
        {QTime(16, 25, 56), 999, QTime(16, 25, 56)},
        {QTime(16, 25, 56), 150500, QTime(16, 28, 26)},
        {QTime(11, 59, 30), 31000, QTime(12, 0, 1)},
        {QTime(23, 59, 50), 15000, QTime(0, 0, 5)},  // past midnight the date does not move
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.servidor.toString().toStdString());
        // Fixes the date and time the server reports to the next login.
        Connection_pin(QDate(2025, 3, 10), c.servidor);
        entrar(ventana(), QStringLiteral("1234"), QStringLiteral("secreta"));
        EXPECT_EQ(sesion().datHoraActual, c.servidor);
        ahora += c.transcurridoMs;
        EXPECT_EQ(HoraSesion(), c.hora);
        // The consoles' ticks carry the part of a second they leave over.
        ahora += 400;
        AvanzarRelojSesion();
        ahora += 700;
        AvanzarRelojSesion();
        EXPECT_EQ(sesion().datHoraActual, c.servidor.addSecs(int((c.transcurridoMs + 1100) / 1000)));
        EXPECT_EQ(sesion().datFechaActual, QDate(2025, 3, 10));
    }
}

// Even "@h", which names a host, changes neither the session's user nor its server, and the user
// box is emptied.
TEST_P(LoginTest, UserBoxWithoutAValidNumberIsRefusedAndNothingIsLookedUp) {
    for (const char* texto : {"1234@", "@", "@h", "abc", ""}) {
        SCOPED_TRACE(texto);
        ui.script.clear();
        sesion().lngUsuario = 77;
        frmkey* w = ventana();
        entrar(w, QString::fromLatin1(texto), QStringLiteral("secreta"));
        ASSERT_EQ(ui.script.messages.size(), 1);
        EXPECT_EQ(ui.script.messages[0].title, QStringLiteral("LOGIN ERROR"));
        EXPECT_TRUE(w->txtUserName->text().isEmpty());
        EXPECT_EQ(sesion().lngUsuario, 77);
        EXPECT_EQ(sesion().strServidor, QStringLiteral("Enlace1"));
    }
    EXPECT_EQ(consolasAbiertas, 0);
}

TEST_P(LoginTest, RefusalMessages) {
    // Employee 55, stored with 0 as the last argument, is refused with the same message as the
    // unknown number 999.
    empleado(55, QStringLiteral("DADO DE BAJA"), QStringLiteral("secreta"), 100, 0);
    empleado(56, QStringLiteral("SIN CLAVE"), QString(), 100);
    struct Caso {
        const char* usuario;
        const char* clave;
        const char* mensaje;
        bool usuarioVacio;
    };
    // An unknown or refused user empties the user box and keeps the password; a wrong password
    // empties the password box and keeps the user. The comparison is case sensitive: "SECRETA"
    // fails.
    const Caso casos[] = {
        {"999", "secreta", "usuario incorrecto o dado de baja, favor de verificar", true},
        {"55", "secreta", "usuario incorrecto o dado de baja, favor de verificar", true},
        {"1234", "SECRETA", "clave incorrecta, favor de verificar", false},
        {"1234", "otra", "clave incorrecta, favor de verificar", false},
        {"56", "", "clave incorrecta, favor de verificar", false},  // a Null password never matches
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.usuario);
        ui.script.clear();
        frmkey* w = ventana();
        entrar(w, QString::fromLatin1(c.usuario), QString::fromLatin1(c.clave));
        ASSERT_EQ(ui.script.messages.size(), 1);
        EXPECT_EQ(ui.script.messages[0].text, QString::fromUtf8(c.mensaje));
        EXPECT_EQ(ui.script.messages[0].title, QStringLiteral("LOGIN ERROR"));
        EXPECT_EQ(w->txtUserName->text().isEmpty(), c.usuarioVacio);
        EXPECT_EQ(w->txtpassword->text().isEmpty(), !c.usuarioVacio);
    }
    EXPECT_EQ(consolasAbiertas, 0);
    EXPECT_EQ(finesDePrograma, 0);
}

// A refused role is told with the program's title, ends the program, disposes of the window,
// leaves the error list unloaded and closes the connection.
TEST_P(LoginTest, RefusedRoleEndsTheProgram) {
    empleado(15, QStringLiteral("PROFESORA BELLEZA"), QStringLiteral("uñas"), 15);
    QPointer<frmkey> w = ventana();
    w->show();
    entrar(w, QStringLiteral("15"), QStringLiteral("uñas"));
    ASSERT_EQ(ui.script.messages.size(), 1);
    EXPECT_EQ(ui.script.messages[0].text, QStringLiteral("PERSONAL NO AUTORIZADO"));
    EXPECT_EQ(ui.script.messages[0].title, ui::kProgramTitle);
    EXPECT_EQ(finesDePrograma, 1);
    EXPECT_EQ(consolasAbiertas, 0);
    EXPECT_TRUE(descargada(w));
    EXPECT_FALSE(adoerrCargada());
    EXPECT_FALSE(cnConexion.isOpen());
}

// The role catalogue is open: a role the program names nowhere logs in as
// itself, is held by the session as that number, and opens no action that
// names a role.
TEST_P(LoginTest, ARoleTheProgramDoesNotNameLogsInAsItself) {
    empleado(4242, QStringLiteral("AUXILIAR DE SISTEMAS"), QStringLiteral("clave"), 42);
    QPointer<frmkey> w = ventana();
    entrar(w, QStringLiteral("4242"), QStringLiteral("clave"));
    EXPECT_TRUE(ui.script.messages.isEmpty()) << ui.script.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(consolasAbiertas, 1);
    const Estacion e = estacionActual();
    // The session holds the role as its column value 42.
    EXPECT_TRUE(SegunOperador(e, [](const Operador& o) { return rol::ValorColumna(o.puesto) == QVariant(42); }));
    EXPECT_TRUE(OperadorEs(e, {test::rolNumero(42)}));
    // No named role grants maintenance, while the rule for recent weeks lets this role through.
    EXPECT_FALSE(PuedeCorrerMantenimiento(e));
    EXPECT_TRUE(PuedeVerSemanasRecientes(e));
}

TEST_P(LoginTest, VersionGate) {
    struct Caso {
        QVariant version;
        bool termina;
    };
    const Caso casos[] = {{QStringLiteral("1.08"), false}, {QVariant(), false}, {QStringLiteral("1.081"), true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.version.toString().toStdString());
        ui.script.clear();
        // Counters are reset each case, and the connection reopened because a version refusal
        // closes it.
        consolasAbiertas = finesDePrograma = 0;
        AbrirConexion();
        conn().exec(QStringLiteral("UPDATE parametros SET bdversQTA = ?"), {c.version});
        frmkey* w = ventana();
        entrar(w, QStringLiteral("1234"), QStringLiteral("secreta"));
        EXPECT_EQ(finesDePrograma, c.termina ? 1 : 0);
        EXPECT_EQ(consolasAbiertas, c.termina ? 0 : 1);
        if (c.termina) {
            ASSERT_EQ(ui.script.messages.size(), 1);
            EXPECT_EQ(ui.script.messages[0].text, QStringLiteral("VERSIÓN INCORRECTA. POR FAVOR ACTUALIZA EL SISTEMA"));
            EXPECT_FALSE(cnConexion.isOpen());
        } else {
            EXPECT_TRUE(ui.script.messages.isEmpty());
        }
    }
}

// The notice appears only when the trial version is above the program's 1.08 and the switch is
// "SI"; its text is "Aviso. " followed by bdavisovers.
TEST_P(LoginTest, TrialVersionNotice) {
    struct Caso {
        QVariant prueba;
        QVariant interruptor;
        bool aviso;
    };
    const Caso casos[] = {
        {QStringLiteral("1.10"), QStringLiteral(""), false},
        {QStringLiteral("1.10"), QStringLiteral("SI"), true},
        {QStringLiteral("1.08"), QStringLiteral("SI"), false},
        {QVariant(), QStringLiteral("SI"), false},
        {QStringLiteral("1.10"), QVariant(), false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.prueba.toString().toStdString() + "/" + c.interruptor.toString().toStdString());
        ui.script.clear();
        consolasAbiertas = 0;
        AbrirConexion();
        conn().exec(QStringLiteral("UPDATE parametros SET bdverstestQTA = ?, bdavisoversQTA = ?, bdavisovers = ?"),
                    {c.prueba, c.interruptor, QStringLiteral("Prueba la versión 1.10")});
        entrar(ventana(), QStringLiteral("1234"), QStringLiteral("secreta"));
        if (c.aviso) {
            ASSERT_EQ(ui.script.messages.size(), 1);
            EXPECT_EQ(ui.script.messages[0].text, QStringLiteral("Aviso. Prueba la versión 1.10"));
        } else {
            EXPECT_TRUE(ui.script.messages.isEmpty());
        }
        EXPECT_EQ(consolasAbiertas, 1);  // the notice never stops the login
    }
}

TEST_P(LoginTest, ThePasswordBoxesShowAnAsteriskPerCharacter) {
    frmkey* w = ventana();
    // All three password boxes mask their text while the user box shows its own.
    for (QLineEdit* e : {w->txtpassword, w->txtclavenueva, w->txtclaveconfirma}) {
        e->setText(QStringLiteral("super"));
        EXPECT_EQ(e->displayText(), QStringLiteral("*****")) << e->objectName().toStdString();
    }
    w->txtUserName->setText(QStringLiteral("1"));
    EXPECT_EQ(w->txtUserName->displayText(), QStringLiteral("1"));
}

TEST_P(LoginTest, ChangedPasswordWorksAtTheNextLogin) {
    frmkey* w = ventana();
    w->btncambiar->click();
    // Opening the change part disables "Aceptar" and enables "Aceptar y Grabar".
    EXPECT_EQ(w->height(), frmkey::kAltoAbierto);
    EXPECT_FALSE(w->btnaceptar->isEnabled());
    EXPECT_TRUE(w->btngrabar->isEnabled());
    // Different confirmation: refused, the change part stays in the "Yes" state.
    w->txtUserName->setText(QStringLiteral("1234"));
    w->txtpassword->setText(QStringLiteral("secreta"));
    w->txtclavenueva->setText(QStringLiteral("nueva"));
    w->txtclaveconfirma->setText(QStringLiteral("nueve"));
    w->btngrabar->click();
    ASSERT_EQ(ui.script.messages.size(), 1);
    // The expected text ends in a space, as the window writes it.
    EXPECT_EQ(ui.script.messages[0].text, QStringLiteral("La Contraseña Nueva y la Contraseña Confirmada son Distintas o vacias "));
    EXPECT_EQ(ui.script.messages[0].title, QStringLiteral("Error"));
    EXPECT_EQ(w->strCambioClave, QStringLiteral("Yes"));
    EXPECT_EQ(consolasAbiertas, 0);

    // The two differ only in blanks, which are trimmed before comparing, and the quote is part of
    // the new password.
    w->txtclavenueva->setText(QStringLiteral("  nueva'clave "));
    w->txtclaveconfirma->setText(QStringLiteral("nueva'clave   "));
    w->btngrabar->click();
    EXPECT_EQ(consolasAbiertas, 1);
    // Stored as a hash, never as typed.
    const QString guardada = conn().scalar(QStringLiteral("SELECT bdcont FROM personal WHERE bdno = 1234")).toString();
    // The stored value is an Argon2id hash string, which holds no plain text of the password.
    EXPECT_TRUE(guardada.startsWith(QStringLiteral("$argon2id$")));
    EXPECT_FALSE(guardada.contains(QStringLiteral("nueva")));

    ui.script.clear();
    entrar(ventana(), QStringLiteral("1234"), QStringLiteral("secreta"));
    // After the change the old password is refused with the wrong-password message alone.
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("clave incorrecta, favor de verificar")});
    // The leading blank is trimmed, so this matches the stored "nueva'clave".
    entrar(ventana(), QStringLiteral("1234"), QStringLiteral(" nueva'clave"));
    EXPECT_EQ(consolasAbiertas, 2);
}

TEST_P(LoginTest, CancelClosesTheChangePart) {
    frmkey* w = ventana();
    w->btncambiar->click();
    w->btncancelar->click();
    EXPECT_EQ(w->height(), frmkey::kAltoCerrado);
    EXPECT_TRUE(w->btnaceptar->isEnabled());
    EXPECT_FALSE(w->txtclavenueva->isEnabled());
    EXPECT_EQ(w->strCambioClave, QStringLiteral("No"));
}

TEST_P(LoginTest, EnterKeys) {
    frmkey* w = ventana();
    // 13 is the Enter key code; the handler takes it by reference.
    int k = 13;
    w->txtpassword->setText(QStringLiteral("   "));
    w->txtUserName->setText(QStringLiteral("1234"));
    // A password of only blanks neither shows a message nor logs in.
    w->txtpassword_KeyPress(k);  // only blanks: nothing happens
    EXPECT_TRUE(ui.script.messages.isEmpty());
    EXPECT_EQ(consolasAbiertas, 0);
    w->txtpassword->setText(QStringLiteral("secreta"));
    w->txtpassword_KeyPress(k);
    EXPECT_EQ(consolasAbiertas, 1);
}

// With the fixture's connection forced, Option2 resolves to the same server, so the second login
// keeps the connection whose settings are described as before.
TEST_P(LoginTest, ALoginToTheSameServerKeepsTheOpenConnection) {
    entrar(ventana(), QStringLiteral("1234"), QStringLiteral("secreta"));
    ASSERT_EQ(consolasAbiertas, 1);
    const QString antes = cnConexion.settings().describe();
    frmkey* w = ventana();
    w->Option2->click();
    entrar(w, QStringLiteral("1234"), QStringLiteral("secreta"));
    EXPECT_EQ(consolasAbiertas, 2);
    EXPECT_EQ(cnConexion.settings().describe(), antes);
}

TEST_P(LoginTest, ServerDateSubstitutionReachesTheSession) {
    // 23/12/2012 falls in the substituted span and reaches the session as 5/1/2013; the time
    // passes unchanged.
    Connection_pin(QDate(2012, 12, 23), QTime(18, 5, 9));
    entrar(ventana(), QStringLiteral("1234"), QStringLiteral("secreta"));
    EXPECT_EQ(sesion().datFechaActual, QDate(2013, 1, 5));
    EXPECT_EQ(sesion().datHoraActual, QTime(18, 5, 9));
}

// ---------------------------------------------------------------- the connection opened at load

namespace {
// The clients' sessions on the test's database other than the observer's
// (PostgreSQL; the server's own workers, such as autovacuum, aside).
QList<qint64> sesionesEnLaBase(db::Connection& observador) {
    // pg_backend_pid() excludes the observer's own session, and backend_type leaves out the
    // server's workers.
    const db::Recordset rs = observador.query(
        QStringLiteral("SELECT pid FROM pg_stat_activity WHERE datname = current_database() AND pid <> pg_backend_pid() "
                       "AND backend_type = 'client backend' ORDER BY pid"));
    QList<qint64> pids;
    for (int i = 0; i < rs.recordCount(); ++i) pids << rs.value(i, 0).toLongLong();
    return pids;
}

// Whether the session `pid` has left the server (a closed client's backend
// ends a moment after it reads the end of its link).
bool sesionTerminada(db::Connection& observador, qint64 pid) {
    // At most 200 checks 25 ms apart, about five seconds, before giving up.
    for (int i = 0; i < 200; ++i) {
        if (observador.scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = ?"), {pid}).toInt() == 0)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return false;
}

// A TCP port that takes connections and never answers them: a server that
// does not reply to the start-up. Tells whether the client has since hung up.
class PuertoMudo {
public:
    PuertoMudo() { fd_ = escucharEnLoopback(puerto_); }
    ~PuertoMudo() {
        if (cliente_ >= 0) ::close(cliente_);
        ::close(fd_);
    }
    int puerto() const { return puerto_; }
    // Takes the first connection that arrives; false when none came.
    bool aceptar() {
        pollfd p{fd_, POLLIN, 0};
        // Waits up to ten seconds for the client to connect.
        if (::poll(&p, 1, 10000) <= 0) return false;
        cliente_ = ::accept(fd_, nullptr, nullptr);
        return cliente_ >= 0;
    }
    // Whether the client closed its end (whatever it sent before is skipped).
    bool colgado() {
        char buf[512];
        for (int i = 0; i < 100; ++i) {
            pollfd p{cliente_, POLLIN, 0};
            if (::poll(&p, 1, 10000) <= 0) return false;
            const ssize_t n = ::recv(cliente_, buf, sizeof buf, 0);
            if (n <= 0) return true;
        }
        return false;
    }

private:
    int fd_ = -1;
    int cliente_ = -1;
    int puerto_ = 0;
};
}  // namespace

class ConexionAnticipadaTest : public LoginTest {
protected:
    void TearDown() override {
        // Windows are deleted and the list cleared here, so LoginTest's TearDown finds nothing
        // left; the observer's connection closes and the settings come back before the base
        // teardown.
        for (auto& w : ventanas)
            if (w) delete w.data();
        ventanas.clear();
        observador_.reset();
        ajustes() = antes;
        LoginTest::TearDown();
    }
    // Enlace1 of the workstation's settings leads to the test's database, so
    // that the login resolves its server as the program does.
    void enlace1EnLaBase() {
        const db::ConnectionSettings s = settings();
        // The SQLite form is "sqlite:" and the file; the PostgreSQL form is "pg:host:port".
        ajustes().enlace1 = s.backend == db::Backend::SQLite ? QStringLiteral("sqlite:") + s.sqliteFile
                                                             : QStringLiteral("pg:%1:%2").arg(s.host).arg(s.port);
        ajustes().baseDatos = s.database;
        ajustes().usuarioBD = s.user;
        ajustes().passwordBD = s.password;
        ajustes().sslMode = s.sslMode;
        ajustes().sslRootCert = s.sslRootCert;
        setConexionForzada(std::nullopt);
    }
    // Another workstation's view of the database.
    db::Connection& observador() {
        // The observer is opened on first use only.
        if (!observador_) observador_ = openAnother();
        return *observador_;
    }
    // A login window loaded while the program holds no connection; on
    // PostgreSQL its connection is up once this returns, and is the only
    // session of the program on the database. SQLite opens none ahead.
    QPointer<frmkey> ventanaConConexionAnticipada() {
        // The pid of the program's open PostgreSQL session is kept so that, after closing it, the
        // test waits until the server has dropped it and the window's session is the only one
        // left.
        const qint64 previa =
            isPg() && cnConexion.isOpen() ? cnConexion.scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong() : 0;
        CerrarConexion();
        if (previa) {
            EXPECT_TRUE(sesionTerminada(observador(), previa));
        }
        QPointer<frmkey> w = ventana();
        // The window makes the opening on either database; wait() answers whether it connected,
        // true only on PostgreSQL.
        EXPECT_NE(w->conexionAnticipada(), nullptr);
        if (w->conexionAnticipada()) {
            EXPECT_EQ(w->conexionAnticipada()->wait(), isPg());
        }
        return w;
    }
    Ajustes antes = ajustes();
    std::unique_ptr<db::Connection> observador_;
};
KELBA_DB_TEST_SUITE(ConexionAnticipadaTest);

TEST_P(ConexionAnticipadaTest, TheClickSendsOnlyItsFlight) {
    QPointer<frmkey> w = ventanaConConexionAnticipada();
    const QList<qint64> alCargar = isPg() ? sesionesEnLaBase(observador()) : QList<qint64>{};
    if (isPg()) {
        ASSERT_EQ(alCargar.size(), 1);
    }
    entrar(w, QStringLiteral("1234"), QStringLiteral("secreta"));
    EXPECT_TRUE(ui.script.messages.isEmpty()) << ui.script.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(consolasAbiertas, 1);
    EXPECT_TRUE(descargada(w));
    EXPECT_EQ(sesion().strNombreUsuario, QStringLiteral("ANA PRUEBA"));
    ASSERT_TRUE(cnConexion.isOpen());
    if (isPg()) {
        // The employee, parameters and clock in one flight, on the session
        // opened while the window waited: the click made no other.
        EXPECT_EQ(cnConexion.roundTrips(), 1);
        // The same list of sessions as at load: the click opened no session of its own.
        EXPECT_EQ(sesionesEnLaBase(observador()), alCargar);
    } else {
        EXPECT_LE(cnConexion.roundTrips(), 3);  // opened on the click, as without it
    }
}

TEST_P(ConexionAnticipadaTest, AConnectionThatDiedWhileTheWindowWaitedIsOpenedAgainSilently) {
    const struct {
        const char* caso;
        const char* clave;
        const char* nueva;  // stored by "Aceptar y Grabar"
    } casos[] = {{"login", "secreta", nullptr}, {"login storing a new password", "secreta", "renovada"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ui.script.clear();
        consolasAbiertas = 0;
        QPointer<frmkey> w = ventanaConConexionAnticipada();
        qint64 muerta = 0;
        if (isPg()) {
            const QList<qint64> s = sesionesEnLaBase(observador());
            ASSERT_EQ(s.size(), 1);
            muerta = s[0];
            // What a server restart does to it, while the program does not know.
            ASSERT_TRUE(observador().scalar(QStringLiteral("SELECT pg_terminate_backend(?, 5000)"), {muerta}).toBool());
        }
        w->txtUserName->setText(QStringLiteral("1234"));
        w->txtpassword->setText(QString::fromLatin1(c.clave));
        if (c.nueva) {
            w->btncambiar->click();
            w->txtclavenueva->setText(QString::fromLatin1(c.nueva));
            w->txtclaveconfirma->setText(QString::fromLatin1(c.nueva));
            w->btngrabar->click();
        } else {
            w->btnaceptar->click();
        }
        EXPECT_TRUE(ui.script.messages.isEmpty()) << ui.script.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(consolasAbiertas, 1);
        EXPECT_TRUE(descargada(w));
        ASSERT_TRUE(cnConexion.isOpen());
        // The failure on the dead session leaves no error behind, since it was replaced silently.
        EXPECT_TRUE(cnConexion.errors().isEmpty());  // nothing left for the next AbrirConexion to show
        if (isPg()) {
            // The session in use is a new one, not the terminated one.
            EXPECT_NE(cnConexion.scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong(), muerta);
        }
        if (c.nueva) {
            const QString guardada = cnConexion.scalar(QStringLiteral("SELECT bdcont FROM personal WHERE bdno = 1234")).toString();
            EXPECT_TRUE(verificarClave(QString::fromLatin1(c.nueva), guardada));
            // Puts the original password back for the next case.
            cnConexion.exec(QStringLiteral("UPDATE personal SET bdcont = ? WHERE bdno = 1234"), {hashClave(QStringLiteral("secreta"))});
        }
    }
}

TEST_P(ConexionAnticipadaTest, AHostTypedAfterTheAtSignIsOpenedOnTheClick) {
    enlace1EnLaBase();
    QPointer<frmkey> w = ventanaConConexionAnticipada();
    // On PostgreSQL, the only session on the database at this point is the one the window opened
    // at load.
    const qint64 anticipada = isPg() ? sesionesEnLaBase(observador()).value(0) : 0;
    // The same server as host 1, named after "@": opened on the click all the same.
    entrar(w, QStringLiteral("1234@Enlace1"), QStringLiteral("secreta"));
    EXPECT_TRUE(ui.script.messages.isEmpty()) << ui.script.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(consolasAbiertas, 1);
    EXPECT_TRUE(descargada(w));
    ASSERT_TRUE(cnConexion.isOpen());
    if (isPg()) {
        // One round trip for the new session's start-up and one for the login's flight.
        EXPECT_EQ(cnConexion.roundTrips(), 2);  // its own start-up, then the flight
        EXPECT_NE(cnConexion.scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong(), anticipada);
        // The one opened at load went with the window.
        EXPECT_TRUE(sesionTerminada(observador(), anticipada));
    }
}

TEST_P(ConexionAnticipadaTest, RefusalsAreAsWithoutIt) {
    empleado(15, QStringLiteral("PROFESORA BELLEZA"), QStringLiteral("uñas"), 15);
    const struct {
        const char* caso;
        const char* usuario;
        const char* clave;
        const char* version;
        const char* mensaje;
        bool termina;
    } casos[] = {
        {"wrong password", "1234", "SECRETA", "1.08", "clave incorrecta, favor de verificar", false},
        {"refused role", "15", "uñas", "1.08", "PERSONAL NO AUTORIZADO", true},
        {"newer version required", "1234", "secreta", "1.081", "VERSIÓN INCORRECTA. POR FAVOR ACTUALIZA EL SISTEMA", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        AbrirConexion();
        // The version is set on a connection opened for the purpose, which
        // ventanaConConexionAnticipada then closes.
        conn().exec(QStringLiteral("UPDATE parametros SET bdversQTA = ?"), {QString::fromLatin1(c.version)});
        ui.script.clear();
        finesDePrograma = 0;
        QPointer<frmkey> w = ventanaConConexionAnticipada();
        entrar(w, QString::fromLatin1(c.usuario), QString::fromUtf8(c.clave));
        EXPECT_EQ(ui.script.texts(), QStringList{QString::fromUtf8(c.mensaje)});
        EXPECT_EQ(finesDePrograma, c.termina ? 1 : 0);
        EXPECT_EQ(consolasAbiertas, 0);
        // A refusal that ends the program closes the connection it took over.
        EXPECT_EQ(cnConexion.isOpen(), !c.termina);
        // The window disposes of itself only when the refusal ends the program.
        EXPECT_EQ(descargada(w), c.termina);
        if (!c.termina) {
            EXPECT_TRUE(w->txtpassword->text().isEmpty());
            EXPECT_EQ(w->txtUserName->text(), QString::fromLatin1(c.usuario));
        }
    }
}

TEST_P(ConexionAnticipadaTest, ClosingTheWindowWhileItConnectsLeavesNothing) {
    PuertoMudo mudo;
    // The window's start-up goes to a port that accepts and never replies, so its connection is
    // left waiting.
    ajustes().enlace1 = QStringLiteral("pg:127.0.0.1:%1").arg(mudo.puerto());
    ajustes().sslMode = QStringLiteral("disable");
    setConexionForzada(std::nullopt);
    CerrarConexion();
    QPointer<frmkey> w = ventana();
    // The start-up reached the server and waits for an answer that never comes.
    ASSERT_TRUE(mudo.aceptar());
    w->close();
    // Closing the window makes the client hang up the waiting connection.
    EXPECT_TRUE(mudo.colgado());
    EXPECT_TRUE(ui.script.messages.isEmpty());
    EXPECT_FALSE(cnConexion.isOpen());
    EXPECT_EQ(consolasAbiertas, 0);
}

TEST_P(ConexionAnticipadaTest, AConnectionUpButNeverUsedClosesWithTheWindow) {
    QPointer<frmkey> w = ventanaConConexionAnticipada();
    const QList<qint64> alCargar = isPg() ? sesionesEnLaBase(observador()) : QList<qint64>{};
    if (isPg()) {
        ASSERT_EQ(alCargar.size(), 1);
    }
    w->close();
    EXPECT_TRUE(ui.script.messages.isEmpty());
    EXPECT_FALSE(cnConexion.isOpen());
    if (isPg()) {
        EXPECT_TRUE(sesionTerminada(observador(), alCargar[0]));
    }
}

TEST_P(ConexionAnticipadaTest, AFailureAtLoadShowsNothingAndTheClickSaysItAsBefore) {
    // A port where nothing listens.
    int puerto = 0;
    {
        // The socket closes at the end of the block, leaving a port where nothing listens.
        PuertoMudo libre;
        puerto = libre.puerto();
    }
    ajustes().enlace1 = QStringLiteral("pg:127.0.0.1:%1").arg(puerto);
    ajustes().sslMode = QStringLiteral("disable");
    setConexionForzada(std::nullopt);
    CerrarConexion();
    // Unloading the error list lets the test show that the failure at load did not load it.
    adoerrDescargar();
    QPointer<frmkey> w = ventana();
    ASSERT_NE(w->conexionAnticipada(), nullptr);
    EXPECT_FALSE(w->conexionAnticipada()->wait());
    EXPECT_TRUE(ui.script.messages.isEmpty());
    EXPECT_FALSE(adoerrCargada());
    // The click opens the connection again and reports that failure itself.
    entrar(w, QStringLiteral("1234"), QStringLiteral("secreta"));
    // Said once, by the opening on the click, with the error list.
    EXPECT_EQ(ui.script.texts().count(QStringLiteral("No se estableció conexion con el servidor")), 1);
    EXPECT_FALSE(cnConexion.isOpen());
    EXPECT_EQ(consolasAbiertas, 0);
    // After the failure the window stays for another attempt.
    EXPECT_FALSE(descargada(w));
}
