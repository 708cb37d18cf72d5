#pragma once
// Re-enrolment: a student who stopped paying comes back. The rules (the last
// week he paid, with the step back over paid vacation weeks; the week he
// comes back at; what each type of re-enrolment and kind of charge writes)
// are plain functions; the look-up reads and the recording are functions over
// a connection, so that several workstations (tests: threads) work at once.
#include "cashier/grabar_obra.h"
#include "cashier/guardia_pagos.h"
#include "cashier/recibo35.h"
#include "core/iva.h"
#include "core/money.h"
#include "core/negativa.h"
#include "platform/db/db.h"
#include "session/estacion.h"
#include "tuition/cobros_tabla.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <functional>
#include <optional>
#include <stdexcept>

namespace kelba::lifecycle {

// ---- the last paid week ----------------------------------------------------

struct SemanaAnio {
    int anio = 0;
    int semana = 0;
    bool operator==(const SemanaAnio&) const = default;
    // "2012-45", as the window shows it and `reingresos`.`bdsant` keeps it.
    QString texto() const;
};

// A vacation table's row of one year: its first and second vacation weeks;
// a week below 10 lies in the following year.
struct FilaVacaciones {
    int bdanov = 0;
    int bd1vac = 0;
    int bd2vac = 0;
};

// Thresholds of the vacation check: the last weeks of a year (43 on) and its
// first weeks (below 18).
inline constexpr int kSemanaFinDeAnio = 43;
inline constexpr int kSemanaInicioDeAnio = 18;
inline constexpr int kVacacionSiguienteAnio = 10;

// Whether the last counted row (year y, week w) is checked against the
// vacation weeks on a working date of year `anio` and school week `semana`:
// at the end of a year for a row of that year's end (or later), or at the
// start of a year for a row of its first weeks or of the end of the year before.
bool RevisaVacaciones(SemanaAnio ultima, int anio, int semana);
// The year of the vacation row read for that row: the year before for a row
// of the first weeks of a year, else the row's year.
int AnioVacacionesReingreso(SemanaAnio ultima);

inline const QString kAvisoPagoDosVacaciones = QStringLiteral("PAGO LAS 2 SEMANAS DE VACACIONES");
inline const QString kAvisoPagoPrimeraVacacion =
    QStringLiteral("PAGO LA PRIMERA DE VACACIONES,<H 2> DEBE LA SEGUNDA DE VACACIONES");
inline const QString kAvisoDebeDosVacaciones = QStringLiteral("DEBE LAS 2 SEMANAS DE VACACIONES");
// The marquee's text for a notice.
QString MarcadoAvisoReingreso(const QString& aviso);

struct UltimaPagada {
    SemanaAnio semana;            // the last paid week
    QString aviso;                // vacation notice; empty when none
    bool sinConfiguracion = false;  // the check applied, but the year has no vacation row
};

// The last paid week of a student from his counted rows (at least the last
// three, oldest first, in order of year then week). When the vacation check
// applies, the row of the vacation year is asked of `vacaciones`: a last row
// that is the second vacation week steps back two rows, the first vacation
// week one row; a row reached that is the week before the vacation takes the
// last row again (a student who paid up to the vacation keeps the paid
// vacation week). A step back never goes before the first row given.
// `filas` empty: nullopt (the student never paid a counted week).
std::optional<UltimaPagada> UltimaSemanaPagada(const QList<SemanaAnio>& filas, int anio, int semana,
                                              const std::function<std::optional<FilaVacaciones>(int anio)>& vacaciones);

// ---- the week of re-enrolment ----------------------------------------------

// Week 53 of 2005 is never a week of re-enrolment, whatever its calendar holds.
bool SemanaReingresoExcluida(int anio, int semana);
// The week chosen against the last paid week: refused when it is not after
// it in the same year, or (on a working date after 2009) in an earlier year.
bool OrdenReingresoValido(int anioHoy, SemanaAnio elegida, SemanaAnio ultimaPagada);
// The first day of the week of re-enrolment from the calendar of its year,
// read in one flight with the statements `junto` (their results go to
// `resultados`): nullopt when the week is excluded, the year has no calendar
// table or the week has no row.
std::optional<QDate> InicioSemanaReingreso(db::Connection& c, SemanaAnio semana, const QList<db::Statement>& junto = {},
                                           QList<db::StatementResult>* resultados = nullptr);

// ---- what a re-enrolment writes --------------------------------------------

enum class TipoReingreso { Escuela = 0, Asesor = 1, Marketing = 2 };
enum class TipoCobro { Cobro, Justificacion, Abono };

struct MovimientoReingreso {
    QString bdcome;        // movement code of the `cobros` row
    QString serieFolio;    // counter column of the folio; empty: folio 0
    bool abono = false;    // the amount is the partial amount
    bool descripcion = false;  // the description goes into `bddesc`
    bool recibo = false;   // the receipt is sent (else discarded)
    bool registro = false; // a `reingresos` row is written
};
// The type of re-enrolment and the kind of charge, with the folio type of the
// day and shift: "C" (ESCUELA, MARKETING) or "CRA" (ASESOR) for a COBRO,
// "ABOC" for an ABONO, "JUSTIF" for a JUSTIFICACION; ASESOR takes its folio
// from `folioIns`, the others from bdfoli + folio type; a JUSTIFICACION
// takes none, sends no receipt and writes no `reingresos` row.
MovimientoReingreso Movimiento(TipoReingreso tipo, TipoCobro cobro, int tipoFolio);
// The adviser field a type leaves: "ESCUELA", what was typed, "RECUPERACION".
QString AsesorDeTipo(TipoReingreso tipo, const QString& tecleado);

// ---- look-up ---------------------------------------------------------------

struct AlumnoReingreso {
    QString bdcred;
    QString bdstat;           // status name of the computing status
    QString nombre;           // paternal, maternal surname and given names
    QString bdhvac;           // vacation-schedule code
    bool abonoPendiente = false;
    QList<SemanaAnio> ultimas;  // the last three counted rows, oldest first
    std::optional<Money> colegiaturaEscuela;  // `parametros`.`bdcole`
    cashier::PagosAlumno pagos; // his rows as the paid-week guard reads them
};
// The student in one round trip: nullopt when `academia` (with a status of
// `estatus`) or `alumnos` has no row of the credential; then only
// `abonoPendiente` is known, in `pendiente` when given. Counted rows leave
// out open and vacation instalments and the rows of cancelled receipts and
// first payments.
std::optional<AlumnoReingreso> LeerAlumnoReingreso(db::Connection& c, const QString& credencial, bool* pendiente = nullptr);
// The row of year `anio` of the vacation table of a schedule code; nullopt
// when the code names no table or the year has no row.
std::optional<FilaVacaciones> LeerVacaciones(db::Connection& c, const QString& codigo, int anio);

// ---- recording -------------------------------------------------------------

struct Reingreso {
    QString credencial;
    Estacion estacion;       // who, his campus (and whether it is free), the working date, the
                             // session time, its shift and the folio type of the day and shift
    TipoReingreso tipo = TipoReingreso::Escuela;
    TipoCobro cobro = TipoCobro::Cobro;
    QString asesor;          // adviser field
    SemanaAnio ultimaPagada; // before the re-enrolment
    SemanaAnio semana;       // of re-enrolment
    QDate inicioSemana;      // first day of that week
    Money colegiatura;       // weekly tuition
    Money abono;             // partial amount (ABONO)
    QString descripcion;     // as typed
    QString titular;         // who takes the campus lock
    // What the look-up read of his rows (the paid-week guard compares).
    std::optional<cashier::PagosAlumno> visto;
};

// A re-enrolment refused inside its transaction: nothing was recorded.
class ReingresoRechazado : public Negativa {
public:
    using Negativa::Negativa;
};

// What the receipt is drawn from, read inside the recording's transaction.
struct DatosReciboReingreso {
    qint64 folio = 0;
    std::optional<LineasRazon> razon;  // the campus's receipt lines
    std::optional<TasaIva> iva;        // the rate of `iva` (none without a row)
};

// Records the re-enrolment in one transaction of `c`: the campus lock (taken
// with the first statement, freed with the last, waiting at most the
// connection's lock wait), the paid-week guard (the student held and read
// again: his week of re-enrolment already validly paid, or his rows changed
// since `visto`, refuse with cashier::PagoRechazado and nothing stays
// written), the folio of its series (shared allocator), the
// student active again with the tuition and the re-enrolment dates, the
// `cobros` row, and the `reingresos` row (added, or updated on the student
// and last paid week): the campus lock, the student, the folio counter, the
// order of every save. `dentro` runs inside the transaction once everything
// is written (the receipt is drawn there; the caller sends it after this
// returns; a deadlock or serialization failure runs the save once more,
// db::retryOnceOnConflict, and `dentro` again with that run's folio: it
// draws afresh). The body of the one call that runs a money save
// (cashier::GrabarObra): its result is the folio (0 for a JUSTIFICACION).
// A lock held by another is waited for (the try rolled back, bounded), then
// a busy lock throws
// server::CandadoOcupado, a student without `academia` row
// ReingresoRechazado, a student of another campus (unless the campus is free)
// cashier::PlantelAjeno, a tuition or instalment of 0 or less, or a text
// longer than its column, ValorRechazado before anything is sent; any failure
// rolls everything back, lock included.
db::Commit<qint64> GrabarReingreso(db::SaveTx& t, const Reingreso& r,
                                   const std::function<void(const DatosReciboReingreso&)>& dentro = {});
// What the operator typed of it (tuition, instalment, description, adviser),
// refused in the save's own words (ValorRechazado): checked before the
// window's question (cashier::Obra::revisar, by the settling before it), and
// again by GrabarReingreso.
void RevisarCapturaReingreso(const Reingreso& r);
// What a re-enrolment writes and for whom, for the one call that runs it
// (cashier::GrabarObra): a student's re-enrolment, by his credential, of
// that week, kind and amount (TrabajoReingreso).
inline const cashier::TipoObra kObraReingreso{QStringLiteral("reingreso"), QStringLiteral("el reingreso"),
                                              QStringLiteral("vuelve a reingresarlo"), tuition::VigenteRecibo, {}, {},
                                              std::nullopt, cashier::TipoObra::AlRepetir::Pregunta};
QString TrabajoReingreso(const Reingreso& r);
// The same in the operator's words (cashier::Obra::trabajoTexto): "la semana
// 30 del 2025 por $400.00", "un abono a la semana 30 del 2025 por $150.00", "la
// semana 30 del 2025, justificada".
QString TextoTrabajoReingreso(const Reingreso& r);

}  // namespace kelba::lifecycle
