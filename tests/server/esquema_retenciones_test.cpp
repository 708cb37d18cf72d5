// An older database upgraded in place for holds that die with their holder:
// its campus lock tables get the holder's session and lease columns (a lock
// it held is kept, and is free once its holder is gone), and its weekly
// detail rows that two passes at once stored twice are kept once, under the
// key that keeps them so.
#include "server/candado.h"
#include "server/schema.h"
#include "server/schema_parts.h"
#include "support/dbtest.h"

using namespace kelba;

class EsquemaRetencionesTest : public test::DbTest {
protected:
    bool createSchema() const override { return false; }
};
KELBA_DB_TEST_SUITE(EsquemaRetencionesTest);

TEST_P(EsquemaRetencionesTest, AnOlderDatabaseGetsTheHolderColumnsAndTheDetailKey) {
    // The parts as an older database received them: configuration at its
    // first step with a campus lock table of that time, the maintenance at
    // its third, the list views before the modules named their programme.
    QList<server::SchemaPart> anteriores;
    for (server::SchemaPart p : server::allSchemaParts()) {
        if (p.name == QLatin1String("config")) {
            p.steps = {{1, [paso = p.steps[0]](db::Connection& c) {
                paso.apply(c);
                c.exec(QStringLiteral("CREATE TABLE valida3 (id INTEGER NOT NULL PRIMARY KEY, vali INTEGER NOT NULL DEFAULT 1, "
                                      "holder VARCHAR(120), taken_at TIMESTAMP)"));
                c.exec(QStringLiteral("INSERT INTO valida3 (id, vali, holder) VALUES (1, 0, '7@CAJA-9')"));
            }}};
        }
        if (p.name == QLatin1String("lifecycle")) p.steps = p.steps.mid(0, 3);
        if (p.name == QLatin1String("listas")) p.steps = p.steps.mid(0, 1);
        if (p.name == QLatin1String("students")) p.steps = p.steps.mid(0, 4);
        anteriores << p;
    }
    server::ensureSchema(conn(), anteriores);
    ASSERT_EQ(server::schemaVersion(conn(), QStringLiteral("lifecycle")), 3);
    const QString detalle = QStringLiteral("INSERT INTO BalanceDetallado (Credencial, Carrera, SemanasAdeudo, Plantel, Semana, "
                                           "AnioSemana) VALUES (?, 1, ?, 1, 3, 2025)");
    for (const auto& [cred, adeudo] : {std::pair{"250101A01", 2}, std::pair{"250101A01", 2}, std::pair{"250101A02", 1},
                                       std::pair{"250101A01", 2}})
        conn().exec(detalle, {QString::fromLatin1(cred), adeudo});

    server::ensureSchema(conn());
    EXPECT_EQ(server::existingLockTables(conn()), QStringList{QStringLiteral("valida3")});
    for (const char* col : {"pid", "sesion", "vence"})
        EXPECT_TRUE(conn().columnExists(QStringLiteral("valida3"), QString::fromLatin1(col))) << col;
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM BalanceDetallado")).toInt(), 2);
    EXPECT_THROW(conn().exec(detalle, {QStringLiteral("250101A02"), 1}), db::DbError);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT vali FROM mantenimiento_en_curso")).toInt(), 1);
    // The lock an older program held names no session nor lease: no running
    // program of this version holds it, so it is free.
    server::tomarCandado(conn(), 3, QStringLiteral("5@CAJA-1"), 0);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT holder FROM valida3")).toString(), QStringLiteral("5@CAJA-1"));
    // Running it again changes nothing.
    server::ensureSchema(conn());
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT holder FROM valida3")).toString(), QStringLiteral("5@CAJA-1"));
}
