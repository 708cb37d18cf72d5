#pragma once
// The stations that name no operator, for the tables of refused stations of
// the saves' tests: each is the save's own station (its campus, date, time
// and workstation kept) with the employee number gone, in the administrator's
// role that every role rule admits, and a station never filled at all.
#include "session/estacion.h"
#include "session/roles.h"

#include <QList>

namespace kelba::test {

struct EstacionSinOperador {
    const char* nombre;
    Estacion estacion;
};

inline QList<EstacionSinOperador> EstacionesSinOperador(const Estacion& base) {
    Estacion cero = base, menosUno = base;
    cero.usuario = 0;
    cero.puesto = rol::kAdministrador;
    menosUno.usuario = -1;
    menosUno.puesto = rol::kAdministrador;
    return {{"employee 0 in the administrator's role", cero},
            {"employee -1 in the administrator's role", menosUno},
            {"a station never filled", Estacion{}}};
}

}  // namespace kelba::test
