#pragma once
// The shared data-access objects and their openers: one connection to the
// central database, three shared result sets, the SQL texts, the scratch
// database, and the connection error list.
#include "platform/db/db.h"
#include "platform/db/pending.h"

#include <QString>
#include <QVariantList>
#include <memory>
#include <optional>

class QDialog;

namespace kelba {

extern db::Connection& cnConexion;
extern db::Recordset rsConsulta;
extern db::Recordset rsConsulta2;
extern db::Recordset rsConsulta3;
extern QString strSQL;
extern QString strSQL3;
extern db::Connection& cnLocal;
extern QString strBDLocal;
extern qint16 intEstadoConexion;
extern QString strRespuestaConexion;

// Where AbrirConexion goes. By default the session's strServidor is resolved
// through the settings (a link name, or a host typed after "@" that is one of
// the known servers: anything else throws db::DbError and is never tried);
// tests point it at their own database.
void setConexionForzada(std::optional<db::ConnectionSettings> s);
db::ConnectionSettings resolverConexion();
// The link settings of ajustes() that every connection to the central
// database takes: TLS (sslmode, root certificate), the bound of lock waits,
// the time limit of reports.
void aplicarAjustesEnlace(db::ConnectionSettings& s);

// Whether two connection settings lead to the same database (the password aside).
bool MismoServidor(const db::ConnectionSettings& a, const db::ConnectionSettings& b);
// The refusal of a host typed after "@" that is not a known server.
QString MensajeServidorDesconocido(const QString& servidor);

// Opens the shared connection; an open one stays as it is and nothing is
// shown. One that cannot be opened says "No se estableció conexion con el
// servidor" and lists what the opening met (MostrarErroresConexion), once.
// The failures of earlier statements are never listed: each reached the work
// that ran it, which said it.
void AbrirConexion();
// AbrirConexion for a piece of work the operator did not ask for (a console
// reading again what a window it opened recorded): when he was told the
// server cannot be reached and no connection opened since, a new failure to
// open says nothing more, and the work's first statement stops without a
// word (YaAvisada). Otherwise as AbrirConexion.
void AbrirConexionSinRepetirAviso();
// The login's opening: the server the session names. A connection left open
// on another server (an earlier session) is closed first, never reused.
void AbrirConexionDelServidor();
// The connection the login will open, started while its window waits: to
// the server the session names (host 1 once the window has loaded), in the
// background and silently. Null when the shared connection is already open
// there (a log-out that kept it) or that server cannot be named.
std::unique_ptr<db::PendingConnection> IniciarConexionAnticipada();
// The login's opening with `anticipada` (may be null): when it goes to the
// server the session names and came up, the shared connection takes it over,
// showing nothing, and the answer is true (a statement may still find it
// broken: it died while the window waited). Otherwise as
// AbrirConexionDelServidor(), and false.
bool AbrirConexionDelServidor(db::PendingConnection* anticipada);
void AbrirConexionLarga();
void CerrarConexion();
// The openers run strSQL (strSQL3) with the given bound values. Failures
// reach the caller as db::DbError.
void AbrirConsulta(const QVariantList& params = {});
void AbrirConsulta2(const QVariantList& params = {});
void AbrirConsulta3(const QVariantList& params = {});
void LiberarConsulta();
void LiberarConsulta2();
void LiberarConsulta3();
void AbrirConexionLocal();
void LiberarConexionLocal();
void MostrarErroresConexion();
// Message box with the error's text, critical icon, title "¡Error!".
void MostrarError(const QString& texto);
// The same for a failure; a failure the operator was already told of
// (YaAvisada) shows nothing more.
void MostrarError(const std::exception& e);
// A statement refused because the connection is closed, right after
// AbrirConexion said "No se estableció conexion con el servidor": the work
// stops there, and a handler that words its own failure message says nothing
// more either.
bool YaAvisada(const std::exception& e);
// The Spanish text of a failure: a database error's own text, else what() as UTF-8.
QString TextoError(const std::exception& e);
// A save's failure in the window's own words that nothing was recorded
// (`noSeGrabo`, the failure's text in its %1), or in the failure's alone
// where the answer to the commit was lost and nobody knows whether it was
// recorded (db::commitInDoubt): never "nothing recorded" without knowing it;
// and in the failure's alone where they say already that nothing was
// recorded, so that it is said once.
QString TextoFallaGrabacion(const QString& noSeGrabo, const std::exception& e);

// Opens the shared connection for one piece of work and closes it when the
// work ends, however it ends (windows that close it after each lookup).
class ConexionDeTrabajo {
public:
    ConexionDeTrabajo() { AbrirConexion(); }
    ~ConexionDeTrabajo() { CerrarConexion(); }
    ConexionDeTrabajo(const ConexionDeTrabajo&) = delete;
    ConexionDeTrabajo& operator=(const ConexionDeTrabajo&) = delete;
};

// Closes the shared connection on every way out of a piece of work that
// opened it itself.
struct CerrarConexionAlSalir {
    ~CerrarConexionAlSalir() { CerrarConexion(); }
};

// Runs an event handler's work; any failure is shown with MostrarError and the
// operation stops, never the program. Returns false when something failed.
template <typename F>
bool Proteger(F&& f) {
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        MostrarError(e);
        return false;
    }
}

}  // namespace kelba
