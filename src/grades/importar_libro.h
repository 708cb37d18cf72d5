#pragma once
// The import of a grade workbook filled in by a group's teacher: its header
// looked up in the catalogues (module or level, schedule, teacher), every
// row checked before anything is written, then one grade row per student in
// `califica` (computing) or `calificaing` (English), in one transaction sent
// as one flight, committed only when the operator confirms.
#include "core/negativa.h"
#include "grades/libro_calificaciones.h"
#include "session/estacion.h"

#include <functional>
#include <stdexcept>

namespace kelba::grades {

// The roles the administrative console offers the import to (its
// "Procesos" menu): an employee number from 400 on or the administrator, but
// neither coordinators, the attendance role nor the products role.
bool PuedeImportarCalificaciones(const Estacion& e);
inline const QString kSinPermisoImportar =
    QStringLiteral("Tu puesto no tiene permiso para importar calificaciones; no se grabó nada.");

// The roles the console offers the beauty import to (its "Procesos" menu
// keeps it from coordinators and the attendance role only).
bool PuedeImportarCalificacionesBelleza(const Estacion& e);

// A save refused before anything was written: the text and title of its
// message (a header that names nothing in the catalogues: "Error"; a row or a
// date that cannot be recorded: "Error al guardar...").
class ImportacionRechazada : public Negativa {
public:
    ImportacionRechazada(const QString& texto, const QString& titulo) : Negativa(texto), titulo_(titulo) {}
    const QString& titulo() const { return titulo_; }

private:
    QString titulo_;
};

// What a checked workbook records.
struct ImportacionPreparada {
    Programa programa = Programa::Computacion;
    qint32 modulo = 0;  // modulos or niving bdno
    qint32 horario = 0;
    qint32 profesor = 0;
    QDate inicio, fin;
    QList<db::Statement> sentencias;  // one insert-if-absent per row
};

// Looks the header up (one round trip, with the check of the credentials):
// the module text in `modulos` (computing) and else in `niving` (English),
// the schedule in `horarios`, the teacher in `personal`, each text compared
// without surrounding blanks and without regard to case; of several rows the
// lowest number, for a teacher the operator's campus's first. Then checks
// the dates N6 and N7 (when there are rows) and every row: a grade that is
// empty, no number or outside 0 to 10, a credential of no student, an empty
// exam class. The credential keeps its first 9 characters, the class its
// first 14. Throws ImportacionRechazada at the first fault, in that order.
ImportacionPreparada PrepararImportacion(db::Connection& c, const HojaCalificaciones& h, const Estacion& op);

// The beauty workbook's import (frmBezacalific): the header's three numbers
// (B4 teacher, F4 module, S4 schedule) must be there and name a `personal`,
// `Modulos2` and `horarios` row; then the dates S6 and S7 and every row as
// PrepararImportacion checks them (grade in R, exam class in S), for
// `CalifBeza`. One round trip; throws ImportacionRechazada at the first
// fault, nothing written.
ImportacionPreparada PrepararImportacionBelleza(db::Connection& c, const HojaCalificacionesBelleza& h,
                                                const Estacion& op);

enum class Grabado {
    Grabadas,       // committed
    NoConfirmadas,  // the operator said no: rolled back
    YaRegistradas,  // every row was recorded before (or there was none): rolled back
};
// Writes the rows in one transaction, one flight; when at least one was new,
// asks `confirmar` with the transaction open (its wait for other
// workstations bounded) and commits on true. `nuevas` receives the rows the
// commit recorded. Throws db::DbError (rolled back).
Grabado GrabarImportacion(db::Connection& c, const ImportacionPreparada& p, const std::function<bool()>& confirmar,
                          int* nuevas = nullptr);

inline const QString kModuloNoExiste = QStringLiteral("El módulo no existe");
inline const QString kHorarioNoCorrecto = QStringLiteral("El horario no es correcto");
inline const QString kProfesorNoExiste = QStringLiteral("El Profesor no existe");
inline const QString kFaltaClaveModulo = QStringLiteral("Falta la clave del módulo");
inline const QString kFaltaClaveHorario = QStringLiteral("Falta la clave del horario");
inline const QString kFaltaClaveProfesor = QStringLiteral("Clave del Profesor no proporcionada");
inline const QString kNoSeGrabaron = QStringLiteral("¡¡¡NO SE GRABARON LOS REGISTROS...! ! !");
inline const QString kTituloErrorGuardar = QStringLiteral("Error al guardar...");
inline const QString kDeseaGuardar = QStringLiteral("¿Desea guardar los cambios?");
inline const QString kSeGrabaron = QStringLiteral("SE GRABARON LOS REGISTROS");
inline const QString kYaRegistradas =
    QStringLiteral("Las calificaciones de estos alumnos ya se han registrado anteriormente");
// The failure message of a save: the reason, then that nothing was recorded.
QString MensajeNoSeGrabaron(const QString& motivo);

}  // namespace kelba::grades
