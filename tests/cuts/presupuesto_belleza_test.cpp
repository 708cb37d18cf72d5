// The beauty budget: the history rebuilt for the current week (typed amounts
// kept), the capture of the four amounts of this campus and week, and the
// balance report window (its selector row, the report of all campuses under
// "IDXGENERAL" for roles 800/900 only, "Cierre Actual").
#include "cuts/cortes_fixture.h"
#include "cuts/frmCapturaPresupuestos.h"
#include "cuts/frmrptBalanceGeneralPresupuesto.h"
#include "cuts/presupuesto_belleza.h"
#include "core/money.h"
#include "session/roles.h"
#include "widgets/selector_semana.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace kelba;
using namespace kelba::cuts;

// Fixture on CortesDb that registers the cut procedures and pins the session to 9 May 2012, week
// 19, so every rebuild, capture window and report window in these tests works on week "2012-19".
class PresupuestoBellezaTest : public test::CortesDb {
protected:
    void SetUp() override {
        test::CortesDb::SetUp();
        // The base set-up may skip or fail; returning here keeps the registration and session
        // changes from running when the test will not go on.
        if (IsSkipped() || HasFatalFailure()) return;
        // The procedures are registered before any test calls the rebuild or opens a window that
        // uses them.
        cuts::registrarProcedimientosCortes();
        // Date and week are set together; the tests rely on 9 May 2012 lying in week 19, which the
        // balance rows later show as 2012-05-07 to 2012-05-13.
        sesion().datFechaActual = QDate(2012, 5, 9);  // week 19
        sesion().intSemanaActual = 19;
    }
    // "campus/schedule/module/teacher" -> "students|paid|Ingreso,IngresoAd,Gasto,GastoAd" of week 2012-19.
    QMap<QString, QString> grupos() {
        // Rows are keyed by the four group ints, so a group reads like "3/1/2/15". The paid amount
        // goes through Money's centavos, so a paid 800 prints as "800.00".
        QMap<QString, QString> out;
        // Only week "2012-19" is read; rows of other weeks never show here, which lets the capture
        // test check week 2012-18 on its own.
        db::Recordset rs = conn().query(QStringLiteral(
            "SELECT Plantel, bdHBeza, bdModBeza, bdProfBeza, AlumnosModulo, Cobrado, Ingreso, IngresoAd, Gasto, GastoAd "
            "FROM PresupuestoBellezaHistoricoPorMod WHERE semanaAnio = '2012-19'"));
        // QMap::insert replaces an existing key, so two rows with the same campus, schedule,
        // module and teacher would show as one entry.
        for (const auto& f : rs.rows())
            out.insert(QStringLiteral("%1/%2/%3/%4").arg(f[0].toInt()).arg(f[1].toInt()).arg(f[2].toInt()).arg(f[3].toInt()),
                       QStringLiteral("%1|%2|%3,%4,%5,%6")
                           .arg(f[4].toInt())
                           .arg(Money::centavos(db::centavosFromVariant(f[5])).decimal())
                           .arg(f[6].toInt()).arg(f[7].toInt()).arg(f[8].toInt()).arg(f[9].toInt()));
        return out;
    }
    // Looks a group up by campus and schedule only. It relies on week 2012-19 holding one group
    // per campus and schedule pair, which the fixture data keeps.
    qint64 idGrupo(int plantel, int horario) {
        return conn()
            .scalar(QStringLiteral("SELECT Id FROM PresupuestoBellezaHistoricoPorMod WHERE semanaAnio = '2012-19' AND "
                                   "Plantel = ? AND bdHBeza = ?"),
                    {plantel, horario})
            .toLongLong();
    }
    // A station at campus 3, whose groups the week holds.
    static Estacion enPlantel3() {
        // Only the campus is set. The tests pass this station to GuardarImportePresupuesto, and
        // the capture test shows it refuses a campus-5 row when given this station.
        Estacion e;
        e.plantel = 3;
        return e;
    }
};
KELBA_DB_TEST_SUITE(PresupuestoBellezaTest);

// A group whose teacher stands for none (1) is named "NO ASIGNADO" in the
// budget, never by employee 1, whoever he is; a group with a teacher keeps
// his name.
TEST_P(PresupuestoBellezaTest, TheGroupOfNoTeacherIsNamedNoAsignadoNeverEmployeeOne) {
    // Employee 1 is given a real name and role 900. Had the rebuild looked teacher 1 up,
    // "ADMINISTRADOR DEMO" would show instead of "NO ASIGNADO".
    test::insertar(conn(), QStringLiteral("personal"),
                   {{QStringLiteral("bdno"), 1}, {QStringLiteral("bdnomb"), QStringLiteral("ADMINISTRADOR DEMO")},
                    {QStringLiteral("bdpues"), 900}, {QStringLiteral("bdplan"), 3}});
    // Only student 120503A04's group gets teacher 1; the other group keeps teacher 15, whose name
    // must survive.
    conn().exec(QStringLiteral("UPDATE academia SET bdProfBeza = 1 WHERE bdcred = '120503A04'"));
    cuts::ReconstruirPresupuestoBelleza(conn(), QDate(2012, 5, 9));
    // Keyed by teacher id. The expected map has exactly two entries, so any other teacher in the
    // week would also fail the check.
    QMap<int, QString> profesores;
    for (const auto& f : conn()
                             .query(QStringLiteral("SELECT bdProfBeza, Profesor FROM PresupuestoBellezaHistoricoPorMod "
                                                   "WHERE semanaAnio = '2012-19'"))
                             .rows())
        profesores.insert(f[0].toInt(), f[1].toString());
    EXPECT_EQ(profesores, (QMap<int, QString>{{1, QStringLiteral("NO ASIGNADO")}, {15, QStringLiteral("MARTA LUNA")}}));
}

// First rebuild, then typed amounts, then students leave or join, then rebuilds again, checking
// after each what each group keeps.
TEST_P(PresupuestoBellezaTest, TheRebuildKeepsTypedAmountsAndDropsOnlyEmptyGroupsWithoutStudents) {
    cuts::ReconstruirPresupuestoBelleza(conn(), QDate(2012, 5, 9));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT semanaAnio FROM PresupuestoBellezaHistoricoSemanas")).toString(),
              QStringLiteral("2012-19"));
    // Two groups of one student each, paid 800 and 820, nothing typed yet; the history below holds
    // one row per student, two in all.
    EXPECT_EQ(grupos(), (QMap<QString, QString>{{"3/1/2/15", "1|800.00|0,0,0,0"}, {"3/2/3/15", "1|820.00|0,0,0,0"}}));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM PresupuestoBellezaHistorico")).toInt(), 2);

    // Index 0 ends up in Ingreso and index 3 in GastoAd, as the later "5000,0,0,120" shows.
    ASSERT_TRUE(cuts::GuardarImportePresupuesto(conn(), idGrupo(3, 1), QStringLiteral("2012-19"), 0, 5000,
                                                enPlantel3()));
    ASSERT_TRUE(cuts::GuardarImportePresupuesto(conn(), idGrupo(3, 1), QStringLiteral("2012-19"), 3, 120,
                                                enPlantel3()));
    // Both students leave their groups before the week; a new one joins group 1.
    conn().exec(QStringLiteral("UPDATE academia SET bdfbaj = '2012-05-01' WHERE bdcred IN ('120503A01', '120503A04')"));
    conn().exec(QStringLiteral("INSERT INTO alumnos (bdcred, bdnomb, bdapat, bdamat) VALUES ('120503A09', 'GINA', 'PEREZ', 'LOPEZ')"));
    // Joined on 8 May, inside the week, with schedule 1, module 2, teacher 15: the same group as
    // the first one.
    conn().exec(QStringLiteral("INSERT INTO academia (bdcred, bdplan, bdcarr, bdgere, bdfalt, bdHBeza, bdModBeza, bdProfBeza) "
                               "VALUES ('120503A09', 3, 30, 'ESCUELA', '2012-05-08', 1, 2, 15)"));
    // 10 May still falls in week 19, so this rebuilds the same week.
    cuts::ReconstruirPresupuestoBelleza(conn(), QDate(2012, 5, 10));
    // Group 1 keeps its typed amounts with its new count; group 2, with nothing typed, is gone.
    EXPECT_EQ(grupos(), (QMap<QString, QString>{{"3/1/2/15", "1|0.00|5000,0,0,120"}}));
    // Rebuilding the same week leaves a single row in the weeks table, not a second one.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM PresupuestoBellezaHistoricoSemanas")).toInt(), 1);
    // With its students gone too, a group with typed amounts stays.
    conn().exec(QStringLiteral("UPDATE academia SET bdfbaj = '2012-05-01' WHERE bdcred = '120503A09'"));
    cuts::ReconstruirPresupuestoBelleza(conn(), QDate(2012, 5, 10));
    // The count drops to 0 while 5000 and 120 stay: typed amounts alone keep a group in the week.
    EXPECT_EQ(grupos(), (QMap<QString, QString>{{"3/1/2/15", "0|0.00|5000,0,0,120"}}));
}

TEST_P(PresupuestoBellezaTest, TheRebuildKeepsTheGradeRecordedForAStudentInHisGroup) {
    cuts::ReconstruirPresupuestoBelleza(conn(), QDate(2012, 5, 9));
    // The grade is written straight into the history between two rebuilds of the same week.
    conn().exec(QStringLiteral("UPDATE PresupuestoBellezaHistorico SET Calificacion = 9 WHERE bdcred = '120503A01'"));
    cuts::ReconstruirPresupuestoBelleza(conn(), QDate(2012, 5, 9));
    // Still two rows: the second rebuild does not add a student twice.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM PresupuestoBellezaHistorico")).toInt(), 2);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT Calificacion FROM PresupuestoBellezaHistorico WHERE bdcred = '120503A01'")).toString().toDouble(), 9.0);
    EXPECT_TRUE(conn().scalar(QStringLiteral("SELECT Calificacion FROM PresupuestoBellezaHistorico WHERE bdcred = '120503A04'")).isNull());
    // In another group, the grade of the old one is not his.
    conn().exec(QStringLiteral("UPDATE academia SET bdModBeza = 9 WHERE bdcred = '120503A01'"));
    cuts::ReconstruirPresupuestoBelleza(conn(), QDate(2012, 5, 9));
    EXPECT_TRUE(conn().scalar(QStringLiteral("SELECT Calificacion FROM PresupuestoBellezaHistorico WHERE bdcred = '120503A01'")).isNull());
}

TEST_P(PresupuestoBellezaTest, TheCaptureEditsOnlyTheFourAmountsOfThisCampusAndWeek) {
    {
        // Opened before any rebuild: with no weeks, the combo and grid stay empty and one message
        // is shown.
        frmCapturaPresupuestos vacia;  // no weeks yet: a message, an empty grid
        EXPECT_EQ(vacia.cboinicio->count(), 0);
        EXPECT_EQ(vacia.grdDetails->rowCount(), 0);
        ASSERT_EQ(ui.script.messages.size(), 1);
    }
    // Cleared so the message counts below start from zero.
    ui.script.messages.clear();
    cuts::ReconstruirPresupuestoBelleza(conn(), QDate(2012, 5, 9));
    // The same group at another campus, and the same group in an earlier week.
    conn().exec(QStringLiteral("INSERT INTO PresupuestoBellezaHistoricoPorMod (semanaAnio, Plantel, bdHBeza, bdModBeza, "
                               "bdProfBeza, AlumnosModulo, Ingreso) VALUES ('2012-19', 5, 1, 2, 15, 4, 7), "
                               "('2012-18', 3, 1, 2, 15, 3, 9)"));
    // Week 18 must also be in the weeks table for the combo to list it.
    conn().exec(QStringLiteral("INSERT INTO PresupuestoBellezaHistoricoSemanas (semanaAnio, anio, semana, FechaInicial, "
                               "FechaFinal) VALUES ('2012-18', 2012, 18, '2012-04-30', '2012-05-06')"));
    frmCapturaPresupuestos f;
    ASSERT_EQ(f.cboinicio->count(), 2);
    // Week 19 was stored first yet comes first, with 2012-18 at index 1, so the combo lists later
    // weeks first and starts on the latest.
    EXPECT_EQ(f.cboinicio->currentText(), QStringLiteral("2012-19"));
    // The campus-5 row of the same week is left out.
    ASSERT_EQ(f.grdDetails->rowCount(), 2);  // campus 3's groups only
    EXPECT_TRUE(f.grdDetails->isColumnHidden(0));
    EXPECT_EQ(f.grdDetails->item(0, 1)->text(), QStringLiteral("08:00 A 10:00 L-V"));
    EXPECT_EQ(f.grdDetails->item(0, 2)->text(), QStringLiteral("CORTE DE CABELLO"));
    EXPECT_EQ(f.grdDetails->item(0, 3)->text(), QStringLiteral("MARTA LUNA"));
    EXPECT_EQ(f.grdDetails->item(0, 4)->text(), QStringLiteral("1"));
    // Columns 1 to 4 (schedule, module, teacher, students) are read-only; 5 to 8, the four
    // amounts, are editable.
    for (int c = 1; c <= 4; ++c) EXPECT_FALSE(f.grdDetails->item(0, c)->flags() & Qt::ItemIsEditable) << c;
    for (int c = 5; c <= 8; ++c) EXPECT_TRUE(f.grdDetails->item(0, c)->flags() & Qt::ItemIsEditable) << c;

    // Editing a cell is enough to write it; the check below reads the table with no save step
    // between.
    f.grdDetails->item(0, 5)->setText(QStringLiteral("1500"));
    // 999999 is the largest six-digit whole amount, and it is accepted.
    f.grdDetails->item(0, 8)->setText(QStringLiteral("999999"));
    // Not a whole amount of up to six digits: refused, the old value back.
    for (const char* malo : {"12a", "1000000", "-5", "1.5"}) {
        ui.script.messages.clear();
        f.grdDetails->item(0, 6)->setText(QString::fromLatin1(malo));
        EXPECT_EQ(ui.script.messages.size(), 1) << malo;
        EXPECT_EQ(f.grdDetails->item(0, 6)->text(), QStringLiteral("0")) << malo;
    }
    // Column 5 maps to Ingreso and column 8 to GastoAd.
    EXPECT_EQ(grupos().value("3/1/2/15"), QStringLiteral("1|800.00|1500,0,0,999999"));
    EXPECT_EQ(grupos().value("3/2/3/15"), QStringLiteral("1|820.00|0,0,0,0"));
    // The other campus's row and the earlier week's row keep their values.
    EXPECT_EQ(grupos().value("5/1/2/15"), QStringLiteral("4|0.00|7,0,0,0"));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT Ingreso FROM PresupuestoBellezaHistoricoPorMod WHERE semanaAnio = '2012-18'")).toInt(), 9);
    // Another campus's row id is never written from this campus.
    EXPECT_FALSE(cuts::GuardarImportePresupuesto(conn(), idGrupo(5, 1), QStringLiteral("2012-19"), 0, 1, enPlantel3()));
    EXPECT_EQ(grupos().value("5/1/2/15"), QStringLiteral("4|0.00|7,0,0,0"));

    // Choosing the earlier week shows its row.
    f.cboinicio->setCurrentIndex(1);
    ASSERT_EQ(f.grdDetails->rowCount(), 1);
    EXPECT_EQ(f.grdDetails->item(0, 5)->text(), QStringLiteral("9"));
}

TEST_P(PresupuestoBellezaTest, TheReportOfAllCampusesIsForRoles800And900UnderTheGeneralKey) {
    cuts::ReconstruirPresupuestoBelleza(conn(), QDate(2012, 5, 9));
    // Fills year and week in the selector and consults with Command2, which writes the user's row
    // into rptUsersBalance.
    const auto consultar = [](frmrptBalanceGeneralPresupuesto& f) {
        f.selector->Text2->setText(QStringLiteral("2012"));
        f.selector->Text1->setText(QStringLiteral("19"));
        f.selector->Command2->click();
    };
    // Lists the balance selector rows as text, sorted by user key.
    const auto filasBalance = [this] {
        QStringList out;
        db::Recordset rs = conn().query(QStringLiteral("SELECT Usuario, plantel, semana, aniovigencia, FechaInicial, FechaFinal "
                                                       "FROM rptUsersBalance ORDER BY Usuario"));
        for (const auto& r : rs.rows())
            out << QStringLiteral("%1 %2 %3 %4 %5 %6").arg(r[0].toString()).arg(r[1].toInt()).arg(r[2].toInt())
                       .arg(r[3].toInt()).arg(r[4].toDate().toString(Qt::ISODate), r[5].toDate().toString(Qt::ISODate));
        return out;
    };
    {
        // A cashier: no global option; forcing it is refused inside the action.
        frmrptBalanceGeneralPresupuesto f;
        // Under the fixture's cashier role the global option is hidden.
        EXPECT_TRUE(f.optGlobal->isHidden());
        consultar(f);
        // A second consultation by the same key still leaves one row, not two.
        consultar(f);  // twice: one row
        // The key is employee 123 at workstation CAJA_1, campus 3, week 19 of 2012, from 7 to 13
        // May.
        EXPECT_EQ(filasBalance(), QStringList{QStringLiteral("IDX123_CAJA_1 3 19 2012 2012-05-07 2012-05-13")});
        f.optGlobal->setChecked(true);
        // With the hidden option forced on, launching is refused inside the action: a message, no
        // report, and no general row added.
        f.selector->Command1->click();
        EXPECT_TRUE(ui.script.modalShown.isEmpty());
        ASSERT_EQ(ui.script.messages.size(), 1);
        EXPECT_EQ(filasBalance().size(), 1);

        f.optGlobal->setChecked(false);
        f.optAlu->setChecked(true);
        consultar(f);
        auto v = ver();
        f.selector->Command1->click();
        // With the student detail option, the report runs on the cashier's key for campus 3.
        ASSERT_TRUE(v->mostrado) << ui.script.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(v->titulo, QStringLiteral("REPORTE DE PRESUPUESTOS 2012"));
        EXPECT_EQ(v->parametro(QStringLiteral("UserId")).toString(), QStringLiteral("IDX123_CAJA_1"));
        // Details carries 1.0 under the student detail option.
        EXPECT_EQ(v->parametro(QStringLiteral("Details")).toDouble(), 1.0);
        EXPECT_EQ(v->parametro(QStringLiteral("Plantel")).toString(), QStringLiteral("PLANTEL CENTRO"));
        // Both groups of campus 3 appear by module, and the subreport lists their two students.
        EXPECT_EQ(v->columna(QStringLiteral("Modulo")), (QStringList{QStringLiteral("CORTE DE CABELLO"), QStringLiteral("COLORIMETRIA")}));
        EXPECT_EQ(v->subreporte(QStringLiteral("Alumnos")).rows.size(), 2);
        // After a launch the report button is off until the next consultation.
        EXPECT_FALSE(f.selector->Command1->isEnabled());  // a new consultation for the next report
    }
    // The supervisor role shows the global option.
    sesion().intPuesto = rol::kSupervisor;
    // Another campus's groups of the same week appear in the general report only.
    conn().exec(QStringLiteral("INSERT INTO PresupuestoBellezaHistoricoPorMod (semanaAnio, Plantel, bdHBeza, bdModBeza, "
                               "bdProfBeza, AlumnosModulo, Ingreso) VALUES ('2012-19', 5, 1, 2, 15, 4, 7)"));
    frmrptBalanceGeneralPresupuesto f;
    EXPECT_FALSE(f.optGlobal->isHidden());
    consultar(f);
    f.optGlobal->setChecked(true);
    auto v = ver();
    f.selector->Command1->click();
    ASSERT_TRUE(v->mostrado) << ui.script.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(v->parametro(QStringLiteral("UserId")).toString(), QStringLiteral("IDXGENERAL"));
    EXPECT_EQ(v->parametro(QStringLiteral("semana")).toDouble(), 19.0);
    EXPECT_EQ(v->parametro(QStringLiteral("aniovigencia")).toDouble(), 2012.0);
    // Three rows: the two campus-3 groups and the campus-5 group just added.
    EXPECT_EQ(v->columna(QStringLiteral("NombrePlantel")),
              (QStringList{QStringLiteral("PLANTEL CENTRO"), QStringLiteral("PLANTEL CENTRO"), QStringLiteral("PLANTEL NORTE")}));
    // The general consultation adds an "IDXGENERAL" row, with campus 3 and the same dates, beside
    // the cashier's row, which stays.
    EXPECT_EQ(filasBalance(), (QStringList{QStringLiteral("IDX123_CAJA_1 3 19 2012 2012-05-07 2012-05-13"),
                                           QStringLiteral("IDXGENERAL 3 19 2012 2012-05-07 2012-05-13")}));
}

TEST_P(PresupuestoBellezaTest, CierreActualRunsTheRebuildAndClosesTheWindow) {
    {
        frmrptBalanceGeneralPresupuesto f;  // a cashier
        // As a cashier, the action is refused with a message and no rebuild runs: the weeks table
        // stays empty.
        f.Command3->click();
        ASSERT_EQ(ui.script.messages.size(), 1);
        EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM PresupuestoBellezaHistoricoSemanas")).toInt(), 0);
    }
    ui.script.messages.clear();
    sesion().intPuesto = rol::kAdministrador;
    frmrptBalanceGeneralPresupuesto f;
    // Shown first, so that not being visible afterwards proves the action closed it.
    f.show();
    f.Command3->click();
    ASSERT_EQ(ui.script.messages.size(), 1) << ui.script.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(ui.script.messages.first().text, QStringLiteral("Se cierra esta ventana para refrescar datos de consulta"));
    EXPECT_FALSE(f.isVisible());
    // The rebuild did run: the week holds both groups.
    EXPECT_EQ(grupos().size(), 2);
}
