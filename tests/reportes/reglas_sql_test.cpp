// Rules of the program that a report's own SQL restates, held to their one
// home: the cuts' block of first payments names its two parts with the
// concepts the cashier kit prints on their receipts, and the reports that
// print a student's schedule read the column of his own programme as the
// student store says it. A report's SQL cannot call the rule; these tests fail
// when the two part ways.
#include "cashier/concepto_recibo.h"
#include "platform/report/definition.h"
#include "server/schema.h"
#include "students/academia.h"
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
    return QStringLiteral("CASE WHEN c.bdfact = 2 THEN '%1' ELSE '%2' END AS Parte")
        .arg(cashier::ConceptoRecibo(cashier::ClaseTotales::Reporte),
             cashier::ConceptoRecibo(cashier::ClaseTotales::PrimerPago));
}

// A cut's concept of a first payment's rows, as their two receipts name them.
QString conceptosPrimerPago() {
    return QStringLiteral("WHEN c.bdcome = 'CPCI' AND c.bdfact = 2 THEN '%1' WHEN c.bdcome = 'CPCI' THEN '%2' ")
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

TEST(ReglasEnSql, TheReportsPrintTheScheduleOfTheStudentsOwnProgramme) {
    const QString carrera = QStringLiteral("LEFT JOIN carreras ca ON ca.bdno = a.bdcarr");
    const QString horario = QStringLiteral("LEFT JOIN horarios h ON h.bdno = ") +
                            students::sqlColumnaDelPrograma(&students::ColumnasPrograma::horario);
    for (const char* reporte : {"rptaltas.rpt", "rptbajasvol.rpt", "rptbajasvoly.rpt", "rptegresos.rpt"}) {
        SCOPED_TRACE(reporte);
        const QString fuente = definicion(reporte).source;
        EXPECT_TRUE(fuente.contains(carrera)) << fuente.toStdString();
        EXPECT_TRUE(fuente.contains(horario)) << fuente.toStdString();
        // No other schedule join is left beside it.
        EXPECT_EQ(fuente.count(QStringLiteral("JOIN horarios")), 1);
    }
}

// The daily cut's block reads the view of the first-payment rows: each row
// named as its receipt, on a new database and on one upgraded from the view's
// earlier version, which named them "INSCRIPCION" and "PRIMERA COLEGIATURA".
class VistaPrimerPagoTest : public test::DbTest {
protected:
    bool createSchema() const override { return false; }

    // A registration row and a payment row, folio 1 of campus 3, and the cut's selector row.
    void filas() {
        conn().exec(QStringLiteral("INSERT INTO TmpSelectoraCorteOtrosIngresos (Idx, plantelId, FechaInicio, FechaFinal) "
                                   "VALUES ('CAJA_1', 3, ?, ?)"),
                    {QDate(2026, 1, 5), QDate(2026, 1, 5)});
        for (const auto& [importe, fact] : {std::pair{300, 2}, std::pair{730, 1}})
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
    const QStringList kEsperadas{QStringLiteral("300.00 ") + cashier::ConceptoRecibo(cashier::ClaseTotales::Reporte),
                                 QStringLiteral("730.00 ") +
                                     cashier::ConceptoRecibo(cashier::ClaseTotales::PrimerPago)};
};
KELBA_DB_TEST_SUITE(VistaPrimerPagoTest);

TEST_P(VistaPrimerPagoTest, ANewDatabaseNamesEachPartAsItsReceipt) {
    server::ensureSchema(conn());
    filas();
    EXPECT_EQ(partes(), kEsperadas);
}

TEST_P(VistaPrimerPagoTest, AnUpgradedDatabaseNamesEachPartAsItsReceipt) {
    server::ensureSchema(conn(), test::partesHasta({{QStringLiteral("studio"), 2}}));
    ASSERT_EQ(server::schemaVersion(conn(), QStringLiteral("studio")), 2);
    filas();
    EXPECT_EQ(partes(), (QStringList{QStringLiteral("300.00 INSCRIPCION"), QStringLiteral("730.00 PRIMERA COLEGIATURA")}));
    server::ensureSchema(conn());
    EXPECT_EQ(server::schemaVersion(conn(), QStringLiteral("studio")), 3);
    EXPECT_EQ(partes(), kEsperadas);
}
