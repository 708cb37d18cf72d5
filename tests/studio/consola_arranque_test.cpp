/*
 * Drives the program's start from the login window to the studio console and back, against a
 * seeded database. SetUp writes campus 1, the version parameter, a cashier with a hashed password,
 * the week and month calendar rows, and a pinned server time, and it registers the console as the
 * window that a login opens. Each test calls Main, types the cashier's credentials through entrar,
 * and then counts the top-level windows of each class. TearDown deletes any login or console
 * window left open and resets both hooks, so the next test starts with no windows and no console
 * factory. The sale test also runs a fake clock, so that each recorded time and shift can be
 * checked.
 */
#include "platform/print/recorder.h"
#include "server/schema.h"
#include "session/claves.h"
#include "session/dataaccess.h"
#include "session/frmkey.h"
#include "session/main_window.h"
#include "support/reloj_falso.h"
#include "session/sesion.h"
#include "studio/frmprincipalQTAStudio.h"
#include "support/dbtest.h"
#include "support/escuela.h"
#include "support/ventanas_abiertas.h"
#include "support/disposicion.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

using namespace kelba;
using namespace kelba::studio;
using namespace kelba::session;

// The whole start: login window, studio console with its load step, log-out.
class ArranqueTest : public test::DbTest {
protected:
    void SetUp() override {
        test::DbTest::SetUp();
        // When the base SetUp skipped the test or failed fatally, the seeding below is not run at
        // all.
        if (IsSkipped() || HasFatalFailure()) return;
        setLimitesClaveMinimos(true);
        // Login opens whatever this factory returns. TearDown sets it back to nullptr, so the
        // registration lasts only for this test.
        setConsolaInicial([]() -> QWidget* { return frmprincipalQTAStudio::Abrir(); });
        conn().exec(QStringLiteral("INSERT INTO razon (bdplan, ln01, ln02, bdciud, CarreraVar, libre, minimoins) "
                                   "VALUES (1, 'KELBA', 'CENTRO', 'GUADALAJARA', 'Chef', 0, 300)"));
        // The version 1.08 written here is the one that Panel2 shows later as "Ver. 1.08".
        conn().exec(QStringLiteral("INSERT INTO parametros (id, bdversQTA) VALUES (1, 1.08)"));
        // The cashier is number 2 with password "cajero", the same pair that entrar types. Only
        // the hash is stored, through hashClave.
        conn().exec(QStringLiteral("INSERT INTO personal (bdno, bdnomb, bdcont, bdpues, bdplan, bdstat) "
                                   "VALUES (2, 'CAJERO DEMO', ?, 100, 1, 1)"),
                    {hashClave(QStringLiteral("cajero"))});
        // Week 10 runs from March 10 to 16, and the pinned date of March 11 falls inside it. That
        // is why the session reports intSemanaActual 10 and the panel shows "Semana (10)".
        test::semana(conn(), 2025, 10, QDate(2025, 3, 10), QDate(2025, 3, 16));
        // Monthly row 3 covers all of March, which gives the "Mes(3)" on the console's first
        // panel.
        conn().exec(QStringLiteral("INSERT INTO calendario2025Mensual (bdsema, bdfini, bdffin) VALUES (3, ?, ?)"),
                    {QDate(2025, 3, 1), QDate(2025, 3, 31)});
        // March 11, 2025 is a Tuesday, which matches the "martes" in Panel1. A test that needs
        // another time pins the clock again after this.
        db::Connection::pinServerNow(QDateTime(QDate(2025, 3, 11), QTime(10, 0)));
    }
    void TearDown() override {
        // Login and console windows are top-level. Any left open would be counted by abiertas in
        // the next test, so they are deleted by class name here.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("kelba::session::frmkey") || w->inherits("kelba::studio::frmprincipalQTAStudio")) delete w;
        setConsolaInicial(nullptr);
        setLimitesClaveMinimos(false);
        test::DbTest::TearDown();
    }
    template <typename T>
    static QList<T*> abiertas() {
        return test::VentanasAbiertas<T>();
    }
    // Exactly one login window must be open. Its user, password and accept button are filled and
    // clicked as a cashier would.
    static void entrar() {
        auto login = abiertas<frmkey>();
        ASSERT_EQ(login.size(), 1);
        login[0]->txtUserName->setText(QStringLiteral("2"));
        login[0]->txtpassword->setText(QStringLiteral("cajero"));
        login[0]->btnaceptar->click();
    }
};
KELBA_DB_TEST_SUITE(ArranqueTest);

// One full round: log in, check the three panels, log out through the menu action, then log in
// again from the fresh login window.
TEST_P(ArranqueTest, LoginOpensTheConsoleAndLogOutShowsTheLoginAgain) {
    Main();
    entrar();
    auto consolas = abiertas<frmprincipalQTAStudio>();
    // On failure, every text the scripted UI showed is printed, so the reason the console did not
    // open can be seen.
    ASSERT_EQ(consolas.size(), 1) << ui.script.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(abiertas<frmkey>().isEmpty());
    EXPECT_EQ(sesion().intSemanaActual, 10);
    EXPECT_EQ(consolas[0]->Panel1->text(), QStringLiteral("Hoy es martes, 11 marzo 2025  Semana (10) Mes(3)"));
    EXPECT_EQ(consolas[0]->Panel2->text(), QStringLiteral("Velmora Studio QTA Ver. 1.08"));
    EXPECT_EQ(consolas[0]->Panel3->text(), QStringLiteral("Sesion de: CAJERO DEMO"));

    // Logging out closes the console, reopens an empty login window and leaves the session's
    // server name as "Enlace1".
    consolas[0]->opcCerrarSesion->trigger();
    EXPECT_TRUE(abiertas<frmprincipalQTAStudio>().isEmpty());
    auto login = abiertas<frmkey>();
    ASSERT_EQ(login.size(), 1);
    EXPECT_TRUE(login[0]->txtUserName->text().isEmpty());
    EXPECT_EQ(sesion().strServidor, QStringLiteral("Enlace1"));
    entrar();
    EXPECT_EQ(abiertas<frmprincipalQTAStudio>().size(), 1);
}

TEST_P(ArranqueTest, ConsoleThatCannotLoadLeavesTheLoginOpen) {
    // No seeded week or month row covers December 30, so the console's load step fails. Login
    // stays open with a single "Atención" message.
    db::Connection::pinServerNow(QDateTime(QDate(2025, 12, 30), QTime(10, 0)));  // no calendar holds it
    Main();
    entrar();
    EXPECT_TRUE(abiertas<frmprincipalQTAStudio>().isEmpty());
    EXPECT_EQ(abiertas<frmkey>().size(), 1);
    ASSERT_EQ(ui.script.messages.size(), 1);
    EXPECT_EQ(ui.script.messages[0].title, QStringLiteral("Atención"));
}

TEST_P(ArranqueTest, LoginAndConsoleLoadTakeAHandfulOfRoundTrips) {
    // Closing the shared connection makes the login open it again, so the connection start-up is
    // counted in roundTrips.
    cnConexion.close();  // as at the start of the program: the login connects
    Main();
    entrar();
    ASSERT_EQ(abiertas<frmprincipalQTAStudio>().size(), 1) << ui.script.texts().join(QLatin1Char('|')).toStdString();
    // PostgreSQL: start-up and one flight for the login; which tables exist and
    // one flight for the load with the cart.
    // SQLite counts statements, the read of its schema objects and of the
    // campuses' programmes among them.
    if (isPg()) {
        // PostgreSQL counts network round trips, so its bound is tight. SQLite counts statements,
        // so the bound of 12 below is looser.
        EXPECT_LE(cnConexion.roundTrips(), 4);
    } else {
        EXPECT_LE(cnConexion.roundTrips(), 12);
    }
}

// The ConfigFoliType rows map shift 0 to folio type 2 and shift 1 to type 3 on every weekday
// column. That is why Tipo is checked as 3 exactly when TurnoCobro is 1.
TEST_P(ArranqueTest, EverySaleIsStampedWithTheTimeAndShiftOfItsRecording) {
    // Folio types: morning 2, afternoon 3; the counter console's timer runs the clock.
    conn().exec(QStringLiteral("INSERT INTO ConfigFoliType (bdplan, bdTurn, Day1, Day2, Day3, Day4, Day5, Day6, Day7) "
                               "VALUES (1, 0, 2, 2, 2, 2, 2, 2, 2), (1, 1, 3, 3, 3, 3, 3, 3, 3)"));
    test::RelojFalso reloj;
    // Adding to this reference moves the fake clock that the console's one-second timer reads.
    qint64& ahora = reloj.ms;
    print::ScopedRecorder impresora;
    // Each case gives the login time, then seconds and expected time per sale. For example,
    // 11:58:00 plus 90 s is 11:59:30 on shift 0, and a further 31 s is 12:00:01 on shift 1. So the
    // shift comes from the moment of recording, not from the login.
    const struct {
        QTime login;
        QList<std::pair<qint64, QTime>> ventas;  // seconds after the previous step, time recorded
        QList<int> turnos;
    } casos[] = {
        {QTime(16, 25, 56), {{150, QTime(16, 28, 26)}, {60, QTime(16, 29, 26)}}, {1, 1}},
        {QTime(11, 58, 0), {{90, QTime(11, 59, 30)}, {31, QTime(12, 0, 1)}}, {0, 1}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.login.toString().toStdString());
        // Each case starts with an empty OtrosIngresos, so the row count and the order by id cover
        // only that case's sales.
        fixture().exec(QStringLiteral("DELETE FROM OtrosIngresos"));
        db::Connection::pinServerNow(QDateTime(QDate(2025, 3, 11), c.login));
        Main();
        entrar();
        auto consolas = abiertas<frmprincipalQTAStudio>();
        ASSERT_EQ(consolas.size(), 1);
        frmprincipalQTAStudio* w = consolas[0];
        EXPECT_TRUE(w->Timer1->isActive());
        EXPECT_EQ(w->Timer1->interval(), 1000);
        for (const auto& [segundos, hora] : c.ventas) {
            ahora += segundos * 1000;
            // Cash of 400 equals the service's price, so each sale goes through with nothing left
            // over.
            w->servicios[8]->click();  // Retoque de pestañas $400
            w->txtefec->setText(QStringLiteral("400"));
            w->SSCommand8->click();
        }
        const db::Recordset r =
            conn().query(QStringLiteral("SELECT HoraCobro, TurnoCobro, Tipo, FechaCobro FROM OtrosIngresos ORDER BY id"));
        ASSERT_EQ(r.recordCount(), c.ventas.size()) << ui.script.texts().join(QLatin1Char('|')).toStdString();
        for (int i = 0; i < r.recordCount(); ++i) {
            // Each row is read from a copy moved to row i. The loop reads r only through these
            // copies.
            db::Recordset f = r;
            f.move(i);
            EXPECT_EQ(f.time(QStringLiteral("HoraCobro")), c.ventas[i].second) << i;
            EXPECT_EQ(f.toInt(QStringLiteral("TurnoCobro")), c.turnos[i]) << i;
            EXPECT_EQ(f.toInt(QStringLiteral("Tipo")), c.turnos[i] == 1 ? 3 : 2) << i;
            EXPECT_EQ(f.date(QStringLiteral("FechaCobro")), QDate(2025, 3, 11)) << i;
        }
        // Logging out reopens a login window. It is deleted so that the next case's Main leaves
        // exactly the one window that entrar asserts on.
        w->opcCerrarSesion->trigger();
        for (frmkey* k : abiertas<frmkey>()) delete k;
    }
}

// This runs without the database. It checks every caption in the default form, then again after
// btncambiar switches the login to its other layout.
TEST(LoginDisposicion, EveryCaptionOfTheLoginFits) {
    frmkey w;
    test::ComprobarTextosCompletos(&w, kelba::session::frmkey::kNombreVentana);
    w.btncambiar->click();
    test::ComprobarTextosCompletos(&w, QStringLiteral("frmkey abierto"));
}
