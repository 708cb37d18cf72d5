// Money is written only inside a money save's transaction by the program's
// sessions: whatever code of the program sends a write of a money table
// outside one (a window's own transaction, a statement on its own) is refused
// by the database, on both backends alike, and nothing of it stays. The
// school's own tools, which open no session of the program, write as ever.
#include "platform/db/db.h"
#include "platform/db/money_guard.h"
#include "server/schema.h"
#include "support/dbtest.h"
#include "support/grabacion_directa.h"
#include "support/herramientas_escuela.h"

using namespace kelba;

namespace {

class DineroSinGrabacionTest : public test::DbTest {
protected:
    // A workstation of the program: its connections write money in saves alone.
    std::unique_ptr<db::Connection> estacion() {
        db::ConnectionSettings s = settings();
        s.moneyOutsideSaves = false;
        auto c = std::make_unique<db::Connection>();
        EXPECT_TRUE(c->open(s));
        return c;
    }
    int cuenta(const QString& tabla) {
        return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabla)).toInt();
    }
    static db::Statement otroIngreso(int folio) {
        return {QStringLiteral("INSERT INTO OtrosIngresos (Folio, PlantelId, Credencial) VALUES (?, 1, 'X')"), {folio}};
    }
};
KELBA_DB_TEST_SUITE(DineroSinGrabacionTest);

}  // namespace

TEST_P(DineroSinGrabacionTest, AWriteOfMoneyOutsideASaveIsRefusedAndLeavesNothing) {
    {
        const auto dinero = fixtureMoney();
        conn().exec(otroIngreso(7));
        conn().exec(QStringLiteral("INSERT INTO productExitencia (idProduct, idPlantel, existencia, precio) VALUES ('P', 1, 5, "
                                   "10)"));
    }
    // The tests' program connection guards money as the program's own opening does.
    EXPECT_THROW(conn().exec(otroIngreso(6)), db::DbError);
    const auto c = estacion();
    struct Caso {
        const char* nombre;
        bool enTransaccion;
        db::Statement escritura;
        QString tabla;
    };
    const QList<Caso> casos{
        {"an insert in a window's own transaction", true, otroIngreso(8), QStringLiteral("OtrosIngresos")},
        {"an insert on its own", false, otroIngreso(9), QStringLiteral("OtrosIngresos")},
        {"an update in a transaction",
         true,
         {QStringLiteral("UPDATE OtrosIngresos SET Credencial = 'Y' WHERE Folio = 7"), {}},
         QStringLiteral("OtrosIngresos")},
        {"a delete on its own", false, {QStringLiteral("DELETE FROM OtrosIngresos"), {}}, QStringLiteral("OtrosIngresos")},
        {"a stock update",
         false,
         {QStringLiteral("UPDATE productExitencia SET existencia = existencia - 1"), {}},
         QStringLiteral("productExitencia")},
        {"a tuition row", true,
         {QStringLiteral("INSERT INTO cobros (bdcred, bdplan, bdcome, bdspag, bdavig, bdimpc) VALUES ('A1', 1, 'C', 3, 2026, 350)"),
          {}},
         QStringLiteral("cobros")},
        {"a SEP payment", false,
         {QStringLiteral("INSERT INTO sep (bdcred, bdplan, bdarea, bdnuco, bdimp, bdfoli) VALUES ('A1', 1, 'com', 1, 450, 1)"), {}},
         QStringLiteral("sep")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const int antes = cuenta(caso.tabla);
        try {
            if (caso.enTransaccion) {
                db::Transaction tx(*c);
                c->exec(caso.escritura.sql, caso.escritura.params);
                tx.commit();
            } else {
                c->exec(caso.escritura.sql, caso.escritura.params);
            }
            ADD_FAILURE() << "written";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.text(), db::moneyOutsideSaveMessage());
        }
        EXPECT_FALSE(c->inTransaction());
        EXPECT_EQ(cuenta(caso.tabla), antes);
    }
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT Credencial FROM OtrosIngresos WHERE Folio = 7")).toString(),
              QStringLiteral("X"));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT existencia FROM productExitencia")).toInt(), 5);
    // What is no money is written as ever.
    c->exec(QStringLiteral("INSERT INTO carreras (bdno, bdcarr, bdtipo) VALUES (9901, 'PRUEBA', 1)"));
}

TEST_P(DineroSinGrabacionTest, ASaveWritesMoneyAndTheConnectionIsGuardedAgainAfterIt) {
    const auto c = estacion();
    EXPECT_EQ(test::correrGrabacion(*c,
                                    [](db::SaveTx&) {
                                        return db::Commit<int>::known(QStringLiteral("el folio 20"), 20, {otroIngreso(20)});
                                    }),
              20);
    EXPECT_EQ(cuenta(QStringLiteral("OtrosIngresos")), 1);
    // The save's leave ended with its transaction.
    EXPECT_THROW(c->exec(otroIngreso(21).sql, otroIngreso(21).params), db::DbError);
    // A work that says it writes money with no save (a schema upgrade) may,
    // while it says so; then no more.
    {
        const db::MoneyOutsideSaves sinGrabacion(*c);
        c->exec(otroIngreso(22).sql, otroIngreso(22).params);
    }
    EXPECT_THROW(c->exec(otroIngreso(23).sql, otroIngreso(23).params), db::DbError);
    EXPECT_EQ(cuenta(QStringLiteral("OtrosIngresos")), 2);
}

TEST_P(DineroSinGrabacionTest, TheDatabaseNamesTheTablesItGuards) {
    QStringList guardadas;
    for (const auto& fila : conn().query(QStringLiteral("SELECT tabla FROM tablas_de_dinero")).rows())
        guardadas << fila.value(0).toString();
    QStringList esperadas = server::tablasDeDinero();
    guardadas.sort(Qt::CaseInsensitive);
    esperadas.sort(Qt::CaseInsensitive);
    EXPECT_EQ(guardadas, esperadas);
}

// The guard guards the program's sessions: the school's own tools (psql, the
// sqlite3 shell) write money as ever, also under the empty search path
// pg_dump's output runs with, while the program's sessions stay refused.
TEST_P(DineroSinGrabacionTest, TheSchoolsOwnToolsWriteMoneyAsEver) {
    fixture().exec(otroIngreso(7));
    QString sql = QStringLiteral(
        "INSERT INTO OtrosIngresos (Folio, PlantelId, Credencial) VALUES (30, 1, 'X');\n"
        "UPDATE OtrosIngresos SET Credencial = 'Y' WHERE Folio = 7;\n"
        "DELETE FROM OtrosIngresos WHERE Folio = 30;\n"
        "INSERT INTO productExitencia (idProduct, idPlantel, existencia, precio) VALUES ('P', 1, 5, 10);\n");
    if (isPg()) {
        // As pg_dump's output sets it: nothing found but by its schema's name.
        const QString esquema = conn().scalar(QStringLiteral("SELECT current_schema()")).toString();
        sql += QStringLiteral(
                   "SELECT pg_catalog.set_config('search_path', '', false);\n"
                   "INSERT INTO %1.otrosingresos (Folio, PlantelId, Credencial) VALUES (31, 1, 'Z');\n")
                   .arg(esquema);
    }
    const test::SalidaHerramienta dicho = test::correrSql(settings(), sql);
    ASSERT_EQ(dicho.codigo, 0) << dicho.todo().toStdString();
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT Credencial FROM OtrosIngresos WHERE Folio = 7")).toString(),
              QStringLiteral("Y"));
    EXPECT_EQ(cuenta(QStringLiteral("OtrosIngresos")), isPg() ? 2 : 1);
    EXPECT_EQ(cuenta(QStringLiteral("productExitencia")), 1);

    const auto c = estacion();
    try {
        c->exec(QStringLiteral("UPDATE OtrosIngresos SET Credencial = 'W' WHERE Folio = 7"));
        ADD_FAILURE() << "written";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.text(), db::moneyOutsideSaveMessage());
    }
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT Credencial FROM OtrosIngresos WHERE Folio = 7")).toString(),
              QStringLiteral("Y"));
}

// The guard's own words reach no tool's session; one that takes the
// program's mark by hand is refused in Spanish, with what to do instead.
TEST_P(DineroSinGrabacionTest, ASessionThatTakesTheProgramsMarkByHandIsToldInSpanishWhatToDo) {
    if (!isPg()) GTEST_SKIP() << "the sqlite3 shell takes no mark of the program's";
    const QString esquema = conn().scalar(QStringLiteral("SELECT current_schema()")).toString();
    for (const QString& sql :
         {QStringLiteral("INSERT INTO OtrosIngresos (Folio, PlantelId, Credencial) VALUES (40, 1, 'X');"),
          QStringLiteral("SELECT pg_catalog.set_config('search_path', '', false);\n"
                         "INSERT INTO %1.otrosingresos (Folio, PlantelId, Credencial) VALUES (40, 1, 'X');")
              .arg(esquema)}) {
        SCOPED_TRACE(sql.toStdString());
        const test::SalidaHerramienta dicho =
            test::correrSql(settings(), sql, QStringLiteral("-c kelba.programa=si"));
        EXPECT_NE(dicho.codigo, 0);
        EXPECT_TRUE(dicho.err.contains(QStringLiteral(
            "ERROR:  KB001: Se intentó grabar dinero fuera de una grabación del programa (tabla otrosingresos); no se "
            "grabó nada.")))
            << dicho.err.toStdString();
        EXPECT_TRUE(dicho.err.contains(QStringLiteral(
            "HINT:  Esta sesión lleva la marca de las sesiones del programa (kelba.programa = si), que graban el "
            "dinero solo dentro de la llamada que lo graba. Una corrección a mano se hace en una sesión sin esa marca "
            "(psql, pg_dump y pg_restore no la llevan): el README lo explica en \"Backups, restores and "
            "corrections\".")))
            << dicho.err.toStdString();
    }
    EXPECT_EQ(cuenta(QStringLiteral("OtrosIngresos")), 0);
}
