#pragma once
// The SEP groups (`tmpgensep`): the lines of the RIAP and IEAP documents that
// the school files for up to 25 payers of an area's first instalment. A group
// is a campus, a specialty and a name ("2013-04"); once written it has exactly
// 25 lines, the students first, then blank lines (null control number). The
// control numbers of a campus's three specialties form one sequence; every
// statement on the table is here.
#include "platform/db/db.h"
#include "sep/justificasep.h"
#include "session/estacion.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kelba::sep {

inline constexpr int kLineasGrupoSEP = 25;
inline const QString kNuevoGrupoSEP = QStringLiteral("NUEVO GRUPO");

// The three specialties with group documents.
struct EspecialidadSEP {
    int numero = 0;   // bdespe
    QString area;     // the area code of the payments and of the document's file
    QString titulo;   // the option's caption
};
const QList<EspecialidadSEP>& EspecialidadesSEP();
std::optional<EspecialidadSEP> EspecialidadSEPDe(int numero);

// "2013-04": the year and the number written with at least two digits.
QString NombreGrupoSEP(int anio, int numero);

// Where a group's control numbers start: `prefijo` (nine characters) followed
// by `secuencia` as four digits for the first student, one more for each next.
struct NumeracionSEP {
    int secuencia = 0;
    QString prefijo;
    QString grupo;
    QString control(int linea) const;  // the control number of student line 1..n
    bool operator==(const NumeracionSEP&) const = default;
};

// A numbering, or why there is none (a message for the operator).
struct ResultadoNumeracionSEP {
    std::optional<NumeracionSEP> numeracion;
    QString error;
};

// The manual entry: the typed first control number (eight digits, a letter,
// four digits; the first student gets exactly it) and group number (one to
// three digits) in the year of `hoy`.
ResultadoNumeracionSEP NumeracionManualSEP(const QString& control, const QString& grupo, const QDate& hoy);

// What the numbering from the stored groups reads of `tmpgensep` (highest and
// lowest compared as text; blank lines never count).
struct ControlesSEP {
    std::optional<QString> mayorDelPlantel;  // the campus's highest, any specialty
    std::optional<QString> mayorDelPrevio;   // the highest of the chosen group's previous group, any specialty
    std::optional<QString> primeroPropio;    // the lowest of the chosen group itself (its first line)
};

// Group names newest first: by year, then by number as a number ("2026-100"
// before "2026-99"); a name of another shape goes last, as text.
QStringList OrdenarGruposSEP(QStringList grupos);

// The numbering from the stored groups: `elegido` is "NUEVO GRUPO" or one of
// `grupos` (the specialty's stored groups, in any order; the newest is taken
// by `OrdenarGruposSEP`). An existing group continues
// after its previous group (2013-03 after 2013-02, any specialty) or, when
// that one has no row, keeps its own first control number; a new group
// continues after the campus's highest, and at a change of year restarts at
// 0001 with the new year's two digits in front.
ResultadoNumeracionSEP NumeracionExistenteSEP(const QString& elegido, const QStringList& grupos,
                                              const ControlesSEP& controles, const QDate& hoy);

// The previous group of a name: "2013-03" gives "2013-02"; empty for a name
// that has none ("2013-01", or not a group name).
QString GrupoPrevioSEP(const QString& grupo);

// ---- reads ------------------------------------------------------------------

// The groups of a campus and specialty, newest first (`OrdenarGruposSEP`).
QStringList GruposSEP(db::Connection& c, int plantel, int especialidad);
// Whether the campus holds any control number at all.
bool HayControlesSEP(db::Connection& c, int plantel);

// One line of a stored group.
struct LineaGrupoSEP {
    int linea = 0;        // idsep
    QString credencial;   // empty on a blank line
    QString control;      // empty on a blank line
    QDate inicio, termino, elaboracion;
    QString horario;
};
// The lines of a group, by line number.
QList<LineaGrupoSEP> LineasGrupoSEP(db::Connection& c, int plantel, int especialidad, const QString& grupo);

// ---- the payers ------------------------------------------------------------

// A payment of the area at the campus (a parent row, or one of its payments).
struct PagoGrupoSEP {
    qint64 folio = 0;
    QDate fecha;
    int numCobro = 0;
};
// A weekly tuition payment of the campus.
struct CobroGrupoSEP {
    qint64 folio = 0;
    QDate fecha;
    int semana = 0;
    int anio = 0;
};
// One live first-instalment payment of the area at the campus, with the
// student (who must have his `academia` row and its computing status), the
// group of this specialty he is on (empty when none; the newest when the
// table holds him on more than one) and what the operator weighs: his live
// payments of the campus and area by instalment, his live justifications of
// the campus (any area) and his weekly tuition payments of the campus,
// newest week first.
struct PagadorGrupoSEP {
    qint64 folio = 0;
    QString credencial;
    QDate fechaPago;
    QString grupo;
    QString estatus;
    QString nombres, apellidoPaterno, apellidoMaterno;
    QList<PagoGrupoSEP> pagos;
    QList<JustificacionArancel> justificaciones;
    QList<CobroGrupoSEP> cobros;
};
// The payers of a campus and specialty, newest folio first. A student with
// two live first-instalment payments is listed twice. One flight.
QList<PagadorGrupoSEP> PagadoresGrupoSEP(db::Connection& c, int plantel, int especialidad);

// ---- the rewrite ----------------------------------------------------------

struct SolicitudGrupoSEP {
    int plantel = 0;
    int especialidad = 0;
    // Manual entry: the typed control number and group number; otherwise the
    // chosen entry of the list. With the manual entry, `elegido` is the group
    // the list showed (empty when none): only that one may be rewritten.
    bool manual = false;
    QString control, numeroGrupo;
    QString elegido;
    QStringList credenciales;  // in the order chosen
    QDate inicio, termino, elaboracion;
    QString horario;
    QDate hoy;
    Estacion estacion;  // who forms the group: his role is checked by the save
};

struct ResultadoGrupoSEP {
    bool grabado = false;
    QString error;            // the refusal, nothing written
    NumeracionSEP numeracion;  // the numbering the group got
    int alumnos = 0;           // student lines written
    bool sinControl = false;   // refused for want of a control number to continue from: the manual entry is the way
};

// Numbers the group and rewrites its 25 lines in one transaction, the
// numbering and a new group's name read under the write lock of `tmpgensep`
// from the stored groups (bounded wait, so two workstations never number from
// the same highest control number nor name two new groups alike). A
// credential chosen twice takes one line. Refused, nothing written: a
// station that may not form groups (kSinPermisoGruposSEP, asked of the
// request's station), no student or more than 25, a bad manual entry, a new
// group whose name the specialty already holds, no control number to
// continue from, a sequence past 9999, control numbers that another group of
// the campus holds (named).
// Two round trips.
ResultadoGrupoSEP GrabarGrupoSEP(db::Connection& c, const SolicitudGrupoSEP& s);

// ---- the generation window's rules ------------------------------------------

// Who may form groups: the administrative console's filter for its entry
// "Crear Reportes para la SEP" (employee numbers below 400, not the products,
// coordinator and RP-attendance roles), checked in the action; never a
// station that names no operator (EstacionConOperador).
bool PuedeCrearGruposSEP(const Estacion& e);
extern const QString kSinPermisoGruposSEP;

// The end date a start date proposes: 365 days later (1 March 2011 gives
// 29 February 2012).
QDate TerminoGrupoSEP(const QDate& inicio);

// Whether the row just selected may stay: at most 25 rows, and a student
// already on a group only while that group is the one shown.
bool SeleccionPermitidaSEP(int seleccionados, const QString& grupoDeLaFila, const QString& grupoMostrado);

// The payer rows a stored group selects: for each of its student lines, the
// first row whose credential equals the line's (trimmed, without regard to
// case); blank lines select nothing, nor does a student no longer listed.
QList<int> FilasDelGrupoSEP(const QList<PagadorGrupoSEP>& pagadores, const QList<LineaGrupoSEP>& lineas);

}  // namespace kelba::sep
