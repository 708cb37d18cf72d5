/*
 * Edits the adviser, manager and coordinator names of a student of the operator's campus. Enter in
 * the credential box checks the campus, then CargarDatosRP shows the name and this campus's
 * academia row with its status text, and enables the academic frame. The name label's tool tip
 * holds the credential of the student on show, and Guardar reads it. The frame stays disabled
 * until a student loads and is disabled again on a refusal or a failed read, so Guardar is reached
 * only with a student shown.
 */
#include "lifecycle/frmDatosAlu.h"

#include "cashier/plantel_alumno.h"
#include "lifecycle/ventana_caja_credencial.h"
#include "lifecycle/correcciones.h"
#include "platform/ui/enrutar.h"
#include "platform/ui/ui.h"
#include "session/general.h"
#include "session/sesion.h"
#include "students/alumno.h"
#include "students/frmbuskeda.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelba::lifecycle {

frmDatosAlu::frmDatosAlu(QWidget* parent) : VentanaConexion(parent) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Datos RP de Alumnos"));
    txtcred = cajaCredencial(this, "txtcred");
    cmdBuscar = control<QPushButton>(this, "cmdBuscar", QStringLiteral("?"));
    lblNombreAlum = control<QLabel>(this, "lblNombreAlum");
    cmdSalir = control<QPushButton>(this, "cmdSalir", QStringLiteral("&Salir..."));
    fraAcademia = control<QGroupBox>(this, "fraAcademia", QStringLiteral("Datos Académicos:"));
    cbirp = control<QLineEdit>(fraAcademia, "cbirp");
    cbirp2 = control<QLineEdit>(fraAcademia, "cbirp2");
    cbirp3 = control<QLineEdit>(fraAcademia, "cbirp3");
    for (QLineEdit* e : {cbirp, cbirp2, cbirp3}) e->setToolTip(QStringLiteral("Presiona ENTER"));
    txtStatus = control<QLineEdit>(fraAcademia, "txtStatus");
    // The box is read-only. Its starting "Alta" is cleared at each load and replaced by the status
    // read, if any.
    txtStatus->setReadOnly(true);
    txtStatus->setText(QStringLiteral("Alta"));
    cmdGuardar = control<QPushButton>(fraAcademia, "cmdGuardar", QStringLiteral("&Guardar"));

    auto* arriba = new QGridLayout;
    arriba->addWidget(new QLabel(QStringLiteral("Credencial:"), this), 0, 0);
    arriba->addWidget(txtcred, 0, 1);
    arriba->addWidget(cmdBuscar, 0, 2);
    arriba->addWidget(new QLabel(QStringLiteral("Nombre:"), this), 1, 0);
    arriba->addWidget(lblNombreAlum, 1, 1, 1, 2);
    auto* form = new QFormLayout(fraAcademia);
    form->addRow(QStringLiteral("AsesorRP:"), cbirp);
    form->addRow(QStringLiteral("GerenteRP:"), cbirp2);
    form->addRow(QStringLiteral("CoordinadorRP:"), cbirp3);
    form->addRow(QStringLiteral("Status:"), txtStatus);
    form->addRow(QString(), cmdGuardar);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(arriba);
    lay->addWidget(fraAcademia);
    lay->addWidget(cmdSalir);

    EnrutarTeclas(txtcred, [this](int& k) { Proteger([&] { txtcred_KeyPress(k); }); });
    connect(cmdBuscar, &QPushButton::clicked, this, [this] { Proteger([this] { cmdBuscar_Click(); }); });
    connect(cmdGuardar, &QPushButton::clicked, this, [this] { Proteger([this] { cmdGuardar_Click(); }); });
    connect(cmdSalir, &QPushButton::clicked, this, [this] { cmdSalir_Click(); });
    Form_Load();
}

// With the frame disabled, no RP box and no Guardar can be used before a student is loaded.
void frmDatosAlu::Form_Load() { fraAcademia->setEnabled(false); }

void frmDatosAlu::txtcred_KeyPress(int& KeyAscii) {
    if (KeyAscii != 13) return;
    // A blank credential only shows the message; the student already shown stays as it was.
    if (txtcred->text().trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("Escriba Número de credencial..."), ui::Buttons::Ok, ui::Icon::Information,
                   QStringLiteral("Falta Credencial..."));
        return;
    }
    if (!ValidarPlantelAlumno(txtcred->text().trimmed(), sesion().intPlantel)) {
        // Refused: nothing of the previous student stays to be saved.
        lblNombreAlum->clear();
        // Clearing the tool tip is what leaves Guardar with no student.
        lblNombreAlum->setToolTip(QString());
        fraAcademia->setEnabled(false);
        return;
    }
    CargarDatosRP();
}

void frmDatosAlu::CargarDatosRP() {
    // The tool tip is cleared first, so any return before the name is set leaves no student to
    // save.
    lblNombreAlum->setToolTip(QString());
    for (QLineEdit* e : {txtStatus, cbirp, cbirp2, cbirp3}) e->clear();
    AbrirConexion();
    CerrarConexionAlSalir cerrar;
    const QString cred = txtcred->text().trimmed().toUpper();
    // The name query comes ready-built from students as SQL plus parameters.
    const db::Statement lectura = students::SentenciaNombreAlumno(cred);
    const db::Recordset r = cnConexion.query(lectura.sql, lectura.params);
    if (r.empty()) {
        lblNombreAlum->clear();
        fraAcademia->setEnabled(false);
        ui::MsgBox(QStringLiteral("Alumno no encontrado..."), ui::Buttons::Ok, ui::Icon::Exclamation,
                   QStringLiteral("Dato no encontrado"));
        return;
    }
    lblNombreAlum->setText(students::NombreCompleto(students::AlumnoDeFila(r), students::OrdenNombre::NombreApellidos));
    lblNombreAlum->setToolTip(cred);
    // The LEFT JOIN keeps the academia row even when its status code has no estatus row. With no
    // academia row on this campus, the boxes stay empty and the frame is still enabled.
    const db::Recordset a = cnConexion.query(
        QStringLiteral("SELECT a.bdases, a.bdgere, a.coordinador, a.bdStatBeza, e.bdstat FROM academia a "
                       "LEFT JOIN estatus e ON e.bdno = a.bdStatBeza WHERE a.bdcred = ? AND a.bdplan = ?"),
        {cred, sesion().intPlantel});
    if (!a.empty()) {
        cbirp->setText(a.text(QStringLiteral("bdases")));
        cbirp2->setText(a.text(QStringLiteral("bdgere")));
        cbirp3->setText(a.text(QStringLiteral("coordinador")));
        // A NULL status code shows a blank status.
        txtStatus->setText(a.isNull(QStringLiteral("bdStatBeza")) ? QString() : a.text(QStringLiteral("bdstat")).trimmed());
    }
    fraAcademia->setEnabled(true);
    cbirp->setFocus();
}

void frmDatosAlu::cmdBuscar_Click() {
    if (const std::optional<QString> elegida = students::MostrarBusquedaAlumnos(this)) txtcred->setText(*elegida);
    txtcred->setFocus();
}

void frmDatosAlu::cmdGuardar_Click() {
    if (!PuedeCambiarDatosRP(estacionActual())) return MostrarSinPermiso();
    // All three names are required. The check trims them, but they are sent as typed.
    if (cbirp->text().trimmed().isEmpty() || cbirp2->text().trimmed().isEmpty() || cbirp3->text().trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("Imposible guardar si falta algun dato de ASESOR,GERENTE O COORDINADOR"), ui::Buttons::Ok,
                   ui::Icon::Critical, QStringLiteral("Aviso"));
        return;
    }
    // The student last shown, whatever the box holds now.
    const QString cred = lblNombreAlum->toolTip();
    if (cred.isEmpty()) return MostrarSinAlumno();
    // The inner block lets the connection guard end before any message box appears.
    int n = 0;
    {
        AbrirConexion();
        CerrarConexionAlSalir cerrar;
        n = CambiarDatosRP(cnConexion, cred, cbirp->text(), cbirp2->text(), cbirp3->text(), estacionActual());
    }
    // A change of zero rows is reported as the student lying outside the campus.
    if (n == 0) return MostrarFueraDePlantel(cred);
    ui::MsgBox(QStringLiteral("Informacion actualizada correctamente..."), ui::Buttons::Ok, ui::Icon::Information,
               QStringLiteral("Información Actualizada"));
}

// Closes the window with the Rejected result; nothing is saved on the way out.
void frmDatosAlu::cmdSalir_Click() { done(QDialog::Rejected); }

}  // namespace kelba::lifecycle
