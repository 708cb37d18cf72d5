/*
 * The "Acerca de" dialog: the constructor builds a product tab and a maintenance tab, wires the
 * buttons and calls Form_Load last, once every control it touches exists. Form_Load writes the
 * session's version into the title, the first tab and Label1, and makes the maintenance tab
 * reachable only when the current station may run maintenance. Starting maintenance checks, in
 * order, the role, that maintenance is available, the security code and a Yes confirmation; only
 * then does it run EjecutarMantenimiento with the dialog disabled and report the outcome in
 * lblMensaje.
 */
#include "consoles/frmacerca.h"

#include "platform/ui/control.h"
#include "platform/ui/ui.h"
#include "session/dataaccess.h"
#include "session/estacion.h"
#include "session/mantenimiento.h"
#include "session/roles.h"
#include "session/sesion.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kelba::consolas {

namespace {
// Used as the first tab's initial text, the prefix of the version text and the title of the
// system-information message.
const QString kProducto = QStringLiteral("KELBA Integral QTA");
// Title of the role and availability messages of the maintenance button.
const QString kMantenimiento = QStringLiteral("Mantenimiento");
}  // namespace

frmacerca::frmacerca(QWidget* parent) : QDialog(parent) {
    setObjectName(kNombreVentana);
    // Only the title and close hints are given with CustomizeWindowHint, so the dialog has no
    // minimise or maximise button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(203, 216, 220));
    setPalette(pal);

    SSActiveTabs1 = control<QTabWidget>(this, "SSActiveTabs1");
    auto* producto = new QWidget;
    PVPicture1 = control<QLabel>(producto, "PVPicture1");
    // The "picture" is a framed label showing the text KELBA in a bold font eight points larger
    // than its default.
    PVPicture1->setFixedSize(223, 134);
    PVPicture1->setAlignment(Qt::AlignCenter);
    PVPicture1->setFrameShape(QFrame::StyledPanel);
    QFont grande = PVPicture1->font();
    grande.setPointSize(grande.pointSize() + 8);
    grande.setBold(true);
    PVPicture1->setFont(grande);
    PVPicture1->setText(QStringLiteral("KELBA"));
    Label1 = control<QLabel>(producto, "Label1");
    Label1->setAlignment(Qt::AlignCenter);
    auto* lp = new QVBoxLayout(producto);
    lp->addWidget(PVPicture1, 0, Qt::AlignHCenter);
    lp->addWidget(Label1);
    lp->addStretch(1);
    SSActiveTabs1->addTab(producto, kProducto);

    tabMantenimiento = new QWidget;
    tabMantenimiento->setObjectName(QStringLiteral("tabMantenimiento"));
    Label4 = control<QLabel>(tabMantenimiento, "Label4", QStringLiteral("Fecha para Mantenimiento:"));
    dtpFechaMant = control<QDateEdit>(tabMantenimiento, "dtpFechaMant");
    dtpFechaMant->setCalendarPopup(true);
    dtpFechaMant->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    Label9 = control<QLabel>(tabMantenimiento, "Label9", QStringLiteral("Código de seguridad:"));
    txtCodSeguridad = control<QLineEdit>(tabMantenimiento, "txtCodSeguridad");
    CajaDeClave(txtCodSeguridad);
    cmdIniciarMant = control<QPushButton>(tabMantenimiento, "cmdIniciarMant", QStringLiteral("Iniciar Mantenimiento..."));
    lblMensaje = control<QLabel>(tabMantenimiento, "lblMensaje");
    lblMensaje->setWordWrap(true);
    lblMensaje->setStyleSheet(QStringLiteral("color: red; font-weight: bold; font-size: 13.5pt;"));
    auto* lm = new QGridLayout(tabMantenimiento);
    lm->addWidget(Label4, 0, 0);
    lm->addWidget(dtpFechaMant, 0, 1);
    lm->addWidget(Label9, 1, 0);
    lm->addWidget(txtCodSeguridad, 1, 1);
    lm->addWidget(cmdIniciarMant, 2, 0, 1, 2, Qt::AlignHCenter);
    lm->addWidget(lblMensaje, 3, 0, 1, 2);
    // The empty stretching row 4 keeps the maintenance controls packed at the top of the tab.
    lm->setRowStretch(4, 1);
    SSActiveTabs1->addTab(tabMantenimiento, QStringLiteral("Mantenimiento..."));

    SSCommand1 = control<QPushButton>(this, "SSCommand1", QStringLiteral("Aceptar"));
    SSCommand2 = control<QPushButton>(this, "SSCommand2", QStringLiteral("Inf. del Sistema..."));
    for (QPushButton* b : {SSCommand1, SSCommand2}) b->setMinimumWidth(110);
    auto* botones = new QVBoxLayout;
    botones->addWidget(SSCommand1);
    botones->addWidget(SSCommand2);
    auto* pie = new QHBoxLayout;
    pie->addStretch(1);
    pie->addLayout(botones);
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(SSActiveTabs1, 1);
    todo->addLayout(pie);

    connect(cmdIniciarMant, &QPushButton::clicked, this, [this] { cmdIniciarMant_Click(); });
    connect(SSCommand1, &QPushButton::clicked, this, [this] { SSCommand1_Click(); });
    connect(SSCommand2, &QPushButton::clicked, this, [this] { SSCommand2_Click(); });
    resize(418, 309);
    // Called last so that the tab texts and the maintenance tab's state are set on controls that
    // already exist.
    Form_Load();
}

void frmacerca::Form_Load() {
    const Sesion& s = sesion();
    const QString version = kProducto + QStringLiteral(" Ver. ") + s.strVersion;
    setWindowTitle(QStringLiteral("Acerca de ") + version);
    // Tab 0 is the product tab; its placeholder text is replaced by the full version string.
    SSActiveTabs1->setTabText(0, version);
    Label1->setText(version);
    const bool administrador = PuedeCorrerMantenimiento(estacionActual());
    // Tab 1 is the maintenance tab, added second; it is hidden, disabled and its page disabled
    // together, which is what MantenimientoVisible reads back.
    SSActiveTabs1->setTabVisible(1, administrador);
    SSActiveTabs1->setTabEnabled(1, administrador);
    tabMantenimiento->setEnabled(administrador);
    // Only the administrator's date box is preset to the session's working date; otherwise it
    // keeps its default.
    if (administrador) dtpFechaMant->setDate(s.datFechaActual);
}

bool frmacerca::MantenimientoVisible() const { return SSActiveTabs1->isTabVisible(1) && SSActiveTabs1->isTabEnabled(1); }

// The two parts are joined with no separator: for example usuario 57 and a role text of "3" give
// "573".
QString frmacerca::CodigoSeguridad(const Operador& o) { return QString::number(o.usuario) + rol::Texto(o.puesto); }

void frmacerca::cmdIniciarMant_Click() {
    // The role is checked here, not only by hiding the tab.
    if (!PuedeCorrerMantenimiento(estacionActual())) {
        ui::MsgBox(QStringLiteral("Solo el administrador puede iniciar el mantenimiento."), ui::Buttons::Ok,
                   ui::Icon::Critical, kMantenimiento);
        return;
    }
    if (!MantenimientoDisponible()) {
        ui::MsgBox(TextoMantenimientoNoDisponible(), ui::Buttons::Ok, ui::Icon::Information, kMantenimiento);
        return;
    }
    // Surrounding spaces typed around the code are ignored; the rest must match exactly.
    if (txtCodSeguridad->text().trimmed() != CodigoSeguridad(operadorActual())) {
        ui::MsgBox(QStringLiteral("Código de seguridad no valido..."), ui::Buttons::Ok, ui::Icon::Critical,
                   QStringLiteral("Código incorrecto..."));
        return;
    }
    // The date is read once, so the confirmation shows the same date that is passed to the
    // maintenance.
    const QDate fecha = dtpFechaMant->date();
    const ui::Answer r = ui::MsgBox(QStringLiteral("¿Esta seguro de iniciar mantenimiento con los siguientes datos...?\n"
                                                   "Fecha: ") + fecha.toString(QStringLiteral("dd/MM/yyyy")) +
                                        QStringLiteral(" ?"),
                                    ui::Buttons::YesNoCancel, ui::Icon::Question, QStringLiteral("Confirmación"));
    // No and Cancel are both treated as a cancellation, and the typed code is cleared.
    if (r != ui::Answer::Yes) {
        ui::MsgBox(QStringLiteral("Se cancelo mantenimiento..."), ui::Buttons::Ok, ui::Icon::Information,
                   QStringLiteral("Mantenimiento Cancelado..."));
        txtCodSeguridad->clear();
        return;
    }
    lblMensaje->setText(QStringLiteral("Se inicio Mantenimiento... \nEspere unos minutos..."));
    // The whole dialog is disabled while maintenance runs, so no button can be pressed a second
    // time in the meantime.
    setEnabled(false);
    // Starts as NoTerminado, so a run that never assigns a result is reported as not finished.
    ResultadoMantenimiento resultado = ResultadoMantenimiento::NoTerminado;
    Proteger([&] { resultado = EjecutarMantenimiento(fecha); });
    setEnabled(true);
    // Cleared after every run, whatever its result, so another start needs the code typed again.
    txtCodSeguridad->clear();
    switch (resultado) {
    case ResultadoMantenimiento::Terminado:
        lblMensaje->setText(QStringLiteral("El Mantenimiento termino correctamente..."));
        // Only a finished maintenance closes the dialog; every other outcome leaves it open with
        // its message.
        accept();
        break;
    case ResultadoMantenimiento::EnCurso:
        lblMensaje->setText(QStringLiteral("Ya hay un mantenimiento en curso; no se inició otro."));
        break;
    case ResultadoMantenimiento::NoDisponible:  // checked above
    case ResultadoMantenimiento::NoTerminado:
        lblMensaje->setText(QStringLiteral("El Mantenimiento no terminó; revisa el mensaje que lo explica."));
        break;
    }
}

// Aceptar only closes the dialog as accepted.
void frmacerca::SSCommand1_Click() { accept(); }

void frmacerca::SSCommand2_Click() {
    // A fixed notice; no system information is gathered.
    ui::MsgBox(QStringLiteral("La información del sistema no está disponible en esta estación."), ui::Buttons::Ok,
               ui::Icon::Information, kProducto);
}

}  // namespace kelba::consolas
