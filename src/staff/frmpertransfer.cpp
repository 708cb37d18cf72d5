/*
 * Brings an employee, looked up by number, to the workstation's campus. Buscar stores the found
 * number and his current campus and shows them; cmdgrabar moves only that stored number, so it
 * needs a successful Buscar first. Both re-check PuedeTransferirPersonal, and each opens the
 * connection and holds a CerrarConexionAlSalir until it returns. Command1 shows the transfers
 * report.
 */
#include "staff/frmpertransfer.h"

#include "platform/ui/ui.h"
#include "widgets/controles.h"
#include "session/dataaccess.h"
#include "widgets/lanzador.h"
#include "session/sesion.h"
#include "session/estacion.h"
#include "session/roles.h"
#include "platform/ui/enrutar.h"
#include "staff/personal.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelba::staff {

namespace {
// Title of the message boxes here.
const QString kAtencion = QStringLiteral("Atención");
}  // namespace

frmpertransfer::frmpertransfer(QWidget* parent) : QDialog(parent) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Cambio de Plantel de Personal"));
    cred = control<QLineEdit>(this, "cred");
    lblcredencial = control<QLabel>(this, "lblcredencial");
    lblnombre = control<QLabel>(this, "lblnombre");
    lblplantelactual = control<QLabel>(this, "lblplantelactual");
    lblplantelatransferir = control<QLabel>(this, "lblplantelatransferir");
    cmdgrabar = control<QPushButton>(this, "cmdgrabar", QStringLiteral("Cambiar de Plantel al Personal Seleccionado"));
    Command1 = control<QPushButton>(this, "Command1", QStringLiteral("Ver Reporte"));

    auto* form = new QFormLayout;
    // Two rows share the Usuario caption: cred is where the number is typed, lblcredencial shows
    // the number found.
    form->addRow(QStringLiteral("Usuario:"), cred);
    form->addRow(QStringLiteral("Usuario:"), lblcredencial);
    form->addRow(QStringLiteral("Nombre:"), lblnombre);
    form->addRow(QStringLiteral("PlantelActual:"), lblplantelactual);
    form->addRow(QStringLiteral("PlantelATransferir:"), lblplantelatransferir);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addWidget(cmdgrabar);
    lay->addWidget(Command1);

    EnrutarTeclas(cred, [this](int& k) { Proteger([&] { cred_KeyPress(k); }); });
    connect(cmdgrabar, &QPushButton::clicked, this, [this] { Proteger([this] { cmdgrabar_Click(); }); });
    connect(Command1, &QPushButton::clicked, this, [this] { Proteger([this] { Command1_Click(); }); });
}

void frmpertransfer::cred_KeyPress(int& KeyAscii) {
    // Enter (13) searches only on a workstation allowed to transfer; every other key passes
    // untouched.
    if (KeyAscii == 13 && PuedeTransferirPersonal(estacionActual())) Buscar();
}

void frmpertransfer::olvidarEmpleado() {
    // Zero means no employee: cmdgrabar refuses to move anyone until Buscar stores a number again.
    empleadoEncontrado = 0;
    plantelOrigen = 0;
    for (QLabel* l : {lblcredencial, lblnombre, lblplantelactual, lblplantelatransferir}) l->clear();
}

void frmpertransfer::Buscar() {
    if (!PuedeTransferirPersonal(estacionActual())) return;
    AbrirConexion();
    CerrarConexionAlSalir cerrar;
    bool ok = false;
    // Text that is not a number skips the lookup and is handled as an employee not found.
    const qint64 numero = cred->text().trimmed().toLongLong(&ok);
    const std::optional<staff::EmpleadoTransferible> e =
        ok ? staff::BuscarEmpleadoTransferible(cnConexion, numero) : std::nullopt;
    if (!e) {
        // What the previous lookup showed goes too: nothing can be moved by mistake.
        olvidarEmpleado();
        ui::MsgBox(QStringLiteral("No se localizó al usuario"), ui::Buttons::Ok, ui::Icon::Information, kAtencion);
        cred->clear();
        cred->setFocus();
        return;
    }
    empleadoEncontrado = e->bdno;
    plantelOrigen = e->plantelActualNum;
    lblcredencial->setText(QString::number(empleadoEncontrado));
    lblnombre->setText(e->nombre);
    lblplantelactual->setText(e->plantelActual);
    // The destination shown is the session's campus text.
    lblplantelatransferir->setText(sesion().strCiudadPlantel);
}

void frmpertransfer::cmdgrabar_Click() {
    const Sesion& s = sesion();
    if (!PuedeTransferirPersonal(estacionActual())) return;
    // The move acts on the employee that was looked up, whatever the box holds now.
    if (empleadoEncontrado == 0) {
        ui::MsgBox(QStringLiteral("Primero localiza al usuario que se va a cambiar de plantel."), ui::Buttons::Ok,
                   ui::Icon::Information, kAtencion);
        cred->setFocus();
        return;
    }
    AbrirConexion();
    CerrarConexionAlSalir cerrar;
    // The employee comes to the station's campus.
    const Estacion estacion = estacionActual();
    // A false result shows the not-found message and leaves the box, the labels and the stored
    // number as they were.
    if (!staff::TransferirEmpleado(cnConexion, empleadoEncontrado, estacion.plantel, estacion)) {
        ui::MsgBox(QStringLiteral("No se localizó al usuario"), ui::Buttons::Ok, ui::Icon::Information, kAtencion);
        return;
    }
    plantelOrigen = s.intPlantel;
    ui::MsgBox(QStringLiteral("personal Transferido correctamente"));
    cred->clear();
    cred->setFocus();
}

void frmpertransfer::Command1_Click() {
    // Any role; the report file decides what it lists.
    LanzadorReporte l(this);
    l.AbrirReporte(QStringLiteral("rpt_MOV_TRANSFERXPERSONAL.rpt"));
    l.ConectarReporte();
    l.MostrarReporte(QStringLiteral("REPORTE GENERAL DE TRANSFERENCIAS DEL PERSONAL"));
}

}  // namespace kelba::staff
