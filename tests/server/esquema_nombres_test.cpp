// A database whose views made the student's name each its own way is
// upgraded in place to the views that make it with the one name expression:
// every view keeps its columns and its rows, names with padding, blank or
// missing parts included.
#include "server/schema.h"
#include "support/dbtest.h"
#include "support/escuela.h"
#include "support/esquema_anterior.h"
#include "support/nombres_alumno.h"

using namespace kelba;

namespace {

// The last step of each part before the views were made again.
const QList<QPair<QString, int>> kAntes{{QStringLiteral("lifecycle"), 6},
                                        {QStringLiteral("cuts"), 3},
                                        {QStringLiteral("groups"), 2},
                                        {QStringLiteral("debtors"), 2}};

// Each view with its order (the rows' order of the read).
const QList<QPair<QString, QString>> kVistas{
    {QStringLiteral("v_alumno"), QStringLiteral("credencial")},
    {QStringLiteral("v_rptgpoInicios_xls_opc2"), QStringLiteral("\"Credencial\", \"ModuloCursado\"")},
    {QStringLiteral("vBalanceGeneralVacaciones"), QStringLiteral("bdcred")},
    {QStringLiteral("v_CobrosMensualesBelleza"), QStringLiteral("bdcred, bdspag")},
    {QStringLiteral("v_rptCompIngreso"), QStringLiteral("bdcred, bdspag")},
};

}  // namespace

// The fixture starts the database without a schema (createSchema returns false), so each test can
// build it from older steps first and upgrade it afterwards.
class EsquemaNombresTest : public test::DbTest {
protected:
    bool createSchema() const override { return false; }
};
KELBA_DB_TEST_SUITE(EsquemaNombresTest);

TEST_P(EsquemaNombresTest, TheViewsKeepTheirNamesWhenTheyTakeTheOneNameExpression) {
    // Builds the schema only up to the steps kAntes lists (lifecycle to step 6, cuts to 3, and so
    // on), so the views read below are the older ones.
    server::ensureSchema(conn(), test::partesHasta(kAntes));

    // Students whose names the forms treat apart.
    test::alumnosConNombres(conn());
    test::plantelConRecibo(conn(), 1);
    test::insertar(conn(), QStringLiteral("carreras"),
                   {{QStringLiteral("bdno"), 1}, {QStringLiteral("bdcarr"), QStringLiteral("COMPUTACION")}, {QStringLiteral("bdtipo"), 0}});
    test::insertar(conn(), QStringLiteral("carreras"),
                   {{QStringLiteral("bdno"), 30}, {QStringLiteral("bdcarr"), QStringLiteral("ESTILISMO")}, {QStringLiteral("bdtipo"), 1}});
    test::insertar(conn(), QStringLiteral("TmpSelectoraCorte"),
                   {{QStringLiteral("Idx"), QStringLiteral("K")}, {QStringLiteral("plantelId"), 1},
                    {QStringLiteral("FechaInicio"), QDate(2025, 3, 1)}, {QStringLiteral("FechaFinal"), QDate(2025, 3, 31)}});
    test::insertar(conn(), QStringLiteral("tmpProcesaSemyVac"),
                   {{QStringLiteral("idx"), QStringLiteral("K")}, {QStringLiteral("Horario"), QStringLiteral("LV")},
                    {QStringLiteral("SemanaEvaluar"), 1}, {QStringLiteral("DescripcionVac1"), QStringLiteral("VAC 1")},
                    {QStringLiteral("DescripcionVac2"), QStringLiteral("VAC 2")}, {QStringLiteral("AnioAnalisis"), 2025}});
    test::insertar(conn(), QStringLiteral("PresupuestoBellezaHistoricoSemanas"),
                   {{QStringLiteral("semanaAnio"), QStringLiteral("2025-10")}, {QStringLiteral("anio"), 2025},
                    {QStringLiteral("semana"), 10}, {QStringLiteral("FechaInicial"), QDate(2025, 3, 3)},
                    {QStringLiteral("FechaFinal"), QDate(2025, 3, 9)}});
    // The counter alternates the programme: the first name gives n = 1, which is odd, so computing
    // (1); the second gives n = 2, so beauty (30). Both kinds of view then get students.
    int n = 0;
    for (const test::NombrePrueba& a : test::nombresDePrueba()) {
        const QString cred = a.cred;
        const bool belleza = ++n % 2 == 0;
        test::insertar(conn(), QStringLiteral("academia"),
                       {{QStringLiteral("bdcred"), cred}, {QStringLiteral("bdplan"), 1}, {QStringLiteral("bdcarr"), belleza ? 30 : 1},
                        {QStringLiteral("bdHBeza"), 2}, {QStringLiteral("bdModBeza"), 3}, {QStringLiteral("bdProfBeza"), 4},
                        {QStringLiteral("bdcole"), QStringLiteral("450.00")}});
        // The payment of 2025-03-04 falls inside the budget week 2025-03-03..2025-03-09 and the
        // cut's March range inserted above, so the cut and budget views list it.
        test::cobro(conn(), {.cred = cred, .anio = 2025, .semana = 10, .importe = Money::pesos(450), .fecha = QDate(2025, 3, 4)});
        test::insertar(conn(), QStringLiteral("TmpProcesaDeudoresVacaciones"),
                       {{QStringLiteral("idx"), QStringLiteral("K")}, {QStringLiteral("bdcred"), cred},
                        {QStringLiteral("Horario"), QStringLiteral("LV")}, {QStringLiteral("sem3"), QStringLiteral("P")}});
        test::insertar(conn(), QStringLiteral("PresupuestoBellezaHistorico"),
                       {{QStringLiteral("semanaAnio"), QStringLiteral("2025-10")}, {QStringLiteral("Plantel"), 1},
                        {QStringLiteral("bdHBeza"), 2}, {QStringLiteral("bdModBeza"), 3}, {QStringLiteral("bdProfBeza"), 4},
                        {QStringLiteral("bdcred"), cred}});
    }
    // A view row without a student row: the joins leave his name to the forms.
    test::insertar(conn(), QStringLiteral("academia"), {{QStringLiteral("bdcred"), QStringLiteral("250101A09")}, {QStringLiteral("bdplan"), 1}});

    // The rows are captured before the upgrade, because the upgrade replaces the views that
    // produced them.
    QHash<QString, QStringList> viejas;
    for (const auto& [vista, orden] : kVistas) {
        viejas.insert(vista, test::filasDeVista(conn(), vista, orden));
        // Four rows is the least each view must show, so an empty or nearly empty view cannot make
        // the later comparison pass by default.
        EXPECT_GE(viejas.value(vista).size(), 1 + 3) << vista.toStdString() << " has rows to compare";
    }

    // Runs the full set of parts on the same database, which applies only the steps past those
    // kAntes stopped at.
    server::ensureSchema(conn());
    // The version must be greater, not equal to version + 1, so the check holds however many later
    // steps each part has.
    for (const auto& [parte, version] : kAntes) EXPECT_GT(server::schemaVersion(conn(), parte), version) << parte.toStdString();
    for (const auto& [vista, orden] : kVistas) {
        // The same order key is used before and after, so the two lists compare row by row by
        // position; any change in a column, in the number of rows or in a name shows as a
        // difference.
        const QStringList nuevas = test::filasDeVista(conn(), vista, orden);
        EXPECT_EQ(nuevas, viejas.value(vista)) << vista.toStdString();
    }
    // The names themselves, as each view always printed them.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT nombre FROM v_alumno WHERE credencial = '250101A02'")).toString(),
              QStringLiteral("JUAN    PEREZ    LOPEZ"));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT \"Alumno\" FROM v_rptgpoInicios_xls_opc2 WHERE \"Credencial\" = '250101A04'")).toString(),
              QStringLiteral("PEREZ JUAN"));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT Nombre FROM vBalanceGeneralVacaciones WHERE bdcred = '250101A03'")).toString(),
              QStringLiteral("PEREZ  JUAN"));
}
