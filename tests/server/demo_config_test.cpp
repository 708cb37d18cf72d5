/*
 * Loads the demo configuration inside a committed transaction and checks the result. Loading twice
 * leaves every listed table's row count unchanged and keeps the lock and campus rows as expected.
 * The weekly and monthly calendars are then walked day by day over 2025 and 2026, checking that
 * each date falls in exactly one table of each kind.
 */
#include "server/demo.h"
#include "server/schema.h"
#include "support/dbtest.h"

using namespace kelba;

class DemoConfigTest : public test::DbTest {
protected:
    // The load and commit happen before any count, so the counts read committed data.
    void cargar(const QDate& hoy) {
        db::Transaction tx(conn());
        server::cargarDemoConfig(conn(), hoy);
        tx.commit();
    }
    int cuenta(const QString& tabla) {
        return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabla)).toInt();
    }
    // Year tables that hold the date.
    QList<int> aniosDe(const QDate& d, const QList<int>& anios) {
        QList<int> out;
        for (int a : anios)
            if (conn().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE bdfini <= ? AND bdffin >= ?").arg(server::calendarTable(a)),
                              {d, d})
                    .toInt() > 0)
                out << a;
        return out;
    }
};
KELBA_DB_TEST_SUITE(DemoConfigTest);

TEST_P(DemoConfigTest, LoadingTwiceChangesNothing) {
    const QDate hoy(2025, 6, 18);
    cargar(hoy);
    const QStringList tablas{QStringLiteral("razon"), QStringLiteral("folios"), QStringLiteral("ConfigFoliType"),
                             QStringLiteral("parametros"), QStringLiteral("iva"), QStringLiteral("calendario2025"),
                             QStringLiteral("calendario2026Mensual"), QStringLiteral("vacLV"), QStringLiteral("semanasprincipal"),
                             QStringLiteral("estatus"), QStringLiteral("Modulos2"), QStringLiteral("carreras"),
                             QStringLiteral("Aviso"), QStringLiteral("vacconfig"), QStringLiteral("valida1")};
    QList<int> antes;
    for (const QString& t : tablas) antes << cuenta(t);
    cargar(hoy);
    // The stream names the table whose count changed.
    for (int i = 0; i < tablas.size(); ++i) EXPECT_EQ(cuenta(tablas[i]), antes[i]) << tablas[i].toStdString();
    EXPECT_EQ(cuenta(QStringLiteral("valida2")), 1);
    // vali 1 is the value the lock tests count as free, so the lock row is left free.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT vali FROM valida1")).toInt(), 1);
    EXPECT_FALSE(conn().tableExists(QStringLiteral("valida0")));  // row 0 is no campus in service
    const auto rs = conn().query(QStringLiteral("SELECT PLANTEL, NUMERO, MINIMOINS FROM v_PlantelesVigentes ORDER BY NUMERO"));
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.text(QStringLiteral("PLANTEL")), QStringLiteral("PLANTEL CENTRO"));
    // 30000 centavos is 300.00 pesos.
    EXPECT_EQ(rs.centavos(QStringLiteral("MINIMOINS")), 30000);
}

// Every day of both years lies in exactly one weekly and one monthly table,
// weeks run Monday to Sunday numbered from 1, so the console finds any date.
TEST_P(DemoConfigTest, CalendarsCoverEachDayOnce) {
    cargar(QDate(2025, 3, 1));
    // ASSERT stops at the first date covered by zero or several weekly tables, naming that date.
    for (QDate d(2025, 1, 1); d <= QDate(2026, 12, 27); d = d.addDays(1)) {
        ASSERT_EQ(aniosDe(d, {2025, 2026}).size(), 1) << d.toString(Qt::ISODate).toStdString();
        int mensuales = 0;
        for (int a : {2025, 2026})
            mensuales += conn().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE bdfini <= ? AND bdffin >= ?")
                                           .arg(server::monthlyCalendarTable(a)),
                                       {d, d})
                             .toInt();
        ASSERT_EQ(mensuales, 1) << d.toString(Qt::ISODate).toStdString();
    }
    auto rs = conn().query(QStringLiteral("SELECT bdsema, bdfini, bdffin FROM calendario2025 ORDER BY bdsema"));
    EXPECT_EQ(rs.toInt(QStringLiteral("bdsema")), 1);
    EXPECT_EQ(rs.date(QStringLiteral("bdfini")), QDate(2024, 12, 30));  // the Monday of the week of 1 January
    rs.moveLast();
    EXPECT_EQ(rs.toInt(QStringLiteral("bdsema")), 52);
    // Week 52 ends on Sunday, 28 December 2025.
    EXPECT_EQ(rs.date(QStringLiteral("bdffin")), QDate(2025, 12, 28));
    EXPECT_EQ(aniosDe(QDate(2025, 12, 30), {2025, 2026}), QList<int>{2026});  // after the last week: next year's table
    // Week 1 starts on 30 December 2024, so week 9 runs from 24 February to 2 March 2025 and holds
    // 1 March.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT bdini FROM semanasprincipal WHERE bdanyo = 2025 AND bdmes = 3")).toInt(), 9);
}
