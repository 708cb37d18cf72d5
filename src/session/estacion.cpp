/*
 * Builds a snapshot of the session for one request and answers role rules on it. SegunOperador is
 * the only reader of the role and asks for an employee number first; OperadorEs is built on it.
 * estacionActual reads the clock once, so hora, turno and tipoFolio agree.
 */
#include "session/estacion.h"

#include "session/general.h"
#include "session/reloj.h"
#include "session/sesion.h"

namespace kelba {

// Only numbers above zero name an operator: 0, -1 and any other negative do not.
bool EstacionConOperador(const Estacion& e) { return e.usuario > 0; }

bool SegunOperador(const Estacion& e, const std::function<bool(const Operador&)>& regla) {
    return EstacionConOperador(e) && regla(Operador{e.usuario, e.puesto.rol_});
}

bool OperadorEs(const Estacion& e, std::initializer_list<Rol> puestos) {
    return SegunOperador(e, [puestos](const Operador& o) {
        for (Rol p : puestos)
            if (o.puesto == p) return true;
        return false;
    });
}

Estacion estacionActual() {
    const QTime hora = HoraSesion();
    const Sesion& s = sesion();
    Estacion e;
    e.usuario = s.lngUsuario;
    e.puesto = s.intPuesto;
    e.plantel = s.intPlantel;
    e.plantelLibre = s.intPlantelLibre != 0;
    e.pc = s.strPCLocal;
    e.ip = s.strIPLocal;
    e.fecha = s.datFechaActual;
    e.hora = hora;
    e.semana = s.intSemanaActual;
    e.turno = TurnoDeHora(hora);
    // Shift 1 takes the afternoon folio type; any other shift takes the morning one.
    e.tipoFolio = e.turno == 1 ? s.intTipoFolioVespertino : s.intTipoFolioMatutino;
    e.nombre = s.strNombreUsuario;
    return e;
}

}  // namespace kelba
