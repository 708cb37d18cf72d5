#include "server/schema.h"
#include "session/dataaccess.h"
#include "support/dbtest.h"

using namespace kelba;

class SchemaUpgradeTest : public test::DbTest {
protected:
    bool createSchema() const override { return false; }
};
KELBA_DB_TEST_SUITE(SchemaUpgradeTest);

TEST_P(SchemaUpgradeTest, UpgradeFromAnOlderVersionKeepsRows) {
    server::SchemaPart v1{QStringLiteral("prueba"), {{1, [](db::Connection& c) {
        server::ddl(c, QStringLiteral("CREATE TABLE cosa (id %ID%, nombre VARCHAR(20))"));
    }}}};
    server::ensureSchema(conn(), {v1});
    conn().exec(QStringLiteral("INSERT INTO cosa (nombre) VALUES (?)"), {QStringLiteral("vieja")});
    EXPECT_EQ(server::schemaVersion(conn(), QStringLiteral("prueba")), 1);

    server::SchemaPart v2 = v1;
    v2.steps.push_back({2, [](db::Connection& c) {
        c.exec(QStringLiteral("ALTER TABLE cosa ADD COLUMN extra INTEGER DEFAULT 7"));
    }});
    server::ensureSchema(conn(), {v2});
    server::ensureSchema(conn(), {v2});  // a second run changes nothing
    EXPECT_EQ(server::schemaVersion(conn(), QStringLiteral("prueba")), 2);
    auto rs = conn().query(QStringLiteral("SELECT nombre, extra FROM cosa"));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text(QStringLiteral("nombre")), QStringLiteral("vieja"));
    EXPECT_EQ(rs.toInt(QStringLiteral("extra")), 7);
}

TEST_P(SchemaUpgradeTest, AFailingStepLeavesTheOlderVersion) {
    server::SchemaPart p{QStringLiteral("mala"), {{1, [](db::Connection& c) {
        c.exec(QStringLiteral("CREATE TABLE buena (id INTEGER)"));
    }}, {2, [](db::Connection& c) {
        c.exec(QStringLiteral("CREATE TABLE otra (id INTEGER)"));
        c.exec(QStringLiteral("ESTO NO ES SQL"));
    }}}};
    EXPECT_THROW(server::ensureSchema(conn(), {p}), db::DbError);
    EXPECT_EQ(server::schemaVersion(conn(), QStringLiteral("mala")), 1);
    EXPECT_FALSE(conn().tableExists(QStringLiteral("otra")));
    EXPECT_TRUE(conn().tableExists(QStringLiteral("buena")));
}

TEST_P(SchemaUpgradeTest, WholeSchemaCreatesAndFamilyNamesAreChecked) {
    server::ensureSchema(conn());
    EXPECT_EQ(server::calendarTable(2025), QStringLiteral("calendario2025"));
    EXPECT_EQ(server::monthlyCalendarTable(2025), QStringLiteral("calendario2025Mensual"));
    EXPECT_TRUE(server::calendarTable(25).isEmpty());
    EXPECT_EQ(server::vacationTable(QStringLiteral("lv")), QStringLiteral("vacLV"));
    EXPECT_EQ(server::vacationTable(QString()), QStringLiteral("vac"));
    EXPECT_TRUE(server::vacationTable(QStringLiteral("X; DROP")).isEmpty());
    server::createCalendarTables(conn(), 2025);
    server::createCalendarTables(conn(), 2025);
    EXPECT_TRUE(conn().tableExists(QStringLiteral("calendario2025Mensual")));
}
