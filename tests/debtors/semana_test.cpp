// The week reports: one launch table for every window, the picker's guards
// and options in the windows, the registrations' read and export, and the
// general debtors prepared from the console's menu.
#include "consoles/menu_principal.h"
#include "debtors/ventanas_deudores.h"
#include "deudores_fixture.h"
#include "support/visor.h"
#include "widgets/excel.h"
#include "widgets/ventanas.h"
#include "support/rol.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace kelba::test {
namespace {

using Params = QList<QPair<QString, QVariant>>;
using consolas::ArgumentosPreparados;
using consolas::BuscarItem;
using consolas::ItemMenu;

// Name and type (QMetaType id) of each parameter, in order.
QStringList firma(const Params& p) {
    QStringList out;
    // Each entry pairs the parameter's name with the type name of the value it holds. For example,
    // ("sem", QVariant(10.0)) gives "sem:double" and an int plan gives "plan:int", so a case fails
    // when a value of the wrong type is sent under the right name.
    for (const auto& x : p) out << x.first + QLatin1Char(':') + QString::fromLatin1(x.second.metaType().name());
    return out;
}

// One row of the launch table: the window name looked up through DescriptorSemana, the role, check
// box and option that steer the launch, and what the launch must yield (file, viewer caption,
// parameter signature, trailing values, selection formula and export flag).
struct CasoLanzamiento {
    const char* ventana;
    const char* titulo;      // window caption
    QString archivo;         // as Parametros gives it (the general debtors)
    // Copied into SemanaElegida; for frmrptaltasis it picks rptaltasisefectivo.rpt when true and
    // rptaltasis.rpt when false.
    bool casilla;
    // The option index held by the window; only the frmrptreingresos rows vary it.
    int opcion;
    // A role number, turned into the session's role through test::rolNumero before the descriptor
    // builds the launch.
    int puesto;
    const char* reporte;
    const char* visor;
    QStringList parametros;  // name:type, in order
    QVariantList valores;    // the values after the five first (or all, for the general debtors)
    // Expected selection formula; empty for every window except the general debtors.
    const char* seleccion;
    // Expected flag of the launch; only the general debtors rows set it.
    bool sinExportar;
};

// The five leading parameters most week windows share; their values are checked apart, in the test
// body, rather than through CasoLanzamiento::valores.
const QStringList kCinco{QStringLiteral("fecha1:QDate"), QStringLiteral("fecha2:QDate"), QStringLiteral("sem:double"),
                         QStringLiteral("responsable:QString"), QStringLiteral("plan:int")};
// base is taken by value, so appending never alters kCinco; each case gets its own list, e.g.
// kCinco plus "tipo:int" gives six entries.
QStringList mas(QStringList base, const QStringList& otros) { return base << otros; }

// Parameterised over the launch table; the base supplies the sesion() whose role each case sets.
class LanzamientoSemanal : public SesionDeLanzamiento<CasoLanzamiento> {};

TEST_P(LanzamientoSemanal, TheWindowSendsItsFileParametersAndCaption) {
    const CasoLanzamiento& c = GetParam();
    // The role must be set before lanzamiento runs, because frmrptreingresos sends tipo 2 for role
    // 700 even when the window holds option 0.
    sesion().intPuesto = test::rolNumero(c.puesto);
    const DescriptorReporteSemana d = debtors::DescriptorSemana(QString::fromLatin1(c.ventana));
    ASSERT_EQ(d.ventana, QString::fromLatin1(c.ventana));
    EXPECT_EQ(d.titulo, QString::fromUtf8(c.titulo));
    // The picked week: 3 to 9 March 2025 as week 10 of 2025, the case's box and option, 650 (the
    // coleg value the frmrptaltasis rows expect), the case's file, and the caption "TITULO" that
    // the general debtors rows expect back as viewer title.
    SemanaElegida e{QDate(2025, 3, 3), QDate(2025, 3, 9), 10, 2025, c.casilla, c.opcion, 650, c.archivo, QStringLiteral("TITULO")};
    const LanzamientoSemana l = d.lanzamiento(e);
    EXPECT_EQ(l.archivo, QString::fromUtf8(c.reporte));
    EXPECT_EQ(l.titulo, QString::fromUtf8(c.visor));
    EXPECT_EQ(firma(l.parametros), c.parametros);
    EXPECT_EQ(l.seleccion, QString::fromUtf8(c.seleccion));
    EXPECT_EQ(l.sinExportar, c.sinExportar);
    QVariantList valores;
    // Windows launched on query have their whole list compared; the others skip the five checked
    // below. For example, frmrptreingresos gives six parameters, so only tipo at index 5 is
    // compared with {1} or {2}.
    const int desde = d.lanzarAlConsultar ? 0 : 5;
    for (int i = desde; i < l.parametros.size(); ++i) valores << l.parametros.at(i).second;
    EXPECT_EQ(valores, c.valores);
    // The two dates come back as given and the week as 10. responsable and plan are not in
    // SemanaElegida, yet every such window must send "DIRECTORA" and 3.
    if (!d.lanzarAlConsultar) {
        EXPECT_EQ(l.parametros.at(0).second.toDate(), QDate(2025, 3, 3));
        EXPECT_EQ(l.parametros.at(1).second.toDate(), QDate(2025, 3, 9));
        EXPECT_EQ(l.parametros.at(2).second.toInt(), 10);
        EXPECT_EQ(l.parametros.at(3).second.toString(), QStringLiteral("DIRECTORA"));
        EXPECT_EQ(l.parametros.at(4).second.toInt(), 3);
    }
}

// The name generator appends the index because three windows appear twice, and each test name must
// be unique. In the general debtors rows, the Chef file with the box checked sends sem as the
// week's last date and RptSinAlum 1.0, while the other file sends sem as the week number 10.0 and
// RptSinAlum 0.0; both send the year as a double.
INSTANTIATE_TEST_SUITE_P(
    Ventanas, LanzamientoSemanal,
    ::testing::Values(
        CasoLanzamiento{"frmrptjust", "Reporte de Justificaciones por Semana", {}, false, 0, 900, "rptjust.rpt",
                        "REPORTE DE JUSTIFICACIONES POR SEMANA ESPECIFICA",
                        {QStringLiteral("del:QDate"), QStringLiteral("al:QDate"), QStringLiteral("sem:double"),
                         QStringLiteral("responsable:QString"), QStringLiteral("plan:int")},
                        {}, "", false},
        CasoLanzamiento{"frmrptcobsep", "Reporte de cobros SEP por Semana", {}, false, 0, 900, "rptcobseptxlr.rpt",
                        "REPORTE DE COBROS SEP POR SEMANA", kCinco, {}, "", false},
        CasoLanzamiento{"frmrptegresos", "Reporte de Egresos", {}, false, 0, 900, "rptegresos.rpt",
                        "REPORTE DE EGRESOS POR SEMANA", kCinco, {}, "", false},
        CasoLanzamiento{"frmrptbajvol", "Reporte de bajas por Semana", {}, false, 0, 700, "rptbajasvol.rpt",
                        "REPORTE DE BAJAS POR SEMANA ESPECIFICA", kCinco, {}, "", false},
        CasoLanzamiento{"frmrptreingresos", "Reporte de Reingresos", {}, false, 1, 900, "rptreingresostxlr.rpt",
                        "REPORTE DE REINGRESOS POR SEMANA ", mas(kCinco, {QStringLiteral("tipo:int")}), {1}, "", false},
        // Role 700 reports type 2 whatever option the window holds.
        CasoLanzamiento{"frmrptreingresos", "Reporte de Reingresos", {}, false, 0, 700, "rptreingresostxlr.rpt",
                        "REPORTE DE REINGRESOS POR SEMANA ", mas(kCinco, {QStringLiteral("tipo:int")}), {2}, "", false},
        CasoLanzamiento{"frmrptaltasis", "Reporte de Altas por fecha de Ingreso al Sistema", {}, true, 0, 900,
                        "rptaltasisefectivo.rpt", "REPORTE DE ALTA DE ALUMNOS POR FECHA DE INGRESO AL SISTEMA",
                        mas(kCinco, {QStringLiteral("coleg:int")}), {650}, "", false},
        CasoLanzamiento{"frmrptaltasis", "Reporte de Altas por fecha de Ingreso al Sistema", {}, false, 0, 900,
                        "rptaltasis.rpt", "REPORTE DE ALTA DE ALUMNOS POR FECHA DE INGRESO AL SISTEMA",
                        mas(kCinco, {QStringLiteral("coleg:int")}), {650}, "", false},
        CasoLanzamiento{"frmRptBezaDeudores", "Reporte General X Semana y Año...", QStringLiteral("rptChefDeudGen.rpt"),
                        true, 0, 900, "rptChefDeudGen.rpt", "TITULO",
                        {QStringLiteral("sem:QDate"), QStringLiteral("RptSinAlum:double"), QStringLiteral("avig:double"),
                         QStringLiteral("responsable:QString"), QStringLiteral("plan:int")},
                        {QDate(2025, 3, 9), 1.0, 2025.0, QStringLiteral("DIRECTORA"), 3},
                        "{academia.bdplan}=3 and {academia.bdStatBeza}=2", true},
        CasoLanzamiento{"frmRptBezaDeudores", "Reporte General X Semana y Año...", QStringLiteral("rptDiseDeudGen.rpt"),
                        false, 0, 900, "rptDiseDeudGen.rpt", "TITULO",
                        {QStringLiteral("sem:double"), QStringLiteral("RptSinAlum:double"), QStringLiteral("avig:double"),
                         QStringLiteral("responsable:QString"), QStringLiteral("plan:int")},
                        {10.0, 0.0, 2025.0, QStringLiteral("DIRECTORA"), 3},
                        "{academia.bdplan}=3 and {academia.bdStatBeza}=2", true}),
    [](const auto& info) { return std::string(info.param.ventana) + std::to_string(info.index); });

// The console's two items prepare the window with the file the programme's name gives.
TEST(DeudoresGenerales, TheMenuPreparesTheFileByTheProgrammesExactName) {
    // BuscarItem gives null for a control it lacks; the ASSERT stops before the dereference.
    const ItemMenu* chef = BuscarItem(QStringLiteral("opcGenChef"));
    ASSERT_NE(chef, nullptr);
    // The programme name is matched by case: "Chef" gives the Chef file, while "chef" falls to the
    // Dise file.
    EXPECT_EQ(ArgumentosPreparados(*chef, QStringLiteral("Chef")).value(0).toString(), QStringLiteral("rptChefDeudGen.rpt"));
    EXPECT_EQ(ArgumentosPreparados(*chef, QStringLiteral("chef")).value(0).toString(), QStringLiteral("rptDiseDeudGen.rpt"));
    const ItemMenu* beza = BuscarItem(QStringLiteral("opcBezaDeuGen"));
    ASSERT_NE(beza, nullptr);
    // The other item ignores that name and gives its own file for "Chef" as well.
    EXPECT_EQ(ArgumentosPreparados(*beza, QStringLiteral("Chef")).value(0).toString(), QStringLiteral("rptBezaDeudGen.rpt"));
    // Every report file a week window or the menu names here is in the reportes folder.
    for (const char* f : {"rptjust", "rptcobseptxlr", "rptegresos", "rptbajasvol", "rptreingresostxlr", "rptaltasis",
                          "rptaltasisefectivo", "rptBezaDeudGen", "rptChefDeudGen", "rptDiseDeudGen", "deudores", "deudai"})
        EXPECT_TRUE(QFile::exists(rutaFuente(QStringLiteral("reportes/%1.json").arg(QLatin1String(f))))) << f;
}

// Each window is registered by the name the console's menu opens.
TEST(DeudoresGenerales, EveryWindowIsRegisteredForTheMenu) {
    // Called before the registration and again at the end. The check then sees only what
    // RegistrarVentanasDeudores provides, and later tests start without these windows.
    OlvidarVentanas();
    debtors::RegistrarVentanasDeudores();
    for (const char* control : {"opcindividual", "opcgrupo", "opcgruping", "opcBezaDeuGen", "opcGenChef", "opccobrosarancel",
                                "opcrepjustif", "opcReing", "opcbajas", "opceg", "opcfins", "opcpaselab"}) {
        const ItemMenu* item = BuscarItem(QString::fromLatin1(control));
        ASSERT_NE(item, nullptr) << control;
        // destino is the name the menu opens, and the registration must answer to it exactly.
        EXPECT_TRUE(VentanaDisponible(item->destino)) << control << " " << item->destino.toStdString();
    }
    OlvidarVentanas();
}

class VentanasSemana : public SemanaDeReportes {
protected:
    // A fresh window on each call. Role and date are read when it is built, so a test that changes
    // the role builds another window rather than reusing the first.
    std::unique_ptr<widgets::VentanaReporteSemana> ventana(const char* nombre) {
        return std::make_unique<widgets::VentanaReporteSemana>(debtors::DescriptorSemana(QString::fromLatin1(nombre)));
    }
};
KELBA_DB_TEST_SUITE(VentanasSemana);

// Weeks of 2013 begin on Mondays from 31/12/2012: week 2 began on 07/01/2013,
// 72 days before 20/03/2013; the operator's week reaches back 69 and 70 days.
TEST_P(VentanasSemana, Role700SeesOnlyWeeksThatBeganSeventyDaysBefore) {
    // Both roles run the same two days; only the coordinator is refused on the first.
    for (const Rol puesto : {rol::kCoordinador, rol::kAdministrador}) {
        sesion().intPuesto = puesto;
        for (const auto& [hoy, aceptada] : {std::pair{QDate(2013, 3, 17), false}, std::pair{QDate(2013, 3, 18), true}}) {
            sesion().datFechaActual = hoy;  // week 2 began 69, then 70 days before
            auto w = ventana("frmrptbajvol");
            ui.script.clear();
            // The script is cleared just before, so the single refusal counted below is this
            // query's own.
            consultar(*w, 2);
            // Traced: coordinator on 17/03 gives false (button disabled, one message); coordinator
            // on 18/03 gives true; the administrator gives true on both days.
            const bool esperada = aceptada || puesto != rol::kCoordinador;
            EXPECT_EQ(w->selector->Command1->isEnabled(), esperada) << puesto << " " << hoy.toString().toStdString();
            if (!esperada) {
                ASSERT_EQ(ui.script.messages.size(), 1);
                EXPECT_EQ(ui.script.messages.at(0).text,
                          QStringLiteral("Valores no permitidos, favor de consultar otra semana anterior"));
            }
        }
    }
}

TEST_P(VentanasSemana, Role700ReportsRecoveriesOnly) {
    // The coordinator may not pick the first two options, and the third is already checked, so the
    // launch sends tipo 2 as the launch table's role-700 row does.
    sesion().intPuesto = rol::kCoordinador;
    auto w = ventana("frmrptreingresos");
    ASSERT_EQ(w->opciones.size(), 3);
    EXPECT_FALSE(w->opciones.at(0)->isEnabled());
    EXPECT_FALSE(w->opciones.at(1)->isEnabled());
    EXPECT_TRUE(w->opciones.at(2)->isChecked());
    consultar(*w, 2);
    // The viewer is set up before the click so that the report the click opens is caught in it.
    auto vista = VerReporte(ui.script);
    w->selector->Command1->click();
    ASSERT_TRUE(vista->abierto);
    EXPECT_EQ(vista->parametros.value(QStringLiteral("tipo")).toInt(), 2);
    EXPECT_EQ(vista->titulo, QStringLiteral("REPORTE DE REINGRESOS POR SEMANA "));
}

TEST_P(VentanasSemana, RegistrationsReadTheTuitionAfterTheLookup) {
    // The tuition is stored as the text "712.50" in parametros row 1; the window must read and
    // round it itself.
    insertar(conn(), QStringLiteral("parametros"), {{QStringLiteral("id"), 1}, {QStringLiteral("bdcole"), QStringLiteral("712.50")}});
    auto w = ventana("frmrptaltasis");
    ASSERT_NE(w->casilla, nullptr);
    EXPECT_TRUE(w->casilla->isChecked());
    consultar(*w, 2);
    ASSERT_TRUE(w->selector->Command1->isEnabled());
    // Both states of the box must send the same coleg and the Monday of week 2, although they pick
    // different files.
    for (const bool efectivo : {true, false}) {
        w->casilla->setChecked(efectivo);
        auto vista = VerReporte(ui.script);
        w->selector->Command1->click();
        ASSERT_TRUE(vista->abierto) << (ui.script.messages.isEmpty() ? "" : ui.script.messages.last().text.toStdString());
        // 712.50 to whole pesos, halves to the even neighbour.
        EXPECT_EQ(vista->parametros.value(QStringLiteral("coleg")).toInt(), 712);
        EXPECT_EQ(vista->parametros.value(QStringLiteral("fecha1")).toDate(), QDate(2013, 1, 7));
    }
}

TEST_P(VentanasSemana, OnlyRole900ExportsTheRegistrations) {
    // As coordinator, the export button is disabled and a direct call to Exportar still refuses
    // with one message.
    sesion().intPuesto = rol::kCoordinador;
    auto w = ventana("frmrptaltasis");
    ASSERT_NE(w->exportar, nullptr);
    EXPECT_EQ(w->exportar->objectName(), QStringLiteral("Command3"));
    EXPECT_FALSE(w->exportar->isEnabled());
    // The action holds the rule too.
    w->Exportar();
    ASSERT_EQ(ui.script.messages.size(), 1);
    sesion().intPuesto = rol::kAdministrador;
    // Built anew after the role change, since the button's state is set when the window is built.
    auto w2 = ventana("frmrptaltasis");
    EXPECT_TRUE(w2->exportar->isEnabled());
}

// Every registration of the view, whatever the week the boxes show, in the workbook.
TEST_P(VentanasSemana, Role900ExportsEveryRegistration) {
    // Saved files go to the temporary folder.
    setCarpetaDocumentos(tmp.path());
    // Of the two students, one registered on 08/01/2013 (inside week 2) and one on 02/05/2012;
    // both must be exported.
    alumnoComputacion(QStringLiteral("000001A01"), 700);
    alumnoComputacion(QStringLiteral("000002A01"), 650);
    bd().exec(QStringLiteral("UPDATE academia SET bdfsis = ? WHERE bdcred = ?"), {QDate(2013, 1, 8), QStringLiteral("000001A01")});
    bd().exec(QStringLiteral("UPDATE academia SET bdfsis = ? WHERE bdcred = ?"), {QDate(2012, 5, 2), QStringLiteral("000002A01")});
    auto w = ventana("frmrptaltasis");
    const QString archivo = tmp.filePath(QStringLiteral("altas.xlsx"));
    // Answers the save dialog the click opens with this path.
    ui.script.queueFileName(archivo);
    w->exportar->click();
    ASSERT_TRUE(QFile::exists(archivo)) << (ui.script.messages.isEmpty() ? "" : ui.script.messages.last().text.toStdString());
    auto libro = ObtenerExcel(archivo);
    EXPECT_EQ(libro->cell(1, 1).toString(), QStringLiteral("Credencial"));
    // Rows 2 and 3 are sorted before comparing, since the test does not fix their order.
    QStringList creds{libro->cell(2, 1).toString(), libro->cell(3, 1).toString()};
    creds.sort();
    EXPECT_EQ(creds, (QStringList{QStringLiteral("000001A01"), QStringLiteral("000002A01")}));
    // An empty row 4 proves exactly two registrations were written under the header.
    EXPECT_FALSE(libro->cell(4, 1).isValid());
}

TEST_P(VentanasSemana, TheGeneralDebtorsShowOnlyTheBoxesAndVerReporte) {
    const auto w = ventana("frmRptBezaDeudores");
    // isVisibleTo judges each widget against the window itself, so the check holds without the
    // window being shown on screen.
    const auto s = w->selector;
    for (QWidget* fuera : std::initializer_list<QWidget*>{w->casilla, s->Command2, s->Label2, s->Label3, s->Label4, s->Label5})
        EXPECT_FALSE(fuera->isVisibleTo(w.get())) << fuera->objectName().toStdString();
    for (QWidget* vista : std::initializer_list<QWidget*>{s->Text2, s->Text1, s->Command1, w->Command3, w->Command5})
        EXPECT_TRUE(vista->isVisibleTo(w.get())) << vista->objectName().toStdString();
    // "Ver Reporte" runs across the window, under the week box, and closes it.
    EXPECT_GT(s->Command1->y(), s->Text1->geometry().bottom());
    // Nearly full width: at most 20 pixels narrower than the selector.
    EXPECT_GE(s->Command1->width(), s->width() - 20);
    // The window must be shorter than 3375/15, that is 225 pixels.
    EXPECT_LT(w->height(), 3375 / 15);
    // The check box out of sight sends 0.
    w->Parametros(QStringLiteral("rptBezaDeudGen.rpt"), QStringLiteral("REPORTE GENERAL DE DEUDORES DE BELLEZA"));
    // Week 2, with the year box as the fixture leaves it.
    s->Text1->setText(QStringLiteral("2"));
    auto vista = VerReporte(ui.script);
    s->Command1->click();
    ASSERT_TRUE(vista->abierto) << (ui.script.messages.isEmpty() ? "" : ui.script.messages.last().text.toStdString());
    EXPECT_EQ(vista->parametros.value(QStringLiteral("RptSinAlum")).toDouble(), 0);
}

TEST_P(VentanasSemana, TheGeneralDebtorsLaunchAsSoonAsTheWeekIsFound) {
    auto w = ventana("frmRptBezaDeudores");
    // Parametros gives the file and caption as the menu's items would; the caption also becomes
    // the window title.
    w->Parametros(QStringLiteral("rptChefDeudGen.rpt"), QStringLiteral("REPORTE GENERAL DE DEUDORES DE Chef"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("REPORTE GENERAL DE DEUDORES DE Chef"));
    // Enabled at once: this window launches without a prior query.
    EXPECT_TRUE(w->selector->Command1->isEnabled());
    // The down arrow on week 1 gives 0, which the calendar lacks: no report.
    w->selector->Text1->setText(QStringLiteral("1"));
    // The down arrow takes "1" to "0", and Ver Reporte then refuses that week with a single
    // message.
    w->Command4->click();
    EXPECT_EQ(w->selector->Text1->text(), QStringLiteral("0"));
    w->selector->Command1->click();
    ASSERT_EQ(ui.script.messages.size(), 1);
    EXPECT_EQ(ui.script.messages.at(0).text, QStringLiteral("No es valido el numero de semana con el año verificalo"));
    // Two up arrows take 0 to 2, a week the calendar has.
    w->Command3->click();
    w->Command3->click();
    auto vista = VerReporte(ui.script);
    w->selector->Command1->click();
    ASSERT_TRUE(vista->abierto) << (ui.script.messages.isEmpty() ? "" : ui.script.messages.last().text.toStdString());
    EXPECT_EQ(vista->titulo, QStringLiteral("REPORTE GENERAL DE DEUDORES DE Chef"));
    // Week 2 of 2013 runs from 07/01 to 13/01, and the Chef file receives the last day, as in the
    // launch table.
    EXPECT_EQ(vista->parametros.value(QStringLiteral("sem")).toDate(), QDate(2013, 1, 13));
    // Matches sinExportar, which the launch table sets for the general debtors.
    EXPECT_FALSE(vista->exporta);
}

TEST_P(VentanasSemana, AnArrowNeverShowsAWeekOtherThanTheOneReported) {
    auto w = ventana("frmRptBezaDeudores");
    w->Parametros(QStringLiteral("rptBezaDeudGen.rpt"), QStringLiteral("REPORTE GENERAL DE DEUDORES DE BELLEZA"));
    // A number longer than its box holds leaves the box as it was.
    const struct {
        QLineEdit* caja;
        QToolButton* flecha;
        const char* antes;
        const char* despues;
    } casos[] = {{w->selector->Text1, w->Command3, "99", "99"},  {w->selector->Text1, w->Command4, "-9", "-9"},
                 {w->selector->Text1, w->Command3, "98", "99"},  {w->selector->Text1, w->Command4, "10", "9"},
                 {w->selector->Text2, w->Command5, "9999", "9999"}, {w->selector->Text2, w->Command5, "2013", "2014"}};
    // Each case fills the box, clicks its arrow and reads the box back. "98" up gives "99" and
    // "10" down gives "9", but "99" up would need three digits and stays "99".
    for (const auto& c : casos) {
        c.caja->setText(QString::fromLatin1(c.antes));
        c.flecha->click();
        EXPECT_EQ(c.caja->text(), QString::fromLatin1(c.despues)) << c.antes;
    }
    // Week 99 stays 99: the calendar has none, so no report of week 10 goes out.
    w->selector->Text2->setText(QStringLiteral("2013"));
    w->selector->Text1->setText(QStringLiteral("99"));
    w->Command3->click();
    // Cleared so the only message left is the refusal of week 99.
    ui.script.clear();
    auto vista = VerReporte(ui.script);
    w->selector->Command1->click();
    // On failure, the message shows the sem the viewer received.
    EXPECT_FALSE(vista->abierto) << vista->parametros.value(QStringLiteral("sem")).toString().toStdString();
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("No es valido el numero de semana con el año verificalo")});
}

}  // namespace
}  // namespace kelba::test
