/*
 * Tests of the main console window frmprincipal and its about box frmacerca against a seeded
 * database, in four suites: the load, the clock tick, the menu, and the about box's maintenance
 * start. Each test seeds rows with semanaPrincipal, conn().exec or fixture().exec and opens the
 * console with abrir(), which gives a null pointer when the load refuses. User messages are read
 * back through textos() and ui.script. Child windows are stood in by RegistrarVentana callbacks,
 * or run for real and driven by queueModal scripts. Because the load closes the connection, tests
 * call AbrirConexion before writing again or before each new abrir() in a loop.
 */
#include "consoles/consola_fixture.h"
#include "consoles/frmacerca.h"
#include "session/reloj.h"
#include "support/reloj_falso.h"
#include "platform/report/form2.h"
#include "staff/frmcambioplan.h"
#include "students/frmalumno.h"
#include "support/rol.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTabWidget>

using namespace kelba;
using namespace kelba::consolas;

// Load tests, with a helper that reads the week boxes of one of the console's three calendars.
class ConsolaTest : public test::ConsolaDb {
protected:
    // txtisem holds 18 boxes in a flat array, six per calendar, and tests 64 to 66 match calendar
    // 0, 1 and 2 to mesanterior, mesactual and mesiguiente. For example, calendario 1 and i 2 read
    // box 8, the third week row of the current month.
    QStringList semanas(frmprincipal* w, int calendario) {
        QStringList out;
        for (int i = 0; i < 6; ++i) out << w->txtisem[calendario * 6 + i]->text();
        return out;
    }
};
KELBA_DB_TEST_SUITE(ConsolaTest);

// Three month rows are seeded, with first weeks 5, 9 and 14. The panels show that the working day
// is Tuesday 11 March 2025 at 10:15.
TEST_P(ConsolaTest, TheLoadShowsTheWorkingDayTheCampusAndItsStarts) {
    semanaPrincipal(2025, 2, 5);
    semanaPrincipal(2025, 3, 9);
    semanaPrincipal(2025, 4, 14);
    QPointer<frmprincipal> w = abrir();
    // On failure, the joined messages tell why the load refused to open the console.
    ASSERT_TRUE(w) << textos().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(textos().isEmpty()) << textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("KELBA Integral ·::· LOCAL ·::·"));
    // Panel1 carries the month as well, while txti1 at 44 stops after the week.
    EXPECT_EQ(w->Panel1->text(), QStringLiteral("Hoy es martes, 11 marzo 2025  Semana (11) Mes(3)"));
    EXPECT_EQ(w->Panel2->text(), QStringLiteral("KELBA Integral QTA Ver. 1.08"));
    EXPECT_EQ(w->Panel3->text(), QStringLiteral("Son las 10:15 horas"));
    EXPECT_EQ(w->txti1->text(), QStringLiteral("Hoy es martes, 11 marzo 2025  Semana (11)"));
    EXPECT_EQ(w->txtplantel->text(), QStringLiteral("CENTRO"));
    EXPECT_FALSE(w->txtplantel->isHidden());
    // The campus's starts, latest first, with their dates.
    ASSERT_EQ(w->cboinicio->count(), 2);
    EXPECT_EQ(w->cboinicio->itemText(0), QStringLiteral("INICIO MAR | 03/03/2025 | 14/03/2025"));
    EXPECT_EQ(w->cboinicio->itemText(1), QStringLiteral("INICIO FEB | 03/02/2025 | 14/02/2025"));
    // The first item, the latest start, is the one selected.
    EXPECT_EQ(w->cboinicio->currentIndex(), 0);
    // Notices exist, yet the load leaves the marquee hidden.
    EXPECT_TRUE(w->pvmAvisos->isHidden());
    // The session context of the working day.
    const Sesion& s = sesion();
    // Week 11 is the third of March's rows: the row starts at 9, so the boxes count 9, 10, 11, and
    // the 10 to 16 March row holds the 11th.
    EXPECT_EQ(s.intSemanaActual, 11);
    EXPECT_EQ(s.intMesActual, 3);
    // The session keeps the campus's full name, while txtplantel shows only the short one.
    EXPECT_EQ(s.strNombrePlantel, QStringLiteral("KELBA CENTRO"));
    // This programme name is what the captions checked at 68 and 69 are built from.
    EXPECT_EQ(s.strCarreraVar, QStringLiteral("Chef"));
    // The calendars and their week rows.
    EXPECT_EQ(w->mesanterior->mes(), 2);
    EXPECT_EQ(w->mesactual->mes(), 3);
    EXPECT_EQ(w->mesiguiente->mes(), 4);
    // Each row's boxes count up by one from the month's stored first week: February's 5 gives 5 to
    // 10.
    EXPECT_EQ(semanas(w, 0), (QStringList{"5", "6", "7", "8", "9", "10"}));
    EXPECT_EQ(semanas(w, 1), (QStringList{"9", "10", "11", "12", "13", "14"}));
    EXPECT_EQ(semanas(w, 2), (QStringList{"14", "15", "16", "17", "18", "19"}));
    // The fourth programme's captions, and the load closed the connection.
    EXPECT_EQ(w->Entrada(QStringLiteral("opcGenChef"))->text(), QStringLiteral("General de Chef"));
    EXPECT_EQ(w->Entrada(QStringLiteral("opcChefPresent"))->text(), QStringLiteral("Presentados de Chef"));
    // The load reads what it needs and closes the connection, so later writes in these tests
    // reopen it first.
    EXPECT_FALSE(cnConexion.isOpen());
    // The timer left running by the load is what drives the clock tests below; those tests call
    // Timer1_Timer directly.
    EXPECT_TRUE(w->Timer1->isActive());
}

// The first-week rows for November 2025 to February 2026 are 44, 49, 1 and 5.
TEST_P(ConsolaTest, WeekBoxesAcrossTheYearEnd) {
    // The calendars of 2025 and 2026: 2025 has 52 weeks, 1 December is in
    // week 49 and the week of 1 January 2026 (29 December to 4 January) is
    // week 1 of 2026.
    semanaPrincipal(2025, 11, 44);
    semanaPrincipal(2025, 12, 49);
    semanaPrincipal(2026, 1, 1);
    semanaPrincipal(2026, 2, 5);
    {
        // The working date set before abrir() picks the three months: here December, January and
        // February.
        sesion().datFechaActual = QDate(2026, 1, 14);
        QPointer<frmprincipal> w = abrir();
        ASSERT_TRUE(w);
        EXPECT_EQ(w->mesanterior->mes(), 12);
        EXPECT_EQ(w->mesanterior->anio(), 2025);
        EXPECT_EQ(w->mesactual->mes(), 1);
        EXPECT_EQ(w->mesactual->anio(), 2026);
        EXPECT_EQ(w->mesactual->fechaMarcada(), QDate(2026, 1, 14));
        EXPECT_EQ(w->mesiguiente->mes(), 2);
        EXPECT_EQ(w->mesiguiente->anio(), 2026);
        // December's fifth row holds 1 January: week 1, as the calendar of 2026 says.
        EXPECT_EQ(semanas(w, 0), (QStringList{"49", "50", "51", "52", "1", "2"}));
        // January's row starts at 1 and counts up without regard to the year change.
        EXPECT_EQ(semanas(w, 1), (QStringList{"1", "2", "3", "4", "5", "6"}));
        // The first week row holds the 1st: Monday 29 December to Sunday 4 January.
        EXPECT_EQ(w->mesactual->fechaDe(0, 0), QDate(2025, 12, 29));
        EXPECT_EQ(w->mesactual->fechaDe(0, 3), QDate(2026, 1, 1));
        // fechaDe takes a row and a weekday column counted from Monday. Row 5, column 6 is 29
        // December plus 5×7+6 = 41 days, which is Sunday 8 February 2026.
        EXPECT_EQ(w->mesactual->fechaDe(5, 6), QDate(2026, 2, 8));
        // February's stored first week is 5, so its boxes read 5 to 10.
        EXPECT_EQ(semanas(w, 2), (QStringList{"5", "6", "7", "8", "9", "10"}));
        delete w;
    }
    {
        // The previous load closed the connection; reopening it lets the next load run against the
        // same rows.
        AbrirConexion();
        sesion().datFechaActual = QDate(2025, 12, 10);
        QPointer<frmprincipal> w = abrir();
        ASSERT_TRUE(w);
        EXPECT_EQ(w->mesanterior->mes(), 11);
        EXPECT_EQ(w->mesanterior->anio(), 2025);
        EXPECT_EQ(w->mesiguiente->mes(), 1);
        EXPECT_EQ(w->mesiguiente->anio(), 2026);
        EXPECT_EQ(semanas(w, 0), (QStringList{"44", "45", "46", "47", "48", "49"}));
        // December's boxes pass 52 and wrap to 1 for the week holding 1 January, matching the
        // January row's start.
        EXPECT_EQ(semanas(w, 1), (QStringList{"49", "50", "51", "52", "1", "2"}));
        EXPECT_EQ(semanas(w, 2), (QStringList{"1", "2", "3", "4", "5", "6"}));
        delete w;
    }
    // A school whose calendar closes 2025 with a week 53 (29 December to 4 January).
    AbrirConexion();
    // Only January 2026's stored first week changes, from 1 to 53. December's row still starts at
    // 49.
    conn().exec(QStringLiteral("UPDATE semanasprincipal SET bdini = 53 WHERE bdanyo = 2026 AND bdmes = 1"));
    QPointer<frmprincipal> w = abrir();
    ASSERT_TRUE(w);
    // With January starting at 53, December counts 52, 53 and only then wraps to 1, and January
    // itself begins at 53 before wrapping.
    EXPECT_EQ(semanas(w, 1), (QStringList{"49", "50", "51", "52", "53", "1"}));
    EXPECT_EQ(semanas(w, 2), (QStringList{"53", "1", "2", "3", "4", "5"}));
}

// Only March has a row, so the previous and next calendars show six empty boxes each and the
// console still opens.
TEST_P(ConsolaTest, AMonthWithoutItsRowShowsEmptyWeekBoxes) {
    semanaPrincipal(2025, 3, 9);
    QPointer<frmprincipal> w = abrir();
    ASSERT_TRUE(w);
    EXPECT_EQ(semanas(w, 0), QStringList(6, QString()));
    EXPECT_EQ(semanas(w, 1), (QStringList{"9", "10", "11", "12", "13", "14"}));
    EXPECT_EQ(semanas(w, 2), QStringList(6, QString()));
}

TEST_P(ConsolaTest, TheWholeLoadIsAHandfulOfRoundTrips) {
    // The count comes from the server connection, so the test runs only on PostgreSQL.
    if (!isPg()) GTEST_SKIP() << "round trips are counted against the server";
    semanaPrincipal(2025, 3, 9);
    // When the connection is closed beforehand, counting starts at zero and abrir() must also
    // connect, which is why the limit at 143 is 4 rather than 3.
    const qint64 antes = cnConexion.isOpen() ? cnConexion.roundTrips() : 0;
    QPointer<frmprincipal> w = abrir();
    ASSERT_TRUE(w);
    // The shared load step's two and the console's own reads (starts, week
    // rows, campus name) in one flight; the start-up too when it connected.
    EXPECT_LE(cnConexion.roundTrips() - antes, antes ? 3 : 4);
}

TEST_P(ConsolaTest, WithoutTheWeekRowsTheStartsAndTheCampusStillShow) {
    // On PostgreSQL, CASCADE also drops the objects that depend on the table, which a plain DROP
    // would refuse to do.
    conn().exec(isPg() ? QStringLiteral("DROP TABLE semanasprincipal CASCADE") : QStringLiteral("DROP TABLE semanasprincipal"));
    QPointer<frmprincipal> w = abrir();
    ASSERT_TRUE(w) << textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(w->txtplantel->text(), QStringLiteral("CENTRO"));
    EXPECT_EQ(w->cboinicio->count(), 2);
    EXPECT_EQ(w->mesactual->mes(), 3);
    // The current month still follows the working date, but with the table gone its boxes stay
    // empty rather than failing the load.
    EXPECT_EQ(semanas(w, 1), QStringList(6, QString()));
}

// The LOCAL or REMOTO mark in the title depends on the server name exactly as typed.
TEST_P(ConsolaTest, LocalOrRemoteByTheServerNameAsWritten) {
    struct Caso {
        const char* servidor;
        const char* marca;
    };
    // Only the exact "Enlace1" gives LOCAL: the lower-case "enlace1" is REMOTO, so the comparison
    // is case-sensitive.
    for (const Caso& c : {Caso{"Enlace1", "LOCAL"}, Caso{"enlace1", "REMOTO"}, Caso{"Enlace2", "REMOTO"},
                          Caso{"servidor-central", "REMOTO"}}) {
        SCOPED_TRACE(c.servidor);
        // Each load closes the connection, so every case reopens it before setting the server
        // name.
        AbrirConexion();
        sesion().strServidor = QString::fromLatin1(c.servidor);
        QPointer<frmprincipal> w = abrir();
        ASSERT_TRUE(w);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("KELBA Integral ·::· %1 ·::·").arg(QString::fromLatin1(c.marca)));
        // The console is deleted before the next case so that only one is open at a time.
        delete w;
    }
}

TEST_P(ConsolaTest, AFirstLinkOnPostgreSqlIsRemote) {
    // The workstation's first link names the central PostgreSQL server: a
    // login through it is on that server, never LOCAL.
    for (const char* enlace : {"servidor-central", "10.0.0.5:5432", "localhost"}) {
        SCOPED_TRACE(enlace);
        ajustes().enlace1 = QString::fromLatin1(enlace);
        // The same result is checked both for the "Enlace1" alias and for the host named directly.
        for (const QString& servidor : {QStringLiteral("Enlace1"), QString::fromLatin1(enlace)}) {
            AbrirConexion();
            sesion().strServidor = servidor;
            QPointer<frmprincipal> w = abrir();
            ASSERT_TRUE(w);
            EXPECT_EQ(w->windowTitle(), QStringLiteral("KELBA Integral ·::· REMOTO ·::·"));
            delete w;
        }
    }
    // ServidoresLocales returns nothing for a network host. For a sqlite: URL or a bare file path
    // it returns two names, "Enlace1" and the link itself, and only these names mark a login as
    // LOCAL.
    EXPECT_TRUE(frmprincipal::ServidoresLocales(QStringLiteral("servidor-central")).isEmpty());
    EXPECT_EQ(frmprincipal::ServidoresLocales(QStringLiteral("sqlite:/srv/kelba.db")),
              (QStringList{QStringLiteral("Enlace1"), QStringLiteral("sqlite:/srv/kelba.db")}));
    EXPECT_EQ(frmprincipal::ServidoresLocales(QStringLiteral("/srv/kelba.db")).size(), 2);
}

// A stale logo.bmp from another campus is written first; the load must overwrite it with this
// campus's logo, whose file holds the marker text CENTRO.
TEST_P(ConsolaTest, TheCampusLogoReplacesTheOneInPlace) {
    escribirReporte(QStringLiteral("logo.bmp"), "OTRO PLANTEL");
    QPointer<frmprincipal> w = abrir();
    ASSERT_TRUE(w);
    EXPECT_EQ(leerReporte(QStringLiteral("logo.bmp")), QByteArray("CENTRO"));
    EXPECT_TRUE(textos().isEmpty());
}

TEST_P(ConsolaTest, AMissingLogoIsSaidAndTheConsoleStillOpens) {
    // The campus's own logo file, logoKELB.bmp, is removed so that the load has no logo to copy.
    QFile::remove(QDir(ajustes().carpetaReportes).filePath(QStringLiteral("logoKELB.bmp")));
    escribirReporte(QStringLiteral("logo.bmp"), "OTRO PLANTEL");
    QPointer<frmprincipal> w = abrir();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    ASSERT_EQ(textos(), QStringList{QStringLiteral("No se encontró el logo del plantel \"logoKELB.bmp\" en la carpeta "
                                                   "de reportes: los reportes se mostrarán sin logo.")});
    // The missing logo is only a warning: the message has the Aviso title and the console stays
    // visible.
    EXPECT_EQ(ui.script.messages[0].title, QStringLiteral("Aviso"));
    // Another campus's logo never stays on this campus's reports.
    EXPECT_FALSE(QFile::exists(QDir(ajustes().carpetaReportes).filePath(QStringLiteral("logo.bmp"))));
}

TEST_P(ConsolaTest, ACampusWithoutCalendarDoesNotOpen) {
    // With the working date moved to 1 June 2027, abrir() returns null and exactly one message,
    // titled Atención, is shown.
    sesion().datFechaActual = QDate(2027, 6, 1);
    QPointer<frmprincipal> w = abrir();
    EXPECT_FALSE(w);
    ASSERT_EQ(ui.script.messages.size(), 1);
    EXPECT_EQ(ui.script.messages[0].title, QStringLiteral("Atención"));
}

// ---------------------------------------------------------------- clock

class RelojVentanaTest : public test::ConsolaDb {
protected:
    // Each clock test starts one second before 23:40 on a Saturday.
    void SetUp() override {
        ConsolaDb::SetUp();
        // When the base set-up skipped the test or failed fatally, the session is left as it is.
        if (IsSkipped() || HasFatalFailure()) return;
        sesion().datFechaActual = QDate(2025, 3, 15);  // a Saturday
        sesion().datHoraActual = QTime(23, 39, 59);
    }
    // Replaces the maintenance hook with one that records each date it is called with and returns
    // termina, which the tests read as whether the maintenance finished.
    void instalarMantenimiento(bool termina = true) {
        setIniciarMantenimiento([this, termina](const QDate& fecha) {
            fechasMantenimiento << fecha;
            return termina;
        });
    }
    // One entry per maintenance run, so its size counts the runs.
    QList<QDate> fechasMantenimiento;
};
KELBA_DB_TEST_SUITE(RelojVentanaTest);

// The server clock is pinned 21 seconds past the session's time.
TEST_P(RelojVentanaTest, SaturdayNightRunsOneMaintenanceAndClosesTheConsole) {
    instalarMantenimiento();
    QPointer<frmprincipal> w = abrir();
    ASSERT_TRUE(w);
    db::Connection::pinServerNow(QDateTime(QDate(2025, 3, 15), QTime(23, 40, 20)));
    // One tick re-reads the server clock, runs the maintenance for Saturday 15 March and closes
    // the console. The session's time ends one minute past the pinned 23:40:20.
    w->Timer1_Timer();
    EXPECT_EQ(fechasMantenimiento, QList<QDate>{QDate(2025, 3, 15)});
    EXPECT_EQ(sesion().datHoraActual, QTime(23, 41, 20));
    EXPECT_EQ(sesion().datFechaActual, QDate(2025, 3, 15));
    EXPECT_FALSE(abierta(w));
    EXPECT_TRUE(textos().isEmpty());
}

// On Sunday the tick takes the date and time from the server once, and the maintenance does not
// run.
TEST_P(RelojVentanaTest, SundayOnlyReReadsTheServerClockOnce) {
    instalarMantenimiento();
    QPointer<frmprincipal> w = abrir();
    ASSERT_TRUE(w);
    db::Connection::pinServerNow(QDateTime(QDate(2025, 3, 16), QTime(23, 40, 5)));
    w->Timer1_Timer();
    EXPECT_EQ(sesion().datFechaActual, QDate(2025, 3, 16));
    EXPECT_EQ(sesion().datHoraActual, QTime(23, 40, 5));
    // The rest of the minute runs on the session's own clock.
    db::Connection::pinServerNow(QDateTime(QDate(2025, 3, 16), QTime(23, 40, 50)));
    // Thirty ticks move the session's own clock from 23:40:05 to 23:40:35. The 23:40:50 pinned on
    // the server is never read again.
    for (int i = 0; i < 30; ++i) w->Timer1_Timer();
    EXPECT_EQ(sesion().datHoraActual, QTime(23, 40, 35));
    EXPECT_EQ(w->Panel3->text(), QStringLiteral("Son las 23:40 horas"));
    EXPECT_TRUE(fechasMantenimiento.isEmpty());
    EXPECT_TRUE(abierta(w));
}

TEST_P(RelojVentanaTest, OtherRolesNeverReReadNorMaintain) {
    instalarMantenimiento();
    // For each role other than the administrator, a server time of 23:45 is ignored.
    for (Rol puesto : {rol::kSupervisor, rol::kCoordinador, rol::kCajero}) {
        SCOPED_TRACE(puesto);
        AbrirConexion();
        sesion().intPuesto = puesto;
        sesion().datFechaActual = QDate(2025, 3, 15);
        sesion().datHoraActual = QTime(23, 39, 59);
        QPointer<frmprincipal> w = abrir();
        ASSERT_TRUE(w);
        db::Connection::pinServerNow(QDateTime(QDate(2025, 3, 15), QTime(23, 45, 0)));
        // 61 ticks from 23:39:59 give 23:41:00, counted on the session's own clock alone.
        for (int i = 0; i < 61; ++i) w->Timer1_Timer();
        EXPECT_EQ(sesion().datHoraActual, QTime(23, 41, 0));
        EXPECT_TRUE(fechasMantenimiento.isEmpty());
        EXPECT_TRUE(abierta(w));
        delete w;
    }
}

// One tick from 04:59:59 reaches 05:00:00, which closes the console for the administrator and the
// cashier alike.
TEST_P(RelojVentanaTest, FiveInTheMorningClosesForAnyRole) {
    for (Rol puesto : {rol::kAdministrador, rol::kCajero}) {
        SCOPED_TRACE(puesto);
        AbrirConexion();
        sesion().intPuesto = puesto;
        sesion().datHoraActual = QTime(4, 59, 59);
        QPointer<frmprincipal> w = abrir();
        ASSERT_TRUE(w);
        w->Timer1_Timer();
        EXPECT_FALSE(abierta(w));
    }
}

// No maintenance hook is installed here.
TEST_P(RelojVentanaTest, WithoutTheMaintenanceTheTriggerSaysSoAndTheConsoleStays) {
    QPointer<frmprincipal> w = abrir();
    ASSERT_TRUE(w);
    db::Connection::pinServerNow(QDateTime(QDate(2025, 3, 15), QTime(23, 40, 1)));
    w->Timer1_Timer();
    w->Timer1_Timer();
    // Two ticks at the trigger time give a single unavailable message, not one per tick.
    EXPECT_EQ(textos(), QStringList{TextoMantenimientoNoDisponible()});
    EXPECT_TRUE(abierta(w));
}

// The hook reports that the maintenance did not finish.
TEST_P(RelojVentanaTest, AMaintenanceThatDidNotEndLeavesTheConsoleOpenAndIsNotRetried) {
    instalarMantenimiento(false);
    QPointer<frmprincipal> w = abrir();
    ASSERT_TRUE(w);
    db::Connection::pinServerNow(QDateTime(QDate(2025, 3, 15), QTime(23, 40, 1)));
    // Five ticks past the trigger start only one run, and the console stays open.
    for (int i = 0; i < 5; ++i) w->Timer1_Timer();
    EXPECT_EQ(fechasMantenimiento.size(), 1);
    EXPECT_TRUE(abierta(w));
}

// A tick that arrives while the maintenance is running must not start it again.
TEST_P(RelojVentanaTest, ATickDuringTheMaintenanceStartsNoSecondOne) {
    QPointer<frmprincipal> w = abrir();
    ASSERT_TRUE(w);
    // The maintenance's own messages let the timer fire again meanwhile.
    setIniciarMantenimiento([&](const QDate& fecha) {
        fechasMantenimiento << fecha;
        // These three nested ticks run while the first call is still inside the hook.
        for (int i = 0; i < 3; ++i) w->Timer1_Timer();
        return true;
    });
    db::Connection::pinServerNow(QDateTime(QDate(2025, 3, 15), QTime(23, 40, 1)));
    w->Timer1_Timer();
    EXPECT_EQ(fechasMantenimiento.size(), 1);
    // The time ends one minute past the pinned 23:40:01, the same as in the single-tick case at
    // 250.
    EXPECT_EQ(sesion().datHoraActual, QTime(23, 41, 1));
    EXPECT_FALSE(abierta(w));
}

// Two ticks from 04:59:58 reach the closing hour while frmpersonal's window is still open.
TEST_P(RelojVentanaTest, AtFiveAWindowOpenFromTheMenuIsLeftToCloseFirst) {
    sesion().datHoraActual = QTime(4, 59, 58);
    QPointer<frmprincipal> w = abrir();
    ASSERT_TRUE(w);
    bool abiertaDuranteLaVentana = false;
    RegistrarVentana(QStringLiteral("frmpersonal"), [&](QWidget*, const QVariantList&) {
        w->Timer1_Timer();
        w->Timer1_Timer();  // 05:00:00
        abiertaDuranteLaVentana = abierta(w);
    });
    w->Menu_Click(QStringLiteral("opcpersonal"));
    // While the child window is open the console stays open, and it closes only after Menu_Click
    // returns.
    EXPECT_TRUE(abiertaDuranteLaVentana);
    EXPECT_FALSE(abierta(w));
}

// RelojFalso's ms field stands in for the elapsed time, so the session time is the start time plus
// the whole seconds elapsed, not one second per tick.
TEST_P(RelojVentanaTest, TheClockKeepsTheServerTimeWhileAModalWindowIsOpen) {
    // The login's server time and the elapsed time on a pinned clock.
    test::RelojFalso reloj;
    sesion().datHoraActual = QTime(10, 0, 0);
    IniciarRelojSesion(QTime(10, 0, 0));
    QPointer<frmprincipal> w = abrir();
    ASSERT_TRUE(w);
    QTime durante;
    RegistrarVentana(QStringLiteral("frmpersonal"), [&](QWidget*, const QVariantList&) {
        // While the window is open the timer comes early, late, or not at all.
        for (int i = 0; i < 20; ++i) {
            // Twenty early ticks at 960 ms add up to 19,200 ms, which is 19 whole seconds rather
            // than twenty ticks' worth.
            reloj.ms += 960;
            w->Timer1_Timer();
        }
        // After 19,200 + 2,500 = 21,700 ms, this late tick shows 10:00:21.
        reloj.ms += 2500;
        w->Timer1_Timer();
        reloj.ms += 180000;  // three minutes without a tick
        // durante is read before the three minutes pass, and no tick happens after them inside the
        // window.
        durante = sesion().datHoraActual;
    });
    w->Menu_Click(QStringLiteral("opcpersonal"));
    // 19.2 s + 2.5 s: the whole seconds elapsed, none lost to an early tick.
    EXPECT_EQ(durante, QTime(10, 0, 21));
    // 201,700 ms have now elapsed, which gives 10:03:21 on the first tick after the window closes.
    w->Timer1_Timer();
    EXPECT_EQ(sesion().datHoraActual, QTime(10, 3, 21));
    EXPECT_EQ(w->Panel3->text(), QStringLiteral("Son las 10:03 horas"));
    // Later ticks go on from the same start: 10:00:00 plus 201.7 s plus 0.3 s.
    reloj.ms += 300;
    w->Timer1_Timer();
    // 202,000 ms elapsed gives 10:03:22: the 0.7 s left over earlier is kept, not lost.
    EXPECT_EQ(sesion().datHoraActual, QTime(10, 3, 22));
}

// ---------------------------------------------------------------- menu

class MenuConsolaTest : public test::ConsolaDb {
protected:
    // Menu tests seed only March's row, enough for the load to succeed.
    void SetUp() override {
        ConsolaDb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        semanaPrincipal(2025, 3, 9);
    }
};
KELBA_DB_TEST_SUITE(MenuConsolaTest);

// A registered window opens with no arguments. An item whose window is not registered shows
// kOpcionNoDisponible with the Aviso title.
TEST_P(MenuConsolaTest, AnItemOpensItsWindowOrSaysItIsNotAvailableYet) {
    QPointer<frmprincipal> w = abrir();
    ASSERT_TRUE(w);
    QStringList abiertas;
    RegistrarVentana(QStringLiteral("frmpersonal"),
                     [&](QWidget* p, const QVariantList& a) { abiertas << QStringLiteral("frmpersonal:%1").arg(a.size()); });
    w->Menu_Click(QStringLiteral("opcpersonal"));
    EXPECT_EQ(abiertas, QStringList{QStringLiteral("frmpersonal:0")});
    EXPECT_TRUE(textos().isEmpty());

    w->Menu_Click(QStringLiteral("opcalumnos"));
    EXPECT_EQ(textos(), QStringList{kOpcionNoDisponible});
    EXPECT_EQ(ui.script.messages[0].title, QStringLiteral("Aviso"));
}

// The deudores report window receives its report file and a caption built from the programme name
// Chef.
TEST_P(MenuConsolaTest, APreparedWindowGetsItsArgumentsWithTheConsoleDisabled) {
    QPointer<frmprincipal> w = abrir();
    ASSERT_TRUE(w);
    QVariantList recibidos;
    bool consolaHabilitada = true;
    RegistrarVentana(QStringLiteral("frmRptBezaDeudores"), [&](QWidget* p, const QVariantList& a) {
        recibidos = a;
        // The menu bar and the central widget are both read while the child window runs, and both
        // must be disabled then.
        consolaHabilitada = w->menuBar()->isEnabled() && w->centralWidget()->isEnabled();
        EXPECT_EQ(p, w.data());
    });
    w->Menu_Click(QStringLiteral("opcGenChef"));
    EXPECT_EQ(recibidos, (QVariantList{QStringLiteral("rptChefDeudGen.rpt"), QStringLiteral("REPORTE GENERAL DE DEUDORES DE Chef")}));
    EXPECT_FALSE(consolaHabilitada);
    // After the child window returns, both are enabled again.
    EXPECT_TRUE(w->menuBar()->isEnabled());
    EXPECT_TRUE(w->centralWidget()->isEnabled());
}

TEST_P(MenuConsolaTest, TheCutWindowsFindTheConnectionOpen) {
    QPointer<frmprincipal> w = abrir();
    ASSERT_TRUE(w);
    // The load left the connection closed, so the test needs opcCorteS to reopen it for Form4.
    ASSERT_FALSE(cnConexion.isOpen());
    bool abiertaEnLaVentana = false;
    RegistrarVentana(QStringLiteral("Form4"), [&](QWidget*, const QVariantList&) { abiertaEnLaVentana = cnConexion.isOpen(); });
    w->Menu_Click(QStringLiteral("opcCorteS"));
    EXPECT_TRUE(abiertaEnLaVentana);
}

TEST_P(MenuConsolaTest, TheCampusSwitchRefreshesTheNotices) {
    QPointer<frmprincipal> w = abrir();
    ASSERT_TRUE(w);
    RegistrarVentana(staff::frmcambioplan::kNombreVentana, [](QWidget*, const QVariantList&) {});
    w->Menu_Click(QStringLiteral("opccambioplan"));
    EXPECT_FALSE(w->pvmAvisos->isHidden());
    EXPECT_TRUE(w->pvmAvisos->textoVisible().contains(QStringLiteral("CORTE DEL MES EL VIERNES")));
    // To a day without notices the marquee hides.
    AbrirConexion();
    // With every notice deleted, the next switch hides the marquee.
    conn().exec(QStringLiteral("DELETE FROM Aviso"));
    w->Menu_Click(QStringLiteral("opccambioplan"));
    EXPECT_TRUE(w->pvmAvisos->isHidden());
}

TEST_P(MenuConsolaTest, TheRealCampusSwitchWritesTheCampusBox) {
    // Campus 2's logo file holds the marker PATRIA, so the copy into logo.bmp can be recognised at
    // 469.
    escribirReporte(QStringLiteral("logoZAPO.bmp"), "PATRIA");
    QPointer<frmprincipal> w = abrir();
    ASSERT_TRUE(w);
    // Here the real campus-switch dialog runs, driven by the queued script that follows.
    RegistrarVentanaModal<staff::frmcambioplan>(staff::frmcambioplan::kNombreVentana);
    ui.script.queueModal([](QDialog* d) {
        auto* f = static_cast<staff::frmcambioplan*>(d);
        // The script types campus 2 and confirms, as a user would.
        f->Text1->setText(QStringLiteral("2"));
        f->Command1_Click();
        return int(QDialog::Accepted);
    });
    w->Menu_Click(QStringLiteral("opccambioplan"));
    EXPECT_EQ(w->txtplantel->text(), QStringLiteral("PATRIA"));
    EXPECT_EQ(sesion().intPlantel, 2);
    EXPECT_EQ(leerReporte(QStringLiteral("logo.bmp")), QByteArray("PATRIA"));
}

// Logged in at one campus, switched to the other: the fourth programme is
// the new campus's, in the menu entries named after it and in the record
// window, whose new student is offered that programme's modules alone.
TEST_P(MenuConsolaTest, AfterTheCampusSwitchANewStudentIsOfferedTheNewCampussProgramme) {
    escribirReporte(QStringLiteral("logoZAPO.bmp"), "PATRIA");
    // Each module belongs to one programme. Module 1000, with an empty programme, is offered first
    // to both campuses, as the expected lists show.
    conn().exec(QStringLiteral("INSERT INTO modulos (bdno, bdmodu, programa) VALUES (1, 'MODULO 1', 'Computacion'), "
                               "(20, 'COCINA BASICA', 'Chef'), (30, 'BOCETO', 'Diseño'), (1000, 'NO ASIGNADO', '')"));
    RegistrarVentanaModal<staff::frmcambioplan>(staff::frmcambioplan::kNombreVentana);
    RegistrarVentana(students::frmalumno::kNombreVentana,
                     [](QWidget* p, const QVariantList&) { students::AbrirFichaAlumno(p); });
    // Switching from campus 1 to 2 gives Diseño, and from 2 to 1 gives Chef. Each case lists the
    // modules a new student is offered.
    const struct {
        int desde, hacia;
        const char* programa;
        QStringList suyos;
    } casos[] = {
        {1, 2, "Diseño", {QStringLiteral("NO ASIGNADO"), QStringLiteral("BOCETO")}},
        {2, 1, "Chef", {QStringLiteral("NO ASIGNADO"), QStringLiteral("COCINA BASICA")}},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.programa);
        // Any earlier console is closed and earlier scripts cleared, so each case starts from one
        // fresh console.
        cerrarConsolas();
        ui.script.clear();
        sesion().intPlantel = k.desde;
        QPointer<frmprincipal> w = abrir();
        ASSERT_TRUE(w) << textos().join(QLatin1Char('|')).toStdString();
        // k is captured by reference; the array lives on through the modal run.
        ui.script.queueModal([&k](QDialog* d) {
            auto* f = static_cast<staff::frmcambioplan*>(d);
            f->Text1->setText(QString::number(k.hacia));
            f->Command1_Click();
            return int(QDialog::Accepted);
        });
        w->Menu_Click(QStringLiteral("opccambioplan"));
        ASSERT_EQ(sesion().intPlantel, k.hacia);
        const QString programa = QString::fromUtf8(k.programa);
        // The entry captions are rebuilt with the new campus's programme name after the switch.
        EXPECT_EQ(w->Entrada(QStringLiteral("opcChefCambioGrup"))->text(), QStringLiteral("Por Grupo de ") + programa);
        EXPECT_EQ(w->Entrada(QStringLiteral("opcChefPresent"))->text(), QStringLiteral("Presentados de ") + programa);

        QString pestana;
        QStringList modulos;
        // A second scripted run drives the real record window: a new student, the caption of tab 3
        // and the module combo.
        ui.script.queueModal([&](QDialog* d) {
            auto* f = static_cast<students::frmalumno*>(d);
            f->herratas_ButtonClick(QStringLiteral("ID_btnnuevo"));
            pestana = f->SSActiveTabs1->tabText(3);
            for (int i = 0; i < f->cbimoduloChef->count(); ++i) modulos << f->cbimoduloChef->itemText(i);
            // Rejecting closes the record window so that Menu_Click returns.
            return int(QDialog::Rejected);
        });
        w->Menu_Click(QStringLiteral("opcalumnos"));
        EXPECT_EQ(pestana, programa);
        EXPECT_EQ(modulos, k.suyos);
    }
}

TEST_P(MenuConsolaTest, ReportsWebPageListsAndEmptyItems) {
    QPointer<frmprincipal> w = abrir();
    ASSERT_TRUE(w);
    // A report whose definition is not in the reportes folder is not available yet.
    w->Menu_Click(QStringLiteral("opccobsepgen"));
    EXPECT_EQ(textos(), QStringList{kOpcionNoDisponible});
    ui.script.clear();
    w->Menu_Click(QStringLiteral("opcregper"));
    ASSERT_EQ(ui.script.opened.size(), 1);
    // The page host is the PostgreSQL host when it is set and does not start with a slash. In
    // every other case it is localhost.
    EXPECT_EQ(ui.script.opened[0], QStringLiteral("http://%1/rivevavadavirad/rivevavadavirad.asp")
                                        .arg(isPg() && !settings().host.isEmpty() && !settings().host.startsWith(QLatin1Char('/'))
                                                 ? settings().host
                                                 : QStringLiteral("localhost")));
    // Items without an action, and the hidden lists, do nothing.
    for (const char* c : {"opcCobVac", "opayuda", "opclistas", "opcbackup"}) w->Menu_Click(QString::fromLatin1(c));
    EXPECT_TRUE(textos().isEmpty());
    EXPECT_TRUE(w->isVisible());
}

TEST_P(MenuConsolaTest, TheRoleFilterHidesAndItsEntriesDoNothing) {
    // A coordinator sees a filtered menu.
    sesion().intPuesto = rol::kCoordinador;
    QPointer<frmprincipal> w = abrir();
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->Entrada(QStringLiteral("mnumovimientos"))->isVisible());
    EXPECT_TRUE(w->Entrada(QStringLiteral("opOTOp"))->isVisible());
    QStringList abiertas;
    RegistrarVentana(QStringLiteral("frmpersonal"), [&](QWidget*, const QVariantList&) { abiertas << QStringLiteral("frmpersonal"); });
    // Under a hidden menu, even through its shortcut key.
    w->Menu_Click(QStringLiteral("opcpersonal"));
    EXPECT_TRUE(abiertas.isEmpty());
    EXPECT_TRUE(textos().isEmpty());
}

TEST_P(MenuConsolaTest, SalirClosesTheConsoleWithoutTheLogin) {
    QPointer<frmprincipal> w = abrir();
    ASSERT_TRUE(w);
    w->Menu_Click(QStringLiteral("mnusalir"));
    EXPECT_FALSE(abierta(w));
    // No login window of class frmkey is left visible after leaving.
    for (QWidget* t : QApplication::topLevelWidgets()) EXPECT_FALSE(t->inherits("kelba::session::frmkey") && t->isVisible());
}

// ---------------------------------------------------------------- about box

class AcercaTest : public test::ConsolaDb {};
KELBA_DB_TEST_SUITE(AcercaTest);

// The about box shows the version. Only the administrator sees the maintenance tab, whose date
// defaults to the working date of 11 March.
TEST_P(AcercaTest, ShowsTheVersionAndTheMaintenanceTabOnlyToTheAdministrator) {
    {
        frmacerca f;
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Acerca de KELBA Integral QTA Ver. 1.08"));
        EXPECT_EQ(f.Label1->text(), QStringLiteral("KELBA Integral QTA Ver. 1.08"));
        EXPECT_TRUE(f.MantenimientoVisible());
        EXPECT_EQ(f.dtpFechaMant->date(), QDate(2025, 3, 11));
    }
    sesion().intPuesto = rol::kSupervisor;
    frmacerca f;
    EXPECT_FALSE(f.MantenimientoVisible());
    // Its action checks the role itself.
    int corridas = 0;
    // The hook counts its calls, so 586 shows it was never reached.
    setIniciarMantenimiento([&](const QDate&) { return ++corridas > 0; });
    f.txtCodSeguridad->setText(QStringLiteral("1800"));
    // The button refuses on its own even though the tab is hidden from the supervisor.
    f.cmdIniciarMant_Click();
    EXPECT_EQ(corridas, 0);
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Solo el administrador puede iniciar el mantenimiento.")});
}

TEST_P(AcercaTest, TheManualStart) {
    QList<QDate> corridas;
    bool termina = true;
    setIniciarMantenimiento([&](const QDate& d) {
        corridas << d;
        return termina;
    });
    struct Caso {
        const char* codigo;
        ui::Answer respuesta;
        bool termina;
        QStringList mensajes;
        int corridas;
        const char* etiqueta;
        bool cerrada;
    };
    // The confirmation shows the chosen date, 02/03/2025, from 622.
    const QString confirmar = QStringLiteral("¿Esta seguro de iniciar mantenimiento con los siguientes datos...?\nFecha: 02/03/2025 ?");
    // The cases cover: surrounding spaces are trimmed; any other text is rejected as an invalid
    // code; No and Cancel both cancel with a second message; a maintenance that did not finish
    // leaves the dialog open with its label.
    const QList<Caso> casos{
        {"1900", ui::Answer::Yes, true, {confirmar}, 1, "El Mantenimiento termino correctamente...", true},
        {"  1900 ", ui::Answer::Yes, true, {confirmar}, 1, "El Mantenimiento termino correctamente...", true},
        {"1900x", ui::Answer::Yes, true, {QStringLiteral("Código de seguridad no valido...")}, 0, "", false},
        {"900", ui::Answer::Yes, true, {QStringLiteral("Código de seguridad no valido...")}, 0, "", false},
        {"1900", ui::Answer::No, true, {confirmar, QStringLiteral("Se cancelo mantenimiento...")}, 0, "", false},
        {"1900", ui::Answer::Cancel, true, {confirmar, QStringLiteral("Se cancelo mantenimiento...")}, 0, "", false},
        {"1900", ui::Answer::Yes, false, {confirmar}, 1, "El Mantenimiento no terminó; revisa el mensaje que lo explica.", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        ui.script.clear();
        corridas.clear();
        termina = c.termina;
        frmacerca f;
        // A date before the working date of 11 March is still accepted.
        f.dtpFechaMant->setDate(QDate(2025, 3, 2));  // any date, before the working date too
        f.txtCodSeguridad->setText(QString::fromLatin1(c.codigo));
        // An answer is queued only when the confirmation is expected to appear, so no scripted
        // answer is left over.
        if (c.mensajes.contains(confirmar)) ui.script.queueAnswer(c.respuesta);
        f.cmdIniciarMant_Click();
        EXPECT_EQ(textos(), c.mensajes);
        EXPECT_EQ(corridas.size(), c.corridas);
        if (c.corridas) {
            EXPECT_EQ(corridas[0], QDate(2025, 3, 2));
            // After a run the code box is emptied, whatever the result.
            EXPECT_TRUE(f.txtCodSeguridad->text().isEmpty());
        }
        EXPECT_EQ(f.lblMensaje->text(), QString::fromUtf8(c.etiqueta));
        // The dialog is accepted, that is closed, only when the maintenance finished.
        EXPECT_EQ(f.result() == QDialog::Accepted, c.cerrada);
        EXPECT_TRUE(f.isEnabled());
    }
}

// With no hook installed, a valid code gives the unavailable message and leaves the label empty.
TEST_P(AcercaTest, WithoutTheMaintenanceTheManualStartSaysSo) {
    frmacerca f;
    f.txtCodSeguridad->setText(QStringLiteral("1900"));
    f.cmdIniciarMant_Click();
    EXPECT_EQ(textos(), QStringList{TextoMantenimientoNoDisponible()});
    EXPECT_TRUE(f.lblMensaje->text().isEmpty());
}

// The shipped definitions of the three reports the menu runs straight into
// the viewer: each reads the session campus's rows of every week (the stock
// at the working date) and nothing of the other campus.
TEST_P(MenuConsolaTest, TheDirectReportsShowTheCampusRowsOfEveryWeek) {
    // The shipped definitions are read from the reportes folder of the source tree named by the
    // environment variable.
    const QDir fuente(qEnvironmentVariable("KELBA_SOURCE_DIR") + QStringLiteral("/reportes"));
    for (const char* archivo : {"rptcobsepgentxlr.json", "rptjussepgen.json", "rptProdExisXPlan.json"}) {
        QFile f(fuente.filePath(QLatin1String(archivo)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << archivo;
        escribirReporte(QLatin1String(archivo), f.readAll());
    }
    conn().exec(QStringLiteral("INSERT INTO alumnos (bdcred, bdnomb, bdapat, bdamat) VALUES "
                               "('250101A01', 'ANA', 'RUIZ', 'SOTO'), ('250102A01', 'LUIS', 'PAZ', 'MORA')"));
    // For campus 1 only folios 7 and 8 should show. Folio 9 is cancelled and folio 7 of 250102A01
    // belongs to campus 2, so LUIS never appears.
    fixture().exec(QStringLiteral("INSERT INTO sep (bdfoli, bdcred, bdplan, bdarea, bdnuco, bdimp, bdfcob, bdsema, bdcanc) VALUES "
                                  "(7, '250101A01', 1, 'COM', 1, 450, '2025-01-07', 2, 0), "
                                  "(8, '250101A01', 1, 'COM', 2, 450, '2025-03-11', 11, 0), "
                                  "(9, '250101A01', 1, 'ING', 1, 300, '2025-03-11', 11, 1), "
                                  "(7, '250102A01', 2, 'COM', 1, 500, '2025-03-11', 11, 0)"));
    // Only BECA should show: ERROR is cancelled, and OTRO PLANTEL belongs to campus 2.
    fixture().exec(QStringLiteral("INSERT INTO justificasep (bdfoli, bdfjus, bdfant, bdconc, bdarea, bdnuco, bdimp, bdcred, "
                                  "bdcanc, bdsema, bdplan) VALUES "
                                  "(1, '2025-02-04', '2025-01-07', 'BECA', 'COM', 2, 450, '250101A01', 0, 6, 1), "
                                  "(2, '2025-03-10', '2025-03-11', 'ERROR', 'ING', 2, 300, '250101A01', 1, 11, 1), "
                                  "(3, '2025-03-10', '2025-03-11', 'OTRO PLANTEL', 'COM', 2, 500, '250102A01', 0, 11, 2)"));
    conn().exec(QStringLiteral("INSERT INTO Producto (idProducto, strDescripcion) VALUES ('TIJ-6', 'TIJERA'), ('USB', 'MEMORIA')"));
    // Campus 1 holds 8 scissors and campus 2 holds the USB memory, which must stay out of the
    // report.
    fixture().exec(QStringLiteral("INSERT INTO productExitencia (idProduct, idPlantel, existencia, precio) VALUES "
                                  "('TIJ-6', 1, 8, 350), ('USB', 2, 15, 150)"));
    // Two came in the day after the working date: not yet in its stock.
    fixture().exec(QStringLiteral("INSERT INTO ProductIngresa (idProduct, idPlantel, cantidad, fecha) VALUES ('TIJ-6', 1, 2, '2025-03-12')"));

    struct Caso {
        const char* item;
        const char* caption;
        QList<QStringList> filas;  // the rows as shown, each column's text
    };
    // The expected stock is 6, that is 8 minus the 2 received on 12 March. Folio 7 in week 2 shows
    // alongside week 11, so every week is read, not only the current one.
    const Caso casos[] = {
        {"opccobsepgen", "REPORTE DE COBROS SEP GENERAL",
         {{"07/01/2025", "2", "7", "250101A01", "RUIZ SOTO ANA", "COM", "1", "450.00"},
          {"11/03/2025", "11", "8", "250101A01", "RUIZ SOTO ANA", "COM", "2", "450.00"}}},
        {"opcjussepgen", "REPORTE DE JUSTIFICACIONES SEP GENERAL",
         {{"04/02/2025", "1", "250101A01", "RUIZ SOTO ANA", "COM", "2", "450.00", "BECA"}}},
        {"opcExistencia", "REPORTE DE EXISTENCIAS ", {{"TIJ-6", "TIJERA", "350.00", "6"}}},
    };
    QPointer<frmprincipal> w = abrir();
    ASSERT_TRUE(w);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.item);
        ui.script.clear();
        QString titulo;
        QStringList textosReporte;
        ui.script.queueModal([&](QDialog* d) {
            // Any other dialog is skipped. Returning 0 closes the viewer so that Menu_Click
            // returns.
            auto* f = qobject_cast<report::Form2*>(d);
            if (!f) return 0;
            titulo = f->windowTitle();
            for (const auto& p : f->document().pages) textosReporte << p.texts();
            return 0;
        });
        w->Menu_Click(QString::fromLatin1(c.item));
        EXPECT_TRUE(textos().isEmpty()) << textos().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(titulo, QString::fromUtf8(c.caption));
        const QString todo = textosReporte.join(QLatin1Char('|'));
        // Each row's column texts must appear next to each other in the joined page text.
        for (const QStringList& fila : c.filas) EXPECT_TRUE(todo.contains(fila.join(QLatin1Char('|')))) << todo.toStdString();
        // The responsible name comes from the session and is printed on every report.
        EXPECT_TRUE(todo.contains(QStringLiteral("Responsable: ADMINISTRADOR DEMO"))) << todo.toStdString();
        for (const char* ajeno : {"PAZ MORA LUIS", "MEMORIA", "ERROR", "OTRO PLANTEL"})
            EXPECT_FALSE(todo.contains(QLatin1String(ajeno))) << ajeno;
    }
}

TEST_P(MenuConsolaTest, ADirectReportGetsTheSessionAsItsParameters) {
    // The definition binds fecha, sem, responsable and plan. plan selects campus 1's razon row,
    // whose ln02 is CENTRO.
    escribirReporte(QStringLiteral("rptProdExisXPlan.json"), R"({
  "title": "EXISTENCIAS",
  "parameters": [{"name": "fecha", "type": "date"}, {"name": "sem", "type": "number"},
                 {"name": "responsable", "type": "text"}, {"name": "plan", "type": "int16"}],
  "source": "SELECT ln02 AS plantel FROM razon WHERE bdplan = :plan",
  "pageHeader": ["{Title}", "{?responsable} semana {?sem} del {?fecha}"],
  "columns": [{"field": "plantel", "heading": "Plantel", "width": 40}]
})");
    QPointer<frmprincipal> w = abrir();
    ASSERT_TRUE(w);
    QString titulo;
    QStringList textosReporte;
    ui.script.queueModal([&](QDialog* d) {
        auto* f = qobject_cast<report::Form2*>(d);
        if (!f) return 0;
        titulo = f->windowTitle();
        for (const auto& p : f->document().pages) textosReporte << p.texts();
        return 0;
    });
    w->Menu_Click(QStringLiteral("opcExistencia"));
    EXPECT_TRUE(textos().isEmpty()) << textos().join(QLatin1Char('|')).toStdString();
    // The window title is the menu item's caption, not the definition's EXISTENCIAS.
    EXPECT_EQ(titulo, QStringLiteral("REPORTE DE EXISTENCIAS "));
    EXPECT_TRUE(textosReporte.contains(QStringLiteral("CENTRO"))) << textosReporte.join(QLatin1Char('|')).toStdString();
    // The session fills the parameters: week 11 and the working date 11/03/2025.
    EXPECT_TRUE(textosReporte.join(QLatin1Char('|')).contains(QStringLiteral("ADMINISTRADOR DEMO semana 11 del 11/03/2025")))
        << textosReporte.join(QLatin1Char('|')).toStdString();
}
