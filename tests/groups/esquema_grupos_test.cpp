// A database whose presentados registers were made by the weekly
// maintenance's first tables (credential and campus alone) is upgraded in
// place: its rows stay, now one per credential and campus, without a start.
#include "server/schema.h"
#include "support/dbtest.h"

using namespace kelba;

class EsquemaGruposTest : public test::DbTest {
protected:
    bool createSchema() const override { return false; }
};
KELBA_DB_TEST_SUITE(EsquemaGruposTest);

TEST_P(EsquemaGruposTest, TheMaintenancesRegistersGainTheirColumnsAndKeepTheirRows) {
    QList<server::SchemaPart> antes = server::allSchemaParts();
    for (server::SchemaPart& p : antes)
        if (p.name == QLatin1String("groups")) p.steps = p.steps.mid(0, 1);
    server::ensureSchema(conn(), antes);
    conn().execScript(QStringLiteral(
        "INSERT INTO presentados (bdcred, bdplan) VALUES ('250101A01', 1);"
        "INSERT INTO presentados (bdcred, bdplan) VALUES ('250101A01 ', 1);"
        "INSERT INTO presentados (bdcred, bdplan) VALUES ('250102A02', 2);"
        "INSERT INTO presentadosBeza (bdcred, bdplan) VALUES ('250101A01', 1)"));

    server::ensureSchema(conn());
    // Upgraded past the registers' step to the part's latest.
    int ultima = 0;
    for (const server::SchemaPart& p : server::allSchemaParts())
        if (p.name == QLatin1String("groups")) ultima = p.steps.last().version;
    EXPECT_GE(ultima, 2);
    EXPECT_EQ(server::schemaVersion(conn(), QStringLiteral("groups")), ultima);
    const db::Recordset r =
        conn().query(QStringLiteral("SELECT idno, bdcred, bdplan, bdnini, bdfpre, bdusua FROM presentados ORDER BY bdcred"));
    ASSERT_EQ(r.recordCount(), 2);
    EXPECT_EQ(r.value(0, 1).toString(), QStringLiteral("250101A01"));
    EXPECT_EQ(r.value(1, 1).toString(), QStringLiteral("250102A02"));
    EXPECT_GT(r.value(0, 0).toLongLong(), 0);
    EXPECT_EQ(r.value(0, 3).toString(), QString());
    EXPECT_TRUE(r.value(0, 4).isNull());
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM vPresentados")).toInt(), 3);
    // Now a register holds a student once per start and campus.
    conn().exec(QStringLiteral("INSERT INTO presentados (bdcred, bdfpre, bdnini, bdplan, bdusua) VALUES ('250101A01', '2025-03-05', 'MAR 25', 1, 27)"));
    EXPECT_THROW(conn().exec(QStringLiteral("INSERT INTO presentados (bdcred, bdfpre, bdnini, bdplan, bdusua) "
                                            "VALUES ('250101A01', '2025-03-06', 'MAR 25', 1, 28)")),
                 db::DbError);
    // And a start once per name and campus.
    conn().exec(QStringLiteral("INSERT INTO inicios (bdnini, bdfeci, bdfecf, bdplan) VALUES ('MAR 25', '2025-03-01', '2025-03-15', 1)"));
    EXPECT_THROW(conn().exec(QStringLiteral("INSERT INTO inicios (bdnini, bdfeci, bdfecf, bdplan) VALUES ('MAR 25', '2025-04-01', '2025-04-15', 1)")),
                 db::DbError);
}
