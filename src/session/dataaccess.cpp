#include "session/dataaccess.h"
#include "session/retener_conexion.h"

#include "core/acentos.h"
#include "platform/ui/ui.h"
#include "server/schema.h"
#include "session/acceso.h"
#include "session/adoerr.h"
#include "session/sesion.h"
#include "session/settings.h"

#include <QFileInfo>
#include <QListWidget>

namespace kelba {

namespace {
// Never destroyed: Qt's own connection registry may be gone at program exit.
db::Connection& conexionCentral() {
    static db::Connection* c = new db::Connection;
    return *c;
}
db::Connection& conexionLocal() {
    static db::Connection* c = new db::Connection;
    return *c;
}
std::optional<db::ConnectionSettings>& forzada() {
    static std::optional<db::ConnectionSettings> s;
    return s;
}
}  // namespace

db::Connection& cnConexion = conexionCentral();
db::Recordset rsConsulta;
db::Recordset rsConsulta2;
db::Recordset rsConsulta3;
QString strSQL;
QString strSQL3;
db::Connection& cnLocal = conexionLocal();
QString strBDLocal;
qint16 intEstadoConexion = 0;
QString strRespuestaConexion;

void setConexionForzada(std::optional<db::ConnectionSettings> s) { forzada() = std::move(s); }

db::ConnectionSettings resolverConexion() {
    if (forzada()) return *forzada();
    const Sesion& s = sesion();
    const Ajustes& a = ajustes();
    QString link = s.strServidor;
    // The option buttons store the link names; a host typed after "@" must be
    // one of the workstation's known servers, and is always a PostgreSQL host.
    if (link.compare(QLatin1String("Enlace1"), Qt::CaseInsensitive) == 0) {
        link = a.enlace1;
    } else if (link.compare(QLatin1String("Enlace2"), Qt::CaseInsensitive) == 0) {
        link = a.enlace2;
    } else {
        const auto conocido = EnlaceServidorConocido(link, a);
        if (!conocido) throw db::DbError({-1, MensajeServidorDesconocido(link), QStringLiteral("kelba"), QStringLiteral("08001"), 0});
        link = *conocido;
        if (link.compare(QLatin1String("Enlace1"), Qt::CaseInsensitive) == 0) link = a.enlace1;
        else if (link.compare(QLatin1String("Enlace2"), Qt::CaseInsensitive) == 0) link = a.enlace2;
    }
    return db::ConnectionSettings::fromLink(link, s.strBaseDatos.isEmpty() ? a.baseDatos : s.strBaseDatos,
                                            s.strUsuarioBD.isEmpty() ? a.usuarioBD : s.strUsuarioBD,
                                            s.strPasswordBD.isEmpty() ? a.passwordBD : s.strPasswordBD);
}

void aplicarAjustesEnlace(db::ConnectionSettings& c) {
    const Ajustes& a = ajustes();
    c.sslMode = a.sslMode;
    c.sslRootCert = a.sslRootCert;
    c.lockWaitMs = a.esperaBloqueoMs;
    c.longQueryLimitMs = a.limiteReporteMs;
}

QString MensajeServidorDesconocido(const QString& servidor) {
    return QStringLiteral("El servidor \"%1\" no es uno de los servidores conocidos de esta estación "
                          "(Enlace1, Enlace2 y los de la configuración). No se intentó la conexión.")
        .arg(servidor.trimmed());
}

bool MismoServidor(const db::ConnectionSettings& a, const db::ConnectionSettings& b) {
    if (a.backend != b.backend) return false;
    if (a.backend == db::Backend::SQLite) {
        const QFileInfo fa(a.sqliteFile), fb(b.sqliteFile);
        const QString ca = fa.canonicalFilePath(), cb = fb.canonicalFilePath();
        return !ca.isEmpty() ? ca == cb : fa.absoluteFilePath() == fb.absoluteFilePath();
    }
    return a.host.compare(b.host, Qt::CaseInsensitive) == 0 && a.port == b.port && a.database == b.database &&
           a.user == b.user && a.schema == b.schema;
}

// The operator was told "No se estableció conexion con el servidor" and no
// connection opened since: the work that asked for it stops at its first
// statement, and that statement's failure tells him nothing new.
static bool& sinConexionAvisada() {
    static bool avisada = false;
    return avisada;
}

static void abrir(bool repetirAviso = true) {
    const bool yaAvisada = sinConexionAvisada() && !cnConexion.isOpen();
    // Empty the error list (this loads the hidden window).
    session::adoerrVentana().lstErrors->clear();
    // A statement's failure reached the work that ran it, which said it (or
    // dealt with it): the list shows only what this opening meets, so that
    // a failure is never said again by the next piece of work, the server
    // back or not.
    cnConexion.clearErrors();
    // One the server closed meanwhile (known without a round trip) is no
    // open connection: it is opened again, as any closed one.
    if (cnConexion.isOpen() && !cnConexion.inTransaction() && cnConexion.knownClosed()) cnConexion.close();
    if (cnConexion.isOpen()) {
        sinConexionAvisada() = false;
        // Setting the properties of an open connection fails: it stays as it is.
        intEstadoConexion = 1;
        MostrarErroresConexion();
        return;
    }
    bool ok = false;
    try {
        db::ConnectionSettings destino = resolverConexion();
        if (!forzada()) aplicarAjustesEnlace(destino);
        ui::BusyPointer busy;
        ok = cnConexion.open(destino);
    } catch (const db::DbError& e) {
        cnConexion.addError(e.error);  // a server that may not be reached is never tried
    }
    sinConexionAvisada() = !ok && !cnConexion.isOpen();
    if (!ok) {
        intEstadoConexion = cnConexion.isOpen() ? 1 : 2;
        if (repetirAviso || !yaAvisada || cnConexion.isOpen())
            MostrarErroresConexion();
        else
            cnConexion.clearErrors();
    }
}

void AbrirConexionDelServidor() {
    if (cnConexion.isOpen()) {
        std::optional<db::ConnectionSettings> destino;
        try {
            destino = resolverConexion();
        } catch (const db::DbError&) {
        }
        // A connection left open on another server by an earlier session is not reused.
        if (destino && !MismoServidor(cnConexion.settings(), *destino)) CerrarConexion();
    }
    abrir();
}

// Where the login's opening goes now, with the link settings; nullopt when
// the session names no server that may be tried.
static std::optional<db::ConnectionSettings> destinoDelServidor() {
    try {
        db::ConnectionSettings destino = resolverConexion();
        if (!forzada()) aplicarAjustesEnlace(destino);
        return destino;
    } catch (const db::DbError&) {
        return std::nullopt;
    }
}

std::unique_ptr<db::PendingConnection> IniciarConexionAnticipada() {
    const auto destino = destinoDelServidor();
    if (!destino || (cnConexion.isOpen() && MismoServidor(cnConexion.settings(), *destino))) return nullptr;
    return std::make_unique<db::PendingConnection>(*destino);
}

bool AbrirConexionDelServidor(db::PendingConnection* anticipada) {
    if (anticipada) {
        const auto destino = destinoDelServidor();
        const bool abiertaAhi = cnConexion.isOpen() && destino && MismoServidor(cnConexion.settings(), *destino);
        if (destino && !abiertaAhi && MismoServidor(anticipada->settings(), *destino)) {
            // A connection left open on another server by an earlier session is not reused.
            if (cnConexion.isOpen()) CerrarConexion();
            if (cnConexion.open(*anticipada)) {
                // As an opening that succeeds leaves it: the error list empty.
                session::adoerrVentana().lstErrors->clear();
                sinConexionAvisada() = false;
                return true;
            }
        }
    }
    AbrirConexionDelServidor();
    return false;
}

void AbrirConexion() { abrir(); }
void AbrirConexionSinRepetirAviso() { abrir(false); }
void AbrirConexionLarga() { abrir(); }

namespace {
int& retenciones() {
    static int n = 0;
    return n;
}
}  // namespace

RetenerConexion::RetenerConexion() { ++retenciones(); }
RetenerConexion::~RetenerConexion() { --retenciones(); }

void CerrarConexion() {
    if (retenciones() > 0) return;
    if (cnConexion.isOpen()) cnConexion.close();
}

void AbrirConsulta(const QVariantList& params) {
    rsConsulta = db::Recordset();
    rsConsulta = cnConexion.query(strSQL, params);
}
void AbrirConsulta2(const QVariantList& params) {
    rsConsulta2 = db::Recordset();
    rsConsulta2 = cnConexion.query(strSQL, params);
}
void AbrirConsulta3(const QVariantList& params) {
    rsConsulta3 = db::Recordset();
    rsConsulta3 = cnConexion.query(strSQL3, params);
}
void LiberarConsulta() { rsConsulta = db::Recordset(); }
void LiberarConsulta2() { rsConsulta2 = db::Recordset(); }
void LiberarConsulta3() { rsConsulta3 = db::Recordset(); }

void AbrirConexionLocal() {
    strBDLocal = ajustes().bdLocal;
    if (cnLocal.isOpen()) return;
    db::ConnectionSettings s;
    s.backend = db::Backend::SQLite;
    s.sqliteFile = strBDLocal;
    s.createSqliteFile = true;  // the scratch file is ours: made on first use
    if (!cnLocal.open(s)) {
        const auto& e = cnLocal.errors();
        throw db::DbError(e.isEmpty() ? db::ProviderError{-1, QStringLiteral("No se pudo abrir la base de datos local."), {}, {}, 0}
                                      : e.last());
    }
    server::ensureScratchSchema(cnLocal);
}

void LiberarConexionLocal() { cnLocal.close(); }

void MostrarErroresConexion() {
    ui::SetPointer(ui::Pointer::Default);
    const auto errores = cnConexion.errors();
    if (intEstadoConexion == 1 && errores.isEmpty()) return;
    if (intEstadoConexion == 2) {
        ui::MsgBox(QStringLiteral("No se estableció conexion con el servidor"), ui::Buttons::Ok, ui::Icon::None,
                   QStringLiteral("Conexión al Servidor"));
        strRespuestaConexion = QStringLiteral("1");
    }
    session::adoerr& w = session::adoerrVentana();
    for (const db::ProviderError& e : errores) {
        w.lstErrors->addItem(QStringLiteral("Error Number: %1").arg(e.number));
        w.lstErrors->addItem(QStringLiteral("  Description: ") + e.description);
        w.lstErrors->addItem(QStringLiteral("  Source: ") + e.source);
        w.lstErrors->addItem(QStringLiteral("  SQL State: ") + e.sqlState);
        w.lstErrors->addItem(QStringLiteral("  Native Error: %1").arg(e.nativeError));
        w.lstErrors->addItem(QString());
    }
    w.lstErrors->addItem(QStringLiteral("%1 provider error(s) occurred.").arg(errores.size()));
    w.lstErrors->addItem(QString());
    ui::ShowModal(&w);
    cnConexion.clearErrors();
}

void MostrarError(const QString& texto) {
    ui::MsgBox(texto, ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("¡Error!"));
    ui::SetPointer(ui::Pointer::Default);
}

QString TextoError(const std::exception& e) {
    if (auto* d = dynamic_cast<const db::DbError*>(&e)) return d->text();
    return QString::fromUtf8(e.what());
}

QString TextoFallaGrabacion(const QString& noSeGrabo, const std::exception& e) {
    const QString texto = TextoError(e);
    // Words that already say that nothing was recorded are said once, as they stand.
    if (db::commitInDoubt(e) || PlegarNombre(texto).contains(QLatin1String("NO SE GRABO"))) return texto;
    return noSeGrabo.arg(texto);
}

bool YaAvisada(const std::exception& e) {
    const auto* d = dynamic_cast<const db::DbError*>(&e);
    return d && d->connectionClosed() && sinConexionAvisada() && !cnConexion.isOpen();
}

void MostrarError(const std::exception& e) {
    if (YaAvisada(e)) return;
    MostrarError(TextoError(e));
}

}  // namespace kelba
