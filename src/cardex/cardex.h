#pragma once
// The grade history ("cardex") of a computing student: his personal and
// enrolment data, his payment summary and every computing grade with its
// module, teacher and schedule names, read in one flight; and the supervised
// correction of one grade, which writes exactly the row the operator saw.
#include "cardex/pagos_cardex.h"
#include "core/money.h"
#include "grades/calificaciones.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kelba::cardex {

using grades::Calificacion;

// One `califica` row as the cardex lists it: its own keys (never found again
// by their names) and the names shown beside them (empty when a catalogue
// lacks the number).
struct FilaCardex {
    qint32 modulo = 0;
    QString nombreModulo;
    std::optional<Calificacion> calificacion;  // nullopt: the row has none
    QDate inicio;
    QDate fin;
    qint32 profesor = 0;
    QString nombreProfesor;
    QString clase;
    qint32 horario = 0;
    QString nombreHorario;
};

struct AlumnoCardex : PersonaCardex {
    QString tutor;
    QString ciudad;      // `alumnos`.`bdciudtxt`
    // The enrolment: empty texts, a null date and no tuition without an
    // `academia` row or a catalogue row for its numbers.
    QString carrera;
    QString asesor;
    QString profesor;    // the computing teacher's name
    QString horario;     // the computing schedule, its first 15 characters
    QDate fechaAlta;
    std::optional<Money> colegiatura;
    QList<FilaCardex> calificaciones;  // the earliest start first
};

// The names of the first twenty modules of the computing list (by number),
// the default names of the rows of the printed cardex; fewer when it has
// fewer. A fourth programme's module is no row of a computing cardex.
db::Statement SentenciaModulosImpresion();
QStringList ModulosImpresionDe(const db::Recordset& filas);
inline constexpr int kFilasImpresion = 20;

struct ConsultaCardex {
    std::optional<AlumnoCardex> alumno;  // nullopt: no `alumnos` row has the credential
    QStringList modulosImpresion;
};
// The student of a credential (trimmed, in capitals) with everything the
// window shows, and the module catalogue's names: one round trip.
ConsultaCardex LeerCardex(db::Connection& c, const QString& credencial);

// ---- the correction -----------------------------------------------------------

// What a typed new grade means: nothing to do (not a number, cancelled, or
// 0), a grade outside the scale (refused with kRangoCalificacion), or the
// grade, rounded to one decimal with halves away from zero. A comma reads as
// the decimal point.
struct NuevaCalificacion {
    enum Tipo { Termina, FueraDeRango, Valida } tipo = Termina;
    Calificacion calificacion;
};
NuevaCalificacion LeerNuevaCalificacion(const std::optional<QString>& respuesta);

enum class ResultadoCorreccion {
    Grabada,     // exactly the row shown now holds the new grade
    Duplicada,   // another row of the same module, period and class holds that grade: nothing written
    Cambiada,    // the row is no longer as shown (changed, removed, or not one row): nothing written
};
inline const QString kCorreccionDuplicada =
    QStringLiteral("Ya existe otra calificación igual de este módulo (mismo horario, profesor, fechas y clase); "
                   "no se grabó el cambio.");
inline const QString kCorreccionCambiada =
    QStringLiteral("La calificación de este módulo ya no es la que se muestra (otra estación la cambió o la borró); "
                   "no se grabó el cambio. Consulta de nuevo al alumno.");

// Writes the new grade over exactly the row `fila` of the credential's
// grades, as it was shown (its keys and its grade), in one transaction: the
// row must be there and be the only one, and no other row may already hold
// the new grade. Throws grades::CalificacionRechazada for a grade outside the
// scale (nothing written), db::DbError on a failure (rolled back).
ResultadoCorreccion CorregirCalificacion(db::Connection& c, const QString& credencial, const FilaCardex& fila,
                                         Calificacion nueva);

// The statements built from parts, for the check against the schema.
QStringList SentenciasCardex();

}  // namespace kelba::cardex
