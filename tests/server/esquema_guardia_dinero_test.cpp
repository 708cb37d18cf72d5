// An older database upgraded in place gets the money guard that guards the
// program's own sessions alone: its older guard refused the school's tools
// too (a restore, a correction by hand in psql); once upgraded they write as
// ever, and the program's sessions are still refused outside a save.
#include "platform/db/money_guard.h"
#include "server/schema.h"
#include "support/dbtest.h"
#include "support/herramientas_escuela.h"

using namespace kelba;

namespace {

class EsquemaGuardiaDineroTest : public test::DbTest {
protected:
    bool createSchema() const override { return false; }
};
KELBA_DB_TEST_SUITE(EsquemaGuardiaDineroTest);

// The guard's function as an older program made it: every session that
// wrote money outside a save's transaction was refused, whatever its tool.
const char* const kGuardiaAnterior =
    "CREATE OR REPLACE FUNCTION kelba_dinero_en_grabacion() RETURNS trigger LANGUAGE plpgsql AS $f$\n"
    "BEGIN\n"
    "  IF coalesce(current_setting('kelba.grabacion', true), '') = '' THEN\n"
    "    RAISE EXCEPTION USING ERRCODE = 'KB001', MESSAGE = 'money written outside a save: ' || TG_TABLE_NAME;\n"
    "  END IF;\n"
    "  RETURN NULL;\n"
    "END\n"
    "$f$";

}  // namespace

TEST_P(EsquemaGuardiaDineroTest, AnOlderDatabasesGuardLeavesTheSchoolsToolsAloneOnceUpgraded) {
    QList<server::SchemaPart> anteriores;
    for (server::SchemaPart p : server::allSchemaParts()) {
        if (p.name == QLatin1String("huellas")) {
            p.steps = p.steps.mid(0, 4);
            p.steps.push_back({5, [](db::Connection& c) {
                                   db::guardMoneyTables(c, server::tablasDeDinero());
                                   if (c.isPg()) c.exec(QString::fromLatin1(kGuardiaAnterior));
                               }});
        }
        anteriores << p;
    }
    server::ensureSchema(conn(), anteriores);
    const QString fila = QStringLiteral("INSERT INTO OtrosIngresos (Folio, PlantelId, Credencial) VALUES (1, 1, 'X');");
    if (isPg()) {
        const test::SalidaHerramienta antes = test::correrSql(settings(), fila);
        EXPECT_NE(antes.codigo, 0);
        EXPECT_TRUE(antes.err.contains(QStringLiteral("money written outside a save: otrosingresos"))) << antes.err.toStdString();
    }

    server::ensureSchema(conn());
    const test::SalidaHerramienta dicho = test::correrSql(settings(), fila);
    EXPECT_EQ(dicho.codigo, 0) << dicho.todo().toStdString();
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM OtrosIngresos")).toInt(), 1);

    db::ConnectionSettings s = settings();
    s.moneyOutsideSaves = false;
    db::Connection estacion;
    ASSERT_TRUE(estacion.open(s));
    try {
        estacion.exec(QStringLiteral("DELETE FROM OtrosIngresos"));
        ADD_FAILURE() << "written";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.text(), db::moneyOutsideSaveMessage());
    }
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM OtrosIngresos")).toInt(), 1);
}
