/*
 * Builds a window that finds a student by credential when Enter is pressed and, on the save
 * button, moves that student to the current station's campus; a second button shows the transfer
 * report. The lookup is the only place that sets credencialEncontrada, intPlantelOrigen and the
 * four labels, and the save acts on credencialEncontrada alone, so a lookup must come before any
 * move. The lookup and the save are both gated by permitido, and all three handlers run inside
 * Proteger; the report button has no permission check.
 */
#include "lifecycle/frmalutransfer.h"

#include "lifecycle/ventana_caja_credencial.h"
#include "lifecycle/correcciones.h"
#include "platform/ui/enrutar.h"
#include "platform/ui/ui.h"
#include "session/sesion.h"
#include "widgets/lanzador.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelba::lifecycle {

namespace {
const QString kAtencion = QStringLiteral("Atención");
}  // namespace

frmalutransfer::frmalutransfer(QWidget* parent) : VentanaConexion(parent) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Cambio de Plantel"));
    cred = cajaCredencial(this, "cred");
    lblcredencial = control<QLabel>(this, "lblcredencial");
    lblnombre = control<QLabel>(this, "lblnombre");
    lblplantelactual = control<QLabel>(this, "lblplantelactual");
    lblplantelatransferir = control<QLabel>(this, "lblplantelatransferir");
    cmdgrabar = control<QPushButton>(this, "cmdgrabar", QStringLiteral("Cambiar de Plantel al Alumno Seleccionado"));
    Command1 = control<QPushButton>(this, "Command1", QStringLiteral("Ver Reporte"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Credencial"), cred);
    form->addRow(QStringLiteral("Credencial:"), lblcredencial);
    form->addRow(QStringLiteral("Alumno:"), lblnombre);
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

// Evaluated from the current station at each lookup and each save, not once when the window is
// built.
bool frmalutransfer::permitido() const { return PuedeTransferirAlumnos(estacionActual()); }

void frmalutransfer::olvidarAlumno() {
    credencialEncontrada.clear();
    intPlantelOrigen = 0;
    for (QLabel* l : {lblcredencial, lblnombre, lblplantelactual, lblplantelatransferir}) l->clear();
}

void frmalutransfer::cred_KeyPress(int& KeyAscii) {
    // Only Enter (13) triggers a lookup; other keys, and operators without permission, leave the
    // shown student untouched.
    if (KeyAscii != 13 || !permitido()) return;
    AbrirConexion();
    CerrarConexionAlSalir cerrar;
    // The typed credential is trimmed and uppercased before the query, so " ab12 " looks up
    // "AB12".
    const db::Recordset r = cnConexion.query(QStringLiteral("SELECT * FROM v_alumno WHERE credencial = ?"),
                                             {cred->text().trimmed().toUpper()});
    if (r.empty()) {
        // What the previous lookup showed goes too: nobody is moved by mistake.
        olvidarAlumno();
        ui::MsgBox(QStringLiteral("No se localizó la credencial"), ui::Buttons::Ok, ui::Icon::Information, kAtencion);
        cred->clear();
        cred->setFocus();
        return;
    }
    // Taken from the row, not the box, so editing the box afterwards does not change who the save
    // moves.
    credencialEncontrada = r.text(QStringLiteral("credencial")).trimmed();
    lblcredencial->setText(credencialEncontrada);
    lblnombre->setText(r.text(QStringLiteral("nombre")));
    lblplantelactual->setText(r.text(QStringLiteral("plantelactual")));
    intPlantelOrigen = int(r.toInt(QStringLiteral("plantelactualnum")));
    // Only the destination's city is shown; the move itself uses the station's campus number in
    // cmdgrabar_Click.
    lblplantelatransferir->setText(sesion().strCiudadPlantel);
}

void frmalutransfer::cmdgrabar_Click() {
    if (!permitido()) return;
    // The move acts on the student that was looked up, whatever the box holds now.
    if (credencialEncontrada.isEmpty()) return MostrarSinAlumno();
    // The student comes to the station's campus.
    const Estacion estacion = estacionActual();
    std::optional<int> origen;
    {
        // The block around these lines ends cerrar's scope before any message box appears, so the
        // connection is not held while the operator reads.
        AbrirConexion();
        CerrarConexionAlSalir cerrar;
        origen = TransferirAlumno(cnConexion, credencialEncontrada, estacion.plantel, estacion);
    }
    // An empty result means TransferirAlumno found no student for the credential; otherwise it
    // carries the campus he came from.
    if (!origen) {
        ui::MsgBox(QStringLiteral("No se localizó la credencial"), ui::Buttons::Ok, ui::Icon::Information, kAtencion);
        return;
    }
    intPlantelOrigen = *origen;
    ui::MsgBox(QStringLiteral("Alumno Transferido correctamente"));
    // Only the box is cleared; credencialEncontrada and the labels still name the moved student.
    cred->clear();
    cred->setFocus();
}

void frmalutransfer::Command1_Click() {
    // Open, connect, then show: the report is connected before it is displayed.
    LanzadorReporte l(this);
    l.AbrirReporte(QStringLiteral("rpt_MOV_TRANSFERXALUMNO.rpt"));
    l.ConectarReporte();
    l.MostrarReporte(QStringLiteral("REPORTE GENERAL DE TRANSFERENCIAS DE ALUMNOS"));
}

}  // namespace kelba::lifecycle
