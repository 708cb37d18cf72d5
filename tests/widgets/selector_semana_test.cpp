// The week picker: its checks and messages, the lookup in the year's
// calendar, the launch state, the role-700 guard and the weekly launch.
#include "platform/report/form2.h"
#include "server/schema.h"
#include "session/dataaccess.h"
#include "widgets/selector_semana.h"
#include "session/sesion.h"
#include "session/settings.h"
#include "support/dbtest.h"
#include "support/escuela.h"
#include "support/teclas.h"
#include "support/rol.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace kelba;
using test::tecla;

namespace {

// Tests the week picker over a 2004 calendar seeded by test::semanas from the Monday of week 1,
// with the session set to 15 March 2004, week 7, a cashier, campus 3. consultar puts the year in
// Text2 and the week in Text1 and calls ConsultarSemana, whose success enables Command1 and fills
// Label4 and Label5 with the week's Monday and Saturday; any later edit clears them and disables
// the launch. The four constants are the exact message texts the checks compare.
const QString kAnioInvalido = QStringLiteral("introduce un año valido a consultar");
const QString kEntradaInvalida = QStringLiteral("introduce una semana o año validos");
const QString kSemanaNoExiste = QStringLiteral("No es valido el numero de semana con el año verificalo");
const QString kSemanaReciente = QStringLiteral("Valores no permitidos, favor de consultar otra semana anterior");

// Week n of 2004 runs from Monday 5 January + 7(n-1) to the Saturday after.
QDate inicioSemana(int n) { return QDate(2004, 1, 5).addDays(7 * (n - 1)); }

}  // namespace

class SelectorSemanaTest : public test::DbTest {
protected:
    // The session's date and week are what the picker shows on opening, 2004 and 7; the cashier
    // role is not 700, so the role guard does not refuse by default.
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        test::semanas(conn(), 2004, inicioSemana(1), 10, 1, 6);
        sesion().datFechaActual = QDate(2004, 3, 15);
        sesion().intSemanaActual = 7;
        sesion().lngUsuario = 27;
        sesion().intPuesto = rol::kCajero;
        sesion().intPlantel = 3;
        sesion().strNombreUsuario = QStringLiteral("CAJERO DEMO");
    }

    // Types the boxes' texts as the program would set them, then looks up.
    bool consultar(SelectorSemana& s, const QString& anio, const QString& semana) {
        s.Text2->setText(anio);
        s.Text1->setText(semana);
        return s.ConsultarSemana();
    }
};
KELBA_DB_TEST_SUITE(SelectorSemanaTest);

TEST_P(SelectorSemanaTest, OpensWithTheWorkingYearAndWeekAndNothingLookedUp) {
    SelectorSemana s;
    EXPECT_EQ(s.Text2->text(), QStringLiteral("2004"));
    EXPECT_EQ(s.Text1->text(), QStringLiteral("7"));
    EXPECT_TRUE(s.Label4->text().isEmpty() && s.Label5->text().isEmpty());
    EXPECT_FALSE(s.Command1->isEnabled());
    EXPECT_EQ(s.Command1->text(), QStringLiteral("Ver Reporte"));
    EXPECT_EQ(s.Command2->text(), QStringLiteral("Consultar"));
    // Four characters of year at most, two of week.
    s.Text2->setText(QStringLiteral("20045"));
    EXPECT_EQ(s.Text2->text(), QStringLiteral("2004"));
    EXPECT_EQ(s.Text1->maxLength(), 2);
}

TEST_P(SelectorSemanaTest, TheYearBoxTakesOffTheBlanksInsteadOfCuttingTheYear) {
    SelectorSemana s;
    // Set, typed over or pasted with blanks around it, the year stays whole.
    s.Text2->setText(QStringLiteral(" 2004"));
    EXPECT_EQ(s.Text2->text(), QStringLiteral("2004"));
    s.Text2->clear();
    s.Text2->insert(QStringLiteral("  2004 "));
    EXPECT_EQ(s.Text2->text(), QStringLiteral("2004"));
    s.Text1->setText(QStringLiteral("5"));
    EXPECT_TRUE(s.ConsultarSemana());
    EXPECT_TRUE(ui.script.messages.isEmpty()) << ui.script.texts().join(QLatin1Char('|')).toStdString();
    // Week 5 starts 5 January plus 28 days, 2 February.
    EXPECT_EQ(s.datInicioSemana(), QDate(2004, 2, 2));
}

TEST_P(SelectorSemanaTest, YearAndWeekChecksGiveThePickersMessages) {
    SelectorSemana s;
    const struct {
        const char* anio;
        const char* semana;
        bool anioPasa;
    } casos[] = {{"2004", "5", true}, {"2003", "5", false}, {"203", "5", false},
                 {"", "5", false},    {"20a4", "5", false}, {"2004", "", true}};
    for (const auto& c : casos) {
        ui.script.clear();
        s.Text2->setText(QString::fromLatin1(c.anio));
        s.Text1->setText(QString::fromLatin1(c.semana));
        // Enter in the year box shows at most the year message, without a lookup.
        tecla(s.Text2, Qt::Key_Return);  // Enter in the year box only checks the year
        EXPECT_EQ(ui.script.texts(), c.anioPasa ? QStringList{} : QStringList{kAnioInvalido}) << c.anio;
        // Only bad years and the empty week go on to ConsultarSemana, which then shows the general
        // invalid-entry message with the program title and no icon.
        if (!c.anioPasa || !*c.semana) {
            ui.script.clear();
            EXPECT_FALSE(s.ConsultarSemana());
            EXPECT_EQ(ui.script.texts(), QStringList{kEntradaInvalida}) << c.anio << "/" << c.semana;
            EXPECT_EQ(ui.script.messages[0].title, ui::kProgramTitle);
            EXPECT_EQ(ui.script.messages[0].icon, ui::Icon::None);
        }
    }
    EXPECT_FALSE(s.Command1->isEnabled());
}

TEST_P(SelectorSemanaTest, WeekZeroFiveAndNinetyNine) {
    SelectorSemana s;
    cnConexion.close();  // found closed: the lookup opens it and closes it again
    // "05" reads as week 5; the labels spell out the weekday and the Spanish month name with a
    // two-digit year.
    ASSERT_TRUE(consultar(s, QStringLiteral("2004"), QStringLiteral("05")));
    EXPECT_TRUE(ui.script.messages.isEmpty());
    EXPECT_EQ(s.datInicioSemana(), QDate(2004, 2, 2));
    EXPECT_EQ(s.datFinSemana(), QDate(2004, 2, 7));
    EXPECT_EQ(s.Label4->text(), QStringLiteral("lunes, 02/febrero/04"));
    EXPECT_EQ(s.Label5->text(), QStringLiteral("sábado, 07/febrero/04"));
    EXPECT_TRUE(s.Command1->isEnabled());
    EXPECT_EQ(s.sem(), 5);
    // A week below 0 (the step buttons of some windows make one) is a week no calendar holds.
    for (const char* semana : {"0", "99", "-1"}) {
        ui.script.clear();
        EXPECT_FALSE(consultar(s, QStringLiteral("2004"), QString::fromLatin1(semana)));
        EXPECT_EQ(ui.script.texts(), QStringList{kSemanaNoExiste}) << semana;
        EXPECT_FALSE(s.Command1->isEnabled());
        // Nothing of week 5 stays on the screen.
        EXPECT_TRUE(s.Label4->text().isEmpty() && s.Label5->text().isEmpty());
        EXPECT_FALSE(s.datInicioSemana().isValid());
    }
    // The connection found closed stays closed after all four lookups.
    EXPECT_FALSE(cnConexion.isOpen());  // the lookup closes the connection it opened
}

TEST_P(SelectorSemanaTest, AnyEditAfterALookupTakesTheLaunchAway) {
    SelectorSemana s;
    int lanzados = 0;
    QObject::connect(&s, &SelectorSemana::verReporte, [&] { ++lanzados; });
    ASSERT_TRUE(consultar(s, QStringLiteral("2004"), QStringLiteral("5")));
    s.Command1->click();
    EXPECT_EQ(lanzados, 1);

    // Typing appends after the existing text, making "51"; the launch is disabled, so a click
    // sends nothing.
    tecla(s.Text1, Qt::Key_1, QStringLiteral("1"));  // now "51"
    EXPECT_EQ(s.Text1->text(), QStringLiteral("51"));
    EXPECT_FALSE(s.Command1->isEnabled());
    s.Command1->click();
    EXPECT_EQ(lanzados, 1);

    ASSERT_TRUE(consultar(s, QStringLiteral("2004"), QStringLiteral("6")));
    // A letter is filtered out, so the text does not change and the launch stays on.
    tecla(s.Text2, Qt::Key_A, QStringLiteral("a"));  // not a digit: nothing typed, nothing changes
    EXPECT_EQ(s.Text2->text(), QStringLiteral("2004"));
    EXPECT_TRUE(s.Command1->isEnabled());
    tecla(s.Text2, Qt::Key_Backspace);
    EXPECT_EQ(s.Text2->text(), QStringLiteral("200"));
    EXPECT_FALSE(s.Command1->isEnabled());
    EXPECT_TRUE(s.Label4->text().isEmpty() && s.Label5->text().isEmpty());

    ASSERT_TRUE(consultar(s, QStringLiteral("2004"), QStringLiteral("6")));
    s.Text1->selectAll();
    // Deleting with del() also disables the launch, so the disabling follows any change to the
    // text, not only keys.
    s.Text1->del();  // a deletion that is no key the filter sees
    EXPECT_FALSE(s.Command1->isEnabled());
}

TEST_P(SelectorSemanaTest, RoleSevenHundredSeesOnlyWeeksSeventyDaysOld) {
    SelectorSemana s;
    s.activarGuardiaPuesto700();
    const struct {
        int puesto;
        int diasAtras;
        bool aceptada;
    } casos[] = {{700, 69, false}, {700, 70, true}, {700, 0, false}, {100, 69, true}, {900, 0, true}};
    for (const auto& c : casos) {
        ui.script.clear();
        sesion().intPuesto = test::rolNumero(c.puesto);
        // The current date is moved relative to week 5's Monday for each case.
        sesion().datFechaActual = inicioSemana(5).addDays(c.diasAtras);
        EXPECT_EQ(consultar(s, QStringLiteral("2004"), QStringLiteral("5")), c.aceptada) << c.puesto << "/" << c.diasAtras;
        EXPECT_EQ(s.Command1->isEnabled(), c.aceptada);
        EXPECT_EQ(ui.script.texts(), c.aceptada ? QStringList{} : QStringList{kSemanaReciente});
        EXPECT_EQ(s.Label4->text().isEmpty(), !c.aceptada);
    }
}

TEST_P(SelectorSemanaTest, AYearWithoutCalendarSaysSo) {
    SelectorSemana s;
    ASSERT_TRUE(consultar(s, QStringLiteral("2004"), QStringLiteral("5")));
    ui.script.clear();
    // A year with no calendar gives its own message and clears the week found before.
    EXPECT_FALSE(consultar(s, QStringLiteral("2030"), QStringLiteral("5")));
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("No existe el calendario del año 2030; no se puede consultar la semana.")});
    EXPECT_FALSE(s.Command1->isEnabled());
    EXPECT_FALSE(s.datInicioSemana().isValid());
}

TEST_P(SelectorSemanaTest, TheWeeklyLaunchSendsTheWeekFound) {
    // Settings are copied and restored by hand because this fixture does not save them.
    const Ajustes antes = ajustes();
    ajustes().carpetaReportes = qEnvironmentVariable("KELBA_SOURCE_DIR") + QStringLiteral("/tests/fixtures/reportes");
    SelectorSemana s;
    cnConexion.close();  // found closed, as at a workstation without a console open
    QStringList textos;
    QString titulo;
    ui.script.queueModal([&](QDialog* d) {
        auto* f = qobject_cast<report::Form2*>(d);
        titulo = f->windowTitle();
        for (const auto& p : f->document().pages) textos << p.texts();
        return 0;
    });
    // With no week looked up, the launch opens no viewer.
    s.LanzarReporteSemana(QStringLiteral("prueba_semana.rpt"), QStringLiteral("REPORTE SEMANAL"));
    EXPECT_TRUE(ui.script.modalShown.isEmpty());  // nothing looked up yet: nothing goes out
    ASSERT_TRUE(consultar(s, QStringLiteral("2004"), QStringLiteral("05")));
    s.LanzarReporteSemana(QStringLiteral("prueba_semana.rpt"), QStringLiteral("REPORTE SEMANAL"));
    ajustes() = antes;
    EXPECT_TRUE(ui.script.messages.isEmpty()) << ui.script.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(titulo, QStringLiteral("REPORTE SEMANAL"));
    // The report receives the week number and its Monday and Saturday dates, plus the session's
    // campus and user name.
    EXPECT_TRUE(textos.contains(QStringLiteral("Semana 5 del 02/02/2004 al 07/02/2004")));
    EXPECT_TRUE(textos.contains(QStringLiteral("Plantel 3, CAJERO DEMO")));
    EXPECT_TRUE(textos.contains(QStringLiteral("02/02/2004")));
    // The connection found closed is closed again after the launch.
    EXPECT_FALSE(cnConexion.isOpen());
}
