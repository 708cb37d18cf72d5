// The weekly cut window frmrptsem: the year and week boxes with their
// buttons, the lookup that is part of the cut, the selector row, the report's
// parameters, and the studio console's "Corte Semanal".
#include "cuts/frmrptsem.h"
#include "cuts/ventanas_cortes.h"
#include "cuts/cortes_fixture.h"
#include "studio/frmprincipalQTAStudio.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace kelba;
using namespace kelba::cuts;

namespace {
const QString kEntradaInvalida = QStringLiteral("introduce una semana o año validos");
const QString kSemanaNoExiste = QStringLiteral("No es valido el numero de semana con el año verificalo");
}  // namespace

class CorteSemanalTest : public test::CortesDb {
protected:
    // The cut of the boxes as they stand, through Enter in the week box.
    void enter(frmrptsem& f) {
        int k = 13;
        f.Text1_KeyPress(k);
    }
};
KELBA_DB_TEST_SUITE(CorteSemanalTest);

TEST_P(CorteSemanalTest, APastWeekIsCutWithItsOwnDaysAndNumber) {
    frmrptsem f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Reporte Semanal de Ingresos "));
    EXPECT_EQ(f.Text2->text(), QStringLiteral("2012"));
    EXPECT_EQ(f.Text1->text(), QStringLiteral("20"));
    f.Text1->setText(QStringLiteral("19"));
    auto v = ver();
    f.Command1->click();

    ASSERT_TRUE(v->mostrado) << ui.script.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(v->titulo, QStringLiteral("REPORTE SEMANAL DE INGRESOS "));
    EXPECT_EQ(v->parametro(QStringLiteral("fecha")).toDate(), QDate(2012, 5, 7));
    EXPECT_EQ(v->parametro(QStringLiteral("fecha2")).toDate(), QDate(2012, 5, 13));
    EXPECT_EQ(v->parametro(QStringLiteral("sem")).toLongLong(), 19);
    EXPECT_EQ(v->parametro(QStringLiteral("plan")).toInt(), 3);
    EXPECT_EQ(v->parametro(QStringLiteral("responsable")).toString(), QStringLiteral("CAJERO DEMO"));
    // The heading says which students the figure counts: those the school
    // itself entered during the week, by their first charge.
    EXPECT_TRUE(v->conTexto(QStringLiteral("Altas de la semana por la escuela (sin asesor), su primer cobro: 900.00")));
    EXPECT_TRUE(v->conTexto(QStringLiteral("Plantel 3   Semana 19   del 07/05/2012 al 13/05/2012")));
    // The other-income part carries the week of the cut, not the current one (20).
    const report::Result& otros = v->subreporte(QStringLiteral("CorteDiarioOtrosIngresos.rpt"));
    EXPECT_EQ(otros.parameters.value(QStringLiteral("sem")).toString(), QStringLiteral(" (19)"));
    EXPECT_EQ(otros.parameters.value(QStringLiteral("turno")).toString(), QStringLiteral("TODOS"));
    EXPECT_EQ(otros.rows.size(), 5);  // campus 3's charges and studio lines of the week; no deposit
    // Their total is the week's, as the cut's own.
    EXPECT_TRUE(v->textos.contains(QStringLiteral("Total de otros ingresos de la semana")));
    EXPECT_TRUE(v->textos.contains(QStringLiteral("Total de la semana")));
    EXPECT_FALSE(v->textos.contains(QStringLiteral("Total de ingresos del día")));
    EXPECT_EQ(selectoras(), (QList<QStringList>{{QStringLiteral("IDX123_CAJA_1"), QStringLiteral("3"),
                                                 QStringLiteral("2012-05-07"), QStringLiteral("2012-05-13")}}));
    EXPECT_EQ(f.Label4->text(), QStringLiteral("lunes, 07/mayo/12"));
    EXPECT_TRUE(ui.script.messages.isEmpty());
}

TEST_P(CorteSemanalTest, RefusedYearsAndWeeksWriteNothing) {
    frmrptsem f;
    const struct {
        const char* anio;
        const char* semana;
        QString mensaje;
    } casos[] = {
        {"2003", "19", kEntradaInvalida}, {"212", "19", kEntradaInvalida}, {"2012", "", kEntradaInvalida},
        {"2012", "60", kSemanaNoExiste},  {"2012", "0", kSemanaNoExiste}, {"2012", "-1", kSemanaNoExiste},
        {"2012", "-", kEntradaInvalida},
    };
    for (const auto& c : casos) {
        ui.script.clear();
        f.Text2->setText(QString::fromLatin1(c.anio));
        f.Text1->setText(QString::fromLatin1(c.semana));
        enter(f);
        EXPECT_EQ(ui.script.texts(), QStringList{c.mensaje}) << c.anio << " " << c.semana;
        EXPECT_TRUE(ui.script.modalShown.isEmpty());
    }
    // A year whose calendar does not exist is said so.
    ui.script.clear();
    f.Text2->setText(QStringLiteral("2030"));
    f.Text1->setText(QStringLiteral("5"));
    enter(f);
    EXPECT_EQ(ui.script.texts(),
              QStringList{QStringLiteral("No existe el calendario del año 2030; no se puede consultar la semana.")});
    EXPECT_TRUE(selectoras().isEmpty());
    EXPECT_TRUE(ui.script.modalShown.isEmpty());
}

TEST_P(CorteSemanalTest, TheButtonsStepTheBoxesAndTheYearIsCheckedOnEnter) {
    frmrptsem f;
    f.cmdAnioMenos->click();
    EXPECT_EQ(f.Text2->text(), QStringLiteral("2011"));
    f.cmdAnioMas->click();
    f.cmdAnioMas->click();
    EXPECT_EQ(f.Text2->text(), QStringLiteral("2013"));
    f.Text1->setText(QStringLiteral("0"));
    f.cmdSemanaMenos->click();
    EXPECT_EQ(f.Text1->text(), QStringLiteral("-1"));
    // The week the lower button made is one no calendar holds.
    f.Text2->setText(QStringLiteral("2012"));
    ui.script.clear();
    f.Command1->click();
    EXPECT_EQ(ui.script.texts(), QStringList{kSemanaNoExiste});
    EXPECT_TRUE(ui.script.modalShown.isEmpty());
    ui.script.clear();
    f.cmdSemanaMas->click();
    f.cmdSemanaMas->click();
    EXPECT_EQ(f.Text1->text(), QStringLiteral("1"));
    // A week the box cannot hold whole is not shown cut: 99 stays 99, not "10".
    f.Text1->setText(QStringLiteral("99"));
    f.cmdSemanaMas->click();
    EXPECT_EQ(f.Text1->text(), QStringLiteral("99"));

    f.Text2->setText(QStringLiteral("2003"));
    int k = 13;
    f.Text2_KeyPress(k);
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("introduce un año valido a consultar")});
    int letra = 'x';
    f.Text1_KeyPress(letra);
    EXPECT_EQ(letra, 7);
}

TEST_P(CorteSemanalTest, BackspaceTakesTheButtonAwayAndEnterStillCuts) {
    frmrptsem f;
    f.Text1->setText(QStringLiteral("19"));
    int borrar = 8;
    f.Text1_KeyPress(borrar);
    EXPECT_FALSE(f.Command1->isEnabled());
    auto v = ver();
    enter(f);
    EXPECT_TRUE(v->mostrado);
    EXPECT_TRUE(f.Command1->isEnabled());  // the week was looked up again
}

TEST_P(CorteSemanalTest, TheCutFindsTheConnectionAsTheConsoleLeftIt) {
    // Closed (the administrative console closes it at its load): opened for
    // the cut and closed again.
    CerrarConexion();
    {
        frmrptsem f;
        f.Text1->setText(QStringLiteral("19"));
        auto v = ver();
        f.Command1->click();
        EXPECT_TRUE(v->mostrado) << ui.script.texts().join(QLatin1Char('|')).toStdString();
    }
    EXPECT_FALSE(cnConexion.isOpen());
    // Open (the studio counter leaves it open): never closed by the cut.
    AbrirConexion();
    {
        frmrptsem f;
        f.Text1->setText(QStringLiteral("19"));
        auto v = ver();
        f.Command1->click();
        EXPECT_TRUE(v->mostrado);
    }
    EXPECT_TRUE(cnConexion.isOpen());
}

TEST_P(CorteSemanalTest, TheStudioConsoleOpensTheWeeklyCut) {
    RegistrarVentanasCortes();
    conn().exec(QStringLiteral("INSERT INTO ConfigFoliType (bdplan, bdTurn, Day1, Day2, Day3, Day4, Day5, Day6, Day7) "
                               "VALUES (3, 1, 2, 2, 2, 2, 2, 2, 2), (3, 2, 3, 3, 3, 3, 3, 3, 3)"));
    studio::frmprincipalQTAStudio consola;
    QString abierta;
    ui.script.queueModal([&abierta](QDialog* d) {
        abierta = d->objectName();
        return 0;
    });
    consola.SSCommand7->click();
    EXPECT_EQ(abierta, frmrptsem::kNombreVentana);
    EXPECT_TRUE(ui.script.messages.isEmpty()) << ui.script.texts().join(QLatin1Char('|')).toStdString();
}
