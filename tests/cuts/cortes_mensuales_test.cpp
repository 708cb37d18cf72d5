// The monthly cut window and the income reports between two dates: the month
// boxes and their refusals, the report's parameters, the beauty income's
// selector row and the computing income's copy under the key.
#include "cuts/cortes_fixture.h"
#include "cuts/frmrptIngresosComp.h"
#include "cuts/frmrptMensualXCarrera.h"
#include "cuts/frmrptmes.h"
#include "core/money.h"
#include "session/selectora.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace kelba;
using namespace kelba::cuts;

// Counts the rows copied into PresupuestoCompHistoricoPorAlu under one key. The computing income
// launch writes its copy there.
class CortesMensualesTest : public test::CortesDb {
protected:
    int copiados(const QString& clave) {
        return int(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM PresupuestoCompHistoricoPorAlu WHERE IDX = ?"), {clave}).toLongLong());
    }
};
KELBA_DB_TEST_SUITE(CortesMensualesTest);

// frmrptmes opens on the session's year and month, 2012 and 5, with Option1 checked. The report
// button stays off until a consultation.
TEST_P(CortesMensualesTest, TheMonthBoxesGiveTheMonthsBoundsOrARefusal) {
    frmrptmes f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Reporte Mensual de Ingresos de Colegiaturas y SEP"));
    EXPECT_EQ(f.Text2->text(), QStringLiteral("2012"));
    EXPECT_EQ(f.Text1->text(), QStringLiteral("5"));
    EXPECT_TRUE(f.Option1->isChecked());
    EXPECT_FALSE(f.Command1->isEnabled());
    // Each case sets the year and month and clicks Command2. A good pair gives the month's first
    // and last days and enables Command1. A bad pair gives null dates, keeps Command1 off and
    // shows one message. February 2012 ends on the 29th.
    const struct {
        const char* anio;
        const char* mes;
        QDate inicio, fin;
        const char* mensaje;
    } casos[] = {
        {"2013", "12", QDate(2013, 12, 1), QDate(2013, 12, 31), nullptr},
        {"2012", "2", QDate(2012, 2, 1), QDate(2012, 2, 29), nullptr},
        {"2012", "0", {}, {}, "No es valido el numero del mes, verificalo"},
        {"2012", "13", {}, {}, "No es valido el numero del mes, verificalo"},
        {"2003", "5", {}, {}, "introduce un mes o año validos"},
        {"2012", "", {}, {}, "introduce un mes o año validos"},
    };
    for (const auto& c : casos) {
        ui.script.clear();
        f.Text2->setText(QString::fromLatin1(c.anio));
        f.Text1->setText(QString::fromLatin1(c.mes));
        f.Command2->click();
        EXPECT_EQ(f.inicioMes(), c.inicio) << c.anio << "/" << c.mes;
        EXPECT_EQ(f.finMes(), c.fin) << c.anio << "/" << c.mes;
        EXPECT_EQ(f.Command1->isEnabled(), c.mensaje == nullptr);
        EXPECT_EQ(ui.script.texts(), c.mensaje ? QStringList{QString::fromUtf8(c.mensaje)} : QStringList{});
    }
    f.Text2->setText(QStringLiteral("2013"));
    f.Text1->setText(QStringLiteral("12"));
    int enter = 13;
    // Enter, key code 13, in the month box also consults. It writes the bounds to Label4 and
    // Label5 as day, month name and four-digit year.
    f.Text1_KeyPress(enter);
    EXPECT_EQ(f.Label4->text(), QStringLiteral("01/diciembre/2013"));
    EXPECT_EQ(f.Label5->text(), QStringLiteral("31/diciembre/2013"));
}

// After a consultation, an edit to the month box disables the report button and clears the shown
// bounds. A click then opens no modal.
TEST_P(CortesMensualesTest, TypingAfterTheConsultationTakesTheReportAway) {
    frmrptmes f;
    f.Command2->click();
    ASSERT_TRUE(f.Command1->isEnabled());
    f.Text1->setText(QStringLiteral("6"));
    // The signal is emitted by hand because setText does not fire textEdited.
    emit f.Text1->textEdited(QStringLiteral("6"));
    EXPECT_FALSE(f.Command1->isEnabled());
    EXPECT_TRUE(f.Label4->text().isEmpty());
    f.Command1->click();
    EXPECT_TRUE(ui.script.modalShown.isEmpty());
}

TEST_P(CortesMensualesTest, TheMonthlyCutOfFiscalOrOtherIncome) {
    frmrptmes f;
    f.Command2->click();  // May 2012
    auto v = ver();
    f.Command1->click();
    ASSERT_TRUE(v->mostrado) << ui.script.texts().join(QLatin1Char('|')).toStdString();
    // The monthly cut uses the weekly income report's title. sem carries the month number, 5, and
    // Tipo is 0 while Option1 is checked.
    EXPECT_EQ(v->titulo, QStringLiteral("REPORTE SEMANAL DE INGRESOS DE COLEGIATURAS Y SEP"));
    EXPECT_EQ(v->parametro(QStringLiteral("fecha")).toDate(), QDate(2012, 5, 1));
    EXPECT_EQ(v->parametro(QStringLiteral("fecha2")).toDate(), QDate(2012, 5, 31));
    EXPECT_EQ(v->parametro(QStringLiteral("sem")).toLongLong(), 5);
    EXPECT_EQ(v->parametro(QStringLiteral("Tipo")).toInt(), 0);
    // TotAltEsc is a Money read back as decimal text. 900.00 matches the figure in the weekly
    // cut's heading for week 19.
    EXPECT_EQ(v->parametro(QStringLiteral("TotAltEsc")).value<Money>().decimal(), QStringLiteral("900.00"));
    EXPECT_FALSE(f.Command1->isEnabled());  // until the next consultation

    // Switching to Option2 needs a new consultation, because the launch turned the report button
    // off. Tipo then becomes 1 and the first row's Rubro reads OTROS INGRESOS.
    f.Option2->setChecked(true);
    f.Command2->click();
    auto otros = ver();
    f.Command1->click();
    ASSERT_TRUE(otros->mostrado);
    EXPECT_EQ(otros->parametro(QStringLiteral("Tipo")).toInt(), 1);
    EXPECT_EQ(otros->columna(QStringLiteral("Rubro")).value(0), QStringLiteral("OTROS INGRESOS"));
}

// The pickers open on 14 May. A start after the end is refused with one message titled Kelba,
// before any selector row or viewer.
TEST_P(CortesMensualesTest, ARangeStartingAfterItsEndIsRefused) {
    frmrptMensualXCarrera f;
    EXPECT_EQ(f.DTPicker1->date(), QDate(2012, 5, 14));
    f.DTPicker1->setDate(QDate(2012, 5, 13));
    f.DTPicker2->setDate(QDate(2012, 5, 7));
    f.Command1->click();
    ASSERT_EQ(ui.script.messages.size(), 1);
    EXPECT_EQ(ui.script.messages[0].text, QStringLiteral("Selecciona correctamente el rango de fechas"));
    EXPECT_EQ(ui.script.messages[0].title, QStringLiteral("Kelba"));
    EXPECT_TRUE(selectoras(QStringLiteral("TmpSelectoraCorte")).isEmpty());
    EXPECT_TRUE(ui.script.modalShown.isEmpty());
}

// Equal dates pass. 7 May alone yields one bdcred, and widening the end to 13 May adds a second.
TEST_P(CortesMensualesTest, TheBeautyIncomeOfOneDayOrAWeek) {
    frmrptMensualXCarrera f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Reporte Mensual de Ingresos de Belleza"));
    f.DTPicker1->setDate(QDate(2012, 5, 7));
    f.DTPicker2->setDate(QDate(2012, 5, 7));  // equal dates pass
    auto dia = ver();
    f.Command1->click();
    ASSERT_TRUE(dia->mostrado) << ui.script.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(dia->titulo, QStringLiteral("REPORTE DE INGRESOS DE BELLEZA"));
    EXPECT_EQ(dia->columna(QStringLiteral("bdcred")), QStringList{QStringLiteral("120503A01")});

    f.DTPicker2->setDate(QDate(2012, 5, 13));
    auto semana = ver();
    f.Command1->click();
    ASSERT_TRUE(semana->mostrado);
    EXPECT_EQ(semana->columna(QStringLiteral("bdcred")), (QStringList{QStringLiteral("120503A01"), QStringLiteral("120503A04")}));
    EXPECT_EQ(semana->parametro(QStringLiteral("FechaFin")).toDate(), QDate(2012, 5, 13));
    // The range is written to TmpSelectoraCorte under the session's key, not to the other-income
    // table.
    EXPECT_EQ(selectoras(QStringLiteral("TmpSelectoraCorte")),
              (QList<QStringList>{{QStringLiteral("IDX123_CAJA_1"), QStringLiteral("3"), QStringLiteral("2012-05-07"), QStringLiteral("2012-05-13")}}));
}

// CopiarIngresosComputacion takes the connection, key, campus and range directly. Copying under
// another key first shows that launches under IDX123_CAJA_1 leave that copy alone.
TEST_P(CortesMensualesTest, TheComputingIncomeCopyIsReplacedWholeAndTakesTheEndDay) {
    // Another workstation's copy stays as it is.
    frmrptIngresosComp::CopiarIngresosComputacion(conn(), QStringLiteral("IDX7_CAJA_2"), 3, QDate(2012, 5, 1), QDate(2012, 5, 31));
    const int deOtro = copiados(QStringLiteral("IDX7_CAJA_2"));
    EXPECT_GT(deOtro, 0);

    frmrptIngresosComp f;
    f.DTPicker1->setDate(QDate(2012, 5, 6));
    f.DTPicker2->setDate(QDate(2012, 5, 14));
    auto ancho = ver();
    f.Command1->click();
    ASSERT_TRUE(ancho->mostrado) << ui.script.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(ancho->titulo, QStringLiteral("REPORTE DE INGRESOS DE COMPUTACION"));
    // 6 May and 14 May, the two ends, are in.
    const int ancha = copiados(QStringLiteral("IDX123_CAJA_1"));
    // 6 to 14 May, both ends included, copies 10 rows under this key.
    EXPECT_EQ(ancha, 10);

    // A one-day range replaces the whole copy: the 10 rows go and only 13 May's row is left.
    f.DTPicker1->setDate(QDate(2012, 5, 13));
    f.DTPicker2->setDate(QDate(2012, 5, 13));
    auto uno = ver();
    f.Command1->click();
    ASSERT_TRUE(uno->mostrado);
    EXPECT_EQ(copiados(QStringLiteral("IDX123_CAJA_1")), 1);  // nothing of the first range survives
    EXPECT_EQ(uno->columna(QStringLiteral("bdcred")), QStringList{QStringLiteral("120503A02")});
    EXPECT_EQ(copiados(QStringLiteral("IDX7_CAJA_2")), deOtro);

    // June has no rows, so the copy under the key is emptied, yet the viewer still opens.
    f.DTPicker1->setDate(QDate(2012, 6, 1));
    f.DTPicker2->setDate(QDate(2012, 6, 30));
    auto vacio = ver();
    f.Command1->click();
    EXPECT_TRUE(vacio->mostrado);
    EXPECT_EQ(copiados(QStringLiteral("IDX123_CAJA_1")), 0);
}
