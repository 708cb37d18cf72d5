#include "server/schema.h"
#include "session/claves.h"
#include "session/dataaccess.h"
#include "session/frmkey.h"
#include "session/main_window.h"
#include "session/sesion.h"
#include "studio/frmprincipalQTAStudio.h"
#include "support/dbtest.h"
#include "support/ventanas_abiertas.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

using namespace kelba;

// The whole start: login window, studio console with its load step, log-out.
class ArranqueTest : public test::DbTest {
protected:
    void SetUp() override {
        test::DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        setLimitesClaveMinimos(true);
        setConsolaInicial([]() -> QWidget* { return frmprincipalQTAStudio::Abrir(); });
        conn().exec(QStringLiteral("INSERT INTO razon (bdplan, ln01, ln02, bdciud, CarreraVar, libre, minimoins) "
                                   "VALUES (1, 'KELBA', 'CENTRO', 'GUADALAJARA', 'Chef', 0, 300)"));
        conn().exec(QStringLiteral("INSERT INTO parametros (id, bdversQTA) VALUES (1, 1.08)"));
        conn().exec(QStringLiteral("INSERT INTO personal (bdno, bdnomb, bdcont, bdpues, bdplan, bdstat) "
                                   "VALUES (2, 'CAJERO DEMO', ?, 100, 1, 1)"),
                    {hashClave(QStringLiteral("cajero"))});
        server::createCalendarTables(conn(), 2025);
        conn().exec(QStringLiteral("INSERT INTO calendario2025 (bdsema, bdfini, bdffin) VALUES (10, ?, ?)"),
                    {QDate(2025, 3, 10), QDate(2025, 3, 16)});
        conn().exec(QStringLiteral("INSERT INTO calendario2025Mensual (bdsema, bdfini, bdffin) VALUES (3, ?, ?)"),
                    {QDate(2025, 3, 1), QDate(2025, 3, 31)});
        db::Connection::pinServerNow(QDateTime(QDate(2025, 3, 11), QTime(10, 0)));
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("kelba::frmkey") || w->inherits("kelba::frmprincipalQTAStudio")) delete w;
        setConsolaInicial(nullptr);
        setLimitesClaveMinimos(false);
        test::DbTest::TearDown();
    }
    template <typename T>
    static QList<T*> abiertas() {
        return test::VentanasAbiertas<T>();
    }
    static void entrar() {
        auto login = abiertas<frmkey>();
        ASSERT_EQ(login.size(), 1);
        login[0]->txtUserName->setText(QStringLiteral("2"));
        login[0]->txtpassword->setText(QStringLiteral("cajero"));
        login[0]->btnaceptar->click();
    }
};
KELBA_DB_TEST_SUITE(ArranqueTest);

TEST_P(ArranqueTest, LoginOpensTheConsoleAndLogOutShowsTheLoginAgain) {
    Main();
    entrar();
    auto consolas = abiertas<frmprincipalQTAStudio>();
    ASSERT_EQ(consolas.size(), 1) << ui.script.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(abiertas<frmkey>().isEmpty());
    EXPECT_EQ(sesion().intSemanaActual, 10);
    EXPECT_EQ(consolas[0]->Panel1->text(), QStringLiteral("Hoy es martes, 11 marzo 2025  Semana (10) Mes(3)"));
    EXPECT_EQ(consolas[0]->Panel2->text(), QStringLiteral("Velmora Studio QTA Ver. 1.08"));
    EXPECT_EQ(consolas[0]->Panel3->text(), QStringLiteral("Sesion de: CAJERO DEMO"));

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
    db::Connection::pinServerNow(QDateTime(QDate(2025, 12, 30), QTime(10, 0)));  // no calendar holds it
    Main();
    entrar();
    EXPECT_TRUE(abiertas<frmprincipalQTAStudio>().isEmpty());
    EXPECT_EQ(abiertas<frmkey>().size(), 1);
    ASSERT_EQ(ui.script.messages.size(), 1);
    EXPECT_EQ(ui.script.messages[0].title, QStringLiteral("Atención"));
}

TEST_P(ArranqueTest, LoginAndConsoleLoadTakeAHandfulOfRoundTrips) {
    cnConexion.close();  // as at the start of the program: the login connects
    Main();
    entrar();
    ASSERT_EQ(abiertas<frmprincipalQTAStudio>().size(), 1) << ui.script.texts().join(QLatin1Char('|')).toStdString();
    // PostgreSQL: start-up and one flight for the login; which tables exist and
    // one flight for the load; the cart.
    if (isPg()) {
        EXPECT_LE(cnConexion.roundTrips(), 5);
    } else {
        EXPECT_LE(cnConexion.roundTrips(), 10);
    }
}
