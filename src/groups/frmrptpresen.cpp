/*
 * Holds the shared logic of the presentados report dialogs: loading the campus's start names into
 * an editable box, offering the grouping options, and opening the report. The subclasses supply
 * the programme and the viewer's caption. A Totales report is first filled into a local table and
 * then read from it. The other options connect the report to the server and pass it the start, the
 * user's name and the campus. frmRptBezaPresen reports nothing until Parametros has given it a
 * recognised programme code.
 */
#include "groups/frmrptpresen.h"

#include "groups/ventana_comun.h"
#include "platform/ui/control.h"
#include "session/sesion.h"
#include "widgets/lanzador.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kelba::groups {

VentanaReportePresentados::VentanaReportePresentados(const QString& nombre, const QString& titulo, bool conColegEsp,
                                                     QWidget* parent)
    : QDialog(parent) {
    setObjectName(nombre);
    setWindowTitle(titulo);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    Label1 = control<QLabel>(this, "Label1", QStringLiteral("SELECCIONA EL INICIO QUE DESEAS CONSULTAR"));
    cboinicio = CajaEditable(this, "cboinicio");
    Frame1 = control<QGroupBox>(this, "Frame1", QStringLiteral("Agrupados por:"));
    Option4 = control<QRadioButton>(Frame1, "Option4", QStringLiteral("Fecha Coleg Esp."));
    Option1 = control<QRadioButton>(Frame1, "Option1", QStringLiteral("Fecha"));
    Option2 = control<QRadioButton>(Frame1, "Option2", QStringLiteral("Horario"));
    Option3 = control<QRadioButton>(Frame1, "Option3", QStringLiteral("Totales"));
    // "Fecha Coleg Esp." is shown and laid out only when conColegEsp is true; frmrptpresen passes
    // true and frmRptBezaPresen passes false.
    Option4->setVisible(conColegEsp);
    // Fecha is selected by default, and opcion() also falls back to it.
    Option1->setChecked(true);
    auto* opciones = new QVBoxLayout(Frame1);
    if (conColegEsp) opciones->addWidget(Option4);
    opciones->addWidget(Option1);
    opciones->addWidget(Option2);
    opciones->addWidget(Option3);
    Command1 = control<QPushButton>(this, "Command1", QStringLiteral("Ver Reporte"));
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(Label1);
    lay->addWidget(cboinicio);
    lay->addWidget(Frame1);
    lay->addWidget(Command1);
    connect(Command1, &QPushButton::clicked, this, [this] { Intentar([this] { Command1_Click(); }); });
    Intentar([this] { Form_Load(); });
}

void VentanaReportePresentados::Form_Load() {
    ConexionDeTrabajo conexion;
    QStringList nombres;
    for (const Inicio& i : IniciosDelPlantel(cnConexion, sesion().intPlantel)) nombres << i.bdnini;
    LlenarCaja(cboinicio, nombres);
}

OpcionReporte VentanaReportePresentados::opcion() const {
    // Option4 is tested first, but it can only be checked in a window that shows it.
    if (Option4->isChecked()) return OpcionReporte::FechaColegEsp;
    if (Option2->isChecked()) return OpcionReporte::Horario;
    if (Option3->isChecked()) return OpcionReporte::Totales;
    return OpcionReporte::Fecha;
}

void VentanaReportePresentados::Command1_Click() {
    const std::optional<Programa> programa = programaReporte();
    // This is reached by frmRptBezaPresen when Parametros was never called or was given a code
    // other than the two recognised ones.
    if (!programa) throw Rechazo(QStringLiteral("El reporte de presentados no se preparó para ningún programa."));
    const Sesion& s = sesion();
    // The start by name, as the box holds it, chosen or typed.
    const QString inicio = cboinicio->currentText().trimmed();
    const OpcionReporte o = opcion();
    LanzadorReporte l(this);
    if (o == OpcionReporte::Totales) {
        {
            ConexionDeTrabajo conexion;
            AbrirConexionLocal();
            // Counts the start's presentados for the programme from the server connection into the
            // local one.
            LlenarTotalInicios(cnConexion, cnLocal, *programa, inicio);
        }
        l.AbrirReporte(ArchivoReportePresentados(*programa, o));
        // The Totales report reads the local table filled above, so it gets no parameters.
        l.ConectarReporteLocal();
    } else {
        l.AbrirReporte(ArchivoReportePresentados(*programa, o));
        // The computing reports log every table on; the others their first.
        l.ConectarReporte(*programa == Programa::ComputacionIngles);
        l.AsignarParametro(QStringLiteral("inicio"), inicio);
        l.AsignarParametro(QStringLiteral("responsable"), s.strNombreUsuario);
        // The campus number is passed as a 16-bit integer.
        l.AsignarParametro(QStringLiteral("plan"), QVariant::fromValue<qint16>(qint16(s.intPlantel)));
    }
    l.MostrarReporte(tituloVisor());
}

frmrptpresen::frmrptpresen(QWidget* parent)
    : VentanaReportePresentados(kNombreVentana, QStringLiteral("Reporte de Presentados"), true, parent) {}

frmRptBezaPresen::frmRptBezaPresen(QWidget* parent)
    : VentanaReportePresentados(kNombreVentana, QStringLiteral("Reporte de Presentados de Belleza"), false, parent) {}

void frmRptBezaPresen::Parametros(const QString& strNombRpt, const QString& strTitRpt) {
    // Both values are kept: the code selects the programme and the title later captions the
    // viewer.
    codigo_ = strNombRpt;
    titulo_ = strTitRpt;
    setWindowTitle(strTitRpt);
}

std::optional<Programa> frmRptBezaPresen::programaReporte() const {
    // Only the two programmes' own codes name a register and its reports.
    if (codigo_ == CodigoPrograma(Programa::Belleza)) return Programa::Belleza;
    if (codigo_ == CodigoPrograma(Programa::CarreraVar)) return Programa::CarreraVar;
    // Any other code, including the empty one held before Parametros, leaves the window without a
    // programme.
    return std::nullopt;
}

}  // namespace kelba::groups
