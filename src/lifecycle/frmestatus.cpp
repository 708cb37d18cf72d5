/*
 * Builds a window that changes a student's status. Enter looks the student up through
 * ConsultarAlumno, keeps his credential in credencialEncontrada and fills the combo with the
 * statuses the station may assign. Save checks the permission, the student and the selection, then
 * the chosen status against the database, and writes with CambiarEstatusAlumno. A successful save
 * forgets the student, so each change needs its own lookup; a refused save keeps him.
 */
#include "lifecycle/frmestatus.h"

#include "lifecycle/ventana_caja_credencial.h"
#include "lifecycle/ventana_consulta_alumno.h"
#include "lifecycle/correcciones.h"
#include "platform/ui/enrutar.h"
#include "platform/ui/ui.h"
#include "session/general.h"
#include "session/roles.h"
#include "session/sesion.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelba::lifecycle {

frmestatus::frmestatus(QWidget* parent) : VentanaConexion(parent) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Cambio de Estatus"));
    cred = cajaCredencial(this, "cred");
    lblnombre = control<QLabel>(this, "lblnombre");
    cbstatus = control<QComboBox>(this, "cbstatus");
    cmdgrabar = control<QPushButton>(this, "cmdgrabar", QStringLiteral("Guardar Cambio"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Credencial"), cred);
    form->addRow(QString(), lblnombre);
    form->addRow(QStringLiteral("Estatus:"), cbstatus);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addWidget(cmdgrabar);
    EnrutarTeclas(cred, [this](int& k) { Proteger([&] { cred_KeyPress(k); }); });
    connect(cmdgrabar, &QPushButton::clicked, this, [this] { Proteger([this] { cmdgrabar_Click(); }); });
}

void frmestatus::cred_KeyPress(int& KeyAscii) {
    if (KeyAscii != 13) return;
    // A refused or failed lookup leaves no student to change.
    credencialEncontrada.clear();
    lblnombre->clear();
    const std::optional<AlumnoConsultado> a = ConsultarAlumno(cred, QStringLiteral("ac.bdscom"));
    if (!a) return;
    credencialEncontrada = a->credencial;
    lblnombre->setText(a->nombre);
    // Only the administrator sets a status other than 'ALTA'.
    AbrirConexion();
    // The list of statuses depends on the station and is refilled at each successful lookup.
    KeyList(cbstatus, SentenciaEstatusAsignables(estacionActual()));
    CerrarConexion();
}

void frmestatus::cmdgrabar_Click() {
    const Estacion estacion = estacionActual();
    if (!PuedeCambiarEstatus(estacion)) return MostrarSinPermiso();
    if (credencialEncontrada.isEmpty()) return MostrarSinAlumno();
    // An index of -1 means nothing is selected, as when the list is empty.
    if (cbstatus->currentIndex() < 0) {
        ui::MsgBox(QStringLiteral("Selecciona el estatus nuevo; no se grabó nada."), ui::Buttons::Ok, ui::Icon::Information,
                   QStringLiteral("Atención"));
        return;
    }
    // The status saved is the item's data, not its caption.
    const int estatus = cbstatus->currentData().toInt();
    AbrirConexion();
    CerrarConexionAlSalir cerrar;
    // The chosen status is checked against the database as well, before anything is written.
    if (!EstatusPermitido(cnConexion, estatus, estacion)) return MostrarSinPermiso();
    // A count of zero changed rows is taken to mean the student is not at the operator's campus.
    if (CambiarEstatusAlumno(cnConexion, credencialEncontrada, estatus, estacion) == 0)
        return MostrarFueraDePlantel(credencialEncontrada);
    // Closed before the message box rather than left to cerrar.
    CerrarConexion();
    ui::MsgBox(QStringLiteral("Alumno actualizado correctamente"));
    credencialEncontrada.clear();
    cred->clear();
    lblnombre->clear();
    cred->setFocus();
}

}  // namespace kelba::lifecycle
