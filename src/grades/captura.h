#pragma once
// The individual grade capture: who may record grades, and the save of one
// grade with what its report card needs (the campus director and the
// teacher's title), committed before the card is printed.
#include "grades/calificaciones.h"

namespace kelba::grades {

// The grade box's places, and how far back from today the start-of-classes
// picker of both capture windows begins.
inline constexpr int kLargoCalificacion = 4;
inline constexpr int kDiasAtrasInicio = 30;

// The roles the administrative console offers the capture to (its
// "Movimientos" menu): an employee number from 400 on or the administrator,
// but neither coordinators, the reports-and-processes role, the attendance
// role, the personalised options nor the products role.
bool PuedeCapturarCalificaciones(const Estacion& e);
inline const QString kSinPermisoCaptura =
    QStringLiteral("Tu puesto no tiene permiso para capturar calificaciones; no se grabó nada.");

struct ResultadoCaptura {
    bool grabada = false;     // false: the same grade was recorded before
    Firmante director;        // empty texts when the campus has no active director
    QString tituloProfesor;   // `bdtitu` of the grade's teacher
};

// A module (level), schedule or teacher of the grade that its catalogue no
// longer holds: the lists the window offered are out of date.
class CatalogoCambiado : public CalificacionRechazada {
public:
    using CalificacionRechazada::CalificacionRechazada;
};
// Its message, naming what went ("módulo", "nivel", "horario", "profesor").
QString CatalogoCapturaFaltante(const QStringList& faltan);

// Records the grade unless it is there already, and reads the director of
// the station's campus and the teacher's title, in one transaction sent as one flight.
// The module (level), schedule and teacher are read again in that flight:
// one gone from its catalogue writes nothing and throws CatalogoCambiado.
// Throws CalificacionRechazada (nothing written: also a credential of no
// student) or db::DbError (rolled back).
ResultadoCaptura GuardarCalificacionIndividual(db::Connection& c, Programa programa, const RegistroCalificacion& r);
// The same into any grade table (the beauty capture's `CalifBeza`).
ResultadoCaptura GuardarCalificacionIndividual(db::Connection& c, const TablaCalificaciones& t,
                                               const RegistroCalificacion& r);

}  // namespace kelba::grades
