/*
 * The login window: it builds its controls in code at fixed positions and wires the clicks and the
 * Enter key to handlers. On load it selects the first link and starts a connection early.
 * Accepting goes through these steps: read the typed employee and optional host, open the
 * connection, read the access record and version parameters, check the password, store a new
 * password if one was asked for, then check the role and the version. When all pass, it starts the
 * session clock, opens the first console and then closes itself. A refused role or version ends
 * the program.
 */
#include "session/frmkey.h"

#include "platform/ui/ui.h"
#include "session/adoerr.h"
#include "session/claves.h"
#include "session/dataaccess.h"
#include "session/main_window.h"
#include "session/reloj.h"
#include "session/sesion.h"
#include "session/settings.h"
#include "platform/ui/control.h"
#include "platform/ui/enrutar.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>

namespace kelba::session {

// ---------------------------------------------------------------- window

static const QString kEnlace1 = QStringLiteral("Enlace1");
static const QString kEnlace2 = QStringLiteral("Enlace2");

// A fixed-size dialog with only a title and a close button. Its width is fixed here; parteCambio
// sets the height.
frmkey::frmkey(QWidget* parent) : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                                                      | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint) {
    setObjectName(kNombreVentana);
    // close() removes the window, so nothing may use this frmkey after descargar(). The pointer
    // from MostrarAcceso is only good until then.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Acceso KELBA QTA"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 192));  // light yellow
    setPalette(pal);

    // Helpers that create a named child through control<> and place it. caja passes the password
    // boxes to CajaDeClave.
    auto etiqueta = [this](const char* nombre, const QString& texto, QRect r) {
        auto* l = control<QLabel>(this, nombre, texto);
        l->setGeometry(r);
        return l;
    };
    auto caja = [this](const char* nombre, QRect r, bool clave) {
        auto* e = control<QLineEdit>(this, nombre);
        e->setGeometry(r);
        if (clave) CajaDeClave(e);
        return e;
    };
    auto boton = [this](const char* nombre, const QString& texto, QRect r) {
        auto* b = control<QPushButton>(this, nombre, texto);
        b->setGeometry(r);
        return b;
    };

    Label1 = etiqueta("Label1", QStringLiteral("USUARIO"), {16, 14, 140, 20});
    txtUserName = caja("txtUserName", {160, 12, 160, 24}, false);
    Option1 = control<QRadioButton>(this, "Option1", kEnlace1);
    Option1->setGeometry(160, 42, 80, 22);
    Option2 = control<QRadioButton>(this, "Option2", kEnlace2);
    Option2->setGeometry(244, 42, 80, 22);
    label2 = etiqueta("label2", QStringLiteral("CLAVE DE ACCESO"), {16, 76, 140, 20});
    txtpassword = caja("txtpassword", {160, 74, 160, 24}, true);
    btnaceptar = boton("btnaceptar", QStringLiteral("Aceptar"), {16, 116, 146, 30});
    btncambiar = boton("btncambiar", QStringLiteral("Cambiar contraseña"), {174, 116, 146, 30});
    Line1 = control<QFrame>(this, "Line1");
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);
    Line1->setGeometry(8, 170, 320, 4);
    Label4 = etiqueta("Label4", QStringLiteral("Nueva Contraseña"), {16, 200, 190, 20});
    txtclavenueva = caja("txtclavenueva", {210, 198, 110, 24}, true);
    Label5 = etiqueta("Label5", QStringLiteral("Confirme la Nueva Contraseña"), {16, 234, 190, 20});
    txtclaveconfirma = caja("txtclaveconfirma", {210, 232, 110, 24}, true);
    btncancelar = boton("btncancelar", QStringLiteral("&Cancelar Cambio"), {16, 290, 146, 30});
    btngrabar = boton("btngrabar", QStringLiteral("&Aceptar y Grabar"), {174, 290, 146, 30});
    Timer1 = control<QTimer>(this, "Timer1");
    Timer1->setInterval(1000);  // its tick does nothing

    connect(Option1, &QRadioButton::clicked, this, [this] { Option1_Click(); });
    connect(Option2, &QRadioButton::clicked, this, [this] { Option2_Click(); });
    connect(btnaceptar, &QPushButton::clicked, this, [this] { btnaceptar_Click(); });
    connect(btncambiar, &QPushButton::clicked, this, [this] { btncambiar_Click(); });
    connect(btncancelar, &QPushButton::clicked, this, [this] { btncancelar_Click(); });
    connect(btngrabar, &QPushButton::clicked, this, [this] { btngrabar_Click(); });
    // EnrutarTeclas passes the key code by reference. Both handlers act only on 13, the Enter key.
    EnrutarTeclas(txtUserName, [this](int& k) { txtUserName_KeyPress(k); });
    EnrutarTeclas(txtpassword, [this](int& k) { txtpassword_KeyPress(k); });

    setFixedWidth(336);
    // Runs last, once every control exists and every signal is connected.
    Form_Load();
}

frmkey::~frmkey() = default;

void frmkey::Form_Load() {
    txtUserName->clear();
    parteCambio(false);
    strCambioClave = QStringLiteral("No");
    // setChecked does not emit clicked, so Option1_Click does not run. The server is set on the
    // next line instead.
    Option1->setChecked(true);
    sesion().strServidor = kEnlace1;
    // The connection's start-up happens while the operator types, not on the click.
    anticipada_ = IniciarConexionAnticipada();
    // rect() already has the closed height from parteCambio(false) above, so the centring uses the
    // final size.
    if (QScreen* pantalla = QGuiApplication::primaryScreen())
        move(pantalla->availableGeometry().center() - rect().center());
    Timer1->start();
}

// When open, the window is 345 pixels high, Aceptar is off and the change boxes and buttons are
// on. When closed, the reverse holds at 187 pixels. Enter in the password box still calls aceptar
// either way.
void frmkey::parteCambio(bool abierta) {
    setFixedHeight(abierta ? kAltoAbierto : kAltoCerrado);
    btnaceptar->setEnabled(!abierta);
    for (QWidget* w : {static_cast<QWidget*>(btncancelar), static_cast<QWidget*>(btngrabar),
                       static_cast<QWidget*>(txtclavenueva), static_cast<QWidget*>(txtclaveconfirma)})
        w->setEnabled(abierta);
}

void frmkey::closeEvent(QCloseEvent* e) {
    // Form_Unload: the error list goes with the login window, and so does a
    // connection started for a login that did not take it.
    adoerrDescargar();
    anticipada_.reset();
    e->accept();
}

void frmkey::Option1_Click() { sesion().strServidor = kEnlace1; }
void frmkey::Option2_Click() { sesion().strServidor = kEnlace2; }

void frmkey::txtUserName_KeyPress(int& KeyAscii) {
    // An empty user box keeps the focus where it is.
    if (KeyAscii == 13 && !txtUserName->text().isEmpty()) txtpassword->setFocus();
}

void frmkey::txtpassword_KeyPress(int& KeyAscii) {
    // A password of blanks only does not submit.
    if (KeyAscii == 13 && !txtpassword->text().trimmed().isEmpty()) aceptar();
}

void frmkey::btnaceptar_Click() { aceptar(); }

void frmkey::btncambiar_Click() {
    parteCambio(true);
}

void frmkey::btncancelar_Click() {
    txtpassword->setFocus();
    parteCambio(false);
    // Resetting the flag means a later accept stores no new password, even if the boxes still hold
    // text.
    strCambioClave = QStringLiteral("No");
}

void frmkey::btngrabar_Click() {
    // Must come before aceptar, which reads the flag only after the password has matched.
    strCambioClave = QStringLiteral("Yes");
    aceptar();
}

void frmkey::descargar() { close(); }

void frmkey::finPorRechazo(const QString& mensaje) {
    ui::MsgBox(mensaje);
    descargar();
    adoerrDescargar();
    FinPrograma();
}

// The window stays open and the focus returns to the user box.
void frmkey::rechazarUsuario(const QString& mensaje) {
    ui::MsgBox(mensaje, ui::Buttons::Ok, ui::Icon::None, QStringLiteral("LOGIN ERROR"));
    txtUserName->setFocus();
}

void frmkey::aceptar() {
    // Each refusal inside returns from this lambda and leaves the window open. Only the role and
    // version refusals end the program.
    Proteger([this] {
        Sesion& s = sesion();
        // Splits the typed text into the employee number and an optional host after "@".
        const CajaUsuario caja = LeerCajaUsuario(txtUserName->text());
        if (!caja.numeroValido) {
            txtUserName->clear();
            rechazarUsuario(QStringLiteral("El número de empleado no es válido, favor de verificar"));
            return;
        }
        // A host that is not one of the workstation's servers never receives
        // the database login: refused before anything is tried.
        if (caja.conServidor && !EnlaceServidorConocido(caja.servidor, ajustes())) {
            rechazarUsuario(MensajeServidorDesconocido(caja.servidor));
            return;
        }
        s.lngUsuario = caja.numero;
        if (caja.conServidor) s.strServidor = caja.servidor;
        const Ajustes& a = ajustes();
        // The database name and credentials always come from the settings, never from what was
        // typed.
        s.strBaseDatos = a.baseDatos;
        s.strUsuarioBD = a.usuarioBD;
        s.strPasswordBD = a.passwordBD;

        // A host typed after "@" is opened on the click, as it always was.
        const bool anticipada = AbrirConexionDelServidor(caja.conServidor ? nullptr : anticipada_.get());
        // Without an open connection the step stops here and the window stays.
        if (!cnConexion.isOpen()) return;

        LecturaAcceso leido;
        // The read is retried at most once. A second failure, or any failure that is not a lost
        // connection on the early connection, propagates out of the lambda.
        try {
            leido = LeerAcceso(cnConexion, s.lngUsuario);
        } catch (const db::DbError& e) {
            // The connection started at load died while the window waited (a
            // server restart). These are reads only: they go again on a
            // connection opened as without it, which says why if it fails.
            if (!anticipada || !e.connectionLost()) throw;
            // The connection is closed and its errors cleared, so the reopen starts fresh. It is
            // called without the early connection.
            cnConexion.close();
            cnConexion.clearErrors();
            AbrirConexionDelServidor();
            if (!cnConexion.isOpen()) return;
            leido = LeerAcceso(cnConexion, s.lngUsuario);
        }
        const std::optional<EmpleadoAcceso>& empleado = leido.empleado;
        if (!empleado) {
            // An unknown or inactive employee clears the user box. A wrong password clears only
            // the password box below.
            txtUserName->clear();
            rechazarUsuario(QStringLiteral("usuario incorrecto o dado de baja, favor de verificar"));
            return;
        }
        // Compared through the stored hash; a Null password never matches.
        if (!verificarClave(txtpassword->text().trimmed(), empleado->bdcont)) {
            ui::MsgBox(QStringLiteral("clave incorrecta, favor de verificar"), ui::Buttons::Ok, ui::Icon::None,
                       QStringLiteral("LOGIN ERROR"));
            txtpassword->clear();
            txtpassword->setFocus();
            return;
        }
        if (strCambioClave == QLatin1String("Yes")) {
            const QString nueva = txtclavenueva->text().trimmed();
            const QString confirma = txtclaveconfirma->text().trimmed();
            // Both boxes are trimmed first, so "abc" and "abc " match. Two empty boxes are
            // refused.
            if (nueva != confirma || nueva.isEmpty()) {
                ui::MsgBox(QStringLiteral("La Contraseña Nueva y la Contraseña Confirmada son Distintas o vacias "),
                           ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Error"));
                txtUserName->setFocus();
                return;
            }
            // Stored before the role and version checks.
            GuardarClaveEmpleado(cnConexion, s.lngUsuario, nueva);
        }
        // Copied into the session before PuestoNoAutorizado reads s.intPuesto.
        s.intPuesto = empleado->bdpues;
        s.strNombreUsuario = empleado->bdnomb;
        s.intPlantel = empleado->bdplan;
        if (PuestoNoAutorizado(s.intPuesto)) {
            // The connection is closed before the program ends.
            CerrarConexion();
            finPorRechazo(QStringLiteral("PERSONAL NO AUTORIZADO"));
            return;
        }

        const ParametrosVersion& p = leido.parametros;
        // The notice is shown before the version check, so it appears even when the version is
        // then refused.
        if (p.hayAviso()) ui::MsgBox(QStringLiteral("Aviso. ") + p.avisoTexto.toString());
        if (p.versionIncorrecta()) {
            s.strVersion = kVersionTexto;
            CerrarConexion();
            finPorRechazo(QStringLiteral("VERSIÓN INCORRECTA. POR FAVOR ACTUALIZA EL SISTEMA"));
            return;
        }
        s.strVersion = kVersionTexto;
        // The error list is emptied only on a successful login.
        adoerrVentana().lstErrors->clear();

        const QDateTime& ahora = leido.ahora;
        s.datFechaActual = FechaDeTrabajo(ahora.date());
        // The time is cut to whole seconds: for example, 09:15:42.731 starts the clock at
        // 09:15:42.
        const QTime t = ahora.time();
        // The session time runs on from here in every console.
        IniciarRelojSesion(QTime(t.hour(), t.minute(), t.second()));

        // The console first, so that closing the login is never the last window.
        // A console that cannot complete the session has said why: the login stays.
        if (AbrirConsolaInicial()) descargar();
    });
}

frmkey* MostrarAcceso() {
    // Created without a parent; the window removes itself on close.
    auto* w = new frmkey;
    w->show();
    return w;
}

}  // namespace kelba::session
