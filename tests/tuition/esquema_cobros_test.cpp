// The tuition rows' table is the same on a new database and on one created
// before the tuition part existed, whose studio step created it.
#include "server/schema.h"
#include "server/schema_parts.h"
#include "server/marca_factura.h"
#include "support/dbtest.h"
#include "support/escuela.h"

using namespace kelba;

namespace {

// "name type" of every column in order, in one spelling for both backends.
QStringList columnas(db::Connection& c, const QString& tabla) {
    // Builds one "name type" string per column so both backends compare against the same list.
    // PostgreSQL reports types in its own spelling, so they are rewritten: "character varying"
    // with length 9 becomes "varchar(9)", "numeric" with precision 12 and scale 2 becomes
    // "numeric(12,2)", and "time without time zone" becomes "time". SQLite's declared types are
    // lowered instead.
    QStringList out;
    if (c.isPg()) {
        // The table name is lowered because PostgreSQL folds unquoted names to lower case.
        // current_schema() leaves out a cobros table in any other schema. ORDER BY
        // ordinal_position keeps the columns in declaration order, which the list comparison
        // depends on.
        db::Recordset r = c.query(
            QStringLiteral("SELECT column_name, data_type, character_maximum_length, numeric_precision, numeric_scale "
                           "FROM information_schema.columns WHERE table_schema = current_schema() AND table_name = ? "
                           "ORDER BY ordinal_position"),
            {tabla.toLower()});
        for (r.moveFirst(); !r.eof(); r.moveNext()) {
            QString tipo = r.text(QStringLiteral("data_type"));
            if (tipo == QLatin1String("character varying"))
                tipo = QStringLiteral("varchar(%1)").arg(r.toInt(QStringLiteral("character_maximum_length")));
            else if (tipo == QLatin1String("numeric"))
                tipo = QStringLiteral("numeric(%1,%2)").arg(r.toInt(QStringLiteral("numeric_precision"))).arg(r.toInt(QStringLiteral("numeric_scale")));
            else if (tipo == QLatin1String("time without time zone"))
                tipo = QStringLiteral("time");
            out << r.text(QStringLiteral("column_name")) + QLatin1Char(' ') + tipo;
        }
    } else {
        db::Recordset r = c.query(QStringLiteral("PRAGMA table_info(%1)").arg(tabla));
        for (r.moveFirst(); !r.eof(); r.moveNext())
            out << r.text(QStringLiteral("name")).toLower() + QLatin1Char(' ') + r.text(QStringLiteral("type")).toLower();
    }
    return out;
}

// Only names starting with "ix_" are kept. This leaves out the primary key's index and any index
// the backend adds by itself. Sorting makes the result independent of creation order.
QStringList indices(db::Connection& c) {
    const db::Recordset r = c.query(
        c.isPg() ? QStringLiteral("SELECT indexname FROM pg_indexes WHERE schemaname = current_schema() AND tablename = 'cobros'")
                 : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'cobros'"));
    QStringList out;
    for (const auto& fila : r.rows())
        if (fila.value(0).toString().startsWith(QLatin1String("ix_"))) out << fila.value(0).toString();
    out.sort();
    return out;
}

// The id column is the only entry that differs by backend: bigint on PostgreSQL, integer on
// SQLite.
QStringList esperadas(bool pg) {
    return {pg ? QStringLiteral("id bigint") : QStringLiteral("id integer"),
            QStringLiteral("bdfoli integer"),    QStringLiteral("bdtipo smallint"),   QStringLiteral("bdcred varchar(9)"),
            QStringLiteral("bdplan integer"),    QStringLiteral("bdcome varchar(10)"), QStringLiteral("bdfcob date"),
            QStringLiteral("bdhcob time"),       QStringLiteral("bdturn smallint"),   QStringLiteral("bdimpc numeric(12,2)"),
            QStringLiteral("bdusua integer"),    QStringLiteral("bdspag integer"),    QStringLiteral("bdavig integer"),
            QStringLiteral("bdfact integer"),    QStringLiteral("bddesc varchar(255)"), QStringLiteral("bdjust varchar(255)"),
            QStringLiteral("bdfvigencia date"),  QStringLiteral("bdserie varchar(20)"),
            QStringLiteral("bdseriefinal varchar(20)")};
}

// These names are already in sorted order, so they compare equal to the sorted output of
// indices().
const QStringList kIndices{QStringLiteral("ix_cobros_abonos_abiertos"), QStringLiteral("ix_cobros_cred"),
                           QStringLiteral("ix_cobros_fecha"), QStringLiteral("ix_cobros_folio"),
                           // The receipts' look-up by folio whatever its type.
                           QStringLiteral("ix_cobros_plan_folio")};

// PostgreSQL also has the weekly maintenance's index of the last payments.
QStringList indicesEsperados(bool pg) {
    // Appending keeps the list sorted, because "ix_cobros_ultimos" sorts after
    // "ix_cobros_plan_folio".
    QStringList out = kIndices;
    if (pg) out << QStringLiteral("ix_cobros_ultimos");
    return out;
}

}  // namespace

class EsquemaCobrosNuevo : public test::DbTest {};
KELBA_DB_TEST_SUITE(EsquemaCobrosNuevo);

TEST_P(EsquemaCobrosNuevo, NewDatabaseHasTheWholeTableItsIndexesAndViews) {
    EXPECT_EQ(columnas(conn(), QStringLiteral("cobros")), esperadas(isPg()));
    EXPECT_EQ(indices(conn()), indicesEsperados(isPg()));
    // After each run, the tuition part's version equals the number of its steps that have been
    // applied. A complete part stands at 3.
    EXPECT_EQ(server::schemaVersion(conn(), QStringLiteral("tuition")), 3);
    EXPECT_TRUE(conn().tableExists(QStringLiteral("v_SumAbonosParciales")));
    EXPECT_TRUE(conn().tableExists(QStringLiteral("v_ExistenAbonosPendientes")));
}

class EsquemaCobrosAnterior : public test::DbTest {
protected:
    // The fixture leaves the database empty, so each test builds the parts it needs itself.
    bool createSchema() const override { return false; }
    // The parts the tuition rows build on, and the tuition part up to `paso`.
    void tuitionHasta(int paso) {
        // Truncating the steps makes ensureSchema stop at version paso. For example, paso 1 leaves
        // steps 2 and 3 for the later full upgrade.
        server::SchemaPart cobros = server::schemaTuition();
        cobros.steps.resize(paso);
        server::ensureSchema(conn(), {server::schemaConfig(), server::schemaStaff(), server::schemaTimeClock(),
                                      server::schemaListas(), server::schemaStudents(), cobros});
        // An ASSERT inside a void helper returns only from the helper, so each caller checks
        // HasFatalFailure() afterwards.
        ASSERT_EQ(server::schemaVersion(conn(), QStringLiteral("tuition")), paso);
    }
};
KELBA_DB_TEST_SUITE(EsquemaCobrosAnterior);

TEST_P(EsquemaCobrosAnterior, DatabaseWhoseStudioStepCreatedTheTableIsUpgradedToTheSameTable) {
    // The parts as databases received them before the tuition part: the
    // studio's second step created the tuition rows with these columns.
    const server::SchemaPart estudio = server::schemaStudio();
    // Step 1 is kept as it is. Step 2 is replaced by one that first creates cobros with the older
    // columns and indexes, then runs the current step 2, copied into the lambda. The part still
    // ends at version 2.
    server::SchemaPart estudioAnterior{estudio.name, {estudio.steps[0]}};
    estudioAnterior.steps.push_back({2, [paso = estudio.steps[1]](db::Connection& c) {
        server::ddl(c, QStringLiteral(
            "CREATE TABLE cobros (id %ID%, bdfoli INTEGER, bdtipo SMALLINT, bdcred VARCHAR(9), bdplan INTEGER, "
            "bdcome VARCHAR(10), bdfcob DATE, bdhcob TIME, bdturn SMALLINT, bdimpc NUMERIC(12,2), bdusua INTEGER, "
            "bdspag INTEGER, bdavig INTEGER, bdfact INTEGER, bddesc VARCHAR(255), bdjust VARCHAR(255));"
            "CREATE INDEX ix_cobros_cred ON cobros (bdcred, bdavig, bdspag);"
            "CREATE INDEX ix_cobros_fecha ON cobros (bdplan, bdfcob);"
            "CREATE INDEX ix_cobros_folio ON cobros (bdplan, bdtipo, bdfoli)"));
        paso.apply(c);
    }});
    // The tuition part is not in the list, so its version stays 0 even though cobros already
    // exists.
    server::ensureSchema(conn(), {server::schemaConfig(), server::schemaStaff(), server::schemaTimeClock(),
                                  server::schemaListas(), server::schemaStudents(), estudioAnterior});
    ASSERT_EQ(server::schemaVersion(conn(), QStringLiteral("studio")), 2);
    ASSERT_EQ(server::schemaVersion(conn(), QStringLiteral("tuition")), 0);
    // The row goes in before the upgrade so that the test can show the data survives. It is an
    // 'ABOC' row with no bddesc, which the view checked below is expected to count.
    fixture().exec(QStringLiteral("INSERT INTO cobros (bdfoli, bdcred, bdcome, bdspag, bdavig, bdimpc) "
                                  "VALUES (12, '250101A01', 'ABOC', 7, 2025, 150)"));

    // With no list given, every part is brought up to date. The tuition steps must therefore
    // accept a cobros table that already exists.
    server::ensureSchema(conn());
    EXPECT_EQ(columnas(conn(), QStringLiteral("cobros")), esperadas(isPg()));
    EXPECT_EQ(indices(conn()), indicesEsperados(isPg()));
    EXPECT_EQ(server::schemaVersion(conn(), QStringLiteral("tuition")), 3);
    // The row is still there, naming no series, and the views see it.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT bdfoli FROM cobros WHERE bdcred = '250101A01'")).toInt(), 12);
    EXPECT_TRUE(conn().scalar(QStringLiteral("SELECT bdserie FROM cobros WHERE bdcred = '250101A01'")).isNull());
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM v_ExistenAbonosPendientes")).toInt(), 1);
    // Running it again changes nothing.
    server::ensureSchema(conn());
    EXPECT_EQ(columnas(conn(), QStringLiteral("cobros")), esperadas(isPg()));
}

// A database of the tuition part's first version gets the series columns,
// and the rows it held keep naming none.
TEST_P(EsquemaCobrosAnterior, TheFirstVersionGainsTheSeriesColumnsAndItsRowsNameNone) {
    tuitionHasta(1);
    // This stops the test if tuitionHasta's assertion failed.
    if (HasFatalFailure()) return;
    ASSERT_FALSE(conn().columnExists(QStringLiteral("cobros"), QStringLiteral("bdserie")));
    // bddesc holds a closing mark from before the series columns existed. The upgrade must leave
    // it alone and give the new columns no value.
    fixture().exec(QStringLiteral("INSERT INTO cobros (bdfoli, bdcred, bdcome, bdspag, bdavig, bdimpc, bddesc) "
                                  "VALUES (12, '250101A01', 'ABOC', 7, 2025, 150, 'FOLIO FINAL 13')"));

    server::ensureSchema(conn());
    EXPECT_EQ(server::schemaVersion(conn(), QStringLiteral("tuition")), 3);
    EXPECT_EQ(columnas(conn(), QStringLiteral("cobros")), esperadas(isPg()));
    const db::Recordset r = conn().query(QStringLiteral("SELECT bdfoli, bdserie, bdseriefinal, bddesc FROM cobros"));
    ASSERT_EQ(r.recordCount(), 1);
    EXPECT_EQ(r.value(0, 0).toInt(), 12);
    EXPECT_TRUE(r.value(0, 1).isNull());
    EXPECT_TRUE(r.value(0, 2).isNull());
    EXPECT_EQ(r.value(0, 3).toString(), QStringLiteral("FOLIO FINAL 13"));
}

// A database whose invoice of one receipt marked a registration part as any
// invoiced row: the rows it can tell are the registration's (a student's
// first first-payment row, holding exactly his enrolment's registration
// amount) take the registration's invoiced mark; every other row keeps its.
TEST_P(EsquemaCobrosAnterior, AnInvoicedRegistrationPartIsToldAgainWhereItCanBe) {
    // Only step 3 remains to run on upgrade, and that is the step that re-marks bdfact.
    tuitionHasta(2);
    if (HasFatalFailure()) return;
    using namespace server::factura;
    // These are the registration amounts of each student's enrolment. A03's 0 stands for an
    // enrolment without a registration.
    const struct {
        const char* cred;
        int registro;
    } alumnos[] = {{"250101A01", 300}, {"250101A02", 300}, {"250101A03", 0}, {"250101A04", 300}};
    for (const auto& a : alumnos)
        test::alumno(conn(), {.cred = QString::fromLatin1(a.cred),
                              .academia = {{QStringLiteral("bdRegistro"), Money::pesos(a.registro).decimal()}}});
    // marca is bdfact before the upgrade and despues is the expected value after it. Rows are
    // inserted in this order, so ORDER BY id lines them up with this array's index.
    const struct {
        const char* nombre;
        const char* cred;
        const char* come;
        int pesos;
        int marca, despues;
    } filas[] = {
        {"a registration invoiced", "250101A01", "CPCI", 300, Facturada, RegistroFacturada},
        {"its payment invoiced", "250101A01", "CPCI", 730, Facturada, Facturada},
        {"a registration not invoiced", "250101A02", "CPCI", 300, Registro, Registro},
        {"a later payment of the same amount", "250101A02", "CPCI", 300, Facturada, Facturada},
        {"a first payment of an enrolment without registration", "250101A03", "CPCI", 300, Facturada, Facturada},
        {"a registration invoiced and cancelled", "250101A04", "CANCCPCI", 300, Facturada, RegistroFacturada},
        {"a tuition week", "250101A04", "C", 300, Facturada, Facturada},
    };
    // Worked cases: A01's first CPCI row of 300 equals its registration of 300, so it becomes
    // RegistroFacturada, while its 730 row keeps Facturada. A02's second 300 row is not its first,
    // so it keeps Facturada. A03's 300 differs from its registration of 0, so it keeps Facturada.
    // A04's CANCCPCI row of 300 is still marked as the registration, and its "C" row keeps
    // Facturada.
    for (const auto& f : filas)
        test::cobro(conn(), {.cred = QString::fromLatin1(f.cred), .anio = 2025, .semana = 3,
                             .come = QString::fromLatin1(f.come), .importe = Money::pesos(f.pesos), .folio = 9, .tipo = 0,
                             .mas = {{QStringLiteral("bdfact"), f.marca}}});

    server::ensureSchema(conn());
    EXPECT_EQ(server::schemaVersion(conn(), QStringLiteral("tuition")), 3);
    const db::Recordset r = conn().query(QStringLiteral("SELECT bdfact FROM cobros ORDER BY id"));
    ASSERT_EQ(r.recordCount(), int(std::size(filas)));
    // Each failure message carries the case's name, so a wrong row can be identified without
    // counting ids.
    for (int i = 0; i < r.recordCount(); ++i) EXPECT_EQ(r.value(i, 0).toInt(), filas[i].despues) << filas[i].nombre;
}
