/*
 * Builds a fixed-size modal dialog that shows a student's paid weeks against his career's and
 * records his graduation. Enter runs Buscar, which clears the form, reads the student, applies the
 * academia, campus and status rules and fills the labels, storing credencial_ and enabling Aceptar
 * only when puedeEgresar allows. Backspace, or editing the box to another credential, clears
 * everything through LimpiarEgreso. Aceptar runs Egresar, which checks permission and campus
 * again, asks for confirmation and writes through GrabarEgreso. credencial_ is the only state the
 * lookup hands to the graduation, and it is set only while the button is enabled.
 */
#include "lifecycle/frmegreso.h"

#include "cashier/plantel_alumno.h"
#include "core/teclas.h"
#include "platform/ui/enrutar.h"
#include "platform/ui/ui.h"
#include "session/general.h"
#include "session/estacion.h"
#include "session/roles.h"
#include "session/sesion.h"
#include "widgets/credencial.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelba::lifecycle {

frmegreso::frmegreso(QWidget* parent) : VentanaConexion(parent) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Control de Egresos"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setStyleSheet(QStringLiteral("QDialog { background: rgb(203, 216, 220); }"));

    Frame1 = control<QGroupBox>(this, "Frame1", QStringLiteral("Datos"));
    QFont negrita = font();
    negrita.setBold(true);
    Frame1->setFont(negrita);
    // Labels made here are children of Frame1 and inherit its bold font.
    const auto etiqueta = [this](const char* nombre, const QString& texto) {
        return control<QLabel>(Frame1, nombre, texto);
    };
    Label4 = etiqueta("Label4", QStringLiteral("Credencial:"));
    Label4->setStyleSheet(QStringLiteral("color: blue;"));
    txtcred = control<QLineEdit>(Frame1, "txtcred");
    MascaraCredencial(txtcred);
    Label5 = etiqueta("Label5", QStringLiteral("Alumno:"));
    Label23 = etiqueta("Label23", {});
    Label12 = etiqueta("Label12", QStringLiteral("Última Semana Registrada:"));
    Label24 = etiqueta("Label24", {});
    Label1 = etiqueta("Label1", QStringLiteral("Carrera:"));
    Label2 = etiqueta("Label2", {});
    Label3 = etiqueta("Label3", QStringLiteral("Semanas que debe tener pagadas:"));
    Label10 = etiqueta("Label10", {});
    Label9 = etiqueta("Label9", QStringLiteral("Colegiatura:    $"));
    Label26 = etiqueta("Label26", {});
    Label6 = etiqueta("Label6", QStringLiteral("Horario:"));
    Label27 = etiqueta("Label27", {});
    Label8 = etiqueta("Label8", QStringLiteral("Fecha de Registro:"));
    Label28 = etiqueta("Label28", {});
    Label7 = etiqueta("Label7", QStringLiteral("Total de Semanas Pagadas:"));
    Label29 = etiqueta("Label29", {});
    Command1 = control<QPushButton>(this, "Command1", QStringLiteral("Aceptar"));

    auto* g = new QGridLayout(Frame1);
    g->addWidget(Label4, 0, 0);
    g->addWidget(txtcred, 0, 1);
    g->addWidget(Label9, 0, 2);
    g->addWidget(Label26, 0, 3);
    g->addWidget(Label5, 1, 0);
    g->addWidget(Label23, 1, 1);
    g->addWidget(Label6, 1, 2);
    g->addWidget(Label27, 1, 3);
    g->addWidget(Label12, 2, 0);
    g->addWidget(Label24, 2, 1);
    g->addWidget(Label8, 2, 2);
    g->addWidget(Label28, 2, 3);
    g->addWidget(Label1, 3, 0);
    g->addWidget(Label2, 3, 1);
    g->addWidget(Label7, 3, 2);
    g->addWidget(Label29, 3, 3);
    g->addWidget(Label3, 4, 0);
    g->addWidget(Label10, 4, 1);
    auto* v = new QVBoxLayout(this);
    v->addWidget(Frame1);
    v->addWidget(Command1, 0, Qt::AlignHCenter);
    // The design size, or more where the captions need it.
    setFixedSize(sizeHint().expandedTo(QSize(618, 283)));

    EnrutarTeclas(txtcred, [this](int& k) { txtcred_KeyPress(k); });
    // A credential changed after a look-up is no longer the student shown.
    connect(txtcred, &QLineEdit::textEdited, this, [this](const QString& t) {
        // Compared with the held credential after trimming and uppercasing the typed text; with
        // "AB12" held, typing "AB1" clears the form, while an empty credencial_ means there is
        // nothing to clear.
        if (!credencial_.isEmpty() && t.trimmed().toUpper() != credencial_) LimpiarEgreso();
    });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

    // Form_Load
    LimpiarEgreso();
}

void frmegreso::LimpiarEgreso() {
    credencial_.clear();
    for (QLabel* l : {Label23, Label24, Label27, Label28, Label29, Label2, Label10}) l->clear();
    // Tuition reads 0.00 rather than blank when no student is shown.
    Label26->setText(QStringLiteral("0.00"));
    // Disabling goes with clearing credencial_, so the button is enabled only while a student who
    // may graduate is held.
    Command1->setEnabled(false);
}

// ---------------------------------------------------------------- look-up

void frmegreso::txtcred_KeyPress(int& KeyAscii) {
    // Keys TeclaFueraDePagina rejects are dropped before Backspace or Enter is looked at.
    if (TeclaFueraDePagina(KeyAscii)) return;
    if (KeyAscii == 8) {
        LimpiarEgreso();
        return;
    }
    if (KeyAscii != 13) return;
    Proteger([this] { Buscar(); });
    // Closed after every lookup, whether Buscar returned early, finished, or failed inside
    // Proteger.
    CerrarConexion();
}

void frmegreso::Buscar() {
    // Whatever the look-up finds, the previous student is gone first.
    LimpiarEgreso();
    const QString c = txtcred->text().trimmed().toUpper();
    AbrirConexion();
    const std::optional<AlumnoEgreso> a = LeerAlumnoEgreso(cnConexion, c);
    // A missing student and one without academia get the same message.
    if (!a || !a->academia) {
        ui::MsgBox(kTextoNoExisteEgreso, ui::Buttons::Ok, ui::Icon::None, QStringLiteral("Aviso"));
        txtcred->clear();
        txtcred->setFocus();
        return;
    }
    // The campus rule of the windows that act on a student (it closes the
    // connection and says why when it refuses).
    if (!ValidarPlantelAlumnoLibre(a->bdcred, sesion().intPlantel)) {
        txtcred->setFocus();
        return;
    }
    Label23->setText(a->nombre);
    // The status check comes after the name is shown; on refusal the name is cleared, so no label
    // remains filled.
    if (EstatusImpideEgreso(a->bdscom, a->bdsing)) {
        ui::MsgBox(kTextoEstatusEgreso);
        Label23->clear();
        txtcred->setFocus();
        return;
    }
    // A missing tuition also shows 0.00.
    Label26->setText(a->colegiatura ? a->colegiatura->formato(QStringLiteral("0.00")) : QStringLiteral("0.00"));
    Label27->setText(a->horario);
    Label2->setText(a->carrera);
    Label10->setText(a->semanasCarrera ? QString::number(*a->semanasCarrera) : QString());
    // The last week and its date are shown only when a last registered week exists.
    if (a->ultima) {
        Label24->setText(QString::number(a->ultima->semana));
        Label28->setText(a->fechaUltima.toString(QStringLiteral("dd/MM/yyyy")));
    }
    Label29->setText(QString::number(a->semanasPagadas()));
    // Every label is filled even when the student may not graduate, so the operator sees weeks
    // paid against weeks required; only puedeEgresar arms the button.
    if (a->puedeEgresar()) {
        credencial_ = a->bdcred;
        Command1->setEnabled(true);
        Command1->setFocus();
    }
}

// ---------------------------------------------------------------- graduation

void frmegreso::Command1_Click() {
    // Egresar runs first, then the form is cleared and the connection closed, so any attempt,
    // recorded, refused or failed, needs a new lookup.
    Proteger([this] { Egresar(); });
    LimpiarEgreso();
    CerrarConexion();
}

void frmegreso::Egresar() {
    const Sesion& s = sesion();
    // Nothing happens without a student from the lookup.
    if (credencial_.isEmpty()) return;
    // Only the administrator graduates students (the console offers the
    // window to no one else); the check stands here too.
    if (!PuedeRealizarEgresos(estacionActual())) {
        ui::MsgBox(QStringLiteral("Solo el administrador puede realizar egresos. No se realizó ninguna operación."),
                   ui::Buttons::Ok, ui::Icon::Exclamation);
        return;
    }
    // The campus rule is checked again at graduation time, after the permission check.
    if (!ValidarPlantelAlumnoLibre(credencial_, s.intPlantel)) return;

    // Asked before the transaction opens; the rule is read again inside it.
    if (ui::MsgBox(QStringLiteral("¿Estás seguro?, ya que no se podrá deshacer la operación y tampoco podrás cancelarla"),
                   ui::Buttons::OkCancel, ui::Icon::None, QStringLiteral("Aviso")) != ui::Answer::Ok) {
        ui::MsgBox(QStringLiteral("No se relizó ninguna operación"));
        return;
    }
    // The connection opens only after the operator confirms.
    AbrirConexion();
    // Each of the four results shows its own message; NoExiste and Estatus reuse the texts Buscar
    // shows for the same refusals.
    switch (GrabarEgreso(cnConexion, credencial_, estacionActual())) {
    case ResultadoEgreso::Grabado:
        ui::MsgBox(QStringLiteral("Se realizó el egreso satisfactoriamente"));
        break;
    case ResultadoEgreso::NoExiste:
        ui::MsgBox(kTextoNoExisteEgreso, ui::Buttons::Ok, ui::Icon::None, QStringLiteral("Aviso"));
        break;
    case ResultadoEgreso::Estatus:
        ui::MsgBox(kTextoEstatusEgreso);
        break;
    case ResultadoEgreso::Semanas:
        ui::MsgBox(QStringLiteral("El alumno no tiene pagadas las semanas que su carrera requiere. "
                                  "No se realizó ninguna operación."));
        break;
    }
}

}  // namespace kelba::lifecycle
