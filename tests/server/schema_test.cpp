#include "server/schema.h"
#include "session/dataaccess.h"
#include "support/dbtest.h"
#include "support/escuela.h"
#include "support/esquema_anterior.h"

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

// A database of a program whose modules named no programme: the upgrade
// gives the catalogue its column and every list view its filter, and each
// list offers what it offered (every module), a campus's own programme's too.
TEST_P(SchemaUpgradeTest, TheModuleListsOfAnOlderDatabaseStayWhole) {
    server::ensureSchema(conn(), test::partesHasta({{QStringLiteral("config"), 2},
                                                    {QStringLiteral("listas"), 1},
                                                    {QStringLiteral("students"), 4}}));
    conn().exec(QStringLiteral("INSERT INTO modulos (bdno, bdmodu) VALUES (1, 'MODULO 1'), (20, 'COCINA BASICA'), "
                               "(1000, 'NO ASIGNADO')"));
    test::plantelConRecibo(conn(), 2, {{QStringLiteral("CarreraVar"), QStringLiteral("Diseño")}});
    // The campus's list as the older program made it.
    conn().exec(QStringLiteral("CREATE VIEW vModulosDiseño AS SELECT bdno, bdmodu FROM modulos"));
    conn().exec(QStringLiteral("CREATE VIEW vHDiseño AS SELECT bdno, bdhora FROM horarios"));

    server::ensureSchema(conn());
    EXPECT_TRUE(conn().columnExists(QStringLiteral("modulos"), QStringLiteral("programa")));
    for (const char* v : {"vModulosComputacion", "vModulosChef", "vModulosDiseño"}) {
        QList<int> modulos;
        for (const auto& f : conn().query(QStringLiteral("SELECT bdno FROM %1 ORDER BY bdno").arg(QString::fromUtf8(v))).rows())
            modulos << f.value(0).toInt();
        EXPECT_EQ(modulos, (QList<int>{1, 20, 1000})) << v;
    }
    // Each view in the form a new database has: nothing to make again.
    const QList<db::StatementResult> r = conn().batch(server::sentenciasEsquemaEnLaBase(conn()));
    QStringList faltan;
    for (const server::ObjetoEsquema& o : server::objetosPorRehacer(r[0].rows, r[1].rows)) faltan << o.descripcion();
    EXPECT_EQ(faltan, QStringList());
}

// A database whose lists compared a module's programme as written: the
// upgrade makes every list compare it as the start file does, trimmed and
// without case or accents, a campus's own list too, in the form a new
// database has.
TEST_P(SchemaUpgradeTest, TheListsOfAnOlderDatabaseCompareTheProgrammeAsTheStartFileDoes) {
    server::ensureSchema(conn(), test::partesHasta({{QStringLiteral("listas"), 2}, {QStringLiteral("students"), 5}}));
    conn().exec(QStringLiteral("INSERT INTO modulos (bdno, bdmodu, programa) VALUES (1, 'MODULO 1', 'computacion'), "
                               "(2, 'MODULO 2', 'Computacion'), (3, 'MODULO 3', 'COMPUTACIÓN'), (20, 'COCINA', 'CHEF'), "
                               "(30, 'BOCETO', ' diseño '), (40, 'CORTE', 'Barberia'), (1000, 'NO ASIGNADO', NULL)"));
    test::plantelConRecibo(conn(), 2, {{QStringLiteral("CarreraVar"), QStringLiteral("Diseño")}});
    // The campus's list as the older program made it.
    conn().exec(QStringLiteral("CREATE VIEW vModulosDiseño AS SELECT bdno, bdmodu FROM modulos "
                               "WHERE COALESCE(programa, '') IN ('', 'Diseño')"));
    conn().exec(QStringLiteral("CREATE VIEW vHDiseño AS SELECT bdno, bdhora FROM horarios"));

    server::ensureSchema(conn());
    const struct {
        const char* vista;
        QList<int> modulos;
    } listas[] = {{"vModulosComputacion", {1, 2, 3, 1000}}, {"vModulosChef", {20, 1000}}, {"vModulosDiseño", {30, 1000}}};
    for (const auto& l : listas) {
        QList<int> modulos;
        for (const auto& f :
             conn().query(QStringLiteral("SELECT bdno FROM %1 ORDER BY bdno").arg(QString::fromUtf8(l.vista))).rows())
            modulos << f.value(0).toInt();
        EXPECT_EQ(modulos, l.modulos) << l.vista;
    }
    const QList<db::StatementResult> r = conn().batch(server::sentenciasEsquemaEnLaBase(conn()));
    QStringList faltan;
    for (const server::ObjetoEsquema& o : server::objetosPorRehacer(r[0].rows, r[1].rows)) faltan << o.descripcion();
    EXPECT_EQ(faltan, QStringList());
}

// A database whose cancellation logs keep no day for a first payment's
// cancellation nor the receipts' concepts: the upgrade gives both logs their
// columns and keeps every row as it was, the new columns empty, so that the
// week's report can tell a row logged before from one logged since.
TEST_P(SchemaUpgradeTest, TheCancellationLogsOfAnOlderDatabaseKeepTheirRows) {
    server::ensureSchema(conn(), test::partesHasta({{QStringLiteral("receipts"), 1}}));
    ASSERT_EQ(server::schemaVersion(conn(), QStringLiteral("receipts")), 1);
    conn().exec(QStringLiteral("INSERT INTO cancelaAbono (NoFolio, TipoFolio, TipoCanc, usuario, comenta, plantel, "
                               "IdPrimerPag) VALUES (302, 0, 'CANCCPCI', 27, 'ALTA EQUIVOCADA', 1, 5)"));
    conn().exec(QStringLiteral("INSERT INTO cancelaciones (bdfoli, bdusua, bdfcan, bdhcan, bdcomen, bdtipo, bdplan) "
                               "VALUES (298, 27, '2026-12-21', '09:15', 'DUPLICADO', 0, 1)"));
    server::ensureSchema(conn());
    EXPECT_EQ(server::schemaVersion(conn(), QStringLiteral("receipts")), 2);
    const db::Recordset a = conn().query(
        QStringLiteral("SELECT NoFolio, comenta, IdPrimerPag, FechaCanc, HoraCanc, Concepto FROM cancelaAbono"));
    ASSERT_EQ(a.recordCount(), 1);
    EXPECT_EQ(a.toInt(QStringLiteral("NoFolio")), 302);
    EXPECT_EQ(a.text(QStringLiteral("comenta")), QStringLiteral("ALTA EQUIVOCADA"));
    EXPECT_EQ(a.toInt(QStringLiteral("IdPrimerPag")), 5);
    for (const char* c : {"FechaCanc", "HoraCanc", "Concepto"}) EXPECT_TRUE(a.isNull(QString::fromLatin1(c))) << c;
    const db::Recordset t = conn().query(QStringLiteral("SELECT bdfoli, bdfcan, bdconcepto FROM cancelaciones"));
    ASSERT_EQ(t.recordCount(), 1);
    EXPECT_EQ(t.toInt(QStringLiteral("bdfoli")), 298);
    EXPECT_EQ(t.date(QStringLiteral("bdfcan")), QDate(2026, 12, 21));
    EXPECT_TRUE(t.isNull(QStringLiteral("bdconcepto")));
}
