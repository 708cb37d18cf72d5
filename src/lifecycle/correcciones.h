#pragma once
// Corrections of a student's data (vacation schedule, paid week, status,
// tuition, RP data, campus) and of a campus's fixed enrolment amount: who
// may make them, how typed amounts are read, and the writes, each change
// with its history row in one transaction. A change that matches no row
// writes nothing and says so (0 rows); the windows tell the operator.
#include "cashier/grabar_obra.h"
#include "core/money.h"
#include "core/negativa.h"
#include "platform/db/db.h"
#include "session/estacion.h"
#include "tuition/cobros_tabla.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

namespace kelba::lifecycle {

// ---- who may do what (the roles the administrative menu gives) ----------
bool PuedeCorregirVacaciones(const Estacion& e);  // 900, and 700 through "Otras Opciones"
bool PuedeCambiarEstatus(const Estacion& e);      // 900, 700 and 600
bool PuedeCambiarColegiatura(const Estacion& e);  // 900
bool PuedeCambiarDatosRP(const Estacion& e);      // 650 ("Opciones Personalizadas")
bool PuedeCambiarImporteFijo(const Estacion& e);  // 900
// Students of another campus are moved to a campus by role 900 or at a
// campus whose settings free it.
bool PuedeTransferirAlumnos(const Estacion& e);

// "Tu puesto no tiene permiso ...", shown by a window that refuses an action.
void MostrarSinPermiso();
// "Primero localiza al alumno ...": an action before a successful lookup.
void MostrarSinAlumno();
// A change that matched no row: the student is not (any more) at this campus.
void MostrarFueraDePlantel(const QString& credencial);

// ---- vacation schedule and paid weeks -----------------------------------
// The vacation year of a lookup: weeks 1 to 19 still belong to the previous
// year's vacation row.
int AnioVacacionesCorreccion(const QDate& fechaActual, int semanaActual);
// The vacation-schedule code of the three options.
QString CodigoVacacionesOpcion(int opcion);  // 1 "LV", 2 "DOS", 3 "GOS"

// A paid week moved to another week and year: the student's rows recorded
// at `plantel` for week `semana` of `anio` (only those of `folio` when one
// is given).
struct MovimientoSemana {
    QString credencial;
    int plantel = 0;
    std::optional<qint64> folio;
    int semana = 0;
    int anio = 0;
    int semanaNueva = 0;
    int anioNuevo = 0;
};
// A change the rule refuses before writing anything; `texto` says why.
class CorreccionRechazada : public Negativa {
public:
    using Negativa::Negativa;
};
// A move that matched no payment of the student at the campus: nothing changed.
class SinPagosQueMover : public CorreccionRechazada {
public:
    using CorreccionRechazada::CorreccionRechazada;
};
// The move, as the body of the one call that runs a money save
// (cashier::GrabarObra): its result is the rows moved. The target week must
// be one of its year's calendar (the weekly pass counts only those): else
// CorreccionRechazada and nothing is written; a move that matches no row
// throws SinPagosQueMover and commits nothing. A move whose answer was lost
// and could not be looked for carries the doubt, whose result is the rows
// moved (int).
db::Commit<int> MoverSemanaPagada(db::SaveTx& t, const MovimientoSemana& m);
// What a move writes and for whom, for the one call that runs it
// (cashier::GrabarObra): the student's payments (SujetoMovimiento), the move
// of that week (and folio) to that week its work (TrabajoMovimiento). Its
// save keeps the rows it moved (tuition::DatosSemanaMovida): found recorded
// later, it stands while they are all still at the week they were moved to.
inline const cashier::TipoObra kObraMoverSemana{QStringLiteral("cambio-semana-pagada"),
                                                QStringLiteral("el cambio de semana pagada"),
                                                QStringLiteral("vuelve a cambiarla"), tuition::VigenteSemanaMovida};
cashier::Sujeto SujetoMovimiento(const MovimientoSemana& m);
QString TrabajoMovimiento(const MovimientoSemana& m);
// The same in the operator's words (cashier::Obra::trabajoTexto), the week
// moved named by its subject: "a la semana 11 del 2013".
QString TextoTrabajoMovimiento(const MovimientoSemana& m);
// The student's vacation code at the station's campus; the rows changed (0 or 1).
int CambiarHorarioVacaciones(db::Connection& c, const QString& credencial, const QString& codigo,
                             const Estacion& estacion);

// ---- status, tuition, RP data -------------------------------------------
// The statuses the role may set, as the catalogue names them: role 900
// every status but 'INICIO', every other role only 'ALTA'
// (students::sqlEstatusAsignables). The list the window offers (bdno,
// bdstat), and whether `estatus` is one of them.
QString SentenciaEstatusAsignables(const Estacion& e);
bool EstatusPermitido(db::Connection& c, int estatus, const Estacion& e);
// Sets the four programme statuses of the student of the station's campus
// and writes the history row with who changed them and the day of the change
// (the working date), in one transaction. 0 when no such student (nothing
// written).
int CambiarEstatusAlumno(db::Connection& c, const QString& credencial, int estatus, const Estacion& estacion);
// The student's tuitions, and his RP data, at the station's campus; the rows
// changed (0: no such student there).
int CambiarColegiatura(db::Connection& c, const QString& credencial, Money colegiatura, Money colegiaturaVac,
                       const Estacion& estacion);
int CambiarDatosRP(db::Connection& c, const QString& credencial, const QString& asesor, const QString& gerente,
                   const QString& coordinador, const Estacion& estacion);

// ---- campus transfer and fixed amount -----------------------------------
// Moves the student to `destino` and writes the history row with the campus
// he was at and the station's operator, in one transaction. nullopt when
// there is no such student.
std::optional<int> TransferirAlumno(db::Connection& c, const QString& credencial, int destino,
                                    const Estacion& estacion);
// Sets the fixed enrolment amount of `plantel` (the campus chosen, any) and
// writes the history row with the station's operator, in one transaction;
// false when the campus has no settings row.
bool GrabarImporteFijo(db::Connection& c, int plantel, qint64 pesos, const Estacion& estacion);

// Every correction refuses, with CorreccionRechazada naming the field and
// before the database sees anything, a credential, text or amount its
// column cannot hold (a NUL included) and an amount below 0.

// The statements of the corrections that are built from parts.
QStringList SentenciasCorrecciones();

}  // namespace kelba::lifecycle
