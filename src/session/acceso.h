#pragma once
// The login's rules and its reads and writes, without the window: what the
// user box says, which servers the workstation may reach, the employee and
// the version gate read from the database, the password change, the working
// date. Plain functions over a connection.
#include "platform/db/db.h"
#include "session/roles.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace kelba {

struct Ajustes;

// ---- rules -------------------------------------------------------------------

// What the user box says: the employee number and, when an "@" stands before
// the last character, the host typed after the first "@".
struct CajaUsuario {
    bool numeroValido = false;  // the number part is a whole number
    qint32 numero = 0;
    bool conServidor = false;   // an "@" chose a host
    QString servidor;           // as typed
};
CajaUsuario LeerCajaUsuario(const QString& texto);

// The working date of a server date: 23/12/2012 to 04/01/2013 are 05/01/2013.
QDate FechaDeTrabajo(const QDate& fechaServidor);

// A decimal version from the database (Null: false) greater than the
// program's 1.08, compared as decimals.
bool VersionMayorQueLaDelPrograma(const QVariant& version);

// Roles that may not use the program.
bool PuestoNoAutorizado(Rol puesto);

// ---- known servers -------------------------------------------------------------

// The link a host typed after "@" stands for, when it is one of the
// workstation's known servers: the link names "Enlace1" and "Enlace2", the
// PostgreSQL hosts those links hold, and the hosts of the `Servidores`
// setting. Hosts compare without regard to case; a typed port must match, a
// host typed without one takes the known server's. nullopt: not a known
// server, and nothing may be sent to it.
std::optional<QString> EnlaceServidorConocido(const QString& tecleado, const Ajustes& a);

// ---- reads and writes of the accept step ---------------------------------------

// An active employee (bdstat = 1) as the login reads it.
struct EmpleadoAcceso {
    qint32 bdno = 0;
    QString bdcont;     // the stored password hash (empty when Null)
    Rol bdpues{};       // none read as the role numbered 0
    QString bdnomb;
    qint32 bdplan = 0;
};

// Stores the new password of the employee, as a hash.
void GuardarClaveEmpleado(db::Connection& c, qint32 numero, const QString& nueva);

// The version gate and the notice of `parametros` (Null when there is no row).
struct ParametrosVersion {
    QVariant avisoSwitch;       // bdavisoversQTA
    QVariant versionPrueba;     // bdverstestQTA
    QVariant avisoTexto;        // bdavisovers
    QVariant versionRequerida;  // bdversQTA
    // The notice shows when its switch holds a text and the trial version is newer.
    bool hayAviso() const;
    bool versionIncorrecta() const { return VersionMayorQueLaDelPrograma(versionRequerida); }
};

// What the accept step reads, in one round trip: the active employee, the
// version gate and the server's clock.
struct LecturaAcceso {
    std::optional<EmpleadoAcceso> empleado;
    ParametrosVersion parametros;
    QDateTime ahora;
};
LecturaAcceso LeerAcceso(db::Connection& c, qint32 numero);

}  // namespace kelba
