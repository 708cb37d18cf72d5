#pragma once
// A student's tuition standing: the last week paid, the weeks owed up to the
// current week or paid in advance, the vacation weeks owed, and the calendar
// values from which a charge goes on writing weeks. Plain functions over
// plain values (no database, no window), so that every rule is testable on
// its own.
//
// Two standings share this one computation and differ on purpose: the
// tuition cashier's and the justification window's. What tells them apart
// is given as rules (ReglasSituacion::cajero(), ::justificacion()).
#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace kelba::tuition {

// One paid (or registered) week, as the header gives it.
struct SemanaPagada {
    int semana = 0;
    int anio = 0;
    QString movimiento;  // movement code of the week's latest row
    QDate fecha;         // date of that row
};

// Whether week `semana` of year `anio` is in the list.
bool semanaEnLista(const QList<SemanaPagada>& semanas, int anio, int semana);

// The student's two vacation weeks of the vacation year (bd1vac, bd2vac; the
// Easter week twice when one vacation week is configured).
struct SemanasVacaciones {
    int semana1 = 0;
    int semana2 = 0;
};

// The thresholds and rules that differ between the two standings.
struct ReglasSituacion {
    // A current week below this one belongs to the previous vacation year.
    int semanaAnioAnterior = 7;
    // A first vacation week numbered at or above this shortens the year by one.
    int vac1AcortaDesde = 30;
    // A second vacation week numbered at or above this shortens the year by one.
    int vac2AcortaDesde = 10;
    // A vacation week numbered below this lies in the following year.
    int vacSiguienteAnioBajo = 10;
    // Owed vacation weeks numbered above this are added back to a capped or
    // year-crossing count.
    int vacAdeudadaSobre = 10;
    // Vacation weeks numbered at or below this that are not owed are taken
    // off a year-crossing count.
    int vacNoAdeudadaHasta = 10;
    // How far the latest paid week steps back when it is the second vacation
    // week itself: two rows with two vacation weeks configured (cashier), or
    // two rows when the first vacation week is below 10 or at or above 40
    // (justification); one row otherwise.
    enum class PasosVac2 { PorSemanasConfiguradas, PorSemanaVac1 } pasosVac2 = PasosVac2::PorSemanasConfiguradas;
    int vac1PasoDobleBajo = 10;
    int vac1PasoDobleDesde = 40;
    // With the week before the vacation paid, the latest paid week is used
    // again also when only the second vacation week is owed.
    bool volverSiSoloVac2Adeudada = false;
    // The same-year count takes one week off when the first vacation week is
    // paid and lies ahead of the last paid week (one vacation week configured).
    bool correccionMismoAnio = true;
    // A vacation week written by a charge lies in the next calendar year when
    // the current week is past this one and the vacation week before it, in
    // the previous year in the opposite case (anioFilaVacacion).
    int umbralAnioFilaVacacion = 30;

    static ReglasSituacion cajero();
    static ReglasSituacion justificacion();
};

// The vacation year of the current week `semana` of year `anio`.
int anioVacaciones(int anio, int semana, const ReglasSituacion& reglas);

// The year written for vacation week `semanaVacacion` charged in week
// `semanaActual` of year `anio`: one year on when the current week is past
// the threshold and the vacation week before it, one year back in the
// opposite case, else `anio` (the threshold itself changes nothing).
int anioFilaVacacion(int anio, int semanaActual, int semanaVacacion, const ReglasSituacion& reglas);

// The calendar year that vacation week `semana` of vacation year `anioVac`
// lies in: a week numbered below the rules' threshold is of the next year.
int anioDeVacacion(int anioVac, int semana, const ReglasSituacion& reglas);

// A student's first school week, year * 100 + week (the week given to his
// first payment, that of his start of classes); 0 when unknown.
// Whether week `semana` of year `anio` lies before it: a vacation of a
// period before his start is not his to pay, and the week before such a
// vacation counts as settled. Nothing lies before an unknown start.
bool antesDelInicio(int anio, int semana, int inicioClases);

// Whether vacation week `semana` of vacation year `anioVac` is registered in
// `pagadas`: in the year the vacation tables give it (a week numbered below
// the rules' threshold lies in the following year), or in the year a charge
// made in week `semanaHoy` of `anioHoy` writes it (anioFilaVacacion), so that
// a vacation week charged once is not owed, nor offered, again. `anioHoy` 0:
// the first year only.
bool vacacionRegistrada(const QList<SemanaPagada>& pagadas, int anioVac, int semana, int anioHoy, int semanaHoy,
                        const ReglasSituacion& reglas);

// The tuition cashier's choice of computation: with vacation weeks when some
// are configured for the current week, never for a monthly payer.
bool usaRutaVacaciones(int numSemVac, int periodoPagoId);

struct EntradaSituacion {
    int anio = 0;               // year of the working date
    int periodo = 0;            // current week, or current month for a monthly payer
    bool mensual = false;       // the periods are months (monthly calendars)
    bool conVacaciones = false; // the computation with vacation weeks (weekly payers only)
    int numSemVac = 0;          // vacation weeks configured for the current week (1 or 2)
    int idStatus = 0;           // 4 (definitive drop) and 7 (graduated) are not counted
    int totalSPag = 0;          // weeks paid, as the header counts them
    std::optional<bool> pagado; // first payment settled (counts as one more payment)
    // Paid weeks, the latest first; at least one (the header always has one).
    QList<SemanaPagada> pagadas;
    // The student's vacation weeks; nullopt when the vacation year has no configuration.
    std::optional<SemanasVacaciones> vacaciones;
    bool vac1Adeudada = false;  // header Vac1 "NOT"
    bool vac2Adeudada = false;  // header Vac2 "NOT"
    int inicioClases = 0;       // his first school week (antesDelInicio); 0 unknown
    // Last period of a year in the student's calendar (the bdsema of the last
    // row by bdfini); nullopt when that year has no calendar.
    std::function<std::optional<int>(int anio)> ultimoPeriodo;
    ReglasSituacion reglas = ReglasSituacion::cajero();
};

struct SituacionColegiatura {
    // Something needed was missing (a year's calendar, any paid week): the
    // message says what; nothing below holds.
    QString error;
    bool calculada = false;  // false: status 4 or 7, shown as "N/A"
    int semanas = 0;         // weeks (months) owed, or in advance
    bool adelanto = false;   // `semanas` are in advance ("Colegiaturas de Adelanto:")
    int fila = 0;            // the paid week used, as an index into `pagadas`
    int ultimaPagada = 0;    // P: last week paid
    int anioVigencia = 0;    // its year
    QDate fechaUltima;       // date of its payment
    QString ultimoMovimiento;// its movement code (computation without vacation weeks only)
    int pagosHechos = 0;     // weeks paid, plus one for a settled first payment
    int ultimaSemana = 0;    // the bound week of a year the charge moves past
    int anioVacaciones = 0;
    int semvac1 = 0;
    int semvac2 = 0;
    bool vacpag1 = false;    // first vacation week owed
    bool vacpag2 = false;    // second vacation week owed
    int vacAdeudadas = 0;    // owed vacation weeks numbered above the threshold
    int anioVac2 = 0;        // year of the second vacation week, when compared
    QString detalleVacaciones;           // notice of owed vacation weeks
    bool sinConfiguracionVacaciones = false;  // show the missing-configuration message

    // "N/A", or the number of weeks.
    QString textoSemanas() const;
};

// "Aun no existe configuracion de vacaciones para este año, favor de solicitarlo"
QString textoSinConfiguracionVacaciones();

SituacionColegiatura CalcularSituacion(const EntradaSituacion& e);

}  // namespace kelba::tuition
