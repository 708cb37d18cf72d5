// The daily cuts: the standard edition (printed, never exported), the studio
// edition for comparison, the daily and weekly other-income cuts with their
// shift choice, the report per day, and the selector row written in one
// transaction with the launch.
#include "cuts/cortes.h"
#include "cuts/cortes_fixture.h"
#include "cuts/frmRptXDia.h"
#include "cuts/frmrptCorteDiarioOtrosIng.h"
#include "cuts/frmrptCorteSemOtrosIng.h"
#include "studio/corte_diario.h"
#include "widgets/selector_semana.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace kelba;
using namespace kelba::cuts;

// The fixture supplies each test's session: employee 123 at CAJA-1 of campus 3, with the current
// day 14 May 2012 in week 20. Any viewer a launch opens is read through ver().
class CortesDiariosTest : public test::CortesDb {};
KELBA_DB_TEST_SUITE(CortesDiariosTest);

// Proteger returns true when the cut goes through and false when it fails. If this assertion
// fails, the joined script texts are printed to show why.
TEST_P(CortesDiariosTest, TheStandardEditionOfAPastDayIsPrintedNotExported) {
    // ver() must be queued before the launch, because it registers the modal handler that records
    // the next report viewer to open.
    auto v = ver();
    ASSERT_TRUE(Proteger([] { cuts::CorteDiarioEstandar(nullptr, QDate(2012, 5, 7)); }))
        << ui.script.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(v->mostrado);
    EXPECT_EQ(v->titulo, QStringLiteral("CORTE POR FECHA "));
    // The standard edition shows the print button enabled but has export hidden or disabled,
    // unlike the studio edition below.
    EXPECT_TRUE(v->imprimir);
    EXPECT_FALSE(v->exportar);
    // strSQL holds the selection formula the cut leaves behind: campus 3 and the exact day at
    // midnight, written in the report's DateTime form.
    EXPECT_EQ(strSQL, QStringLiteral("{cobros.bdplan}=3 and {cobros.bdfcob} = DateTime (2012, 5, 7, 00, 00, 00)"));
    // The day's own week (19), not the current one (20).
    EXPECT_EQ(v->parametro(QStringLiteral("sem")).toString(), QStringLiteral(" (19)"));
    EXPECT_EQ(v->parametro(QStringLiteral("turno")).toString(), QStringLiteral("TODOS"));
    EXPECT_EQ(v->parametro(QStringLiteral("fecha")).toDate(), QDate(2012, 5, 7));
    // The other-income subreport receives the same week text as the main report, so both parts
    // print week 19.
    EXPECT_EQ(v->subreporte(QStringLiteral("CorteDiarioOtrosIngresos.rpt")).parameters.value(QStringLiteral("sem")).toString(),
              QStringLiteral(" (19)"));
    // The campus's rows of that day only: folio 102 (two weeks), folio 101's two
    // rows, each named as its paper (the payment, then the registration), 103.
    EXPECT_EQ(v->columna(QStringLiteral("Folio")),
              (QStringList{QStringLiteral("102"), QStringLiteral("101"), QStringLiteral("101"), QStringLiteral("103")}));
    // Concepto runs row by row alongside Folio, so the two folio 101 rows are told apart only by
    // their concepts.
    EXPECT_EQ(v->columna(QStringLiteral("Concepto")),
              (QStringList{QStringLiteral("COLEGIATURA"), QStringLiteral("Inscrip. y/o 1er. Coleg."),
                           QStringLiteral("Reporte Efectivo Alta."), QStringLiteral("ABONO A COLEGIATURA")}));
    EXPECT_TRUE(v->conTexto(QStringLiteral("Total del día")));
    // The week as every cut prints it, and the day's other income under its own total.
    EXPECT_TRUE(v->conTexto(QStringLiteral("Fecha 07/05/2012   Semana (19)   Turno TODOS")));
    // This is an exact page text, while conTexto above matches a substring. The weekly cut is
    // checked to lack this daily total.
    EXPECT_TRUE(v->textos.contains(QStringLiteral("Total de ingresos del día")));
    // The launch leaves one row in TmpSelectoraCorteOtrosIngresos under IDX123_CAJA_1, which is
    // IDX, the employee, and the workstation with its hyphen turned into an underscore. Its first
    // and last day are both 7 May.
    EXPECT_EQ(selectoras(), (QList<QStringList>{{QStringLiteral("IDX123_CAJA_1"), QStringLiteral("3"),
                                                 QStringLiteral("2012-05-07"), QStringLiteral("2012-05-07")}}));
}

// A razon row for campus 1 is inserted before the studio launch.
TEST_P(CortesDiariosTest, TheStudioEditionKeepsItsExportButton) {
    conn().exec(QStringLiteral("INSERT INTO razon (bdplan, ln01, ln02) VALUES (1, 'KELBA', 'STUDIO')"));
    auto v = ver();
    // The studio edition runs on 14 May, the session's current day, so its week text is " (20)".
    // Both print and export stay enabled.
    ASSERT_TRUE(Proteger([] { studio::CorteDiarioEstudio(nullptr, QDate(2012, 5, 14)); }));
    EXPECT_TRUE(v->imprimir);
    EXPECT_TRUE(v->exportar);
    EXPECT_EQ(v->parametro(QStringLiteral("sem")).toString(), QStringLiteral(" (20)"));
}

// A selector row for 1 to 6 May is written first, and the launch below should not disturb it.
TEST_P(CortesDiariosTest, AFailedLaunchLeavesTheEarlierSelectorRow) {
    const QString clave = FilaSelectora(conn(), 3, QDate(2012, 5, 1), QDate(2012, 5, 6));
    // With the report folder pointed at an empty temporary directory, the launch fails. There is
    // one message and no modal, so no viewer opened.
    ajustes().carpetaReportes = tmp.path();  // no report files
    EXPECT_FALSE(Proteger([] { cuts::CorteDiarioEstandar(nullptr, QDate(2012, 5, 7)); }));
    EXPECT_EQ(ui.script.messages.size(), 1);
    EXPECT_TRUE(ui.script.modalShown.isEmpty());
    // The earlier row survives with its key and dates, so the failed launch did not replace it. No
    // transaction is left open afterwards.
    EXPECT_EQ(selectoras(), (QList<QStringList>{{clave, QStringLiteral("3"), QStringLiteral("2012-05-01"), QStringLiteral("2012-05-06")}}));
    EXPECT_FALSE(conn().inTransaction());
}

// Each key is IDX, the employee number, an underscore, and the workstation name with separators as
// underscores. Each key holds one row per table, and a later write replaces the earlier one.
TEST_P(CortesDiariosTest, SelectorRowsAreOnePerEmployeeAndWorkstation) {
    FilaSelectora(conn(), 3, QDate(2012, 5, 1), QDate(2012, 5, 1));
    FilaSelectora(conn(), 3, QDate(2012, 5, 7), QDate(2012, 5, 13));  // a relaunch replaces the row
    sesion().lngUsuario = 7;                                           // another employee, same workstation
    // Employee 7 at the same workstation gets its own key, IDX7_CAJA_1, and so keeps its own row.
    FilaSelectora(conn(), 3, QDate(2012, 5, 2), QDate(2012, 5, 2));
    sesion().lngUsuario = 123;
    sesion().strPCLocal = QStringLiteral("CAJA.2");                    // the same employee elsewhere
    FilaSelectora(conn(), 5, QDate(2012, 5, 3), QDate(2012, 5, 3));
    sesion().strPCLocal = QStringLiteral("CAJA 1");                    // a blank in the host: the first key
    // The TablaSelectora::Corte overload writes to TmpSelectoraCorte instead. The 7 to 13 May row
    // under the same key in the other table is left as it was.
    FilaSelectora(conn(), TablaSelectora::Corte, 3, QDate(2012, 5, 4), QDate(2012, 5, 4));
    // Rows come back ordered by Idx as text, so IDX123 keys come before IDX7 because '1' sorts
    // before '7'.
    EXPECT_EQ(selectoras(), (QList<QStringList>{
                                {QStringLiteral("IDX123_CAJA_1"), QStringLiteral("3"), QStringLiteral("2012-05-07"), QStringLiteral("2012-05-13")},
                                {QStringLiteral("IDX123_CAJA_2"), QStringLiteral("5"), QStringLiteral("2012-05-03"), QStringLiteral("2012-05-03")},
                                {QStringLiteral("IDX7_CAJA_1"), QStringLiteral("3"), QStringLiteral("2012-05-02"), QStringLiteral("2012-05-02")}}));
    EXPECT_EQ(selectoras(QStringLiteral("TmpSelectoraCorte")),
              (QList<QStringList>{{QStringLiteral("IDX123_CAJA_1"), QStringLiteral("3"), QStringLiteral("2012-05-04"), QStringLiteral("2012-05-04")}}));
}

TEST_P(CortesDiariosTest, TheDailyOtherIncomeCutTakesOneShiftOrBoth) {
    frmrptCorteDiarioOtrosIng f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Corte Diario Otros Ingresos"));
    EXPECT_TRUE(f.Option3->isChecked());
    EXPECT_EQ(f.DTPicker1->date(), QDate(2012, 5, 14));
    f.DTPicker1->setDate(QDate(2012, 5, 7));
    const struct {
        QRadioButton* opcion;
        const char* turno;
        QStringList folios;
    } casos[] = {
        {f.Option3, "TODOS", {QStringLiteral("1"), QStringLiteral("2")}},
        {f.Option1, "MATUTINO", {QStringLiteral("1")}},
        {f.Option2, "VESPERTINO", {QStringLiteral("2")}},
    };
    for (const auto& c : casos) {
        c.opcion->setChecked(true);
        // A new ver() is queued on each pass, since each handler records only one viewer.
        auto v = ver();
        f.Command1->click();
        ASSERT_TRUE(v->mostrado) << c.turno << ui.script.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(v->titulo, QStringLiteral("CORTE OTROS INGRESOS POR FECHA "));
        EXPECT_EQ(v->parametro(QStringLiteral("turno")).toString(), QLatin1String(c.turno));
        EXPECT_EQ(v->parametro(QStringLiteral("sem")).toString(), QStringLiteral(" (19)"));
        EXPECT_EQ(v->columna(QStringLiteral("Folio")), c.folios) << c.turno;
        // The page heading joins the week and the shift exactly as printed.
        EXPECT_TRUE(v->textos.contains(QStringLiteral("Semana (19)   Turno %1").arg(QLatin1String(c.turno)))) << c.turno;
        EXPECT_TRUE(v->textos.contains(QStringLiteral("Total de ingresos del día"))) << c.turno;
    }
    // Three launches by the same employee at the same workstation leave a single selector row,
    // each replacing the last.
    EXPECT_EQ(selectoras().size(), 1);
}

// The weekly window hosts a SelectorSemana. Command2 looks up the typed week, and only then is
// Command1, the report button, enabled.
TEST_P(CortesDiariosTest, TheWeeklyOtherIncomeCutNeedsAFreshLookup) {
    frmrptCorteSemOtrosIng f;
    SelectorSemana* s = f.selector;
    EXPECT_FALSE(s->Command1->isEnabled());
    s->Text1->setText(QStringLiteral("19"));
    s->Command2->click();
    ASSERT_TRUE(s->Command1->isEnabled()) << ui.script.texts().join(QLatin1Char('|')).toStdString();
    // A week typed over after the lookup: no report of the dates found before.
    s->Text1->setText(QStringLiteral("1"));
    // setText alone does not emit textEdited, so the signal is emitted by hand to stand for the
    // user typing. The edit disables the report button.
    emit s->Text1->textEdited(QStringLiteral("1"));
    EXPECT_FALSE(s->Command1->isEnabled());
    s->Text1->setText(QStringLiteral("19"));
    s->Command2->click();
    auto v = ver();
    s->Command1->click();
    ASSERT_TRUE(v->mostrado);
    EXPECT_EQ(v->titulo, QStringLiteral("REPORTE SEMANAL DE INGRESOS DE COLEGIATURAS Y SEP"));
    // Here the week parameter is the bare "19", not the " (19)" form the daily cuts pass.
    EXPECT_EQ(v->parametro(QStringLiteral("sem")).toString(), QStringLiteral("19"));
    EXPECT_EQ(v->parametro(QStringLiteral("FechaIni")).toDate(), QDate(2012, 5, 7));
    EXPECT_EQ(v->parametro(QStringLiteral("FechaFin")).toDate(), QDate(2012, 5, 13));
    EXPECT_EQ(v->datos.rows.size(), 5);
    EXPECT_TRUE(v->textos.contains(QStringLiteral("Semana 19   del 07/05/2012 al 13/05/2012")));
    EXPECT_FALSE(s->Command1->isEnabled());  // the next report needs a new lookup
}

// Parametros gives the window its report file and its title. Without it, a click only shows a
// message, as the last lines check.
TEST_P(CortesDiariosTest, TheReportPerDayCarriesTheDaysOwnWeek) {
    frmRptXDia f;
    f.Parametros(QStringLiteral("rptInscripY1erCole.rpt"), QStringLiteral("INSCRIPCION Y/O PRIMER COLEGIATURA"));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("INSCRIPCION Y/O PRIMER COLEGIATURA"));
    f.DTPicker1->setDate(QDate(2012, 5, 9));
    // The connection is closed before the click. The final check shows the report leaves it closed
    // afterwards.
    CerrarConexion();
    auto v = ver();
    f.Command1->click();
    ASSERT_TRUE(v->mostrado) << ui.script.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(v->titulo, QStringLiteral("INSCRIPCION Y/O PRIMER COLEGIATURA"));
    // Both range ends are the picked day, and sem is that day's week: 9 May is in week 19, not the
    // current week 20.
    EXPECT_EQ(v->parametro(QStringLiteral("fecha1")).toDate(), QDate(2012, 5, 9));
    EXPECT_EQ(v->parametro(QStringLiteral("fecha2")).toDate(), QDate(2012, 5, 9));
    EXPECT_EQ(v->parametro(QStringLiteral("sem")).toLongLong(), 19);
    EXPECT_EQ(v->parametro(QStringLiteral("plan")).toInt(), 3);
    // The day's two rows include a cancelled one, so this report lists cancelled receipts
    // alongside current ones.
    EXPECT_EQ(v->columna(QStringLiteral("Estatus")), (QStringList{QStringLiteral("CANCELADO"), QStringLiteral("VIGENTE")}));
    EXPECT_FALSE(cnConexion.isOpen());

    frmRptXDia sinPreparar;
    sinPreparar.Command1->click();
    EXPECT_EQ(ui.script.messages.size(), 1);
}
