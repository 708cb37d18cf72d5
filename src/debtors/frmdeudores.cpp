/*
 * Both group debtor windows share VentanaDeudoresGrupo. On opening it fixes the current week and
 * year, captions the tab with the date and week, and fills the campus's teachers and the first
 * teacher's schedules; choosing a teacher refills the schedules. "Vista Previa" reads the chosen
 * group's debts for that week and year, writes them to deuda_t on the local connection, and shows
 * deudores.rpt. The two subclasses only fix the programme and the object name.
 */
#include "debtors/frmdeudores.h"

#include "core/formato.h"
#include "debtors/estado_cuenta.h"
#include "platform/ui/control.h"
#include "platform/ui/ui.h"
#include "session/dataaccess.h"
#include "session/sesion.h"
#include "widgets/lanzador.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kelba::debtors {

namespace {

void llenar(QComboBox* caja, const QList<Entrada>& entradas) {
    // Signals are blocked while the list is rebuilt, so clearing and refilling fire no handlers.
    // Each item carries the entry's number as data, which currentData reads back.
    const QSignalBlocker b(caja);
    caja->clear();
    for (const Entrada& e : entradas) caja->addItem(e.texto, e.numero);
    // The first entry is selected; an empty list keeps index -1.
    if (caja->count() > 0) caja->setCurrentIndex(0);
}

}  // namespace

QString CaptionDeudores(const QDate& fecha, int semana) {
    // For example, 4 March 2013 in week 10 gives the date text followed by " (Sem. 10)".
    return formatoFecha(fecha, QStringLiteral("dddd, dd mmmm yyyy")) + QStringLiteral(" (Sem. %1)").arg(semana);
}

VentanaDeudoresGrupo::VentanaDeudoresGrupo(ProgramaDeudores programa, const QString& nombre, QWidget* parent)
    : QDialog(parent), programa_(programa) {
    const bool ingles = programa == ProgramaDeudores::Ingles;
    setObjectName(nombre);
    setWindowTitle(ingles ? QStringLiteral("Reporte de Deudores de Ingles")
                          : QStringLiteral("Reporte de Deudores de Computación"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    SSActiveTabs1 = control<QTabWidget>(this, "SSActiveTabs1");
    auto* hoja = new QWidget(SSActiveTabs1);
    auto* g = new QGridLayout(hoja);
    g->addWidget(new QLabel(QStringLiteral("Profesor"), hoja), 0, 0);
    profesores = control<QComboBox>(hoja, ingles ? "profesoresi" : "profesores");
    profesores->setMinimumWidth(320);
    g->addWidget(profesores, 1, 0);
    g->addWidget(new QLabel(QStringLiteral("Horario"), hoja), 2, 0);
    horarios = control<QComboBox>(hoja, ingles ? "horariosi" : "horarios");
    g->addWidget(horarios, 3, 0);
    SSActiveTabs1->addTab(hoja, QString());
    btnvp = control<QPushButton>(this, "btnvp", QStringLiteral("&Vista Previa"));
    auto* l = new QVBoxLayout(this);
    l->addWidget(SSActiveTabs1);
    l->addWidget(btnvp, 0, Qt::AlignRight);
    // activated fires only on the operator's choice, not when llenar sets the index itself.
    connect(profesores, &QComboBox::activated, this, [this] { Proteger([this] { profesores_Click(); }); });
    connect(btnvp, &QPushButton::clicked, this, [this] { btnvp_Click(); });
    Form_Load();
}

void VentanaDeudoresGrupo::Form_Load() {
    const Sesion& s = sesion();
    // The current week belongs to the school year of its calendar, which in
    // the last days of December is already the next one.
    W_ = s.intSemanaActual;
    Y_ = s.intAnioCalendario;
    SSActiveTabs1->setTabText(0, CaptionDeudores(s.datFechaActual, W_));
    Proteger([this] {
        ConexionDeTrabajo conexion;
        if (!cnConexion.isOpen()) return;
        // Schedules depend on the selected teacher, so they are filled after the teachers; with no
        // teacher the schedule list is emptied.
        llenar(profesores, MaestrosDeudores(cnConexion, programa_, sesion().intPlantel));
        llenar(horarios, profesores->count() > 0
                             ? HorariosDeudores(cnConexion, programa_, profesores->currentData().toInt())
                             : QList<Entrada>{});
    });
}

void VentanaDeudoresGrupo::profesores_Click() {
    // Clearing happens before the checks, so a missing teacher or connection leaves none of the
    // previous teacher's schedules.
    horarios->clear();
    if (profesores->currentIndex() < 0) return;
    ConexionDeTrabajo conexion;
    if (!cnConexion.isOpen()) return;
    llenar(horarios, HorariosDeudores(cnConexion, programa_, profesores->currentData().toInt()));
}

void VentanaDeudoresGrupo::btnvp_Click() {
    // A group needs both a teacher and one of his schedules; without them only the notice is shown
    // and nothing is read.
    if (horarios->count() == 0 || horarios->currentIndex() < 0 || profesores->currentIndex() < 0) {
        ui::MsgBox(QStringLiteral("SELECCIONA MAESTRO CON HORARIO CORRESPONDIENTE"), ui::Buttons::Ok, ui::Icon::None,
                   QStringLiteral("AVISO"));
        return;
    }
    const Sesion& s = sesion();
    const int maestro = profesores->currentData().toInt();
    const int horario = horarios->currentData().toInt();
    try {
        GrupoDeudores grupo;
        {
            ConexionDeTrabajo conexion;
            if (!cnConexion.isOpen()) return;
            // W_ and Y_ come from the opening, so a window left open reports against the week it
            // was opened in, matching its tab caption.
            grupo = LeerDeudoresGrupo(cnConexion, programa_, s.intPlantel, maestro, horario, W_, Y_);
        }
        AbrirConexionLocal();
        EscribirDeudaT(cnLocal, grupo);
        const bool ingles = programa_ == ProgramaDeudores::Ingles;
        LanzadorReporte l(this);
        l.AbrirReporte(QStringLiteral("deudores.rpt"));
        l.ConectarReporteLocal();
        l.AsignarParametro(QStringLiteral("profe"), profesores->currentText());
        l.AsignarParametro(QStringLiteral("hora"), horarios->currentText());
        // The printed date is the tab caption, which names the same week the debts were worked out
        // for.
        l.AsignarParametro(QStringLiteral("fecimp"), SSActiveTabs1->tabText(0));
        l.AsignarParametro(QStringLiteral("totcoleg"), grupo.total.textoMoneda());
        l.AsignarParametro(QStringLiteral("tipo"),
                           ingles ? QStringLiteral(" I N G L E S") : QStringLiteral(" C O M P U T A C I O N"));
        l.AsignarParametro(QStringLiteral("autoriza"), s.strNombreUsuario);
        l.AsignarParametro(QStringLiteral("ln01"), grupo.ln01);
        l.AsignarParametro(QStringLiteral("ln02"), grupo.ln02);
        l.AsignarParametro(QStringLiteral("totalumnos"), grupo.alumnos);
        l.MostrarReporte(QStringLiteral("REPORTE DE DEUDORES"));
    } catch (const DeudaIncompleta& e) {
        ui::MsgBox(e.texto(), ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("AVISO"));
    } catch (const std::exception& e) {
        MostrarError(e);
    }
}

frmdeudorescomp::frmdeudorescomp(QWidget* parent) : VentanaDeudoresGrupo(ProgramaDeudores::Computacion, kNombreVentana, parent) {}
frmdeudoresing::frmdeudoresing(QWidget* parent) : VentanaDeudoresGrupo(ProgramaDeudores::Ingles, kNombreVentana, parent) {}

}  // namespace kelba::debtors
