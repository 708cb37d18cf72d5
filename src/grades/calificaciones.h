#pragma once
// The grade store: the rows of `califica` (computing), `calificaing`
// (English) and `CalifBeza` (beauty), one form for the three
// (server/tablas_calificaciones.h). A grade is recorded once: a row equal in
// its first eight columns (credential, schedule, teacher, period, grade,
// class, module) is never written twice, also when two workstations record it
// at the same moment. Rows are never deleted. Plain functions over a
// connection; the windows read their controls into these structs.
#include "core/negativa.h"
#include "grades/calificacion.h"
#include "platform/db/db.h"
#include "session/estacion.h"
#include "server/tablas_calificaciones.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

namespace kelba::grades {

// The columns' lengths of a grade row's credential and class.
inline constexpr int kLargoCredencial = 9;
inline constexpr int kLargoClase = 14;

using server::TablaCalificaciones;

enum class Programa { Computacion, Ingles };
const TablaCalificaciones& TablaDe(Programa p);

// One grade row, its eleven values.
struct RegistroCalificacion {
    QString credencial;
    qint32 horario = 0;   // horarios.bdno
    qint32 profesor = 0;  // personal.bdno
    QDate inicio;         // first day of the course period
    QDate fin;            // its last day
    Calificacion calificacion;
    QString clase;        // ORDINARIO, EXTRAORDINARIO (the workbooks may bring others)
    qint32 modulo = 0;    // modulos, niving or Modulos2 bdno
    Estacion estacion;    // the operator (usuario) and his workstation (pc, ip)
};

// A grade refused before anything was written; texto() says why, in the
// words the windows show.
class CalificacionRechazada : public Negativa {
public:
    using Negativa::Negativa;
};

// The statement that records the grade unless the same eight values are
// stored already (it then writes nothing), for a flight of its writer's.
// The credential and class are stored trimmed, the credential in capitals.
// Throws CalificacionRechazada: a grade outside 0 to 10, an empty or too
// long credential (9) or class (14), a missing date, a negative number.
db::Statement SentenciaGrabarCalificacion(const TablaCalificaciones& t, const RegistroCalificacion& r);
// The same statement written only where `condicion` (an SQL condition with
// its own values) holds when it runs: a save that re-reads in its own flight
// what the grade depends on. Refused as above.
db::Statement SentenciaGrabarCalificacionSi(const db::Connection& c, const TablaCalificaciones& t,
                                            const RegistroCalificacion& r, const db::Statement& condicion);
// Records it alone: true when a row was written, false when it was there.
bool GrabarCalificacion(db::Connection& c, const TablaCalificaciones& t, const RegistroCalificacion& r);

// ---- who signs ----------------------------------------------------------------

// A signature of the card: the title printed before the name.
struct Firmante {
    QString titulo;
    QString nombre;
};
// The campus director (active staff of role 2; of several, the lowest
// employee number), and its reading from that statement's rows: both texts
// empty when the campus has none.
db::Statement SentenciaDirector(qint32 plantel);
Firmante DirectorDe(const db::Recordset& filas);
// The title (`bdtitu`) of an employee by number, and its reading (empty when
// he has none or does not exist).
db::Statement SentenciaTituloEmpleado(qint32 bdno);
QString TituloDe(const db::Recordset& filas);

// The student's name as the grade windows show it: first surname, second
// surname and given names, each trimmed, joined by single blanks (a missing
// second surname leaves no double blank).
QString NombreGrado(const QString& paterno, const QString& materno, const QString& nombre);

// ---- one student's grade ------------------------------------------------------

struct CalificacionAlumno {
    std::optional<Calificacion> calificacion;  // nullopt: the row has none
    QString clase;
    QString alumno;   // empty when no `alumnos` row has the credential
    QString carrera;  // empty without an `academia` row or a known career
};
// The grade of a credential with one teacher, schedule and module (level):
// of several, the latest period (end, then start, latest first), an
// EXTRAORDINARIO before an ORDINARIO of the same period. One round trip;
// nullopt when there is none.
std::optional<CalificacionAlumno> BuscarCalificacionAlumno(db::Connection& c, const TablaCalificaciones& t,
                                                          const QString& credencial, qint32 profesor,
                                                          qint32 horario, qint32 modulo);

// ---- a group's grades ----------------------------------------------------------

struct FilaGrupo {
    QString credencial;
    QString alumno;   // empty when no `alumnos` row has the credential
    QString carrera;  // empty without an `academia` row or a known career
    std::optional<Calificacion> calificacion;
    QDate inicio, fin;
    QString clase;
};
struct GrupoCalificaciones {
    QList<FilaGrupo> filas;  // by credential
    QString tituloProfesor;  // the teacher's `bdtitu`
};
// The start-date filter of a picker: none on 31 December of any year (every
// start date), else that day.
std::optional<QDate> FiltroInicio(const QDate& dia);
// Every grade of a teacher, schedule and module, of one start date when
// given, with each student's name and career, and the teacher's title: one
// round trip.
GrupoCalificaciones ListarGrupo(db::Connection& c, const TablaCalificaciones& t, qint32 profesor, qint32 horario,
                                qint32 modulo, const std::optional<QDate>& inicio);

// The statements built from the tables' description, for the check against
// the schema.
QStringList SentenciasCalificaciones();

}  // namespace kelba::grades
