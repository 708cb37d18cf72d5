// Rules of the program that a report's own SQL restates, held to their one
// home: the cuts' block of first payments names its two parts with the
// concepts the cashier kit prints on their receipts, and the reports that
// print a student's schedule, module or status take those of his own
// programme as the student store's rule says. A report's SQL cannot call the
// rule; these tests fail when the two part ways.
#include "cashier/concepto_recibo.h"
#include "platform/report/definition.h"
#include "server/estatus_alumno.h"
#include "server/marca_factura.h"
#include "server/schema.h"
#include "students/programa_alumno.h"
#include "support/dbtest.h"
#include "support/escuela.h"
#include "support/esquema_anterior.h"
#include "support/personal_datos.h"

using namespace kelba;

namespace {

report::Definition definicion(const char* reporte) {
    return report::loadDefinition(test::rutaFuente(QStringLiteral("reportes")), QString::fromLatin1(reporte));
}

// The first payment's parts as its two receipts name them, in SQL.
QString partesPrimerPago() {
    return QStringLiteral("CASE WHEN c.bdfact IN ({factura.kRegistro}) THEN '%1' ELSE '%2' END AS Parte")
        .arg(cashier::ConceptoRecibo(cashier::ClaseTotales::Reporte),
             cashier::ConceptoRecibo(cashier::ClaseTotales::PrimerPago));
}

// A cut's concept of a first payment's rows, as their two receipts name them:
// the registration part by the home's set of its marks, invoiced or not.
QString conceptosPrimerPago() {
    return QStringLiteral("WHEN c.bdcome = 'CPCI' AND c.bdfact IN ({factura.kRegistro}) THEN '%1' WHEN c.bdcome = 'CPCI' THEN '%2' ")
        .arg(cashier::ConceptoRecibo(cashier::ClaseTotales::Reporte),
             cashier::ConceptoRecibo(cashier::ClaseTotales::PrimerPago));
}

}  // namespace

TEST(ReglasEnSql, TheFirstPaymentsReportNamesEachPartAsItsReceipt) {
    EXPECT_TRUE(definicion("rptInscripY1erCole.rpt").source.contains(partesPrimerPago()))
        << definicion("rptInscripY1erCole.rpt").source.toStdString();
}

// The cuts name a first payment's receipts as the papers do, in the block of
// the day's movements as in the block of first payments below it: the
// registration part "Reporte Efectivo Alta.", the payment "Inscrip. y/o 1er.
// Coleg.", never a third name of their own.
TEST(ReglasEnSql, TheCutsNameAFirstPaymentsReceiptsAsTheirPapers) {
    for (const char* reporte : {"rptCorteDiario_QTA.rpt", "rptCorteSem_QTAStudio.rpt", "rptCorteSem_V3.68MensualFiscal.rpt"}) {
        SCOPED_TRACE(reporte);
        const QString fuente = definicion(reporte).source;
        EXPECT_TRUE(fuente.contains(conceptosPrimerPago())) << fuente.toStdString();
        EXPECT_FALSE(fuente.contains(QStringLiteral("PRIMERA COLEGIATURA"))) << fuente.toStdString();
    }
}

TEST(ReglasEnSql, TheReportsPrintTheScheduleAndModuleOfTheStudentsOwnProgramme) {
    const QString carrera = QStringLiteral("LEFT JOIN carreras ca ON ca.bdno = a.bdcarr");
    const QString horario = QStringLiteral("LEFT JOIN horarios h ON h.bdno = ") +
                            students::sqlColumnaDelPrograma(&students::ColumnasPrograma::horario);
    const QString modulo = QStringLiteral("COALESCE(%1, '') AS modulo").arg(students::sqlModuloDelPrograma());
    const struct {
        const char* reporte;
        bool conModulo;
    } casos[] = {{"rptaltas.rpt", false}, {"rptbajasvol.rpt", true}, {"rptbajasvoly.rpt", false}, {"rptegresos.rpt", true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.reporte);
        const QString fuente = definicion(c.reporte).source;
        EXPECT_TRUE(fuente.contains(carrera)) << fuente.toStdString();
        EXPECT_TRUE(fuente.contains(horario)) << fuente.toStdString();
        // No other schedule or module join is left beside them.
        EXPECT_EQ(fuente.count(QStringLiteral("JOIN horarios")), 1);
        EXPECT_EQ(fuente.contains(modulo), c.conModulo) << fuente.toStdString();
        EXPECT_FALSE(fuente.contains(QStringLiteral("JOIN modulos"))) << fuente.toStdString();
    }
}

TEST(ReglasEnSql, TheCertificatePrintsTheStatusOfTheStudentsOwnProgramme) {
    const QString fuente = definicion("rptconest.rpt").source;
    EXPECT_TRUE(fuente.contains(QStringLiteral("LEFT JOIN carreras k ON k.bdno = c.bdcarr"))) << fuente.toStdString();
    EXPECT_TRUE(fuente.contains(
        QStringLiteral("LEFT JOIN estatus t ON t.bdno = ") +
        students::sqlColumnaDelPrograma(&students::ColumnasPrograma::estatus, QStringLiteral("c"), QStringLiteral("k"))))
        << fuente.toStdString();
}

// The daily cut's block reads the view of the first-payment rows: each row
// named as its receipt, the registration part also once it was invoiced on
// its own, on a new database and on one upgraded from the view's earlier
// versions, the first of which named them "INSCRIPCION" and "PRIMERA
// COLEGIATURA" and the second of which took an invoiced registration for the
// payment.
class VistaPrimerPagoTest : public test::DbTest {
protected:
    bool createSchema() const override { return false; }

    // Folio 1 of campus 3: a registration row and a payment row, and the
    // same two invoiced on their own; the cut's selector row.
    void filas() {
        conn().exec(QStringLiteral("INSERT INTO TmpSelectoraCorteOtrosIngresos (Idx, plantelId, FechaInicio, FechaFinal) "
                                   "VALUES ('CAJA_1', 3, ?, ?)"),
                    {QDate(2026, 1, 5), QDate(2026, 1, 5)});
        for (const auto& [importe, fact] : {std::pair{300, int(server::factura::Registro)},
                                            std::pair{730, int(server::factura::Ordinaria)},
                                            std::pair{250, int(server::factura::RegistroFacturada)},
                                            std::pair{480, int(server::factura::Facturada)}})
            test::cobro(conn(), {.cred = QStringLiteral("260103A01"), .anio = 2026, .semana = 2,
                                 .come = QStringLiteral("CPCI"), .importe = Money::pesos(importe), .plantel = 3,
                                 .fecha = QDate(2026, 1, 5), .hora = QTime(9, 0), .folio = 1, .tipo = 0,
                                 .mas = {{QStringLiteral("bdfact"), fact}}});
    }
    // "amount part" of the view's rows.
    QStringList partes() {
        QStringList out;
        const db::Recordset r = conn().query(QStringLiteral(
            "SELECT bdimpc, Parte FROM v_rptcortediarioCPCI WHERE Idx = 'CAJA_1' ORDER BY bdimpc"));
        for (const auto& f : r.rows()) out << db::moneyFromVariant(f[0]).decimal() + QLatin1Char(' ') + f[1].toString();
        return out;
    }
    const QString kReporte = cashier::ConceptoRecibo(cashier::ClaseTotales::Reporte);
    const QString kPago = cashier::ConceptoRecibo(cashier::ClaseTotales::PrimerPago);
    void actualizarDesde(int paso, const QStringList& antes);
    const QStringList kEsperadas{QStringLiteral("250.00 ") + kReporte, QStringLiteral("300.00 ") + kReporte,
                                 QStringLiteral("480.00 ") + kPago, QStringLiteral("730.00 ") + kPago};
};
KELBA_DB_TEST_SUITE(VistaPrimerPagoTest);

TEST_P(VistaPrimerPagoTest, ANewDatabaseNamesEachPartAsItsReceipt) {
    server::ensureSchema(conn());
    filas();
    EXPECT_EQ(partes(), kEsperadas);
}

// A database whose studio part stopped at `paso`, its rows named as that
// step's view names them, then upgraded.
void VistaPrimerPagoTest::actualizarDesde(int paso, const QStringList& antes) {
    server::ensureSchema(conn(), test::partesHasta({{QStringLiteral("studio"), paso}}));
    ASSERT_EQ(server::schemaVersion(conn(), QStringLiteral("studio")), paso);
    filas();
    EXPECT_EQ(partes(), antes);
    server::ensureSchema(conn());
    EXPECT_EQ(server::schemaVersion(conn(), QStringLiteral("studio")), 4);
    EXPECT_EQ(partes(), kEsperadas);
}

TEST_P(VistaPrimerPagoTest, ADatabaseThatNamedThePartsOtherwiseNamesEachAsItsReceipt) {
    actualizarDesde(2, {QStringLiteral("250.00 PRIMERA COLEGIATURA"), QStringLiteral("300.00 INSCRIPCION"),
                        QStringLiteral("480.00 PRIMERA COLEGIATURA"), QStringLiteral("730.00 PRIMERA COLEGIATURA")});
}

TEST_P(VistaPrimerPagoTest, ADatabaseThatTookAnInvoicedRegistrationForThePaymentNamesItAsItsReceipt) {
    actualizarDesde(3, {QStringLiteral("250.00 ") + kPago, QStringLiteral("300.00 ") + kReporte,
                        QStringLiteral("480.00 ") + kPago, QStringLiteral("730.00 ") + kPago});
}

// The name a report definition gives the registration part is the home's.
TEST(ReglasEnSql, TheRegistrationSetIsTheRegistrationsMarks) {
    const report::CodeSets sets = server::ConjuntosParaReportes();
    QList<int> registro;
    for (int m = 0; m <= 200; ++m)
        if (server::factura::esRegistro(m)) registro << m;
    EXPECT_EQ(sets.value(QStringLiteral("factura.kRegistro")), registro);
}
