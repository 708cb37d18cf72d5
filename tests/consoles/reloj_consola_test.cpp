/*
 * Tests TickReloj, the one-second step of the console clock. It takes the session date and time,
 * whether the station may run maintenance, a persistent EstadoReloj and a server-clock callback.
 * It returns the next date and time, the time to display, and flags for a server re-read, a due
 * maintenance and a forced close. The Servidor fake counts callback calls, so tests can prove the
 * server is read at most once around the 23:40 minute.
 */
#include "consoles/reloj_consola.h"
#include "session/estacion.h"
#include "session/roles.h"

#include <gtest/gtest.h>

using namespace kelba;
using namespace kelba::consolas;

namespace {

// Three consecutive days named by weekday; the maintenance row uses a Saturday server time, while
// the Sunday one only re-reads.
const QDate kViernes(2025, 3, 14);
const QDate kSabado(2025, 3, 15);
const QDate kDomingo(2025, 3, 16);

// A server clock that counts how often it is read.
struct Servidor {
    // nullopt stands for a server clock that cannot be read.
    std::optional<QDateTime> ahora;
    int lecturas = 0;
    std::function<std::optional<QDateTime>()> reloj() {
        // Captures this, so the callable is valid only while its Servidor lives; each test keeps
        // srv alive across its TickReloj calls.
        return [this] {
            ++lecturas;
            return ahora;
        };
    }
};

}  // namespace

// Each row is one tick from a fresh EstadoReloj with session date kViernes. The server is read
// only when the role may run maintenance and the next second falls in 23:40; date and time then
// come from the server. From 05:00:00 through 05:00:59, cerrar is set for any role. For example,
// the administrator at 23:39:59 ticks to 23:40:00, reads Saturday 23:40:20, and returns that date
// and time with maintenance due.
TEST(RelojConsola, OneTickAsATable) {
    struct Caso {
        const char* nombre;
        QTime hora;
        Rol puesto;
        std::optional<QDateTime> servidor;
        // expected
        QDate fecha;
        QTime horaDespues;
        int lecturas;
        bool mantenimiento;
        bool cerrar;
    };
    const QDateTime sabado(kSabado, QTime(23, 40, 20));
    const QDateTime domingo(kDomingo, QTime(0, 0, 10));
    const QList<Caso> casos{
        {"an ordinary second", QTime(10, 0, 0), rol::kAdministrador, sabado, kViernes, QTime(10, 0, 1), 0, false, false},
        {"23:40 of the administrator on a Saturday: maintenance", QTime(23, 39, 59), rol::kAdministrador, sabado, kSabado,
         QTime(23, 40, 20), 1, true, false},
        {"the session clock at 23:40 while the server is already on Sunday: re-read only", QTime(23, 39, 59), rol::kAdministrador,
         domingo, kDomingo, QTime(0, 0, 10), 1, false, false},
        {"a supervisor never re-reads", QTime(23, 39, 59), rol::kSupervisor, sabado, kViernes, QTime(23, 40, 0), 0, false, false},
        {"a cashier never re-reads", QTime(23, 40, 30), rol::kCajero, sabado, kViernes, QTime(23, 40, 31), 0, false, false},
        {"an unreadable server clock leaves the session clock running", QTime(23, 39, 59), rol::kAdministrador, std::nullopt, kViernes,
         QTime(23, 40, 0), 1, false, false},
        {"05:00 closes for a cashier", QTime(4, 59, 59), rol::kCajero, sabado, kViernes, QTime(5, 0, 0), 0, false, true},
        {"05:00 closes for the administrator", QTime(5, 0, 30), rol::kAdministrador, sabado, kViernes, QTime(5, 0, 31), 0, false, true},
        {"the last second of 05:00 still closes", QTime(5, 0, 58), rol::kCajero, sabado, kViernes, QTime(5, 0, 59), 0, false, true},
        {"05:01 does not", QTime(5, 0, 59), rol::kCajero, sabado, kViernes, QTime(5, 1, 0), 0, false, false},
        {"midnight keeps the working date", QTime(23, 59, 59), rol::kAdministrador, sabado, kViernes, QTime(0, 0, 0), 0, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Servidor srv{c.servidor};
        EstadoReloj estado;
        const PasoReloj p = TickReloj(kViernes, c.hora, PuedeCorrerMantenimiento(Estacion{.usuario = 27, .puesto = c.puesto}), estado, srv.reloj());
        EXPECT_EQ(p.fecha, c.fecha);
        EXPECT_EQ(p.hora, c.horaDespues);
        EXPECT_EQ(srv.lecturas, c.lecturas);
        // releyo means the server answered; a nullopt read still counts as a reading but leaves
        // releyo false.
        EXPECT_EQ(p.releyo, c.lecturas == 1 && c.servidor.has_value());
        EXPECT_EQ(p.mantenimiento, c.mantenimiento);
        EXPECT_EQ(p.cerrar, c.cerrar);
        // The status bar shows the session's own second, before any re-read.
        EXPECT_EQ(p.horaMostrada, c.hora.addSecs(1));
    }
}

// Over 120 ticks from 23:39:50 on a Friday, the tenth tick reaches 23:40:00 and reads the server
// once, jumping to 23:40:05. The remaining 110 ticks advance from there, which gives the expected
// end time, and estado.releido stays set. No maintenance runs because the server date is not the
// Saturday one.
TEST(RelojConsola, TheReReadRunsOnceNotOnEveryTickOfTheMinute) {
    // The server's time is still inside 23:40 after the re-read: the original
    // re-read again on each of those ticks.
    Servidor srv{QDateTime(kViernes, QTime(23, 40, 5))};
    EstadoReloj estado;
    QDate fecha = kViernes;
    QTime hora(23, 39, 50);
    for (int i = 0; i < 120; ++i) {
        const PasoReloj p = TickReloj(fecha, hora, true, estado, srv.reloj());
        fecha = p.fecha;
        hora = p.hora;
        EXPECT_FALSE(p.mantenimiento);
    }
    EXPECT_EQ(srv.lecturas, 1);
    EXPECT_EQ(hora, QTime(23, 40, 5).addSecs(110));
    EXPECT_TRUE(estado.releido);
}

// The first read moves the session back to 23:39:30, so 23:40 comes round again 30 ticks later.
// estado must block both a second read and a second maintenance.
TEST(RelojConsola, ASessionClockAheadOfTheServerStillGetsOneMaintenance) {
    // The session reaches 23:40 early; the server is at 23:39:30 on a Saturday:
    // the maintenance is due at once, and only once however the minute comes back.
    Servidor srv{QDateTime(kSabado, QTime(23, 39, 30))};
    EstadoReloj estado;
    QDate fecha = kSabado;
    QTime hora(23, 39, 59);
    int mantenimientos = 0;
    for (int i = 0; i < 200; ++i) {
        const PasoReloj p = TickReloj(fecha, hora, true, estado, srv.reloj());
        fecha = p.fecha;
        hora = p.hora;
        mantenimientos += p.mantenimiento;
    }
    EXPECT_EQ(mantenimientos, 1);
    EXPECT_EQ(srv.lecturas, 1);
}

// With estado.mantenimiento already set, the server is still read, but maintenance is not reported
// again.
TEST(RelojConsola, AMaintenanceAlreadyStartedIsNotDueAgain) {
    Servidor srv{QDateTime(kSabado, QTime(23, 40, 1))};
    EstadoReloj estado;
    estado.mantenimiento = true;
    const PasoReloj p = TickReloj(kSabado, QTime(23, 39, 59), true, estado, srv.reloj());
    EXPECT_TRUE(p.releyo);
    EXPECT_FALSE(p.mantenimiento);
}

TEST(RelojConsola, AfterTheMaintenanceTheSessionReadsOneMinuteMore) {
    // HoraTrasMantenimiento adds one minute; TextoHora drops the seconds and zero-pads hours and
    // minutes.
    EXPECT_EQ(HoraTrasMantenimiento(QTime(23, 40, 20)), QTime(23, 41, 20));
    EXPECT_EQ(TextoHora(QTime(9, 5, 59)), QStringLiteral("Son las 09:05 horas"));
}
