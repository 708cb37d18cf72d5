#pragma once
// What the beauty windows read and write of a beauty student: the lists a
// beauty group is picked from, the student with his beauty career, his
// recorded beauty grades, and his beauty track in `academia` (career,
// module, schedule, teacher, status). Plain functions over a connection.
#include "grades/calificaciones.h"
#include "grades/captura.h"
#include "grades/listas_grupo.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace kelba::grades {

// ---- the lists ------------------------------------------------------------------

struct ListasBelleza {
    QList<EntradaLista> carreras;    // carreras 30 to 35, by name
    QList<EntradaLista> modulos;     // Modulos2 of no career or of a career 30 to 35, by name
    QList<EntradaLista> horarios;    // every schedule, by name
    QList<EntradaLista> profesores;  // active beauty teachers (role 15) of the campus, and employee 1, by name
};
// The four lists in one round trip; the texts trimmed.
ListasBelleza LeerListasBelleza(db::Connection& c, qint32 plantel);

// The entry a list goes back to: the last whose name is "NO ASIGNADO";
// -1 when there is none.
int PosicionNoAsignado(const QList<EntradaLista>& lista);
inline const QString kNoAsignado = QStringLiteral("NO ASIGNADO");

// ---- the student ----------------------------------------------------------------

struct AlumnoBelleza {
    QString credencial;  // as stored, trimmed
    QString nombre;      // surnames first; a missing part counts as empty
    QString carrera;     // the beauty career's name
};
// The student whose beauty career (`academia`.`bdCarrBeza`) names a row of
// `carreras`; nullopt for a credential of no student or of a student without
// one. The credential is compared trimmed.
std::optional<AlumnoBelleza> BuscarAlumnoBelleza(db::Connection& c, const QString& credencial);
inline const QString kNoAsignadoBelleza =
    QStringLiteral("CREDENCIAL INCORRECTA O ALUMNO NO ASIGNADO A BELLEZA, FAVOR DE VERIFICAR...");

// One recorded beauty grade as the reprint lists it: the names of its
// catalogue rows (empty when the row is gone), the grade "0.0".
struct CalificacionBelleza {
    QString clave;     // the module's number
    QString materia;
    QString calificacion;
    QString horario;
    QString profesor;  // title, a blank, name
    QDate inicio, fin;
    QString clase;
};
// Every grade of the student, the latest module start first: one round trip.
QList<CalificacionBelleza> CalificacionesBelleza(db::Connection& c, const QString& credencial);

// The campus director as the beauty card signs: title, a blank, name; empty
// when the campus has none.
QString DirectorBelleza(db::Connection& c, qint32 plantel);

// ---- the single-grade capture -----------------------------------------------------

// Records the beauty grade unless the same eight values are there, with the
// director of the station's campus and the teacher's title read in the same
// flight: one round trip (captura.h). Throws CalificacionRechazada (a grade
// outside 0 to 10, ...) with nothing written.
ResultadoCaptura GuardarCalificacionBelleza(db::Connection& c, const RegistroCalificacion& r);

// ---- the academic record ----------------------------------------------------------

// Who may change a student's beauty track: the roles the administrative
// console gives its "&Movimientos" menu (an employee number from 400 on or
// the administrator, but neither coordinators, the reports-and-processes
// role, the attendance role nor the personalised options).
bool PuedeEditarAcademicoBelleza(const Estacion& e);
inline const QString kSinPermisoAcademico =
    QStringLiteral("Tu puesto no tiene permiso para cambiar los datos académicos; no se grabó nada.");

struct AcademicoBelleza {
    QString nombre;  // names first, then the surnames; a missing part counts as empty
    bool conFicha = false;  // the student has an `academia` row at the campus
    std::optional<qint32> carrera, modulo, horario, profesor;
    std::optional<qint32> codigoEstatus;  // bdStatBeza
    QString estatus;  // the beauty status's name; empty when none or unknown
    QString nombreProfesor;  // the stored teacher's name, also when he is no longer listed
};
// The student and his beauty track at the campus: one round trip; nullopt
// when `alumnos` has no such credential.
std::optional<AcademicoBelleza> LeerAcademicoBelleza(db::Connection& c, const QString& credencial, qint32 plantel);

struct CambioAcademico {
    qint32 carrera = 0, modulo = 0, horario = 0, profesor = 0;
    QString nombreHorario;  // its last three letters give the vacation code
    bool darAlta = false;   // the window shows no status: the student becomes active (2)
    Estacion estacion;      // who writes it: the student's row at the station's campus is written
};
enum class GuardadoAcademico {
    Guardado,
    SinFicha,  // he has no `academia` row at the campus: nothing written
    Cambiado,  // his row no longer holds what was loaded: nothing written
};
// Writes the track of the student's `academia` row at the campus in one
// flight, only while the row still holds the career, module, schedule,
// teacher and status of `ficha` (what the window loaded: another workstation
// may have saved since); after a save `ficha` holds what was written.
GuardadoAcademico GuardarAcademicoBelleza(db::Connection& c, const QString& credencial, AcademicoBelleza& ficha,
                                          const CambioAcademico& d);
inline const QString kNoSeActualizo = QStringLiteral("No se actualizó ningún registro...");
inline const QString kAcademicoCambiado =
    QStringLiteral("Los datos académicos del alumno cambiaron en otra estación desde que los consultaste; no se grabó "
                   "nada. Búscalo de nuevo para ver lo que tiene ahora.");

// The statements built from parts, for the check against the schema.
QStringList SentenciasAlumnosBelleza();

}  // namespace kelba::grades
