#pragma once
// The weekly grouped grades. The closing week's query copies, for the
// operator's campus, one row per student and group of the beauty budget
// history's week (rows equal in every copied column merged, with the highest
// history Id and grade) into `TmpCalificacionesGrupales` under the key of this
// employee at this workstation, beside its selector row in `rptUsersBalance`;
// the starting week sets the module's first day of those rows; each grade the
// operator commits in the grid is recorded at once (sp_GrabarCalificacionGrupal).
//
// Recording a grade of a work row, in one transaction: a grade above 0
// replaces the one the row recorded before (or is inserted) as the student's
// "ORDINARIO" grade of the group and the period bdfeci to bdfecf, in CalifBeza
// (career 0) or califica (career 1), and becomes the `Calificacion` of the
// history rows the work row merged; 0 or empty removes both.
#include "core/money.h"
#include "grades/calificaciones.h"
#include "platform/db/db.h"
#include "session/calendario.h"
#include "session/estacion.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kelba::grades {

inline const QString kAnioNoValido = QStringLiteral("introduce un año valido a consultar");
inline const QString kSemanaOAnioNoValidos = QStringLiteral("introduce una semana o año validos");
inline const QString kSemanaNoValida = QStringLiteral("No es valido el numero de semana con el año verificalo");
inline const QString kAnioMenorCierre = QStringLiteral("introduce un año menor a la semana que finalizó");
inline const QString kSemanaMenorCierre = QStringLiteral("introduce una semana menor a la que finalizó");
inline const QString kCredencialSinAlumno =
    QStringLiteral("La credencial %1 no corresponde a ningún alumno; no se grabó la calificación.");
inline const QString kFilaGrupalCambio =
    QStringLiteral("El alumno ya no está en la consulta de la semana; consulta de nuevo. No se grabó nada.");

// Refusals are CalificacionRechazada (calificaciones.h), in the words the
// window shows; nothing is written.

// A year box's text: four characters once trimmed, above 2003.
bool AnioCapturaValido(const QString& texto);
// A year and week typed in a step's boxes; nullopt when the week is empty or
// the year fails its test.
struct SemanaTecleada {
    int anio = 0;
    int semana = 0;
};
std::optional<SemanaTecleada> LeerSemanaTecleada(const QString& anio, const QString& semana);
// "Consultar"'s order test on the four boxes (an empty box counts 0): the
// refusal, or an empty text when the starting week is not after the closing one.
QString RevisarOrdenSemanas(const QString& anioCierre, const QString& semanaCierre, const QString& anioInicio,
                            const QString& semanaInicio);

// The career filter of the boxes "Filtrar Belleza" and "Filtrar Computacion".
enum class FiltroCarrera { Todas, Belleza, Computacion };

// A school week of a typed year, refused with kSemanaNoValida when the year
// has no calendar or the calendar no such week.
SemanaEscolar SemanaCapturaGrupal(db::Connection& c, int anio, int semana);

struct ConsultaCierre {
    SemanaEscolar semana;
    QStringList grupos;  // "horario / módulo / profesor" of the filter in force
};
// Step 1: the week first (nothing written when refused), then in one
// transaction the key's selector row and work rows replaced, and the groups
// listed: three round trips.
ConsultaCierre ConsultarSemanaCierre(db::Connection& c, const QString& clave, qint32 plantel, int anio, int semana,
                                     FiltroCarrera filtro);
// Step 2: the week (refused as above), then the module's first day of every
// work row of the key.
SemanaEscolar ConsultarSemanaInicio(db::Connection& c, const QString& clave, int anio, int semana);
// The groups of the key's selector week in the history, of the filter in force.
QStringList GruposSemana(db::Connection& c, const QString& clave, FiltroCarrera filtro);

struct AlumnoGrupal {
    qint64 idPrimario = 0;
    qint64 id = 0;
    QString credencial;
    QString alumno;
    Money colegiatura;
    QDate alta;
    std::optional<int> calificacion;  // whole grades; nullopt: none
};
// The work rows of the key of one group, by the group's text as listed.
QList<AlumnoGrupal> AlumnosGrupo(db::Connection& c, const QString& clave, const QString& grupo);

// A grade cell's text: empty is no grade (nullopt); digits 0 to 10; anything
// else refused with kRangoCalificacion.
std::optional<int> LeerCalificacionGrupal(const QString& texto);

// Who records (the station's operator, role and workstation): the roles of
// the two menu entries that open the capture.
bool PuedeCapturarGrupal(const Estacion& o);

// Records the grade of one work row of the key (see the head of this file):
// a transaction of its own when the caller has none (two round trips), else
// inside the caller's. Throws CalificacionRechazada (no permission, a grade
// outside 0 to 10, the row no longer there, a grade above 0 for a credential
// no student holds: kCredencialSinAlumno) with nothing written. Each grade is
// its own save, so a bad credential refuses only its own cell.
void GrabarCalificacionGrupal(db::Connection& c, const QString& clave, qint64 idPrimario,
                              std::optional<int> calificacion, const Estacion& quien);

// Registers sp_GrabarCalificacionGrupal: inputs "Usuario" (the key),
// "IDPrimario", "Calificacion" (empty or a whole number), "Empleado",
// "Puesto", "PC", "IP"; output "Status" 1.
void registrarProcedimientosCapturaGrupal();

// The statements built from the tables' description, for the check against
// the schema.
QStringList SentenciasCapturaGrupal();

}  // namespace kelba::grades
