// The directors' weekly student reports: one launch table for the twelve
// windows, what their windows add to the week picker, and their menu items.
#include "consoles/menu_principal.h"
#include "debtors/ventanas_deudores.h"
#include "debtors/ventanas_reportes_alumnos.h"
#include "debtors/frmrptcred.h"
#include "deudores_fixture.h"
#include "support/disposicion.h"
#include "support/visor.h"
#include "platform/report/definition.h"
#include "widgets/ventanas.h"

#include <QDir>
#include <QFile>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace kelba::test {
namespace {

using Params = QList<QPair<QString, QVariant>>;
using consolas::BuscarItem;
using consolas::ItemMenu;

// Name:type (QMetaType) and value of each parameter, in order.
QStringList firmaConValores(const Params& p) {
    QStringList out;
    for (const auto& x : p)
        out << x.first + QLatin1Char(':') + QString::fromLatin1(x.second.metaType().name()) + QLatin1Char('=') +
                   x.second.toString();
    return out;
}

struct Caso {
    const char* ventana;
    const char* titulo;  // window caption
    int opcion;
    QList<int> masOpciones;
    const char* reporte;
    const char* visor;
    QStringList parametros;  // name:type=value, in order
};

// The week 10 of 2025 runs from 2025-03-03 to 2025-03-09; the generic windows were prepared with "rptX.rpt".
const QString kDel = QStringLiteral(":QDate=2025-03-03");
const QString kAl = QStringLiteral(":QDate=2025-03-09");
const QString kSem = QStringLiteral("sem:double=10");
const QString kAvig = QStringLiteral("avig:double=2025");
const QString kResp = QStringLiteral("responsable:QString=DIRECTORA");
const QString kPlan = QStringLiteral("plan:int=3");
const QStringList kCincoConValores{QStringLiteral("fecha1") + kDel, QStringLiteral("fecha2") + kAl, kSem, kResp, kPlan};
const QStringList kSituacion{QStringLiteral("del") + kDel, QStringLiteral("al") + kAl, kSem, kResp, kAvig};
const QStringList kSemanaYAnio{kSem, kAvig, kResp, kPlan};
QStringList masParametros(QStringList base, const QStringList& otros) { return base << otros; }

class LanzamientoAlumnos : public SesionDeLanzamiento<Caso> {};

TEST_P(LanzamientoAlumnos, TheWindowSendsItsFileParametersAndCaption) {
    const Caso& c = GetParam();
    const DescriptorReporteSemana d = debtors::DescriptorReporteAlumnos(QString::fromLatin1(c.ventana));
    ASSERT_EQ(d.ventana, QString::fromLatin1(c.ventana));
    EXPECT_EQ(d.titulo, QString::fromUtf8(c.titulo));
    // No week of these windows is refused by role or by date.
    EXPECT_FALSE(d.guardiaPuesto700);
    EXPECT_FALSE(d.lanzarAlConsultar);
    EXPECT_EQ(d.deshabilitarTrasVer, QByteArray(c.ventana).startsWith("frmrptXSemana"));
    SemanaElegida e{QDate(2025, 3, 3), QDate(2025, 3, 9), 10, 2025, false, c.opcion, {},
                    QStringLiteral("rptX.rpt"), QStringLiteral("TITULO X"), c.masOpciones};
    const LanzamientoSemana l = d.lanzamiento(e);
    EXPECT_EQ(l.archivo, QString::fromUtf8(c.reporte));
    EXPECT_EQ(l.titulo, QString::fromUtf8(c.visor));
    EXPECT_EQ(firmaConValores(l.parametros), c.parametros);
    EXPECT_TRUE(l.seleccion.isEmpty());
    EXPECT_FALSE(l.sinExportar);
}

INSTANTIATE_TEST_SUITE_P(
    Ventanas, LanzamientoAlumnos,
    ::testing::Values(
        Caso{"frmrptXSemana", "Reporte General X Semana y Año...", 0, {}, "rptX.rpt", "TITULO X", kCincoConValores},
        Caso{"frmrptXSemana_2", "Reporte General X Semana y Año...", 0, {}, "rptX.rpt", "TITULO X", kSemanaYAnio},
        Caso{"frmrptsituacion", "Situación General", 0, {}, "rptBalanGralDivid.rpt",
             "REPORTE SITUACION GENERAL POR SEMANA ESPECIFICA", kSituacion},
        Caso{"frmrptsituacion", "Situación General", 1, {}, "rptbalancegeneral3.rpt",
             "REPORTE SITUACION GENERAL POR SEMANA ESPECIFICA", kSituacion},
        // Only the form with the students receives the campus.
        Caso{"frmrptsituacion", "Situación General", 2, {}, "rptbalancedetallado.rpt",
             "REPORTE SITUACION GENERAL POR SEMANA ESPECIFICA", masParametros(kSituacion, {QStringLiteral("Plantel:int=3")})},
        // A fresh window: "Con Inicios" and "Sin Alumnos".
        Caso{"frmrptgc", "Reporte General de Alumnos por Computación", 0, {1}, "rptaltagc.rpt",
             "REPORTE GENERAL DE ALUMNOS DE COMPUTACION",
             masParametros(kSemanaYAnio, {QStringLiteral("inicio:int=0"), QStringLiteral("alu:int=1")})},
        Caso{"frmrptgc", "Reporte General de Alumnos por Computación", 1, {0}, "rptaltagc.rpt",
             "REPORTE GENERAL DE ALUMNOS DE COMPUTACION",
             masParametros(kSemanaYAnio, {QStringLiteral("inicio:int=1"), QStringLiteral("alu:int=0")})},
        Caso{"frmrptgi", "Reporte General de Alumnos por Ingles", 0, {}, "rptaltagi.rpt",
             "REPORTE GENERAL DE ALUMNOS DE INGLES", kSemanaYAnio},
        // Every campus: no "plan", no year.
        Caso{"frmrptcancelaciones", "Reporte de Cancelaciones", 0, {}, "rptcancelaciones.rpt",
             "REPORTE DE CANCELACIONES POR SEMANA ESPECIFICA",
             {QStringLiteral("del") + kDel, QStringLiteral("al") + kAl, kSem, kResp}},
        Caso{"frmrptaltas", "Reporte de Alta por fecha de inicio de clases", 0, {}, "rptaltas.rpt",
             "REPORTE DE ALTAS POR FECHA DE INICIO DE CLASES", kCincoConValores},
        Caso{"frmrptpreins", "Reporte de PreInscripciones", 0, {}, "rptaltapreinscritos.rpt",
             "REPORTE DE PREINSCRIPCIONES", kCincoConValores},
        Caso{"frmrptbajvoly", "Reporte de bajas por Semana", 0, {}, "rptbajasvoly.rpt",
             "REPORTE DE BAJAS POR SEMANA ESPECIFICA", kCincoConValores},
        Caso{"frmrptjusty", "Reporte de Justificaciones por Semana", 0, {}, "rptjusty.rpt",
             "REPORTE DE JUSTIFICACIONES POR SEMANA ESPECIFICA",
             {QStringLiteral("del") + kDel, QStringLiteral("al") + kAl, kSem, kResp, kPlan}},
        Caso{"frmrptreingresosy", "Reporte de Reingresos", 0, {}, "rptreingresosy.rpt",
             "REPORTE DE REINGRESOS POR SEMANA ", kCincoConValores},
        Caso{"frmrptMovStatus", "Reporte de movimientos de Estatus", 0, {}, "rptMovimientoStatus.rpt",
             "REPORTE DE CAMBIOS DE ESTATUS POR SEMANA ", kCincoConValores}),
    [](const auto& info) { return std::string(info.param.ventana) + std::to_string(info.index); });

// What each launch sends is what its report file declares, name and type, in order: a report never
// refuses a window's parameter nor waits for one the window does not give.
QString tipoDe(const QVariant& v) {
    switch (v.metaType().id()) {
    case QMetaType::QDate: return QStringLiteral("date");
    case QMetaType::Double: return QStringLiteral("number");
    case QMetaType::QString: return QStringLiteral("text");
    case QMetaType::Int: return QStringLiteral("int16");
    default: return QString::fromLatin1(v.metaType().name());
    }
}
QString tipoDe(report::ParamType t) {
    switch (t) {
    case report::ParamType::Date: return QStringLiteral("date");
    case report::ParamType::Number: return QStringLiteral("number");
    case report::ParamType::Text: return QStringLiteral("text");
    case report::ParamType::Int16: return QStringLiteral("int16");
    case report::ParamType::Money: return QStringLiteral("money");
    }
    return {};
}

// The files a window is shown with: its own (an empty name), the console's three for the generic window,
// none for its year twin, which no menu offers.
QStringList ArchivosQueMuestra(const DescriptorReporteSemana& d) {
    if (d.ventana == QLatin1String("frmrptXSemana"))
        return {QStringLiteral("rptInscripY1erCole.rpt"), QStringLiteral("rptProdAsigXPlan.rpt"),
                QStringLiteral("rptProdVentaXPlan.rpt")};
    if (d.ventana == QLatin1String("frmrptXSemana_2")) return {};
    return {QString()};
}

class ArchivosDeReporte : public SesionDeLanzamiento<int> {};

TEST_F(ArchivosDeReporte, EveryReportDeclaresWhatItsWindowSends) {
    const QString carpeta = rutaFuente(QStringLiteral("reportes"));
    int revisados = 0;
    for (const DescriptorReporteSemana& d : debtors::DescriptoresReportesAlumnos()) {
        const QStringList archivos = ArchivosQueMuestra(d);
        const int opciones = d.opciones ? int(d.opciones->titulos.size()) : 1;
        for (const QString& archivo : archivos)
            for (int opcion = 0; opcion < opciones; ++opcion)
                for (int alu : {0, 1}) {
                    SemanaElegida e{QDate(2025, 3, 3), QDate(2025, 3, 9), 10, 2025, false, opcion, {},
                                    archivo, QStringLiteral("T"), {alu}};
                    const LanzamientoSemana l = d.lanzamiento(e);
                    const report::Definition def = report::loadDefinition(carpeta, l.archivo);
                    QStringList enviados, declarados;
                    for (const auto& p : l.parametros) enviados << p.first + QLatin1Char(':') + tipoDe(p.second);
                    for (const report::ParameterDef& p : def.parameters)
                        declarados << p.name + QLatin1Char(':') + tipoDe(p.type);
                    EXPECT_EQ(enviados, declarados) << d.ventana.toStdString() << " " << l.archivo.toStdString();
                    ++revisados;
                }
    }
    EXPECT_GE(revisados, 12);
}

TEST(ReportesAlumnos, TheTwelveWindowsAreDescribedOnce) {
    QStringList nombres;
    for (const DescriptorReporteSemana& d : debtors::DescriptoresReportesAlumnos()) nombres << d.ventana;
    EXPECT_EQ(nombres.size(), 12);
    EXPECT_EQ(QSet<QString>(nombres.begin(), nombres.end()).size(), 12);
}

// Each menu item opens a registered window; the generic window's items prepare its file and title.
TEST(ReportesAlumnos, EveryMenuItemOpensItsWindow) {
    OlvidarVentanas();
    debtors::RegistrarVentanasDeudores();
    for (const char* control : {"opcfinc", "opcrptpreins", "opcrptbajvol", "opcrptjustif", "opcrptrein",
                                "opcRtpMovimientoStatus", "opcrptcancelaciones", "opcrptgencomp", "rptgi",
                                "opcrptsituacion", "mnRptInsYColeg", "opcAsigna", "opcVenta"}) {
        const ItemMenu* item = BuscarItem(QString::fromLatin1(control));
        ASSERT_NE(item, nullptr) << control;
        EXPECT_TRUE(VentanaDisponible(item->destino)) << control << " " << item->destino.toStdString();
    }
    // Built and registered, though no menu item offers it.
    EXPECT_TRUE(VentanaDisponible(QStringLiteral("frmrptXSemana_2")));
    OlvidarVentanas();
}

class VentanasAlumnos : public SemanaDeReportes {
protected:
    std::unique_ptr<widgets::VentanaReporteSemana> ventana(const char* nombre) {
        return std::make_unique<widgets::VentanaReporteSemana>(debtors::DescriptorReporteAlumnos(QString::fromLatin1(nombre)));
    }
};
KELBA_DB_TEST_SUITE(VentanasAlumnos);

// The generic window takes its file and title from the caller, and a launch needs a new lookup.
TEST_P(VentanasAlumnos, TheGenericWindowWaitsForANewLookupAfterTheViewer) {
    auto w = ventana("frmrptXSemana");
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Reporte General X Semana y Año..."));
    w->Parametros(QStringLiteral("rptInscripY1erCole.rpt"), QStringLiteral("INSCRIPCION Y/O PRIMER COLEGIATURA"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("INSCRIPCION Y/O PRIMER COLEGIATURA"));
    EXPECT_FALSE(w->selector->Command1->isEnabled());
    consultar(*w, QStringLiteral("05"));
    ASSERT_TRUE(w->selector->Command1->isEnabled());
    auto vista = VerReporte(ui.script);
    w->selector->Command1->click();
    ASSERT_TRUE(vista->abierto) << (ui.script.messages.isEmpty() ? "" : ui.script.messages.last().text.toStdString());
    EXPECT_EQ(vista->titulo, QStringLiteral("INSCRIPCION Y/O PRIMER COLEGIATURA"));
    EXPECT_EQ(vista->parametros.value(QStringLiteral("sem")).toInt(), 5);
    EXPECT_TRUE(vista->exporta);
    EXPECT_FALSE(w->selector->Command1->isEnabled());
    // A press while disabled shows nothing.
    w->VerReporte();
    consultar(*w, QStringLiteral("5"));
    EXPECT_TRUE(w->selector->Command1->isEnabled());
}

// The fixed windows keep "Ver Reporte" after the viewer, so another form shows at once.
TEST_P(VentanasAlumnos, TheSituationKeepsTheWeekForAnotherForm) {
    auto w = ventana("frmrptsituacion");
    ASSERT_EQ(w->opciones.size(), 3);
    EXPECT_TRUE(w->opciones.at(0)->isChecked());
    EXPECT_EQ(w->opciones.at(2)->text(), QStringLiteral("Con Alumnos"));
    consultar(*w, QStringLiteral("2"));
    ASSERT_TRUE(w->selector->Command1->isEnabled());
    w->opciones.at(2)->setChecked(true);
    EXPECT_TRUE(w->selector->Command1->isEnabled());
    EXPECT_EQ(w->eleccion().opcion, 2);
}

TEST_P(VentanasAlumnos, TheComputingReportOffersItsTwoFiltersAndTheNote) {
    auto w = ventana("frmrptgc");
    auto* conini = w->findChild<QRadioButton*>(QStringLiteral("conini"));
    auto* sinini = w->findChild<QRadioButton*>(QStringLiteral("sinini"));
    auto* marco = w->findChild<QGroupBox*>(QStringLiteral("Frame1"));
    ASSERT_TRUE(conini && sinini && marco);
    EXPECT_EQ(marco->title(), QStringLiteral("Filtro para el Reporte"));
    auto* conalu = marco->findChild<QRadioButton*>(QStringLiteral("conalu"));
    auto* sinalu = marco->findChild<QRadioButton*>(QStringLiteral("sinalu"));
    ASSERT_TRUE(conalu && sinalu);
    EXPECT_TRUE(conini->isChecked());
    EXPECT_TRUE(sinalu->isChecked());
    auto* nota = w->findChild<QLabel*>(QStringLiteral("Label7"));
    ASSERT_NE(nota, nullptr);
    EXPECT_TRUE(nota->text().startsWith(QStringLiteral("Nota: Un grupo de inicio")));
    EXPECT_EQ(w->eleccion().opcion, 0);
    EXPECT_EQ(w->eleccion().masOpciones, QList<int>{1});
    // The choices change without a new lookup.
    sinini->setChecked(true);
    conalu->setChecked(true);
    EXPECT_EQ(w->eleccion().opcion, 1);
    EXPECT_EQ(w->eleccion().masOpciones, QList<int>{0});
}

// Every form of every window shows its report through the window, on both databases: the typed values
// the window gives are the ones its file reads.
TEST_P(VentanasAlumnos, EveryFormOfEveryWindowShowsItsReport) {
    int vistos = 0;
    for (const DescriptorReporteSemana& d : debtors::DescriptoresReportesAlumnos()) {
        const QStringList archivos = ArchivosQueMuestra(d);
        for (const QString& archivo : archivos) {
            widgets::VentanaReporteSemana w(d);
            if (!archivo.isEmpty()) w.Parametros(archivo, QStringLiteral("TITULO"));
            const int formas = qMax(1, int(w.opciones.size()));
            for (int forma = 0; forma < formas; ++forma)
                for (int alu = 0; alu < qMax(1, int(w.masOpciones.value(0).size())); ++alu) {
                    if (!w.opciones.isEmpty()) w.opciones.at(forma)->setChecked(true);
                    if (!w.masOpciones.isEmpty()) w.masOpciones.at(0).at(alu)->setChecked(true);
                    consultar(w, 5);
                    auto vista = VerReporte(ui.script);
                    w.selector->Command1->click();
                    EXPECT_TRUE(vista->abierto)
                        << d.ventana.toStdString() << " " << forma << " " << alu << " "
                        << (ui.script.messages.isEmpty() ? "" : ui.script.messages.last().text.toStdString());
                    ++vistos;
                }
        }
    }
    EXPECT_EQ(vistos, 3 + 3 + 4 + 1 + 1 + 6);
}

// A report whose reading fails says why and opens no viewer: the director never sees a part of the rows
// as if it were the week's report; the window keeps the week for another try.
TEST_P(VentanasAlumnos, AFailedReadShowsAMessageAndNoReport) {
    const QString carpeta = tmp.filePath(QStringLiteral("reportes"));
    ASSERT_TRUE(QDir().mkpath(carpeta));
    QFile f(carpeta + QStringLiteral("/rptaltas.json"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"({"title": "ALTAS", "parameters": [{"name": "fecha1", "type": "date"}, {"name": "fecha2", "type": "date"},
        {"name": "sem", "type": "number"}, {"name": "responsable", "type": "text"}, {"name": "plan", "type": "int16"}],
        "source": "SELECT bdcred FROM academia_que_no_existe WHERE bdplan = :plan",
        "columns": [{"field": "bdcred", "heading": "Credencial", "width": 20}]})");
    f.close();
    ajustes().carpetaReportes = carpeta;
    auto w = ventana("frmrptaltas");
    consultar(*w, 5);
    ASSERT_TRUE(w->selector->Command1->isEnabled());
    auto vista = VerReporte(ui.script);
    w->selector->Command1->click();
    EXPECT_FALSE(vista->abierto);
    ASSERT_EQ(ui.script.messages.size(), 1);
    EXPECT_FALSE(ui.script.messages[0].text.isEmpty());
    EXPECT_TRUE(w->selector->Command1->isEnabled());
}

// The operator's name reaches the report as a value: an apostrophe is a letter of it, not SQL.
TEST_P(VentanasAlumnos, TheOperatorsNameIsAValueOfTheReport) {
    sesion().strNombreUsuario = QStringLiteral("D'ARCY'); DELETE FROM academia; --");
    auto w = ventana("frmrptsituacion");
    consultar(*w, 5);
    w->opciones.at(2)->setChecked(true);
    auto vista = VerReporte(ui.script);
    w->selector->Command1->click();
    ASSERT_TRUE(vista->abierto) << (ui.script.messages.isEmpty() ? "" : ui.script.messages.last().text.toStdString());
    EXPECT_EQ(vista->parametros.value(QStringLiteral("responsable")).toString(), sesion().strNombreUsuario);
    EXPECT_EQ(vista->parametros.value(QStringLiteral("Plantel")).toInt(), 1);
    EXPECT_TRUE(vista->contiene(QStringLiteral("Responsable: D'ARCY')")));
}

// The frames the design gives: most are fixed dialogs kept out of the taskbar;
// four have a sizable border and a taskbar entry, one of them also its minimise
// and maximise buttons.
TEST_P(VentanasAlumnos, EachWindowHasTheFrameOfItsDesign) {
    struct Marco {
        const char* ventana;
        bool redimensionable;  // sizable and listed in the taskbar
        bool minMax;
    };
    const Marco casos[] = {
        {"frmrptsituacion", true, false}, {"frmrptgc", true, false},   {"frmrptcancelaciones", true, false},
        {"frmrptpreins", true, true},     {"frmrptgi", false, false},  {"frmrptaltas", false, false},
        {"frmrptbajvoly", false, false},  {"frmrptjusty", false, false}, {"frmrptXSemana", false, false},
    };
    for (const Marco& c : casos) {
        const auto w = ventana(c.ventana);
        EXPECT_EQ(w->windowType(), c.redimensionable ? Qt::Window : Qt::Dialog) << c.ventana;
        EXPECT_EQ(w->minimumSize() != w->maximumSize(), c.redimensionable) << c.ventana;
        EXPECT_EQ(bool(w->windowFlags() & Qt::WindowMinimizeButtonHint), c.minMax) << c.ventana;
        EXPECT_EQ(bool(w->windowFlags() & Qt::WindowMaximizeButtonHint), c.minMax) << c.ventana;
        EXPECT_TRUE(w->windowFlags() & Qt::WindowCloseButtonHint) << c.ventana;
        // A sizable window opens at the size its controls need and only grows.
        EXPECT_EQ(w->minimumSize(), w->size()) << c.ventana;
    }
}

// The drops window's area is 45 twips taller and its year box and buttons
// stand where its design puts them, measured from the week box.
TEST_P(VentanasAlumnos, TheDropsWindowHasItsOwnSizeAndPlaces) {
    const auto altas = ventana("frmrptaltas");
    const auto bajas = ventana("frmrptbajvoly");
    EXPECT_EQ(altas->selector->height(), 3375 / 15);
    EXPECT_EQ(bajas->selector->height(), 3420 / 15);
    const auto desdeSemana = [](const widgets::VentanaReporteSemana& w, QWidget* c) {
        return c->geometry().translated(-w.selector->Text1->x(), 0);
    };
    const int semana = 2040 / 15;
    EXPECT_EQ(desdeSemana(*bajas, bajas->selector->Text2).topLeft(), QPoint(2040 / 15 - semana, 120 / 15));
    EXPECT_EQ(desdeSemana(*bajas, bajas->selector->Command2), QRect(1530 / 15 - semana, 2850 / 15, 1215 / 15, 390 / 15));
    EXPECT_EQ(desdeSemana(*bajas, bajas->selector->Command1), QRect(3270 / 15 - semana, 2865 / 15, 1455 / 15, 375 / 15));
    EXPECT_EQ(desdeSemana(*altas, altas->selector->Command2), QRect(1455 / 15 - semana, 2895 / 15, 1215 / 15, 345 / 15));
    EXPECT_EQ(desdeSemana(*altas, altas->selector->Text2).topLeft(), QPoint(2055 / 15 - semana, 120 / 15));
    EXPECT_GT(bajas->height(), altas->height());
}

// Each window opens at a size where every caption, the note and the filters show whole.
TEST_P(VentanasAlumnos, EveryWindowShowsItsCaptionsWhole) {
    for (const DescriptorReporteSemana& d : debtors::DescriptoresReportesAlumnos()) {
        widgets::VentanaReporteSemana w(d);
        ComprobarTextosCompletos(&w, d.ventana);
        EXPECT_LE(w.width(), 1024) << d.ventana.toStdString();
        EXPECT_LE(w.height(), 768) << d.ventana.toStdString();
    }
    debtors::frmrptcred w;
    ComprobarTextosCompletos(&w, debtors::frmrptcred::kNombreVentana);
    EXPECT_LE(w.width(), 1024);
    EXPECT_LE(w.height(), 768);
}

}  // namespace
}  // namespace kelba::test
