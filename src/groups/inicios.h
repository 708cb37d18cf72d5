#pragma once
// Course starts ("inicios"): a named registration window (first and last
// day) that exists once per campus, created for every active campus at one
// stroke under one name. The reads of the setup window and its writes; each
// write tests and writes in one transaction that holds the starts' write
// lock, so two workstations never create one start twice nor slip an
// overlapping window past each other.
#include "core/negativa.h"
#include "platform/db/db.h"
#include "session/estacion.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

namespace kelba::groups {

// An action the rules refuse: the message the operator is shown. Nothing
// was written.
class Rechazo : public Negativa {
public:
    using Negativa::Negativa;
};

// The refusals of the setup window, as the operator reads them.
inline const QString kInicioExistente = QStringLiteral("Inicio existente, favor de cambiar el nombre del inicio");
inline const QString kOrdenFechas =
    QStringLiteral("La fecha inicial debe ser menor o igual que la fecha final, favor de cambiarla");
inline const QString kInicialCoincide = QStringLiteral("La fecha inicial coincide con algun inicio configurado previamente");
inline const QString kFinalCoincide = QStringLiteral("La fecha final coincide con algun inicio configurado previamente");
inline const QString kOcupadoComputacion = QStringLiteral("Inicio ocupado por presentados en computacion");
inline const QString kOcupadoBelleza = QStringLiteral("Inicio ocupado por presentados en Belleza");
// "Inicio ocupado por presentados de " and the campus's fourth programme.
QString OcupadoCarreraVar(const QString& carreraVar);
inline const QString kSinPermisoInicios =
    QStringLiteral("Solo el administrador puede configurar los inicios; no se grabó nada.");

// The columns' lengths: a start's name and a credential.
inline constexpr int kLargoNombreInicio = 15;
inline constexpr int kLargoCredencial = 9;

// The administrative menu offers the setup only to role 900.
bool PuedeConfigurarInicios(const Estacion& e);

struct Inicio {
    qint64 idno = 0;
    QString bdnini;
    QDate bdfeci;
    QDate bdfecf;
    int bdplan = 0;
    QString ln02;  // the campus's name line (the detail rows only)
};

// The starts of a campus, the latest created first.
QList<Inicio> IniciosDelPlantel(db::Connection& c, int plantel);
// Every campus's row of the start of that name (its campus's name line with
// it), by campus.
QList<Inicio> FilasDelInicio(db::Connection& c, const QString& nombre);
// The start in force at a campus on a day: the row whose window holds the
// day, both ends included (the earliest created should several).
std::optional<Inicio> InicioVigente(db::Connection& c, int plantel, const QDate& dia);

struct DatosInicio {
    bool nuevo = false;  // a new start for every active campus; else new dates for the named start
    QString nombre;      // trimmed by the rule
    QDate inicial;
    QDate final;
    Estacion estacion;   // who saves: his role is checked
};
// "Guardar": a new start (one row per campus of `razon` with bdactivo 1 and
// bdplan above 0, the name free in every campus) or new dates for every row
// of a start. The tests in the window's order (name, day order, first day,
// last day; each end date alone against every other start of any campus)
// and the write run in one transaction holding the starts' lock. Returns the
// rows written; 0 when there is nothing to save (no name). Throws Rechazo.
int GuardarInicio(db::Connection& c, const DatosInicio& d);
// A grid edit: new dates for one campus's row, under the same day order and
// overlap tests (its own start's rows do not count), by the station's
// operator. Throws Rechazo.
void CambiarFechasFila(db::Connection& c, qint64 idno, const QDate& inicial, const QDate& final,
                       const Estacion& estacion);
// Deletes the start of that name from every campus, unless a presentado of
// any programme and campus uses it (computing and English first, then beauty,
// then the fourth programme). Returns the rows deleted (0: no such start).
// Throws Rechazo (also for a station whose role may not).
int BorrarInicio(db::Connection& c, const QString& nombre, const QString& carreraVar, const Estacion& estacion);

// The statements built from parts (for the statement check).
QStringList SentenciasInicios();

}  // namespace kelba::groups
