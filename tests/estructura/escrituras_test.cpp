// The one-home rules of writing, read from what runs: SQLite's authorizer
// records each statement's writes with the file that built it
// (support/registro_escrituras.h), and every test process ends by checking
// its record. Here each rule is shown finding a write planted in a file of
// the program (estructura/escrituras_plantadas.cpp), in the forms a reader of
// the source text missed, and letting the stores' own writes pass.
#include "estructura/escrituras_plantadas.h"
#include "support/dbtest.h"
#include "support/registro_escrituras.h"

#include <QCoreApplication>
#include <QProcess>

using namespace kelba;

namespace {

// The record lives in SQLite's authorizer: PostgreSQL runs the same
// statements, built by the same files, and has nothing of its own to show.
class Escrituras : public test::DbTest {
protected:
    void SetUp() override {
        if (GetParam() == db::Backend::PostgreSQL)
            GTEST_SKIP() << "the record of writes is SQLite's authorizer; the SQLite run covers the same statements";
        DbTest::SetUp();
        // The planted writes of money stand for the program's own outside a
        // save, which the money guard refuses (tests/platform): here they
        // run, so that the record shows what each one-home rule finds.
        if (conn().isOpen()) conn().allowMoneyOutsideSaves(true);
    }
};

// "UPDATE academia src/lifecycle/egreso.cpp", sorted: what the rule finds.
QStringList faltasDe(const QList<test::Escritura>& registro) {
    QStringList out;
    for (const test::Escritura& e : test::EscriturasFueraDeSuCasa(registro))
        out << QStringLiteral("%1 %2 %3").arg(e.verbo, e.tabla, e.archivo);
    out.sort();
    return out;
}

std::string registroEscrito(const QList<test::Escritura>& registro) {
    std::string out;
    for (const test::Escritura& e : registro) out += "\n  " + test::describir(e);
    return out;
}

// What a process of its own that ran one test of this suite on SQLite said;
// it must have failed.
QString salidaDeUnaPrueba(const QString& prueba) {
    QProcess hijo;
    hijo.setProcessChannelMode(QProcess::MergedChannels);
    hijo.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--gtest_filter=Db/Escrituras.%1/SQLite").arg(prueba),
                QStringLiteral("--gtest_also_run_disabled_tests")});
    EXPECT_TRUE(hijo.waitForFinished(120000));
    const QString salida = QString::fromUtf8(hijo.readAll());
    EXPECT_EQ(hijo.exitCode(), 1) << salida.toStdString();
    return salida;
}

TEST_P(Escrituras, EachRuleFindsAPlantedWriteAndLetsTheStoresWrite) {
    namespace p = test::plantadas;
    const struct {
        const char* caso;
        void (*escribir)(db::Connection&);
        QStringList faltas;
    } casos[] = {
        {"a status written by the life cycle", p::EstatusEnLifecycle, {QStringLiteral("UPDATE academia src/lifecycle/egreso.cpp")}},
        {"a student inserted by tuition", p::AlumnoEnTuition, {QStringLiteral("INSERT alumnos src/tuition/alta.cpp")}},
        {"tuition rows deleted by receipts, in lower case", p::CobroEnReceipts,
         {QStringLiteral("DELETE cobros src/receipts/cancelar.cpp")}},
        {"an other-income row updated by the SEP cashier", p::OtrosIngresosEnSep,
         {QStringLiteral("UPDATE OtrosIngresos src/sep/cobro_sep.cpp")}},
        {"a SEP payment deleted by the earlier SEP cashier", p::SepEnSepEarlier,
         {QStringLiteral("DELETE sep src/sep_earlier/mitades_sep.cpp")}},
        {"the academic row written by its store", p::AcademiaEnSuCasa, {}},
        {"the student row written by the academic row's store", p::AlumnoEnLaCasaDeAcademia,
         {QStringLiteral("UPDATE alumnos src/students/academia.cpp")}},
        {"the demo's students", p::AcademiaEnElDemo, {}},
        {"the demo's payments are tuition's", p::CobroEnElDemo, {QStringLiteral("INSERT cobros src/server/demo_students.cpp")}},
        {"a read of a shared table", p::LecturaDeAcademia, {}},
        {"a write of a table of one's own", p::FolioEnServer, {}},
        // What the reader of the source did not see.
        {"the verb chosen by a ternary", p::VerboPorTernario, {QStringLiteral("INSERT academia src/lifecycle/reingreso.cpp")}},
        {"QStringBuilder's %", p::TablaConPorcentaje, {QStringLiteral("UPDATE cobros src/receipts/reimpresion.cpp")}},
        {".append() on a temporary", p::AppendDeTemporal, {QStringLiteral("DELETE sep src/sep_earlier/cancelacion.cpp")}},
        {"a statement in an .inc file", p::SentenciaDeUnInc, {QStringLiteral("UPDATE academia src/groups/presentados.inc")}},
        {"the table a #define", p::TablaDeUnDefine, {QStringLiteral("UPDATE alumnos src/tuition/inscripcion.cpp")}},
        {"the statement a #define", p::SentenciaDeUnDefine, {QStringLiteral("DELETE OtrosIngresos src/cuts/corte.cpp")}},
        {"a shared table through a variable of a file allowed tables it does not name", p::TablaEnVariableDeArchivoPermitido,
         {QStringLiteral("DELETE academia src/grades/captura_grupal.cpp")}},
        // Writers given a table, and statements handed on: each counts where it was built.
        {"the db layer's writer given a shared table", p::InsertRowsDeCobros, {QStringLiteral("INSERT cobros src/debtors/deudores.cpp")}},
        {"the db layer's writer called by the table's store", p::InsertRowsEnLaCasaDeCobros, {}},
        {"a table's duplicates deleted outside its store", p::DuplicadosDeOtrosIngresos,
         {QStringLiteral("DELETE OtrosIngresos src/lifecycle/mantenimiento.cpp")}},
        {"a store's statement run by another file", p::SentenciaDeLaCasaCorridaFuera, {}},
        {"another file's statement run by the store", p::SentenciaDeFueraCorridaPorLaCasa,
         {QStringLiteral("UPDATE academia src/lifecycle/mantenimiento.cpp")}},
        {"a store's bare text counts where it is run", p::TextoDeLaCasaCorridoFuera,
         {QStringLiteral("UPDATE academia src/lifecycle/mantenimiento.cpp")}},
        {"a statement deferred to the commit", p::DiferidaEnLifecycle, {QStringLiteral("UPDATE academia src/lifecycle/mantenimiento.cpp")}},
        {"an insert that updates on conflict", p::InsertarOActualizarAlumno,
         {QStringLiteral("INSERT alumnos src/sep/pagadores.cpp"), QStringLiteral("UPDATE alumnos src/sep/pagadores.cpp")}},
        // SQLite compiles each statement anew: one text is placed at each file that runs it.
        {"the same text from two files", p::MismoTextoEnDosArchivos,
         {QStringLiteral("UPDATE academia src/groups/cambios_grupo.cpp"), QStringLiteral("UPDATE academia src/lifecycle/justificacion.cpp")}},
    };
    for (const auto& c : casos) {
        test::EscriturasAparte aparte;
        c.escribir(conn());
        EXPECT_EQ(faltasDe(aparte.escrituras()), c.faltas) << c.caso << registroEscrito(aparte.escrituras());
    }
}

TEST_P(Escrituras, TheRecordSaysTheLineTheStatementAndTheTest) {
    test::EscriturasAparte aparte;
    test::plantadas::EstatusEnLifecycle(conn());
    const QList<test::Escritura> r = aparte.escrituras();
    ASSERT_EQ(r.size(), 1) << registroEscrito(r);
    EXPECT_EQ(r[0].verbo, QStringLiteral("UPDATE"));
    EXPECT_EQ(r[0].tabla, QStringLiteral("academia"));
    EXPECT_EQ(r[0].archivo, QStringLiteral("src/lifecycle/egreso.cpp"));
    EXPECT_EQ(r[0].linea, 2);
    EXPECT_EQ(r[0].sql, QStringLiteral("UPDATE academia SET bdscom = 7 WHERE bdcred = ?"));
    EXPECT_EQ(r[0].prueba, QStringLiteral("Db/Escrituras.TheRecordSaysTheLineTheStatementAndTheTest/SQLite"));
    EXPECT_EQ(test::describir(r[0]),
              "UPDATE academia built at src/lifecycle/egreso.cpp:2, run by "
              "Db/Escrituras.TheRecordSaysTheLineTheStatementAndTheTest/SQLite: "
              "UPDATE academia SET bdscom = 7 WHERE bdcred = ?");
}

TEST_P(Escrituras, ATestsOwnFixtureWritesTheSchoolItTestsOn) {
    test::EscriturasAparte aparte;
    conn().exec(QStringLiteral("INSERT INTO academia (bdcred, bdplan) VALUES (?, ?)"), {QStringLiteral("F0001"), 1});
    const QList<test::Escritura> r = aparte.escrituras();
    ASSERT_EQ(r.size(), 1) << registroEscrito(r);
    EXPECT_EQ(r[0].archivo, QStringLiteral("tests/estructura/escrituras_test.cpp"));
    EXPECT_TRUE(faltasDe(r).isEmpty());
}

// A commit that wrote a money table without its mark: whoever loses its
// answer could not tell the operator whether it is recorded.
TEST_P(Escrituras, AMoneyWriteCommittedWithoutItsTraceIsSaid) {
    namespace p = test::plantadas;
    const QString entrada = QStringLiteral("INSERT ProductIngresa src/products/productos.cpp");
    const struct {
        const char* caso;
        void (*escribir)(db::Connection&);
        QStringList faltas;
    } casos[] = {
        {"committed without a trace", p::EntradaSinHuella, {entrada}},
        {"committed with one", p::EntradaConHuella, {}},
        {"rolled back", p::EntradaDeshecha, {}},
        {"alone, committed as it runs, without a trace", p::EntradaSueltaSinHuella, {entrada}},
        {"by a schema step", p::EntradaDeUnPasoDelEsquema, {}},
        {"by a test's own fixture",
         [](db::Connection& c) {
             c.exec(QStringLiteral("INSERT INTO ProductIngresa (idProduct, idPlantel, cantidad) VALUES ('F', 1, 1)"));
         },
         {}},
    };
    for (const auto& c : casos) {
        test::EscriturasAparte aparte;
        c.escribir(conn());
        QStringList faltas;
        for (const test::Escritura& e : aparte.commitsSinHuella())
            faltas << QStringLiteral("%1 %2 %3").arg(e.verbo, e.tabla, e.archivo);
        EXPECT_EQ(faltas, c.faltas) << c.caso << registroEscrito(aparte.commitsSinHuella());
        EXPECT_TRUE(faltasDe(aparte.escrituras()).isEmpty()) << c.caso;
    }
}

TEST_P(Escrituras, DISABLED_LeavesMoneyWithoutItsTrace) { test::plantadas::EntradaSinHuella(conn()); }

TEST_P(Escrituras, AProcessThatCommittedMoneyWithoutATraceFails) {
    const QString salida = salidaDeUnaPrueba(QStringLiteral("DISABLED_LeavesMoneyWithoutItsTrace"));
    EXPECT_TRUE(salida.contains(QStringLiteral("money written by a commit that left no trace")) &&
                salida.contains(QStringLiteral("INSERT ProductIngresa built at src/products/productos.cpp:3, run by "
                                               "Db/Escrituras.DISABLED_LeavesMoneyWithoutItsTrace/SQLite")))
        << salida.toStdString();
}

// A planted write left in the process's record fails the process at its end,
// with the write said; run by the test below in a process of its own.
TEST_P(Escrituras, DISABLED_LeavesAWriteOutsideItsStore) { test::plantadas::EstatusEnLifecycle(conn()); }

TEST_P(Escrituras, AProcessThatWroteOutsideAStoreFails) {
    const QString salida = salidaDeUnaPrueba(QStringLiteral("DISABLED_LeavesAWriteOutsideItsStore"));
    EXPECT_TRUE(salida.contains(QStringLiteral("UPDATE academia built at src/lifecycle/egreso.cpp:2, run by "
                                               "Db/Escrituras.DISABLED_LeavesAWriteOutsideItsStore/SQLite")))
        << salida.toStdString();
}

KELBA_DB_TEST_SUITE(Escrituras);

// The rule on a record written out: the cases the planted statements do not reach.
TEST(EscriturasFueraDeSuCasa, ReadsTheRecordAsTheRulesSay) {
    const auto escritura = [](const char* verbo, const char* tabla, const char* archivo) {
        test::Escritura e;
        e.verbo = QString::fromLatin1(verbo);
        e.tabla = QString::fromLatin1(tabla);
        e.archivo = QString::fromLatin1(archivo);
        return e;
    };
    const struct {
        const char* caso;
        test::Escritura escritura;
        bool falta;
    } casos[] = {
        {"a table spelt in other capitals", escritura("UPDATE", "ACADEMIA", "src/lifecycle/x.cpp"), true},
        {"the store, a shared table in other capitals", escritura("INSERT", "otrosingresos", "src/studio/otros_ingresos_tabla.cpp"),
         false},
        {"a statement the db layer did not run", escritura("DELETE", "cobros", ""), true},
        {"the db layer's own statement", escritura("INSERT", "cobros", "src/platform/db/db.cpp"), true},
        {"a header of the store's folder", escritura("UPDATE", "alumnos", "src/students/alumno.h"), true},
        {"a table whose name starts alike", escritura("UPDATE", "sepgrupos", "src/sep/x.cpp"), false},
        {"a fixture", escritura("DELETE", "sep", "tests/support/escuela.cpp"), false},
    };
    for (const auto& c : casos) EXPECT_EQ(!faltasDe({c.escritura}).isEmpty(), c.falta) << c.caso;
}

}  // namespace
