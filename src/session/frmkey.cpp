#include "session/frmkey.h"

#include "platform/ui/ui.h"
#include "session/adoerr.h"
#include "session/claves.h"
#include "session/dataaccess.h"
#include "session/main_window.h"
#include "session/sesion.h"
#include "session/roles.h"
#include "session/settings.h"
#include "platform/ui/enrutar.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>

namespace kelba {

// ---------------------------------------------------------------- rules

static bool enteroValido(const QString& texto, qint32& numero) {
    static const QRegularExpression digitos(QStringLiteral("^[0-9]{1,10}$"));
    const QString t = texto.trimmed();
    if (!digitos.match(t).hasMatch()) return false;
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    if (!ok || n > std::numeric_limits<qint32>::max()) return false;
    numero = static_cast<qint32>(n);
    return true;
}

CajaUsuario LeerCajaUsuario(const QString& texto) {
    CajaUsuario r;
    // The last character is never taken for the "@" of a host.
    const int arroba = texto.left(texto.size() - 1).indexOf(QLatin1Char('@'));
    if (arroba >= 0) {
        r.conServidor = true;
        r.servidor = texto.mid(arroba + 1);
        r.numeroValido = enteroValido(texto.left(arroba), r.numero);
    } else {
        r.numeroValido = enteroValido(texto, r.numero);
    }
    return r;
}

QDate FechaDeTrabajo(const QDate& fechaServidor) {
    if (fechaServidor >= QDate(2012, 12, 23) && fechaServidor <= QDate(2013, 1, 4)) return QDate(2013, 1, 5);
    return fechaServidor;
}

bool VersionMayorQueLaDelPrograma(const QVariant& version) {
    if (version.isNull() || !version.isValid()) return false;
    // Compared in millionths, from the decimal text (never through a binary float).
    static const QRegularExpression decimal(QStringLiteral("^\\s*([+-]?)([0-9]*)(?:\\.([0-9]*))?\\s*$"));
    const auto m = decimal.match(version.toString());
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty())) return false;
    const qint64 entero = m.captured(2).isEmpty() ? 0 : m.captured(2).left(12).toLongLong();
    const QString fr = m.captured(3);
    qint64 valor = entero * 1000000 + fr.left(6).leftJustified(6, QLatin1Char('0')).toLongLong();
    const bool restoMayor = fr.size() > 6 && fr.mid(6).contains(QRegularExpression(QStringLiteral("[1-9]")));
    if (m.captured(1) == QLatin1String("-")) return false;
    const qint64 programa = 1080000;  // 1.08
    return valor > programa || (valor == programa && restoMayor);
}

bool PuestoNoAutorizado(int puesto) {
    return rol::NoAutorizado(puesto);
}

// ---------------------------------------------------------------- window

static const QString kEnlace1 = QStringLiteral("Enlace1");
static const QString kEnlace2 = QStringLiteral("Enlace2");

frmkey::frmkey(QWidget* parent) : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                                                      | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint) {
    setObjectName(QStringLiteral("frmkey"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Acceso KELBA QTA"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 192));  // light yellow
    setPalette(pal);

    auto etiqueta = [this](const char* nombre, const QString& texto, QRect r) {
        auto* l = new QLabel(texto, this);
        l->setObjectName(QString::fromLatin1(nombre));
        l->setGeometry(r);
        return l;
    };
    auto caja = [this](const char* nombre, QRect r, bool clave) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nombre));
        e->setGeometry(r);
        if (clave) e->setEchoMode(QLineEdit::Password);
        return e;
    };
    auto boton = [this](const char* nombre, const QString& texto, QRect r) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setGeometry(r);
        b->setAutoDefault(false);
        return b;
    };

    Label1 = etiqueta("Label1", QStringLiteral("USUARIO"), {16, 14, 140, 20});
    txtUserName = caja("txtUserName", {160, 12, 160, 24}, false);
    Option1 = new QRadioButton(kEnlace1, this);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option1->setGeometry(160, 42, 80, 22);
    Option2 = new QRadioButton(kEnlace2, this);
    Option2->setObjectName(QStringLiteral("Option2"));
    Option2->setGeometry(244, 42, 80, 22);
    label2 = etiqueta("label2", QStringLiteral("CLAVE DE ACCESO"), {16, 76, 140, 20});
    txtpassword = caja("txtpassword", {160, 74, 160, 24}, true);
    btnaceptar = boton("btnaceptar", QStringLiteral("Aceptar"), {16, 116, 146, 30});
    btncambiar = boton("btncambiar", QStringLiteral("Cambiar contraseña"), {174, 116, 146, 30});
    Line1 = new QFrame(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);
    Line1->setGeometry(8, 170, 320, 4);
    Label4 = etiqueta("Label4", QStringLiteral("Nueva Contraseña"), {16, 200, 190, 20});
    txtclavenueva = caja("txtclavenueva", {210, 198, 110, 24}, true);
    Label5 = etiqueta("Label5", QStringLiteral("Confirme la Nueva Contraseña"), {16, 234, 190, 20});
    txtclaveconfirma = caja("txtclaveconfirma", {210, 232, 110, 24}, true);
    btncancelar = boton("btncancelar", QStringLiteral("&Cancelar Cambio"), {16, 290, 146, 30});
    btngrabar = boton("btngrabar", QStringLiteral("&Aceptar y Grabar"), {174, 290, 146, 30});
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);  // its tick does nothing

    connect(Option1, &QRadioButton::clicked, this, [this] { Option1_Click(); });
    connect(Option2, &QRadioButton::clicked, this, [this] { Option2_Click(); });
    connect(btnaceptar, &QPushButton::clicked, this, [this] { btnaceptar_Click(); });
    connect(btncambiar, &QPushButton::clicked, this, [this] { btncambiar_Click(); });
    connect(btncancelar, &QPushButton::clicked, this, [this] { btncancelar_Click(); });
    connect(btngrabar, &QPushButton::clicked, this, [this] { btngrabar_Click(); });
    EnrutarTeclas(txtUserName, [this](int& k) { txtUserName_KeyPress(k); });
    EnrutarTeclas(txtpassword, [this](int& k) { txtpassword_KeyPress(k); });

    setFixedWidth(336);
    Form_Load();
}

void frmkey::Form_Load() {
    txtUserName->clear();
    parteCambio(false);
    strCambioClave = QStringLiteral("No");
    Option1->setChecked(true);
    sesion().strServidor = kEnlace1;
    if (QScreen* pantalla = QGuiApplication::primaryScreen())
        move(pantalla->availableGeometry().center() - rect().center());
    Timer1->start();
}

void frmkey::parteCambio(bool abierta) {
    setFixedHeight(abierta ? kAltoAbierto : kAltoCerrado);
    btnaceptar->setEnabled(!abierta);
    for (QWidget* w : {static_cast<QWidget*>(btncancelar), static_cast<QWidget*>(btngrabar),
                       static_cast<QWidget*>(txtclavenueva), static_cast<QWidget*>(txtclaveconfirma)})
        w->setEnabled(abierta);
}

void frmkey::closeEvent(QCloseEvent* e) {
    // Form_Unload: the error list goes with the login window.
    adoerrDescargar();
    e->accept();
}

void frmkey::Option1_Click() { sesion().strServidor = kEnlace1; }
void frmkey::Option2_Click() { sesion().strServidor = kEnlace2; }

void frmkey::txtUserName_KeyPress(int& KeyAscii) {
    if (KeyAscii == 13 && !txtUserName->text().isEmpty()) txtpassword->setFocus();
}

void frmkey::txtpassword_KeyPress(int& KeyAscii) {
    if (KeyAscii == 13 && !txtpassword->text().trimmed().isEmpty()) aceptar();
}

void frmkey::btnaceptar_Click() { aceptar(); }

void frmkey::btncambiar_Click() {
    parteCambio(true);
}

void frmkey::btncancelar_Click() {
    txtpassword->setFocus();
    parteCambio(false);
    strCambioClave = QStringLiteral("No");
}

void frmkey::btngrabar_Click() {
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

void frmkey::aceptar() {
    Proteger([this] {
        Sesion& s = sesion();
        const CajaUsuario caja = LeerCajaUsuario(txtUserName->text());
        if (!caja.numeroValido) {
            ui::MsgBox(QStringLiteral("El número de empleado no es válido, favor de verificar"), ui::Buttons::Ok,
                       ui::Icon::None, QStringLiteral("LOGIN ERROR"));
            txtUserName->clear();
            txtUserName->setFocus();
            return;
        }
        s.lngUsuario = caja.numero;
        if (caja.conServidor) s.strServidor = caja.servidor;
        const Ajustes& a = ajustes();
        s.strBaseDatos = a.baseDatos;
        s.strUsuarioBD = a.usuarioBD;
        s.strPasswordBD = a.passwordBD;

        AbrirConexion();
        if (!cnConexion.isOpen()) return;

        strSQL = QStringLiteral("select * from personal where bdstat=1 and bdno=?");
        // The employee, the program's parameters and the server's clock in one round trip.
        const auto leido = cnConexion.batch({{strSQL, {s.lngUsuario}},
                                             {QStringLiteral("select * from parametros"), {}},
                                             cnConexion.clockStatement()});
        rsConsulta = leido[0].rows;
        if (rsConsulta.eof()) {
            ui::MsgBox(QStringLiteral("usuario incorrecto o dado de baja, favor de verificar"), ui::Buttons::Ok,
                       ui::Icon::None, QStringLiteral("LOGIN ERROR"));
            txtUserName->clear();
            txtUserName->setFocus();
            return;
        }
        // Compared through the stored hash; a Null password never matches.
        if (!verificarClave(txtpassword->text().trimmed(), rsConsulta.text(QStringLiteral("bdcont")))) {
            ui::MsgBox(QStringLiteral("clave incorrecta, favor de verificar"), ui::Buttons::Ok, ui::Icon::None,
                       QStringLiteral("LOGIN ERROR"));
            txtpassword->clear();
            txtpassword->setFocus();
            return;
        }
        if (strCambioClave == QLatin1String("Yes")) {
            const QString nueva = txtclavenueva->text().trimmed();
            const QString confirma = txtclaveconfirma->text().trimmed();
            if (nueva != confirma || nueva.isEmpty()) {
                ui::MsgBox(QStringLiteral("La Contraseña Nueva y la Contraseña Confirmada son Distintas o vacias "),
                           ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Error"));
                txtUserName->setFocus();
                return;
            }
            // Stored before the role and version checks, as a hash.
            cnConexion.exec(QStringLiteral("update personal set bdcont=? where bdno=?"), {hashClave(nueva), s.lngUsuario});
        }
        s.intPuesto = static_cast<qint32>(rsConsulta.toInt(QStringLiteral("bdpues")));
        s.strNombreUsuario = rsConsulta.text(QStringLiteral("bdnomb"));
        s.intPlantel = static_cast<qint32>(rsConsulta.toInt(QStringLiteral("bdplan")));
        if (PuestoNoAutorizado(s.intPuesto)) {
            CerrarConexion();
            finPorRechazo(QStringLiteral("PERSONAL NO AUTORIZADO"));
            return;
        }

        LiberarConsulta();
        strSQL = QStringLiteral("select * from parametros");
        rsConsulta = leido[1].rows;
        QVariant avisoSwitch, versionPrueba, avisoTexto, versionRequerida;
        if (!rsConsulta.eof()) {
            avisoSwitch = rsConsulta.field(QStringLiteral("bdavisoversQTA"));
            versionPrueba = rsConsulta.field(QStringLiteral("bdverstestQTA"));
            avisoTexto = rsConsulta.field(QStringLiteral("bdavisovers"));
            versionRequerida = rsConsulta.field(QStringLiteral("bdversQTA"));
        }
        if (!avisoSwitch.isNull() && !avisoSwitch.toString().isEmpty() && VersionMayorQueLaDelPrograma(versionPrueba))
            ui::MsgBox(QStringLiteral("Aviso. ") + avisoTexto.toString());
        if (VersionMayorQueLaDelPrograma(versionRequerida)) {
            s.strVersion = kVersionTexto;
            CerrarConexion();
            finPorRechazo(QStringLiteral("VERSIÓN INCORRECTA. POR FAVOR ACTUALIZA EL SISTEMA"));
            return;
        }
        s.strVersion = kVersionTexto;
        adoerrVentana().lstErrors->clear();

        const QDateTime ahora = db::Connection::clockFrom(leido[2].rows);
        s.datFechaActual = FechaDeTrabajo(ahora.date());
        const QTime t = ahora.time();
        s.datHoraActual = QTime(t.hour(), t.minute(), t.second());

        // The console first, so that closing the login is never the last window.
        // A console that cannot complete the session has said why: the login stays.
        if (AbrirConsolaInicial()) descargar();
    });
}

frmkey* MostrarAcceso() {
    auto* w = new frmkey;
    w->show();
    return w;
}

}  // namespace kelba
