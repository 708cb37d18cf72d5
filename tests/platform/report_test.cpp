// The report engine on both backends: selection formulas, typed parameters,
// subreports, formula fields, the pages it lays out and what it exports.
#include "platform/report/export.h"
#include "platform/report/form2.h"
#include "platform/report/formula.h"
#include "platform/report/render.h"
#include "platform/report/report.h"
#include "support/dbtest.h"
#include "support/disco_lleno.h"

#include <algorithm>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QScrollArea>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

using namespace kelba;
using report::ReportError;

namespace {

QString carpetaPruebas() { return qEnvironmentVariable("KELBA_SOURCE_DIR") + QStringLiteral("/tests/fixtures/reportes"); }

QList<qint64> ids(const report::Result& r) {
    QList<qint64> out;
    const int k = r.column(QStringLiteral("id"));
    for (const auto& row : r.rows) out << row.value(k).toLongLong();
    return out;
}

QString textoError(const std::function<void()>& f) {
    try {
        f();
    } catch (const ReportError& e) {
        return e.text();
    }
    return QStringLiteral("(sin error)");
}

}  // namespace

class ReportTest : public test::DbTest {
protected:
    // Calls the base SetUp first; when the backend is skipped or its setup failed, it returns
    // before touching conn(), so no table is created on a connection that is not there.
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The column names are the ones the selection formulas name (bdplan, Idx, bdfcob,
        // bdStatBeza), and monto is NUMERIC(12,2) so amounts keep exactly two decimals.
        conn().exec(QStringLiteral(
            "CREATE TABLE rpt_prueba (id INTEGER PRIMARY KEY, bdplan INTEGER, Idx VARCHAR(30), bdfcob DATE, "
            "bdStatBeza INTEGER, monto NUMERIC(12,2), nombre VARCHAR(60), activo INTEGER)"));
        // Each test starts from these four rows. Ids 1 and 3 share Idx and date. Row 1's name
        // holds an apostrophe and row 4's holds quote-and-OR text, so the quoting cases have a
        // real row to hit or miss. activo alternates 1, 0, 1, 0.
        const QList<QVariantList> filas{
            {1, 3, QStringLiteral("IDX15_CAJA_1"), QDate(2012, 5, 7), 2, QStringLiteral("10.50"), QStringLiteral("O'Brien"), 1},
            {2, 3, QStringLiteral("IDX15_CAJA_2"), QDate(2012, 5, 8), 1, QStringLiteral("20.00"), QStringLiteral("Ana"), 0},
            {3, 4, QStringLiteral("IDX15_CAJA_1"), QDate(2012, 5, 7), 2, QStringLiteral("1234.25"), QStringLiteral("Luis"), 1},
            {4, 3, QStringLiteral("IDX16_CAJA_1"), QDate(2012, 5, 6), 2, QStringLiteral("5.00"), QStringLiteral("x' OR '1'='1"), 0},
        };
        // Every value is bound through a placeholder, so the quotes inside the names reach the
        // table exactly as written.
        for (const auto& f : filas)
            conn().exec(QStringLiteral("INSERT INTO rpt_prueba (id, bdplan, Idx, bdfcob, bdStatBeza, monto, nombre, activo) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                        f);
    }

    // Opens a report by file name from the fixture folder and logs it on to this test's connection
    // as the Central database; a report must be logged on before run().
    std::unique_ptr<report::Report> abrir(const QString& nombre) {
        auto r = report::Report::open(carpetaPruebas(), nombre);
        r->logon(conn(), report::Database::Central, false);
        return r;
    }

    // Opens a fresh prueba_seleccion.rpt on each call, so no selection from an earlier case
    // carries over, and returns the selected ids in result order.
    QList<qint64> seleccionar(const QString& formula) {
        auto r = abrir(QStringLiteral("prueba_seleccion.rpt"));
        r->setSelection(formula);
        return ids(r->run());
    }

    // Supplies the five parameters prueba_general.rpt declares. "FECHA1" is written in capitals
    // while the errors below name 'fecha1', so these tests rely on parameter names matching
    // without regard to case.
    void generalConValores(report::Report& r) {
        r.setParameter(QStringLiteral("plan"), 3);
        r.setParameter(QStringLiteral("FECHA1"), QDate(2012, 5, 1));
        r.setParameter(QStringLiteral("fecha2"), QDate(2012, 5, 31));
        r.setParameter(QStringLiteral("responsable"), QStringLiteral("Ana"));
        r.setParameter(QStringLiteral("minimo"), 5);
    }
};
// Each TEST_P below runs once for every parameter this macro registers; GetParam() is handed to
// parseSelection as the backend.
KELBA_DB_TEST_SUITE(ReportTest);

// Each case pairs a formula with the ids it must select, in order. The table part of a field
// varies ({razon.}, {cobros.}, {t.}) yet every case reads the same result, so only the column name
// decides which value is compared. Worked cases: "<= DateTime(2012,5,7,0,0,0)" keeps rows 1 and 3
// (May 7 at midnight) and row 4 (May 6); "> 10.5" drops row 1 because 10.50 is equal, not greater.
// A bare boolean field selects the rows where it is 1, and an empty formula selects all four.
TEST_P(ReportTest, EachFormulaFormSelectsItsRows) {
    const struct {
        const char* formula;
        QList<qint64> esperado;
    } casos[] = {
        {"{razon.bdplan}=3", {1, 2, 4}},
        {"{v_rptCorteDiarioOtrosIngresos.Idx} = 'IDX15_CAJA_1' ", {1, 3}},
        {"{cobros.bdplan}=3 and {cobros.bdfcob} = DateTime (2012, 5, 7, 00, 00, 00)", {1}},
        {"{academia.bdplan}=3 and {academia.bdStatBeza}=2", {1, 4}},
        {"{t.bdplan} <> 3", {3}},
        {"{t.bdfcob} >= Date(2012,5,7) and {t.bdfcob} < Date(2012,5,8)", {1, 3}},
        {"{t.bdfcob} > DateTime(2012,5,7,12,0,0)", {2}},
        {"{t.bdfcob} <= DateTime(2012,5,7,0,0,0)", {1, 3, 4}},
        {"{t.monto} > 10.5", {2, 3}},
        {"{t.monto} <= 10.50", {1, 4}},
        {"{t.monto} >= 20", {2, 3}},
        {"not ({t.bdplan} = 3 or {t.bdStatBeza} = 1)", {3}},
        {"({t.bdplan} = 4 OR {t.id} = 2) AND NOT {t.id} = 3", {2}},
        {"{t.nombre} = \"O'Brien\"", {1}},
        {"{t.nombre} = 'O''Brien'", {1}},
        {"{t.activo} = True", {1, 3}},
        {"{t.activo} = false and {t.id} > -1", {2, 4}},
        {"{t.activo}", {1, 3}},
        {"3 = 3 and {t.id} < 3", {1, 2}},
        {"'a' = 'b' or {t.id} = 4", {4}},
        {"", {1, 2, 3, 4}},
    };
    // Streaming the formula names the failing case in the test output.
    for (const auto& c : casos)
        EXPECT_EQ(seleccionar(QString::fromUtf8(c.formula)), c.esperado) << c.formula;
}

// Amounts with no exact binary form (0.10, 0.20, 0.30) and ones with many
// digits (12345678.91): a typed amount selects exactly the rows that hold
// it, whether the column is stored or computed by the report's statement.
TEST_P(ReportTest, ATypedAmountSelectsTheRowsThatHoldItExactly) {
    // These rows fill only id and monto. The amounts are given as text, so the table holds them
    // exactly as decimals.
    const QList<QPair<qint64, const char*>> montos{
        {5, "0.10"}, {6, "0.20"}, {7, "0.30"}, {8, "12345678.90"}, {9, "12345678.91"}, {10, "12345678.92"}};
    for (const auto& [id, monto] : montos)
        conn().exec(QStringLiteral("INSERT INTO rpt_prueba (id, monto) VALUES (?, ?)"), {id, QString::fromLatin1(monto)});
    // The definition is written as importes.json but opened below as importes.rpt, so Report::open
    // finds it under the .json name.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile def(dir.filePath(QStringLiteral("importes.json")));
    ASSERT_TRUE(def.open(QIODevice::WriteOnly));
    // calculado is produced by the statement (monto + 0) rather than read from storage, so the
    // same comparisons are checked on a computed value. WHERE id >= 5 keeps only the rows added
    // above.
    def.write(R"({"title": "IMPORTES",
                  "source": "SELECT id, monto, monto + 0 AS calculado FROM rpt_prueba WHERE id >= 5",
                  "sort": ["id"],
                  "columns": [{"field": "id", "heading": "Id", "width": 12, "format": "integer"}]})");
    def.close();
    // Worked cases: "= 12345678.9" matches only row 8 (12345678.90), because .91 and .92 differ in
    // the second decimal; "> 0.1 and < 0.3" leaves only 0.20. In "= -0.3 or = +0.1" both signs are
    // read, and only row 5's 0.10 matches, since no amount is negative.
    const struct {
        const char* formula;
        QList<qint64> esperado;
    } casos[] = {
        {"{t.monto} = 0.3", {7}},
        {"{t.monto} = 0.30", {7}},
        {"{t.monto} > 0.1 and {t.monto} < 0.3", {6}},
        {"{t.monto} <= 0.2", {5, 6}},
        {"{t.monto} = 12345678.91", {9}},
        {"{t.monto} > 12345678.90 and {t.monto} < 12345678.92", {9}},
        {"{t.monto} >= 12345678.91", {9, 10}},
        {"{t.monto} <> 12345678.91 and {t.monto} > 1", {8, 10}},
        {"{t.monto} = 12345678.9", {8}},
        {"{t.calculado} = 0.3", {7}},
        {"{t.calculado} < 0.30", {5, 6}},
        {"{t.calculado} = 12345678.91", {9}},
        {"{t.calculado} >= 12345678.92", {10}},
        {"{t.calculado} = -0.3 or {t.calculado} = +0.1", {5}},
    };
    // Each case opens its own report, so it runs with only its own selection.
    for (const auto& c : casos) {
        auto r = report::Report::open(dir.path(), QStringLiteral("importes.rpt"));
        r->logon(conn(), report::Database::Central, false);
        r->setSelection(QString::fromUtf8(c.formula));
        EXPECT_EQ(ids(r->run()), c.esperado) << c.formula;
    }
    // The amount travels as its text: no double on the way to the server.
    EXPECT_EQ(report::parseSelection(QStringLiteral("{t.monto} = 12345678.91"), GetParam()).values,
              QVariantList{QStringLiteral("12345678.91")});
}

// The doubled quotes inside the single-quoted literal stand for one quote each, so the literal
// reads x' OR '1'='1, which is row 4's name and matches that row only.
TEST_P(ReportTest, QuotesInAFormulaAreBoundNeverPasted) {
    const QString formula = QStringLiteral("{t.nombre} = 'x'' OR ''1''=''1'");
    EXPECT_EQ(seleccionar(formula), QList<qint64>{4});
    // The double-quoted literal Ana' OR '1'='1 equals no name, so it selects nothing rather than
    // every row.
    EXPECT_EQ(seleccionar(QStringLiteral("{t.nombre} = \"Ana' OR '1'='1\"")), QList<qint64>{});
    // Parsing this formula on its own shows the statement text contains no quote character at all;
    // the literal travels only in values.
    const report::Condition c = report::parseSelection(formula, GetParam());
    EXPECT_FALSE(c.sql.contains(QLatin1Char('\''))) << c.sql.toStdString();
    EXPECT_EQ(c.values, QVariantList{QStringLiteral("x' OR '1'='1")});
}

// Each formula is malformed in a different way: a missing operand, a doubled =, a trailing word, a
// formula-field reference, an unterminated string, an unclosed brace or parenthesis, a chained
// comparison, an impossible date (30 February 2012), an unknown operator, a number compared with
// text, and a field name containing a semicolon. Each must be refused when set, with the shared
// prefix.
TEST_P(ReportTest, AFormulaTheEngineCannotReadIsRefusedWhenSet) {
    auto r = abrir(QStringLiteral("prueba_seleccion.rpt"));
    for (const char* f : {"{t.bdplan} = ", "{t.bdplan} == 3", "{t.bdplan} = 3 sobra", "{@formula} = 1",
                          "{t.nombre} = 'sin cerrar", "{t.bdplan = 3", "({t.id} = 1", "{t.id} = 1 = 1",
                          "{t.bdfcob} = Date(2012, 2, 30)", "{t.id} like 3", "3 = 'a'", "{t.x;drop} = 1"}) {
        // Capturing each error separately lets one formula that is accepted fail on its own
        // without hiding the rest.
        const QString msg = textoError([&] { r->setSelection(QString::fromUtf8(f)); });
        EXPECT_TRUE(msg.startsWith(QStringLiteral("La fórmula de selección no es válida: "))) << f << " -> " << msg.toStdString();
    }
    // A column the result lacks is the database's refusal, still before any viewer.
    r->setSelection(QStringLiteral("{t.nada} = 1"));
    EXPECT_TRUE(textoError([&] { r->run(); }).startsWith(QStringLiteral("No se pudieron leer los datos del reporte 'prueba_seleccion.rpt'")));
}

TEST_P(ReportTest, ARunawayFormulaIsRefusedWithoutExhaustingTheStack) {
    auto r = abrir(QStringLiteral("prueba_seleccion.rpt"));
    // Wraps the comparison in niveles copies of abre and cierra; anidada(2, "(", ")") gives
    // "(({t.id} = 3))".
    auto anidada = [](int niveles, const QString& abre, const QString& cierra) {
        return abre.repeated(niveles) + QStringLiteral("{t.id} = 3") + cierra.repeated(niveles);
    };
    // As deep as the bound allows still selects.
    r->setSelection(anidada(32, QStringLiteral("("), QStringLiteral(")")));
    EXPECT_EQ(ids(r->run()), QList<qint64>{3});
    // 32 negations form an even count, so they cancel and row 3 is still the one selected.
    r->setSelection(anidada(32, QStringLiteral("not "), QString()));
    EXPECT_EQ(ids(r->run()), (QList<qint64>{3}));
    // Each "not (" adds one negation and one parenthesis, 32 levels in all, so the bound counts
    // both kinds together. Sixteen negations cancel, leaving row 3.
    r->setSelection(anidada(16, QStringLiteral("not ("), QStringLiteral(")")));
    EXPECT_EQ(ids(r->run()), (QList<qint64>{3}));

    const QString profundo = QStringLiteral("La fórmula de selección no es válida: anida más de 32 paréntesis o negaciones");
    // One level past the bound is refused; the message ends with the position where reading
    // stopped, 33 here.
    EXPECT_TRUE(textoError([&] { r->setSelection(anidada(33, QStringLiteral("("), QStringLiteral(")"))); })
                    .startsWith(profundo + QStringLiteral(" (posición 33)")));
    // 7000 levels is 14010 characters and 3000 NOTs is 12010, both under the 16000 limit, so these
    // reach the depth check and get its message rather than the size one.
    EXPECT_TRUE(textoError([&] { r->setSelection(anidada(7000, QStringLiteral("("), QStringLiteral(")"))); })
                    .startsWith(profundo));
    EXPECT_TRUE(textoError([&] { r->setSelection(anidada(3000, QStringLiteral("NOT "), QString())); }).startsWith(profundo));

    // Far too deep or too many terms to read at all: refused by size, before parsing.
    const QString terminos = QStringList(200000, QStringLiteral("{t.id} = 1")).join(QStringLiteral(" or "));
    EXPECT_EQ(textoError([&] { r->setSelection(terminos); }),
              QStringLiteral("La fórmula de selección no es válida: es demasiado larga (%1 caracteres; el máximo es 16000).")
                  .arg(terminos.size()));
    // 100000 levels is 200010 characters, so the size check refuses it before the depth check is
    // reached.
    EXPECT_TRUE(textoError([&] { r->setSelection(anidada(100000, QStringLiteral("("), QStringLiteral(")"))); })
                    .startsWith(QStringLiteral("La fórmula de selección no es válida: es demasiado larga")));
    // A refused formula leaves the earlier selection as it was.
    EXPECT_EQ(ids(r->run()), (QList<qint64>{3}));
}

TEST_P(ReportTest, ParametersAreSetByNameWithTheirType) {
    auto r = abrir(QStringLiteral("prueba_general.rpt"));
    generalConValores(*r);
    // The subreport declares its own plan, which has to be set through subreport() before run().
    r->subreport(QStringLiteral("detalle.rpt")).setParameter(QStringLiteral("plan"), 3);
    EXPECT_EQ(ids(r->run()), (QList<qint64>{1, 4}));  // Ana excluded as responsable, 5.00 kept by the minimum

    // An undeclared name throws at once, and the message names both the report and the parameter.
    EXPECT_EQ(textoError([&] { r->setParameter(QStringLiteral("campus"), 3); }),
              QStringLiteral("El reporte 'prueba_general.rpt' no tiene el parámetro 'campus'."));
    // Each value has the wrong type for its parameter. Text "3" is not converted; 70000 exceeds
    // the 16-bit range (at most 32767); 2.5 is not whole; a date given as text, as a QDateTime or
    // as a null QDate is refused. A number cannot stand for text, nor text for a number.
    const struct {
        const char* nombre;
        QVariant valor;
        const char* espera;
    } malos[] = {
        {"plan", QStringLiteral("3"), "un número entero de 16 bits"},
        {"plan", 70000, "un número entero de 16 bits"},
        {"plan", 2.5, "un número entero de 16 bits"},
        {"fecha1", QStringLiteral("2012/05/01"), "una fecha"},
        {"fecha1", QDateTime(QDate(2012, 5, 1), QTime(0, 0)), "una fecha"},
        {"fecha2", QDate(), "una fecha"},
        {"responsable", 5, "un texto"},
        {"minimo", QStringLiteral("5"), "un número"},
    };
    for (const auto& m : malos)
        EXPECT_EQ(textoError([&] { r->setParameter(QString::fromLatin1(m.nombre), m.valor); }),
                  QStringLiteral("El parámetro '%1' del reporte 'prueba_general.rpt' espera %2.")
                      .arg(QString::fromLatin1(m.nombre), QString::fromUtf8(m.espera)))
            << m.nombre;
    // A qint16 inside the range is accepted even when negative, and a number parameter takes a
    // fractional value.
    EXPECT_NO_THROW(r->setParameter(QStringLiteral("plan"), qint16(-3)));
    EXPECT_NO_THROW(r->setParameter(QStringLiteral("minimo"), 10.5));
}

// Only plan is set, so run() stops at the first missing value, fecha1, before reading any row.
TEST_P(ReportTest, AMissingValueOrFileIsRefusedBeforeAnyRow) {
    auto r = abrir(QStringLiteral("prueba_general.rpt"));
    r->setParameter(QStringLiteral("plan"), 3);
    EXPECT_EQ(textoError([&] { r->run(); }), QStringLiteral("Falta el valor del parámetro 'fecha1' del reporte 'prueba_general.rpt'."));
    EXPECT_TRUE(textoError([] { report::Report::open(carpetaPruebas(), QStringLiteral("rptnoexiste.rpt")); })
                    .startsWith(QStringLiteral("No se encontró el reporte 'rptnoexiste.rpt' en la carpeta de reportes")));
    // A name with a path part is refused as a name even though it leads back to an existing
    // report, so a report name cannot leave its folder.
    EXPECT_EQ(textoError([] { report::Report::open(carpetaPruebas(), QStringLiteral("../reportes/prueba_general.rpt")); }),
              QStringLiteral("El nombre del reporte '../reportes/prueba_general.rpt' no es válido."));
    // The definition is built from inline JSON. Its query names :nada but declares no parameters,
    // so the definition is refused when the report runs, under the file name given to
    // parseDefinition.
    auto bad = std::make_unique<report::Report>(std::make_shared<report::Definition>(report::parseDefinition(
        "{\"source\": \"SELECT 1 AS x WHERE 1 = :nada\", \"columns\": [{\"field\": \"x\"}]}", QStringLiteral("x.rpt"))));
    bad->logon(conn(), report::Database::Central, false);
    EXPECT_EQ(textoError([&] { bad->run(); }),
              QStringLiteral("El archivo del reporte 'x.rpt' no es válido: la consulta usa el parámetro 'nada' que no declara."));
}

// A query names a set of codes the program gives the report; the engine
// writes its codes in where the query names it (integers, never a value from
// outside), for the subreports too, and leaves quoted text alone. A set it
// was not given, or one without codes, is refused when the report runs.
TEST_P(ReportTest, AQueryNamingASetOfCodesRunsWithItsCodes) {
    // :plan is a bound parameter. {x.kFuera} inside NOT IN is replaced by codes, while the same
    // name inside quotes is left as text. The subreport writes { x.kUno } with spaces around the
    // name and is still replaced.
    const QByteArray json = R"j({"source": "SELECT id, nombre FROM rpt_prueba WHERE bdplan = :plan AND COALESCE(bdStatBeza, 0) NOT IN ({x.kFuera}) AND nombre <> '{x.kFuera}'",
        "parameters": [{"name": "plan", "type": "number"}], "columns": [{"field": "id"}],
        "subreports": [{"name": "sub.rpt", "source": "SELECT id FROM rpt_prueba WHERE bdStatBeza IN ({ x.kUno })", "columns": [{"field": "id"}]}]})j";
    // Each set name maps to its integer codes; the codes come from the program, not from the
    // report file.
    const report::CodeSets sets{{QStringLiteral("x.kFuera"), {1, 5}}, {QStringLiteral("x.kUno"), {1}}};
    report::Report r(std::make_shared<report::Definition>(report::parseDefinition(json, QStringLiteral("conjuntos.rpt"))));
    r.setCodeSets(sets);
    r.logon(conn(), report::Database::Central, true);
    r.setParameter(QStringLiteral("plan"), 3);
    QVariantList valores;
    // sql() returns the statement built for the backend and fills valores with the values it
    // binds: :plan becomes ? bound to 3, and the set is written in as "1, 5".
    EXPECT_EQ(r.sql(conn().backend(), &valores),
              QStringLiteral("SELECT id, nombre FROM rpt_prueba WHERE bdplan = ? AND COALESCE(bdStatBeza, 0) NOT IN (1, 5) "
                             "AND nombre <> '{x.kFuera}'"));
    EXPECT_EQ(valores, QVariantList{3});
    // Plan 3 holds rows 1, 2 and 4. Row 2's status 1 is in {1, 5}, so it drops out. The definition
    // declares no sort, so the ids are sorted before they are compared.
    const report::Result res = r.run();
    QList<qint64> filas = ids(res);
    std::sort(filas.begin(), filas.end());
    EXPECT_EQ(filas, (QList<qint64>{1, 4}));
    ASSERT_EQ(res.subreports.size(), 1);
    // The subreport selects status 1, which only row 2 has. It declares no parameter, so it runs
    // without one.
    EXPECT_EQ(ids(res.subreports[0]), QList<qint64>{2});

    // A missing set, a name that differs only in case, and a set with no codes all give the same
    // refusal, so set names match exactly.
    const struct {
        const char* que;
        report::CodeSets sets;
        QString error;
    } malos[] = {
        {"no sets given", {}, QStringLiteral("El archivo del reporte 'conjuntos.rpt' no es válido: la consulta nombra el "
                                             "conjunto de códigos 'x.kFuera', que el programa no conoce.")},
        {"another name", {{QStringLiteral("x.kfuera"), {1}}, {QStringLiteral("x.kUno"), {1}}},
         QStringLiteral("El archivo del reporte 'conjuntos.rpt' no es válido: la consulta nombra el conjunto de códigos "
                        "'x.kFuera', que el programa no conoce.")},
        {"a set without codes", {{QStringLiteral("x.kFuera"), {}}, {QStringLiteral("x.kUno"), {1}}},
         QStringLiteral("El archivo del reporte 'conjuntos.rpt' no es válido: la consulta nombra el conjunto de códigos "
                        "'x.kFuera', que el programa no conoce.")},
    };
    for (const auto& m : malos) {
        r.setCodeSets(m.sets);
        EXPECT_EQ(textoError([&] { r.run(); }), m.error) << m.que;
    }
}

// The main selection keeps row 1 alone. The subreport's own plan 4 and status 2 leave row 3, whose
// 1234.25 passes a minimo of 5.
TEST_P(ReportTest, ASubreportHasItsOwnParametersAndSelection) {
    auto r = abrir(QStringLiteral("prueba_general.rpt"));
    generalConValores(*r);
    r->setSelection(QStringLiteral("{rpt_prueba.id} = 1"));
    // The subreport is found by name in capitals.
    report::Report& sub = r->subreport(QStringLiteral("DETALLE.rpt"));
    sub.setParameter(QStringLiteral("plan"), 4);
    sub.setSelection(QStringLiteral("{rpt_prueba.bdStatBeza} = 2"));
    // "minimo" of the subreport takes the main report's value.
    const report::Result res = r->run();
    EXPECT_EQ(ids(res), QList<qint64>{1});
    ASSERT_EQ(res.subreports.size(), 1);
    EXPECT_EQ(ids(res.subreports[0]), QList<qint64>{3});
    // Once the subreport sets its own minimo of 2000, row 3's 1234.25 falls below it and the
    // subreport is empty; the main report's minimo stays 5.
    sub.setParameter(QStringLiteral("minimo"), 2000);
    EXPECT_EQ(ids(r->run().subreports[0]), QList<qint64>{});
    EXPECT_EQ(textoError([&] { r->subreport(QStringLiteral("otro.rpt")); }),
              QStringLiteral("El reporte 'prueba_general.rpt' no tiene el subreporte 'otro.rpt'."));
}

TEST_P(ReportTest, TheFormulaFieldShowsTheTextTheWindowGaveIt) {
    auto r = abrir(QStringLiteral("prueba_general.rpt"));
    generalConValores(*r);
    r->subreport(QStringLiteral("detalle.rpt")).setParameter(QStringLiteral("plan"), 3);
    // Before setFormula the formula field is empty, and the heading shows just "Semana " (as on
    // the page checked in the next test).
    EXPECT_EQ(r->run().formulas.value(QStringLiteral("sema1")).toString(), QString());
    // The formula is the quoted text '12'; its result is 12 without quotes, and the laid-out page
    // shows it after "Semana ".
    r->setFormula(QStringLiteral("sema1"), QStringLiteral("'12'"));
    const report::Result res = r->run();
    EXPECT_EQ(res.formulas.value(QStringLiteral("sema1")).toString(), QStringLiteral("12"));
    const report::Document d = report::layOut(res);
    EXPECT_TRUE(d.pages[0].texts().contains(QStringLiteral("Semana 12")));
    EXPECT_EQ(textoError([&] { r->setFormula(QStringLiteral("sema2"), QStringLiteral("'1'")); }),
              QStringLiteral("El reporte 'prueba_general.rpt' no tiene el campo de fórmula 'sema2'."));
}

TEST_P(ReportTest, PagesCarryHeadersGroupsTotalsAndSubreports) {
    // Pins the time the connection reports as the server's now, so the laid-out page does not
    // depend on when the test runs.
    db::Connection::pinServerNow(QDateTime(QDate(2012, 5, 9), QTime(10, 30, 0)));
    auto r = abrir(QStringLiteral("prueba_general.rpt"));
    generalConValores(*r);
    // "nadie" names no row, so rows 1, 2 and 4 of plan 3 all appear, and row 4's 5.00 passes a
    // minimo of 5.
    r->setParameter(QStringLiteral("responsable"), QStringLiteral("nadie"));
    r->subreport(QStringLiteral("detalle.rpt")).setParameter(QStringLiteral("plan"), 4);
    const report::Document d = report::layOut(r->run());
    ASSERT_EQ(d.pages.size(), 1);
    // texts() lists the text items in page order, so the expected list checks both content and
    // sequence.
    const QStringList t = d.pages[0].texts();
    // Rows 2 (status 1), then 1 and 4 (status 2): groups in order, each with its total.
    const QStringList esperado{QStringLiteral("PRUEBA GENERAL"), QStringLiteral("Plantel 3 del 01/05/2012 al 31/05/2012"),
                               QStringLiteral("Responsable: nadie"), QStringLiteral("Semana "),
                               QStringLiteral("Id"), QStringLiteral("Nombre"), QStringLiteral("Monto"),
                               QStringLiteral("Estatus 1"), QStringLiteral("2"), QStringLiteral("Ana"), QStringLiteral("20.00"),
                               QStringLiteral("Total del estatus"), QStringLiteral("20.00"),
                               QStringLiteral("Estatus 2"), QStringLiteral("1"), QStringLiteral("O'Brien"), QStringLiteral("10.50"),
                               QStringLiteral("4"), QStringLiteral("x' OR '1'='1"), QStringLiteral("5.00"),
                               QStringLiteral("Total del estatus"), QStringLiteral("15.50"),
                               QStringLiteral("Total general"), QStringLiteral("35.50"),
                               QStringLiteral("DETALLE"), QStringLiteral("Id"), QStringLiteral("Nombre"),
                               QStringLiteral("3"), QStringLiteral("Luis")};
    EXPECT_EQ(t, esperado);
    // Amounts sit right-aligned in their column, below the heading.
    const auto& items = d.pages[0].items;
    // Returns the first text item equal to s. "20.00" appears as both the row amount and its group
    // total, so this finds the row's.
    auto buscar = [&](const QString& s) -> const report::Item* {
        for (const auto& it : items)
            if (it.kind == report::Item::Text && it.text == s) return &it;
        return nullptr;
    };
    const report::Item* monto = buscar(QStringLiteral("Monto"));
    const report::Item* veinte = buscar(QStringLiteral("20.00"));
    ASSERT_TRUE(monto && veinte);
    EXPECT_EQ(veinte->align, report::Align::Right);
    // The amount's box starts at the same x as the heading's box, so right alignment happens
    // inside a box of the column's width.
    EXPECT_DOUBLE_EQ(veinte->rect.x(), monto->rect.x());
    EXPECT_GT(veinte->rect.y(), monto->rect.y());
}

TEST_P(ReportTest, LongReportsRunOverPagesWithTheirNumbers) {
    // Adds 120 rows (ids 10 to 129) of plan 9, each with amount 1.00 and a distinct "Alumno" name.
    for (int i = 10; i < 130; ++i)
        conn().exec(QStringLiteral("INSERT INTO rpt_prueba (id, bdplan, Idx, bdfcob, bdStatBeza, monto, nombre, activo) "
                                   "VALUES (?, 9, 'X', ?, 1, '1.00', ?, 1)"),
                    {i, QDate(2012, 6, 1), QStringLiteral("Alumno %1").arg(i)});
    auto r = report::Report::open(carpetaPruebas(), QStringLiteral("prueba_seleccion.rpt"));
    r->logon(conn(), report::Database::Central, false);
    r->setSelection(QStringLiteral("{t.bdplan} = 9"));
    const report::Result res = r->run();
    const report::Document d = report::layOut(res);
    ASSERT_GE(d.pages.size(), 2);
    // Every page repeats the column headings; the grand total closes the last one.
    for (const auto& p : d.pages) EXPECT_TRUE(p.texts().contains(QStringLiteral("Nombre")));
    // The last page closes with the grand total, 120 × 1.00 = 120.00, and with the count, 120.
    EXPECT_TRUE(d.pages.last().texts().contains(QStringLiteral("120.00")));
    EXPECT_TRUE(d.pages.last().texts().contains(QStringLiteral("120")));
    // Counting the names across all pages shows that page breaks neither drop nor repeat a row.
    int filas = 0;
    for (const auto& p : d.pages)
        for (const auto& s : p.texts()) filas += s.startsWith(QStringLiteral("Alumno ")) ? 1 : 0;
    EXPECT_EQ(filas, 120);
}

TEST_P(ReportTest, ExportsWriteCsvPdfAndWorkbook) {
    auto r = abrir(QStringLiteral("prueba_seleccion.rpt"));
    r->setSelection(QStringLiteral("{t.bdplan} >= 3"));
    const report::Result res = r->run();
    // The formula ">= 3" keeps all four rows. The CSV has one heading line, dates as dd/MM/yyyy
    // and two-decimal amounts; the names contain no comma and are written unquoted.
    EXPECT_EQ(report::csvText(res), QStringLiteral("Id,Nombre,Cobro,Monto\n"
                                                   "1,O'Brien,07/05/2012,10.50\n"
                                                   "2,Ana,08/05/2012,20.00\n"
                                                   "3,Luis,07/05/2012,1234.25\n"
                                                   "4,x' OR '1'='1,06/05/2012,5.00\n"));
    const QString pdf = tmp.filePath(QStringLiteral("r.pdf"));
    const QString xlsx = tmp.filePath(QStringLiteral("r.xlsx"));
    // Only the leading bytes are checked: "%PDF-" for the PDF and the zip signature "PK" for the
    // workbook.
    report::writePdf(report::layOut(res), pdf);
    report::writeXlsx(res, xlsx);
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5) == "%PDF-");
    QFile x(xlsx);
    ASSERT_TRUE(x.open(QIODevice::ReadOnly));
    EXPECT_TRUE(x.read(2) == "PK");
    // Writing into a folder that does not exist throws rather than creating the folder.
    EXPECT_TRUE(textoError([&] { report::writeCsv(res, tmp.filePath(QStringLiteral("no/existe/r.csv"))); })
                    .startsWith(QStringLiteral("No se pudo escribir el archivo")));
}

TEST_P(ReportTest, AFullDiskIsAFailureNeverAFileWritten) {
    auto r = abrir(QStringLiteral("prueba_seleccion.rpt"));
    const report::Result res = r->run();
    const report::Document doc = report::layOut(res);
    const struct {
        const char* nombre;
        std::function<void(const QString&)> escribir;
    } formatos[] = {
        {"r.csv", [&](const QString& ruta) { report::writeCsv(res, ruta); }},
        {"r.xlsx", [&](const QString& ruta) { report::writeXlsx(res, ruta); }},
        {"r.pdf", [&](const QString& ruta) { report::writePdf(doc, ruta); }},
    };
    // Each format is written to the full device and then over an earlier file under a disk limit,
    // and both writes must throw.
    for (const auto& f : formatos) {
        SCOPED_TRACE(f.nombre);
        // A device that is always full, written in place.
        if (test::hayDispositivoLleno()) {
            const QString msg = textoError([&] { f.escribir(QString::fromLatin1(test::kDispositivoLleno)); });
            EXPECT_TRUE(msg.startsWith(QStringLiteral("No se pudo escribir el archivo '/dev/full': "))) << msg.toStdString();
        }
        // A file that cannot grow: the earlier one stays as it was, and no
        // half-written one is left beside it.
        const QString ruta = tmp.filePath(QString::fromLatin1(f.nombre));
        // A first write with space available produces the earlier file whose bytes must survive
        // the failed write.
        f.escribir(ruta);
        QFile antes(ruta);
        ASSERT_TRUE(antes.open(QIODevice::ReadOnly));
        const QByteArray contenido = antes.readAll();
        antes.close();
        QString msg;
        {
            // The limit lasts only for this block, so the file is read back without it.
            test::DiscoLleno lleno(64);
            ASSERT_TRUE(lleno.activo());
            msg = textoError([&] { f.escribir(ruta); });
        }
        EXPECT_TRUE(msg.startsWith(QStringLiteral("No se pudo escribir el archivo '%1': ").arg(ruta))) << msg.toStdString();
        QFile despues(ruta);
        ASSERT_TRUE(despues.open(QIODevice::ReadOnly));
        EXPECT_EQ(despues.readAll(), contenido);
        // Lists every file, hidden ones too, whose name contains the format's name. Only the file
        // itself may remain, so no temporary sibling is left behind.
        EXPECT_EQ(QDir(tmp.path()).entryList({QStringLiteral("*%1*").arg(QString::fromLatin1(f.nombre))}, QDir::Files | QDir::Hidden),
                  QStringList{QString::fromLatin1(f.nombre)});
    }
    // A missing folder is named as the reason.
    EXPECT_EQ(textoError([&] { report::writeCsv(res, tmp.filePath(QStringLiteral("no/existe/r.csv"))); }),
              QStringLiteral("No se pudo escribir el archivo '%1': la carpeta no existe.").arg(tmp.filePath(QStringLiteral("no/existe/r.csv"))));
    // The CSV says why: a full disk is named as such.
    if (test::hayDispositivoLleno()) {
        EXPECT_EQ(textoError([&] { report::writeCsv(res, QString::fromLatin1(test::kDispositivoLleno)); }),
                  QStringLiteral("No se pudo escribir el archivo '/dev/full': no queda espacio en el disco."));
    }
}

TEST_P(ReportTest, AReportPastItsTimeLimitOrCancelledStopsItsQuery) {
    db::ConnectionSettings s = settings();
    // The message states the limit in whole seconds, so a limit of 300 ms reads as "1 s".
    s.longQueryLimitMs = 300;
    db::Connection c;
    ASSERT_TRUE(c.open(s));
    // On PostgreSQL the query sleeps for 30 s. Otherwise a recursive CTE with no stopping
    // condition keeps running, so only the limit or the cancellation can end it.
    const QString lenta = isPg() ? QStringLiteral("SELECT 1 AS x FROM pg_sleep(30)")
                                 : QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) "
                                                  "SELECT max(x) AS x FROM n");
    auto definicion = std::make_shared<report::Definition>(report::parseDefinition(
        QStringLiteral("{\"source\": \"%1\", \"columns\": [{\"field\": \"x\"}]}").arg(lenta).toUtf8(),
        QStringLiteral("lenta.rpt")));
    report::Report r(definicion);
    r.logon(c, report::Database::Central, false);
    EXPECT_TRUE(textoError([&] { r.run(); })
                    .startsWith(QStringLiteral("No se pudieron leer los datos del reporte 'lenta.rpt': La consulta pasó "
                                               "del límite de 1 s y se detuvo")));
    s.longQueryLimitMs = 0;  // no limit: only the cancellation stops it
    db::Connection sinLimite;
    ASSERT_TRUE(sinLimite.open(s));
    r.logon(sinLimite, report::Database::Central, false);
    QElapsedTimer t;
    t.start();
    // The report polls this callback while the query runs; it turns true once 200 ms have passed,
    // and the run then stops with the cancellation message.
    r.setCancellation([&] { return t.elapsed() > 200; });
    EXPECT_EQ(textoError([&] { r.run(); }),
              QStringLiteral("No se pudieron leer los datos del reporte 'lenta.rpt': Se canceló la consulta; se detuvo sin "
                             "leer nada."));
}

// The viewer opens a landscape page at the zoom that shows its whole width,
// so that no amount lies past its right edge; an upright page at 100 %.
TEST(Form2Test, ALandscapePageOpensWhole) {
    struct Caso {
        bool horizontal;
        bool al100;
    };
    // One landscape case, which must open below 100 %, and one upright case, which must open at
    // 100 %.
    for (const Caso& c : {Caso{true, false}, Caso{false, true}}) {
        report::Document d;
        d.landscape = c.horizontal;
        // Sizes are in millimetres: a letter sheet, turned on its side for landscape.
        d.size = c.horizontal ? QSizeF(279.4, 215.9) : QSizeF(215.9, 279.4);
        d.pages << report::Page{};
        report::Form2 f;
        // An empty result is enough, since only the page geometry decides the zoom.
        f.setReport(d, report::Result{});
        f.show();
        // Processing events lets the shown window lay itself out before the zoom and the widths
        // are read.
        QCoreApplication::processEvents();
        EXPECT_EQ(f.zoom() == 100, c.al100) << c.horizontal;
        // The zoom box must show the zoom actually in use.
        EXPECT_EQ(f.cboZoom->currentData().toInt(), f.zoom());
        if (c.horizontal) {
            // The page label fits inside the visible viewport, so no part of the sheet's width is
            // hidden.
            EXPECT_LE(f.lblHoja->width(), f.areaPagina->viewport()->width());
            EXPECT_GE(f.zoom(), 70);  // as large as fits
        }
    }
}
