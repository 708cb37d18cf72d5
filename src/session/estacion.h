#pragma once
// The station: who records (the operator and his role), where (the campus
// the session works at and the workstation) and when (the working date, the
// session clock's time, its shift and folio type). Every save's request
// carries one, made from the session when the request is made, never kept
// from the login, so that every row states who recorded it and when in the
// same way, the time and shift being those of its recording.
#include "session/roles.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <functional>
#include <initializer_list>

namespace kelba {

struct Estacion;

// The operator's role as a station carries it: given as a `Rol`
// (`Estacion{.usuario = 27, .puesto = rol::kCajero}`, `e.puesto =
// s.intPuesto`) and read only through SegunOperador, which asks
// EstacionConOperador first. It compares with nothing and gives no number,
// so a role rule cannot be written that reads the role past that check.
class PuestoEstacion {
public:
    constexpr PuestoEstacion(Rol r = {}) : rol_(r) {}

private:
    friend bool SegunOperador(const Estacion& e, const std::function<bool(const Operador&)>& regla);
    Rol rol_;
};

struct Estacion {
    qint32 usuario = 0;         // lngUsuario: the operator's employee number
    PuestoEstacion puesto{};    // intPuesto: his role, read through SegunOperador
    qint32 plantel = 0;         // intPlantel: the campus the session works at
    bool plantelLibre = false;  // intPlantelLibre: that campus works with students of every campus
    QString pc{};               // strPCLocal: the workstation's host name
    QString ip{};               // strIPLocal: and its address
    QDate fecha{};              // datFechaActual: the working date
    QTime hora{};               // the session clock when the station was made
    qint32 semana = 0;          // intSemanaActual: the school week of the working date
    int turno = 0;              // the shift of `hora`: 0 morning, 1 afternoon
    int tipoFolio = 0;          // the folio type of that shift among today's (the last read of them)
    QString nombre{};           // strNombreUsuario: the operator's name, as his papers print it
};

// Whether the station names who records: an employee number (the staff
// table numbers its people from 1). A request whose station was never filled
// (employee 0, role 0), or that names employee 0 or -1 whatever role it
// carries, is no one's: no role rule lets it through (SegunOperador), and a
// save that checks no role refuses it with kEstacionSinOperador.
bool EstacionConOperador(const Estacion& e);
inline const QString kEstacionSinOperador =
    QStringLiteral("La sesión no tiene un empleado que registre el movimiento; vuelve a entrar al sistema. "
                   "No se grabó nada.");

// The one way a role rule reads a station: `regla` is asked of its operator
// (his employee number and role as one `Operador`), and a station that names
// none is refused without asking it, whatever role it carries. Every `Puede…`
// that takes a station is written through it (or through OperadorEs).
bool SegunOperador(const Estacion& e, const std::function<bool(const Operador&)>& regla);
// Whether the station's operator holds one of `puestos`; never for a station
// that names no operator.
bool OperadorEs(const Estacion& e, std::initializer_list<Rol> puestos);

// The station at this moment: the session's values, its clock moved on to now
// (HoraSesion), and the shift and folio type of that time as TurnoYTipoFolio
// gives them. Writes nothing of the session but its clock.
Estacion estacionActual();

}  // namespace kelba
