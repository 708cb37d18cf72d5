/*
 * Shows a small fixed-size dialog in which a credential is typed or picked through the student
 * search, shows the name of the student it belongs to, and prints that student's ID card. Pressing
 * Enter in the credential box checks the campus rule and then reads the name. The card button
 * first looks the credential up among the stored ones and checks the campus again. registrada_
 * carries the stored credential from ValidarCredencial to ImprimirCredencial, and the flag set by
 * Parametros chooses between the two report files.
 */
#include "students/frmDatosAlumno.h"

#include "cashier/plantel_alumno.h"
#include "platform/ui/control.h"
#include "platform/ui/enrutar.h"
#include "platform/ui/ui.h"
#include "session/dataaccess.h"
#include "session/general.h"
#include "session/sesion.h"
#include "students/alumno.h"
#include "students/frmbuskeda.h"
#include "students/ventana_credencial.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace kelba::students {

namespace {
// Twips to pixels at the workstation's 96 dots per inch.
int px(int twips) { return (twips + 7) / 15; }
void lugar(QWidget* w, int x, int y, int ancho, int alto) { w->setGeometry(px(x), px(y), px(ancho), px(alto)); }
void negrita(QWidget* w) {
    QFont f = w->font();
    f.setBold(true);
    w->setFont(f);
}
const QString kNoEncontrado = QStringLiteral("Alumno no encontrado...");
const QString kTituloNoEncontrado = QStringLiteral("Dato no encontrado");
}  // namespace

frmDatosAlumno::frmDatosAlumno(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::CustomizeWindowHint) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Datos del Alumno"));
    // Each twip value goes through px, which rounds to the nearest pixel: 4950 twips gives (4950 +
    // 7) / 15 = 330 px and 1935 gives 129 px, so the window is 330 x 129.
    setFixedSize(px(4950), px(1935));

    Label4 = control<QLabel>(this, "Label4", QStringLiteral("Credencial:"));
    negrita(Label4);
    Label4->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255);"));
    txtcred = control<QLineEdit>(this, "txtcred");
    // Six digits, the letter (in capitals) and two digits.
    txtcred->setInputMask(QStringLiteral("000000>x00"));
    cmdBuscar = control<QToolButton>(this, "cmdBuscar");
    cmdBuscar->setText(QStringLiteral("?"));
    cmdBuscar->setStyleSheet(QStringLiteral("background-color: rgb(203, 216, 220);"));
    Label2 = control<QLabel>(this, "Label2", QStringLiteral("Nombre:"));
    negrita(Label2);
    lblNombreAlum = control<QLabel>(this, "lblNombreAlum", QStringLiteral("Nombre del Alumno"));
    negrita(lblNombreAlum);
    lblNombreAlum->setFrameShape(QFrame::Box);
    cmdCreden = control<QPushButton>(this, "cmdCreden", QStringLiteral("Cre&dencial"));
    negrita(cmdCreden);
    cmdSalir = control<QPushButton>(this, "cmdSalir", QStringLiteral("&Salir..."));
    negrita(cmdSalir);

    lugar(Label4, 240, 240, 975, 195);
    // adjustSize keeps the label's position but sizes it to its caption, so the twip width given
    // just before only counts until the text is set.
    Label4->adjustSize();
    lugar(txtcred, 1320, 120, 2775, 405);
    lugar(cmdBuscar, 4200, 120, 255, 375);
    lugar(Label2, 120, 720, 840, 240);
    Label2->adjustSize();
    lugar(lblNombreAlum, 1080, 720, 1710, 255);
    lblNombreAlum->adjustSize();
    lugar(cmdCreden, 120, 1320, 1335, 375);
    // Wide enough for its caption ("&Salir...").
    lugar(cmdSalir, 3480, 1320, 1200, 375);
    // The chain runs credential box, search button, card button, exit button. The name label takes
    // no focus.
    setTabOrder(txtcred, cmdBuscar);
    setTabOrder(cmdBuscar, cmdCreden);
    setTabOrder(cmdCreden, cmdSalir);

    // The key handler and the two action buttons run inside Proteger. The exit button calls close
    // directly.
    EnrutarTeclas(txtcred, [this](int& k) { Proteger([&] { txtcred_KeyPress(k); }); });
    connect(cmdBuscar, &QToolButton::clicked, this, [this] { Proteger([this] { cmdBuscar_Click(); }); });
    connect(cmdCreden, &QPushButton::clicked, this, [this] { Proteger([this] { cmdCreden_Click(); }); });
    connect(cmdSalir, &QPushButton::clicked, this, [this] { cmdSalir_Click(); });
}

void frmDatosAlumno::Parametros(bool bolCredBeza) { bolCredBeza_ = bolCredBeza; }

void frmDatosAlumno::txtcred_KeyPress(int& KeyAscii) {
    // Only Enter acts. Any other key reaches the box unchanged.
    if (KeyAscii != 13) return;
    if (txtcred->text().trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("Escriba Número de credencial..."), ui::Buttons::Ok, ui::Icon::Information,
                   QStringLiteral("Falta Credencial..."));
        return;
    }
    // LimpiarDatos goes to ValidarPlantelAlumno as its callback. The name is read only when the
    // validation returns true.
    if (ValidarPlantelAlumno(txtcred->text().trimmed(), sesion().intPlantel, [this] { LimpiarDatos(); }))
        MostrarNombreAlumno();
}

void frmDatosAlumno::MostrarNombreAlumno() {
    // The tooltip is emptied first, so a failed look-up never leaves the previous credential
    // attached to the label.
    lblNombreAlum->setToolTip(QString());
    const ConexionDeTrabajo conexion;
    // The statement gets the typed credential trimmed and in capitals. Its text goes to strSQL and
    // its parameters to AbrirConsulta, which leaves the rows in rsConsulta.
    const db::Statement lectura = SentenciaNombreAlumno(txtcred->text().trimmed().toUpper());
    strSQL = lectura.sql;
    AbrirConsulta(lectura.params);
    // No row means no student with that credential. The query is released before the message, and
    // the box and label are emptied.
    if (rsConsulta.eof()) {
        LiberarConsulta();
        ui::MsgBox(kNoEncontrado, ui::Buttons::Ok, ui::Icon::Exclamation, kTituloNoEncontrado);
        LimpiarDatos();
        return;
    }
    // A missing surname leaves a blank, never the whole name empty.
    lblNombreAlum->setText(NombreCompleto(AlumnoDeFila(rsConsulta), OrdenNombre::NombreApellidos));
    lblNombreAlum->adjustSize();
    // The tooltip records which credential the shown name belongs to.
    lblNombreAlum->setToolTip(txtcred->text().trimmed());
    LiberarConsulta();
}

// Empties the box, the name and its tooltip, and puts the focus back in the box for a new
// credential.
void frmDatosAlumno::LimpiarDatos() {
    txtcred->clear();
    lblNombreAlum->clear();
    lblNombreAlum->setToolTip(QString());
    txtcred->setFocus();
}

void frmDatosAlumno::cmdBuscar_Click() {
    // A credential chosen in the search replaces the box's text. Cancelling leaves the text as it
    // was. The name is not read here, only when Enter is pressed.
    if (const std::optional<QString> cred = MostrarBusquedaAlumnos(this)) txtcred->setText(*cred);
    txtcred->setFocus();
}

bool frmDatosAlumno::ValidarCredencial() {
    // Emptied first, so any failing path below leaves no credential from an earlier check.
    registrada_.clear();
    if (txtcred->text().trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("Escriba el número de credencial..."), ui::Buttons::Ok, ui::Icon::Information,
                   QStringLiteral("Falta número de credencial"));
        txtcred->setFocus();
        return false;
    }
    // A card is printed only for a student on file, never for whatever the box holds.
    std::optional<QString> cred;
    {
        const ConexionDeTrabajo conexion;
        // The typed text is matched against the stored credentials, and what comes back is the
        // stored form, used from here on.
        cred = CredencialRegistrada(cnConexion, txtcred->text());
    }
    if (!cred) {
        ui::MsgBox(kNoEncontrado, ui::Buttons::Ok, ui::Icon::Exclamation, kTituloNoEncontrado);
        LimpiarDatos();
        return false;
    }
    // The card is the campus's own document: a student of another campus gets none.
    if (!ValidarPlantelAlumno(*cred, sesion().intPlantel, [this] { LimpiarDatos(); })) return false;
    registrada_ = *cred;
    return true;
}

void frmDatosAlumno::cmdCreden_Click() {
    if (!ValidarCredencial()) return;
    // The whole window is disabled while the card is prepared. The local Habilitar object enables
    // it again when the function exits, whether it returns normally or throws.
    setEnabled(false);
    struct Habilitar {
        QWidget* w;
        ~Habilitar() { w->setEnabled(true); }
    } habilitar{this};
    ImprimirCredencial();
}

void frmDatosAlumno::ImprimirCredencial() {
    const VigenciaCredencial vigencia = PedirVigenciaCredencial(this);
    // true from Parametros selects the beauty card report, false the regular one.
    const QString archivo = bolCredBeza_ ? kReporteCredencialBelleza : kReporteCredencial;
    // The stored credential found by ValidarCredencial is used. The box's text is used only if
    // none was recorded.
    LanzarCredencial(this, archivo, registrada_.isEmpty() ? txtcred->text() : registrada_, vigencia,
                     kTituloCredencialAlumnos);
}

void frmDatosAlumno::cmdSalir_Click() { close(); }

void AbrirCredencialesAlumnos(QWidget* parent, bool belleza) {
    // The window lives on the stack and is destroyed when the modal loop ends.
    frmDatosAlumno w(parent);
    w.Parametros(belleza);
    ui::ShowModal(&w);
}

}  // namespace kelba::students
