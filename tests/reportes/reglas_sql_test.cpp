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

#include <optional>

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

// The reports that print a student's group print his own programme's: the
// career joined as the rule reads it, the schedule, module and teacher by
// the rule's texts, the general lists filtered by his programme, and no
// column of a programme's group read anywhere else (beside the general
// lists' "has a group of the list's programme").
TEST(ReglasEnSql, TheReportsPrintTheGroupOfTheStudentsOwnProgramme) {
    using students::ColumnasPrograma;
    using students::Programa;
    const struct {
        const char* reporte;
        const char* a;   // the academia row's alias
        const char* ca;  // the career's
        bool modulo, profesor;
        std::optional<Programa> lista;  // a list of one programme's students
        const char* conGrupo;           // the list's own filter on its programme's group
    } casos[] = {
        {"rptaltas.rpt", "a", "ca", false, false, {}, nullptr},
        {"rptbajasvol.rpt", "a", "ca", true, false, {}, nullptr},
        {"rptbajasvoly.rpt", "a", "ca", false, false, {}, nullptr},
        {"rptegresos.rpt", "a", "ca", true, false, {}, nullptr},
        {"rptBezaCreden.rpt", "c", "k", true, true, {}, nullptr},
        {"rptpresentadosxf.rpt", "a", "ca", true, true, {}, nullptr},
        {"rptpresentadosxh.rpt", "a", "ca", true, true, {}, nullptr},
        {"rptpresentadosxfColegEsp.rpt", "a", "ca", true, true, {}, nullptr},
        {"rptChefPresentadosxF.rpt", "a", "ca", true, true, {}, nullptr},
        {"rptChefPresentadosxH.rpt", "a", "ca", true, true, {}, nullptr},
        {"rptBezaPresentadosxF.rpt", "a", "ca", true, true, {}, nullptr},
        {"rptBezaPresentadosxH.rpt", "a", "ca", true, true, {}, nullptr},
        {"rptaltagc.rpt", "a", "ca", true, true, Programa::Computacion, "a.bdhcom IS NOT NULL"},
        {"rptaltagi.rpt", "a", "ca", true, true, Programa::Ingles, "a.bdhing IS NOT NULL"},
    };
    QStringList columnasDeGrupo;
    for (Programa p : {Programa::Computacion, Programa::Ingles, Programa::Belleza, Programa::Cuarto}) {
        const ColumnasPrograma c = students::ColumnasDe(p);
        columnasDeGrupo << c.horario << c.modulo << c.profesor;
    }
    for (const auto& c : casos) {
        SCOPED_TRACE(c.reporte);
        const QString a = QString::fromLatin1(c.a), ca = QString::fromLatin1(c.ca);
        QString fuente = definicion(c.reporte).source;
        const QString horario = students::sqlColumnaDelPrograma(&ColumnasPrograma::horario, a, ca);
        const QString modulo = students::sqlModuloDelPrograma(a, ca);
        const QString profesor = students::sqlProfesorDelPrograma(a, ca);
        const QString programa = students::sqlProgramaDelAlumno(a, ca);
        EXPECT_TRUE(fuente.contains(QStringLiteral("LEFT JOIN carreras %1 ON %1.bdno = %2.bdcarr").arg(ca, a)))
            << fuente.toStdString();
        EXPECT_TRUE(fuente.contains(QStringLiteral("LEFT JOIN horarios h ON h.bdno = ") + horario)) << fuente.toStdString();
        EXPECT_EQ(fuente.count(QStringLiteral("JOIN horarios")), 1);
        EXPECT_EQ(fuente.contains(modulo), c.modulo) << fuente.toStdString();
        EXPECT_EQ(fuente.contains(profesor), c.profesor) << fuente.toStdString();
        if (c.lista) {
            EXPECT_TRUE(fuente.contains(QStringLiteral("%1 = %2").arg(programa).arg(int(*c.lista)))) << fuente.toStdString();
        }
        // Nothing else reads a group's column: not a join of its own, not a
        // programme decided another way.
        for (const QString& regla : {profesor, modulo, horario, programa}) fuente.remove(regla);
        if (c.conGrupo) fuente.remove(QString::fromLatin1(c.conGrupo));
        for (const QString& col : columnasDeGrupo)
            EXPECT_FALSE(fuente.contains(QLatin1Char('.') + col + QLatin1Char(' '), Qt::CaseInsensitive) ||
                         fuente.contains(QLatin1Char('.') + col + QLatin1Char(')'), Qt::CaseInsensitive) ||
                         fuente.contains(QLatin1Char('.') + col + QLatin1Char(','), Qt::CaseInsensitive))
                << col.toStdString() << " in " << fuente.toStdString();
    }
}

// The reports that print a teacher by one column of his number print the
// name the papers print (server::sqlNombreProfesor: "NO ASIGNADO" for the
// teacher of none, whoever employee 1 is), each over its own column; the
// attendance lists take the teacher chosen by that name, of the student's
// campus, the teacher of none of every campus, and find his students by the
// column's index.
TEST(ReglasEnSql, TheReportsNameTheTeacherOfNoneAsThePapersDo) {
    const struct {
        const char* reporte;
        const char* columna;
        const char* plantel;  // the list of one campus's teacher
    } casos[] = {
        {"asist_c.rpt", "a.bdpcom", "a.bdplan"},
        {"asist_i.rpt", "a.bdping", "a.bdplan"},
        {"cardexcalificabelleza_QTA.rpt", "g.bdProfBeza", nullptr},
        {"rptBezaDeudGen_QTA.rpt", "a.bdProfBeza", nullptr},
        {"rptCalificacionesComp.rpt", "s.ProfesorId", nullptr},
        {"rptCalificacionesIngles.rpt", "s.ProfesorId", nullptr},
        {"rptCalificacionesBeza.rpt", "s.ProfesorId", nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.reporte);
        const QString fuente = definicion(c.reporte).source;
        const QString columna = QString::fromLatin1(c.columna);
        if (!c.plantel) {
            EXPECT_TRUE(fuente.contains(QStringLiteral("COALESCE(%1, '')").arg(server::sqlNombreProfesor(columna))))
                << fuente.toStdString();
            continue;
        }
        EXPECT_TRUE(fuente.contains(QStringLiteral("%1 IN (SELECT t.bdno FROM personal t WHERE %2 = :prof) AND %3 = :prof")
                                        .arg(columna, server::sqlNombreProfesor(QStringLiteral("t.bdno")),
                                             server::sqlNombreProfesor(columna, QString::fromLatin1(c.plantel)))))
            << fuente.toStdString();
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
