// The bench's operations of src/session/. The login's click, its connection started when the window showed; the
// station's journal of money saves, its writes alone.
#include "comun.h"
#include "mezcla_cajas.h"
#include "operaciones.h"

#include "session/dataaccess.h"
#include "session/frmkey.h"
#include "session/sesion.h"
#include "session/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QPointer>

namespace kelba::bench {

namespace {

QPointer<session::frmkey>& acceso() {
    static QPointer<session::frmkey> w;
    return w;
}

std::optional<LineasRazon>& razonDiario() {
    static std::optional<LineasRazon> r;
    return r;
}

QList<Operacion> operacionesSesion(const Escuela& escuela) {
    const Escuela e = escuela;
    QList<Operacion> ops;
    // ---- the login -------------------------------------------------------------
    ops << Operacion{.nombre = QStringLiteral("Acceso (conexión, empleado, parámetros, reloj)"),
                     .nota = [] {
                         return QStringLiteral("la conexión se empieza a abrir cuando se muestra la ventana de acceso "
                                               "(fuera de la medida, mientras el operador escribe); el clic la toma y "
                                               "envía solo su vuelo, y su arranque cuenta como viaje solo si el clic lo "
                                               "esperó; la verificación de la clave usa límites mínimos de Argon2id "
                                               "para medir la red, no el hash");
                     },
                     .preparar = [e](Enlace&) {
                         sesion() = Sesion{};
                         CerrarConexion();
                         if (acceso()) delete acceso().data();
                         // Loaded as the program does, which starts the connection.
                         acceso() = session::MostrarAcceso();
                         // The operator types for longer than the start-up takes.
                         if (db::PendingConnection* p = acceso()->conexionAnticipada()) p->wait();
                         acceso()->txtUserName->setText(QStringLiteral("2"));
                         acceso()->txtpassword->setText(e.cajeroClave);
                     },
                     .correr = [](Enlace&) {
                         acceso()->btnaceptar_Click();
                         // A successful login closes the window (deleted later).
                         QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                         if (sesion().strNombreUsuario.isEmpty()) throw std::runtime_error("el acceso no se completó");
                     },
                     .conecta = true,
                     .base = [e](Enlace& l) {
                         PgCrudo otra(l.conninfo);
                         otra.exec("select * from personal where bdstat=1 and bdno=$1", {n(kCajero)});
                         otra.exec("select * from parametros");
                         otra.exec("SELECT to_char(LOCALTIMESTAMP, 'YYYY-MM-DD HH24:MI:SS')");
                     },
                     .viajes = 1};

    // ---- the station's journal: one save's entry, its writes alone -------------
    // What the one call adds on the station to every money save, measured
    // apart from the save it goes with ("Colegiatura: cobro de una semana",
    // "Otros ingresos: grabado del cobro"): no round trip.
    ops << Operacion{.nombre = QStringLiteral("Diario de la estación: asiento de un cobro leído, guardado, completado con su "
                                              "recibo y quitado (archivos sincronizados)"),
                     .nota = [] {
                         return QStringLiteral("la carpeta del diario: %1")
                             .arg(QDir::toNativeSeparators(ajustes().diarioGrabaciones));
                     },
                     .preparar = [e](Enlace&) {
                         sesionCajero(e);
                         AbrirConexion();
                         if (!razonDiario()) razonDiario() = leerRazon(cnConexion, kPlantel);
                     },
                     .correr = [e](Enlace&) {
                         diarioDeUnCobro(QStringLiteral("CAJA-BANCO"), kPlantel, razonDiario(), QStringLiteral("250100001"), e.hoy);
                     }};
    return ops;
}

const RegistroOperaciones registroSesion(QStringLiteral("session"), operacionesSesion);

}  // namespace

}  // namespace kelba::bench
