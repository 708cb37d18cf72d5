#pragma once
// The roles (`personal`.`bdpues`) that the system's rules name, and the one
// home of their numbers: everywhere else a role is compared by its name
// (`test_estructura` refuses a bare role number compared with a role, in C++
// and in SQL). A window checks a role inside the action it guards, not only
// by hiding a control; an action's check takes the station (`Estacion`), or
// the operator (`Operador`) where no station is at hand, never the employee
// number and the role as two loose integers.
#include "session/sesion.h"

#include <initializer_list>

namespace kelba::rol {

inline constexpr int kSinProfesor = 0;  // placeholder rows that stand for no teacher, offered in every teacher list
inline constexpr int kDirector = 2;
inline constexpr int kMaestroIngles = 6;
inline constexpr int kMaestroComputacion = 7;
inline constexpr int kAsistenciaRP = 8;  // sees the attendance report of its own file
inline constexpr int kMaestroBelleza = 15;
inline constexpr int kMaestroCarreraVar = 16;
inline constexpr int kCajero = 100;
// Roles that the administrative console's menu filter names: 14 works with
// products, 600 reports and processes ("Otras Opciones"), 650 the
// personalised options ("Opciones Personalizadas").
inline constexpr int kProductos = 14;
inline constexpr int kReportesProcesos = 600;
inline constexpr int kOpcionesPersonalizadas = 650;
inline constexpr int kCoordinador = 700;
inline constexpr int kSupervisor = 800;
inline constexpr int kAdministrador = 900;

// The employee number from which the console's menu filter opens
// "Movimientos" to every role (below it only the administrator has them) and
// hides the campus change, the SEP reports, the manual stock-in and the
// deposits; the actions behind those entries ask the same.
inline constexpr qint32 kPrimerUsuarioConMovimientos = 400;

// Roles refused at the login ("PERSONAL NO AUTORIZADO"): the teachers who do
// not log in, and three roles the system names only to refuse them.
inline constexpr bool NoAutorizado(int puesto) {
    switch (puesto) {
    case kMaestroIngles: case kMaestroComputacion: case kMaestroBelleza:
    case 9: case 11: case 13:
        return true;
    default:
        return false;
    }
}

// The session's role is one of `puestos`.
inline bool EsPuesto(std::initializer_list<int> puestos) {
    for (int p : puestos)
        if (sesion().intPuesto == p) return true;
    return false;
}
inline bool EsAdministrador() { return sesion().intPuesto == kAdministrador; }

}  // namespace kelba::rol

namespace kelba {

// The operator as the role rules see him where no station is at hand (the
// console's menu filter, computed when the console loads): his employee
// number and his role as one value, so that the two cannot change places.
struct Operador {
    qint32 usuario = 0;  // lngUsuario
    qint32 puesto = 0;   // intPuesto
};

// The session's operator.
inline Operador operadorActual() { return {sesion().lngUsuario, sesion().intPuesto}; }

}  // namespace kelba
