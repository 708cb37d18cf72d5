#pragma once
// Group changes: a programme group is the teacher, module (a level in
// English) and schedule that a student's `academia` row carries for that
// programme. A whole group moves to another group in one UPDATE; chosen
// computing students move one credential at a time; students of a computing
// group, or one student, join an English group.
//
// Every list entry keeps its catalogue id, so nothing is looked up by its
// text. Each change is checked and its question asked before it writes; the
// write is then one short transaction that checks again that the chosen
// entries still exist, so no `academia` row is held while the operator reads.
#include "groups/inicios.h"
#include "platform/db/db.h"
#include "session/estacion.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kelba::groups {

enum class ProgramaGrupo { Ingles, Computacion, Belleza, CarreraVar };

// One entry of a pick list: what it shows and the catalogue id it stands for.
struct EntradaLista {
    qint32 id = 0;
    QString texto;
};
using ListaIds = QList<EntradaLista>;

// The teacher, module (or level) and schedule lists of a programme's group
// windows, in one flight: the programme's active teachers of the campus
// (beauty and the fourth programme also list staff number 1, wherever it
// is), its modules and its schedules. The fourth programme's lists come from
// its views, named after `carreraVar`; a name that makes no view name is a
// Rechazo.
struct ListasGrupo {
    ListaIds profesores;
    ListaIds modulos;
    ListaIds horarios;
};
ListasGrupo LeerListasGrupo(db::Connection& c, ProgramaGrupo p, int plantel, const QString& carreraVar);
// Every status of `estatus`, by number.
ListaIds LeerEstatus(db::Connection& c);

// A group as chosen on screen: each id empty while its list has no entry chosen.
struct Grupo {
    std::optional<qint32> profesor;
    std::optional<qint32> modulo;
    std::optional<qint32> horario;
    QString textoHorario;  // the schedule entry's text (the vacation code comes from it)
    bool completo() const { return profesor && modulo && horario; }
};

// The messages of the group windows.
inline const QString kFaltanDatos = QStringLiteral("Faltan datos por indicar");
inline const QString kSinCoincidencia = QStringLiteral("No se localizó información coincidente");
inline const QString kSeguroCambios = QStringLiteral("¿Seguro de realizar los cambios?");
inline const QString kCambioRealizado = QStringLiteral("Cambio de grupo realizado correctamente");
inline const QString kOperacionCancelada = QStringLiteral("¡¡¡Operación cancelada...!!!");
// What a change that failed after the operator's Yes says (titled kTituloErrorCambio).
QString TextoErrorCambio(const QString& descripcion);
inline const QString kTituloErrorCambio = QStringLiteral("¡¡¡Error!!!");
inline const QString kSinPermisoCambios =
    QStringLiteral("No tiene permiso para cambiar alumnos de grupo; no se grabó nada.");
inline const QString kSinPermisoEstatusIngles =
    QStringLiteral("Solo el administrador puede dar de alta en Inglés con su estatus; no se grabó nada.");

// The administrative menu's rule for "Cambios de Grupo" and "Ingresos a
// Inglés": role 900, or any employee from number 400 on whose role the menu
// shows "Movimientos" to.
bool PuedeCambiarGrupos(const Estacion& e);
// "Por Alumno" of "Ingresos a Inglés" also writes the English status: role 900.
bool PuedeIngresarInglesConEstatus(const Estacion& e);

// ---- whole-group change

struct CambioGrupo {
    ProgramaGrupo programa = ProgramaGrupo::Computacion;
    Grupo actual;
    Grupo nuevo;
    // Who moves them (his role and number are checked), at his campus (only
    // its students move) in its school week (computing and beauty write the
    // vacation code up to week 48).
    Estacion estacion;
    QString carreraVar;     // the fourth programme's views
};

// The vacation-schedule code the change writes, or nothing (English, the
// fourth programme, weeks after 48).
std::optional<QString> CodigoVacacionesDelCambio(ProgramaGrupo p, int semana, const QString& textoHorario);

enum class EstadoRevision { FaltanDatos, SinAlumnos, Lista };
struct RevisionCambio {
    EstadoRevision estado = EstadoRevision::FaltanDatos;
    int alumnos = 0;  // students of the current group at the campus
};
// Before the question: every choice made and still in its catalogue, and
// the current group's students at the campus counted, in one round trip.
// Throws Rechazo (role).
RevisionCambio RevisarCambioGrupo(db::Connection& c, const CambioGrupo& cambio);

struct ResultadoCambio {
    bool faltanDatos = false;  // a chosen entry left its catalogue meanwhile: nothing written
    int filas = 0;
};
// After the Yes: one transaction of one flight, the entries checked again
// and the group moved by one UPDATE, whatever its size. Throws Rechazo (role).
ResultadoCambio GrabarCambioGrupo(db::Connection& c, const CambioGrupo& cambio);

// ---- chosen students into one group (individual change, English intake)

// Students written into a computing group (the individual change) or an
// English group, with the English status when `estatus` is given (one
// student's intake).
struct AsignacionGrupo {
    ProgramaGrupo programa = ProgramaGrupo::Computacion;  // Computacion or Ingles
    Grupo grupo;
    QStringList credenciales;        // trimmed, letter in capitals by the rule
    std::optional<qint32> estatus;   // English status (`bdsing`); also needs role 900
    bool conEstatus = false;         // the save writes the status: it must be chosen
    Estacion estacion;               // who writes them: his role and number are checked
};
struct RevisionAsignacion {
    bool faltanDatos = false;
    QStringList sinAlumno;  // credentials without an `academia` row, in the order given
};
// Before the question, in one round trip. Throws Rechazo (role).
RevisionAsignacion RevisarAsignacion(db::Connection& c, const AsignacionGrupo& a);
// After the Yes: one flight with the commit (nothing sent without
// credentials). Throws Rechazo (role).
ResultadoCambio GrabarAsignacion(db::Connection& c, const AsignacionGrupo& a);

// The refusal that names credentials no student has.
QString CredencialesSinAlumno(const QStringList& credenciales);

// A credential as the rules compare it.
QString CredencialGrupo(const QString& escrita);

// ---- reads of the windows

// The student's name, empty when he has no `alumnos` row.
QString NombreDeCredencial(db::Connection& c, const QString& credencial);

struct AlumnoListado {
    QString credencial;
    QString nombre;  // empty without an `alumnos` row
};
// The current students of a computing group (computing status neither 3, 4
// nor 7), by credential, in one query.
QList<AlumnoListado> LeerGrupoComputacion(db::Connection& c, const Grupo& g);

// One student's English group and status as stored, for the one-student intake.
struct AlumnoIngles {
    bool existe = false;    // an `alumnos` or `academia` row
    bool academia = false;
    QString nombre;
    std::optional<qint32> profesor, nivel, horario, estatus;
};
AlumnoIngles LeerAlumnoIngles(db::Connection& c, const QString& credencial);

// The statements built from parts (for the statement check).
QStringList SentenciasCambiosGrupo(const QString& carreraVar);

}  // namespace kelba::groups
