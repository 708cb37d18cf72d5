// Every index and view the program makes, per campus and per calendar
// included, is held against the database by the schema check, and what
// another tool dropped is made again by it (`kelba-admin init` runs it after
// the steps), on both backends: SQLite compares each object's SQL,
// PostgreSQL its name and makes the object in its server's own form. A table
// of another tool where the program makes a view is named, and nothing made.
#include "server/schema.h"
#include "server/vistas_carrera.h"
#include "support/dbtest.h"
#include "support/escuela.h"

#include <QSet>

using namespace kelba;

namespace {

// The database's objects, "type name" and, where it keeps it, the SQL.
QStringList objetos(db::Connection& c) {
    const db::Statement leer = c.schemaObjectsStatement();
    QStringList out;
    for (const auto& f : c.query(leer.sql, leer.params).rows())
        out << f.value(0).toString() + QLatin1Char(' ') + f.value(1).toString().toLower() + QStringLiteral(": ") +
                   f.value(2).toString();
    out.sort();
    return out;
}

QList<server::ObjetoEsquema> porRehacer(db::Connection& c) {
    const QList<db::StatementResult> r = c.batch(server::sentenciasEsquemaEnLaBase(c));
    return server::objetosPorRehacer(r[0].rows, r[1].rows);
}

// The schema check as `kelba-admin init` runs it, with what it said it made.
QStringList comprobar(db::Connection& c) {
    QStringList dicho;
    server::ensureSchema(c, {}, [&](const server::ObjetoEsquema& o) {
        dicho << o.descripcion() + (o.faltaba ? QStringLiteral(" faltaba") : QStringLiteral(" tenía otra forma"));
    });
    return dicho;
}

}  // namespace

class EsquemaObjetosTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Two campuses of two programmes, and the calendars of a year.
        test::plantelConRecibo(conn(), 1, {{QStringLiteral("CarreraVar"), QStringLiteral("Chef")}});
        test::plantelConRecibo(conn(), 2, {{QStringLiteral("CarreraVar"), QStringLiteral("Diseño")}});
        server::crearVistasCarrera(conn(), QStringLiteral("Diseño"));
        test::semanas(conn(), 2025, QDate(2024, 12, 30), 52);
        test::meses(conn(), 2025);
    }
};
KELBA_DB_TEST_SUITE(EsquemaObjetosTest);

// A database the program made holds every object it makes: nothing to make
// again (on PostgreSQL, every name the program's objects have).
TEST_P(EsquemaObjetosTest, TheProgramsOwnDatabaseHasNothingToMakeAgain) {
    QStringList faltan;
    for (const server::ObjetoEsquema& o : porRehacer(conn())) faltan << o.descripcion();
    EXPECT_EQ(faltan, QStringList());
    EXPECT_EQ(comprobar(conn()), QStringList());
    // The schema makes no trigger: nothing of that kind to lose.
    if (!isPg()) {
        EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger'")).toInt(), 0);
    }
}

// Each kind of object the program makes, dropped as another tool would, is
// made again by the check and said; the database then holds what it held.
TEST_P(EsquemaObjetosTest, EachKindOfObjectDroppedIsMadeAgain) {
    const QStringList antes = objetos(conn());
    const struct {
        const char* que;
        QStringList sql;
        QStringList dicho;
    } casos[] = {
        {"a part's index", {QStringLiteral("DROP INDEX ix_alumnos_nombre_plegado")},
         {QStringLiteral("el índice ix_alumnos_nombre_plegado faltaba")}},
        {"a part's view", {QStringLiteral("DROP VIEW vPagosSep")}, {QStringLiteral("la vista vPagosSep faltaba")}},
        {"a campus's programme views",
         {QStringLiteral("DROP VIEW vModulosDiseño"), QStringLiteral("DROP VIEW vHDiseño")},
         {QStringLiteral("la vista vModulosDiseño faltaba"), QStringLiteral("la vista vHDiseño faltaba")}},
        {"the programme views a part makes", {QStringLiteral("DROP VIEW vModulosChef")},
         {QStringLiteral("la vista vModulosChef faltaba")}},
        {"a calendar's indexes",
         {QStringLiteral("DROP INDEX ix_calendario2025_fechas"), QStringLiteral("DROP INDEX ix_calendario2025Mensual_fechas")},
         {QStringLiteral("el índice ix_calendario2025_fechas faltaba"),
          QStringLiteral("el índice ix_calendario2025Mensual_fechas faltaba")}},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.que);
        for (const QString& sql : k.sql) conn().exec(sql);
        ASSERT_NE(objetos(conn()), antes);
        EXPECT_EQ(comprobar(conn()), k.dicho);
        EXPECT_EQ(objetos(conn()), antes);
        EXPECT_EQ(comprobar(conn()), QStringList());  // a second run finds nothing
    }
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM vModulosDiseño")).toInt(), 0);
}

// The reverse of the above: every index and view the program made in the
// database (its schema parts', its campuses' programme lists, its calendars'
// indexes) is one the check holds, so that the check makes each again once
// another tool dropped them all. An object made beside those lists (a second
// calendar index, a third programme view) would be lost for good.
TEST_P(EsquemaObjetosTest, EveryObjectTheProgramMadeIsMadeAgainOnceAllAreDropped) {
    const QStringList antes = objetos(conn());
    const db::Statement leer = conn().schemaObjectsStatement();
    QStringList vistas, indices;
    for (const auto& f : conn().query(leer.sql, leer.params).rows()) {
        const QString tipo = f.value(0).toString(), nombre = f.value(1).toString();
        if (tipo == QLatin1String("view")) vistas << nombre;
        else if (tipo == QLatin1String("index")) indices << nombre;
        else EXPECT_NE(tipo, QStringLiteral("trigger")) << nombre.toStdString();
    }
    ASSERT_FALSE(vistas.isEmpty());
    ASSERT_FALSE(indices.isEmpty());
    // A view that reads another goes with it on PostgreSQL.
    for (const QString& v : vistas) conn().exec(QStringLiteral("DROP VIEW IF EXISTS \"%1\"%2").arg(v, isPg() ? QStringLiteral(" CASCADE") : QString()));
    for (const QString& i : indices) conn().exec(QStringLiteral("DROP INDEX \"%1\"").arg(i));
    ASSERT_EQ(objetos(conn()).join('\n').count(QStringLiteral("view ")), 0);
    EXPECT_EQ(comprobar(conn()).size(), vistas.size() + indices.size());
    const QStringList despues = objetos(conn());
    QStringList perdidos;
    for (const QString& o : antes)
        if (!despues.contains(o)) perdidos << o;
    EXPECT_EQ(perdidos, QStringList());
    EXPECT_EQ(despues, antes);
    EXPECT_EQ(comprobar(conn()), QStringList());
}

// PostgreSQL: a dropped index only that backend has (the covering index of
// the last payments) is made again in its own form, with another object lost.
TEST_P(EsquemaObjetosTest, PostgresMakesAgainItsOwnFormWithWhatItHasAlone) {
    if (!isPg()) GTEST_SKIP() << "SQLite has no covering index";
    const QStringList antes = objetos(conn());
    ASSERT_TRUE(antes.join('\n').contains(QStringLiteral("index ix_cobros_ultimos")));
    conn().exec(QStringLiteral("DROP INDEX ix_cobros_ultimos"));
    conn().exec(QStringLiteral("DROP VIEW V_DatosAlumno"));
    EXPECT_EQ(comprobar(conn()), (QStringList{QStringLiteral("la vista V_DatosAlumno faltaba"),
                                              QStringLiteral("el índice ix_cobros_ultimos faltaba")}));
    EXPECT_EQ(objetos(conn()), antes);
    const db::Statement definiciones = conn().schemaObjectsStatement(true);
    bool incluye = false;
    for (const auto& f : conn().query(definiciones.sql, definiciones.params).rows())
        if (f.value(1).toString() == QLatin1String("ix_cobros_ultimos")) incluye = f.value(2).toString().contains(QStringLiteral("INCLUDE (bdcome)"));
    EXPECT_TRUE(incluye);
    test::alumno(conn(), {QStringLiteral("250101A01")});
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT bdnomb FROM V_DatosAlumno WHERE bdcred = '250101A01'")).toString(),
              QStringLiteral("ANA"));
}

// A view's name held by another tool's table: the check says what and what
// to do, and makes nothing (the index lost beside it neither); once the table
// is gone, both are made.
TEST_P(EsquemaObjetosTest, AnotherToolsTableWhereAViewBelongsIsNamedAndNothingIsMade) {
    const QStringList antes = objetos(conn());
    conn().exec(QStringLiteral("DROP VIEW vPagosSep"));
    conn().exec(QStringLiteral("CREATE TABLE vPagosSep (folio INTEGER)"));
    conn().exec(QStringLiteral("INSERT INTO vPagosSep (folio) VALUES (7)"));
    conn().exec(QStringLiteral("DROP INDEX ix_alumnos_nombre_plegado"));
    const QString dice = QStringLiteral(
        "La base de datos tiene una tabla vPagosSep donde el programa hace la vista vPagosSep. Esa tabla no es del "
        "programa: cámbiale el nombre o bórrala con la herramienta con que se hizo (guarda antes lo que tenga), y el "
        "programa hará la vista vPagosSep al volver a entrar a la consola o con kelba-admin init.");
    EXPECT_EQ(server::conflictoEsquema(porRehacer(conn())), dice);
    try {
        comprobar(conn());
        ADD_FAILURE() << "hecho sobre la tabla";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.text(), dice + QStringLiteral(" No se cambió nada del esquema."));
    }
    EXPECT_FALSE(conn().inTransaction());
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT folio FROM vPagosSep")).toInt(), 7);
    EXPECT_FALSE(objetos(conn()).join('\n').contains(QStringLiteral("ix_alumnos_nombre_plegado")));

    conn().exec(QStringLiteral("DROP TABLE vPagosSep"));
    EXPECT_EQ(comprobar(conn()), (QStringList{QStringLiteral("el índice ix_alumnos_nombre_plegado faltaba"),
                                              QStringLiteral("la vista vPagosSep faltaba")}));
    EXPECT_EQ(objetos(conn()), antes);
}

// A statement on a view another tool dropped is refused in Spanish, saying
// that nothing was recorded and what brings the view back.
TEST_P(EsquemaObjetosTest, AStatementOnADroppedViewIsRefusedInSpanish) {
    conn().exec(QStringLiteral("DROP VIEW v_SumAbonosParciales"));
    try {
        conn().query(QStringLiteral("SELECT Cobrado FROM v_SumAbonosParciales WHERE bdcred = ?"), {QStringLiteral("250101A01")});
        ADD_FAILURE() << "leída";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.text().toLower(),
                  QStringLiteral("Falta en la base de datos la tabla o vista v_SumAbonosParciales; otra herramienta pudo "
                                 "quitarla. No se grabó nada. Sal de la consola y vuelve a entrar, que al entrar el "
                                 "programa hace de nuevo sus vistas e índices; si vuelve a fallar, avisa al "
                                 "administrador del sistema.")
                      .toLower());
    }
}
