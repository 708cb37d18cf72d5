#pragma once
// The session state: one process-wide record that the login and the console
// load step fill and that every window reads directly.
#include "session/roles.h"

#include <QDate>
#include <QString>
#include <QTime>

namespace kelba {

struct Sesion {
    // identity and rights
    qint32 lngUsuario = 0;
    Rol intPuesto{};  // read by the checks of session/roles.h and the station, no one else
    QString strNombreUsuario;
    // campus
    qint32 intPlantel = 0;
    QString strNombrePlantel;
    QString strCiudadPlantel;
    QString strCarreraVar;
    qint32 intPlantelLibre = 0;
    qint32 intMinimoIns = 0;
    qint32 intPlantelAlumno = 0;
    // database connection settings
    QString strServidor;
    QString strBaseDatos;
    QString strUsuarioBD;
    QString strPasswordBD;
    // program version ("1.08")
    QString strVersion;
    // working date and time (the server's, never the workstation's)
    QDate datFechaActual;
    QTime datHoraActual;
    // Reading of the monotonic clock at which datHoraActual was last exact;
    // negative while the session clock is not running (session/reloj.h).
    qint64 relojMs = -1;
    qint32 intAnioCalendario = 0;
    qint32 intSemanaActual = 0;
    qint32 intMesActual = 0;
    // workstation
    QString strIPLocal;
    QString strPCLocal;
    // folio type of the day
    qint32 intTipoFolioMatutino = 0;
    qint32 intTipoFolioVespertino = 0;
    qint32 intTipoFolio = 0;
    // values handed from one window to another
    QDate datFechaIni;
    QDate datFechaFin;
    QString strArchivoCalificaciones;
};

// The record. Tests reset it with `sesion() = Sesion{}`.
Sesion& sesion();

// The program version, compared as a decimal number.
inline constexpr double kVersionPrograma = 1.08;
inline const QString kVersionTexto = QStringLiteral("1.08");

}  // namespace kelba
