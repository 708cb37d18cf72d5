#pragma once
// The roles (`personal`.`bdpues`) that the system's rules name. A window
// checks a role inside the action it guards, not only by hiding a control.
#include "session/sesion.h"

namespace kelba::rol {

inline constexpr int kDirector = 2;
inline constexpr int kMaestroIngles = 6;
inline constexpr int kMaestroComputacion = 7;
inline constexpr int kAsistenciaRP = 8;  // sees the attendance report of its own file
inline constexpr int kMaestroBelleza = 15;
inline constexpr int kMaestroCarreraVar = 16;
inline constexpr int kCajero = 100;
// Roles that the administrative console's menu filter names: 14 works with
// products, 600 reports and processes, 650 the personalised options.
inline constexpr int kProductos = 14;
inline constexpr int kReportesProcesos = 600;
inline constexpr int kOpcionesPersonalizadas = 650;
inline constexpr int kCoordinador = 700;
inline constexpr int kSupervisor = 800;
inline constexpr int kAdministrador = 900;

// Roles refused at the login ("PERSONAL NO AUTORIZADO").
inline constexpr bool NoAutorizado(int puesto) {
    switch (puesto) {
    case 6: case 7: case 9: case 11: case 13: case 15:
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
