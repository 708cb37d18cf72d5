#pragma once
// The rules of the weekly maintenance, as plain functions over plain values:
// the weeks a student owes, the programme he is tallied in, the teacher
// reset near the debt threshold, the drop for debt, and the tallies of the
// campus's weekly balance row. The pass (mantenimiento.h) reads the values
// from the database and writes what these functions decide.
#include "core/money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace kelba::lifecycle {

// The last counted payment of a student and how many he has.
struct UltimoPago {
    int n = 0;                   // counted payment rows (the rules tell 0, 1 and more)
    int semana = 0;              // wL: its week
    std::optional<int> anio;     // yL: its year (nullopt: the row has none)
    QString codigo;              // cL: its movement code, trimmed
    QDate vigencia;              // its validity date (null when none)
    int semanaAnterior = 0;      // wP: the week of the row before it (wL with a single row)
};

// The maintenance's week: the date d, its calendar year Y, the school week S
// that contains it and that week's first and last day.
struct SemanaMantenimiento {
    QDate fecha;
    int anio = 0;
    int semana = 0;
    QDate inicio;
    QDate fin;
    int mes = 0;  // the school month that holds the date (monthly calendars); 0 when none does
};

// Weeks owed from the year of the last payment (negative: paid in advance):
// 50 two years back or more, (U - wL) + S in the previous year, S - wL in
// the year, 0 in a later year.
int SemanasAdeudadasPorAnio(int anioPago, int semanaPago, int anio, int ultimaSemanaAnioAnterior, int semana);

// A monthly payer's rows hold months: what he owes is counted as the weeks
// are, in months (the date's school month, the previous year's last month),
// as the tuition cashier counts it; nullopt when no monthly calendar holds
// the date or the last payment has no year (the student is left as he is).
std::optional<int> MesesAdeudados(const UltimoPago& pago, int plantel, const SemanaMantenimiento& s,
                                  int ultimoMesAnioAnterior);

// Only a week 53 asks for the week of the row before the last (paying up to
// week 52 does not cover it): the reads leave that row out otherwise.
bool SemanaAnteriorCuenta(const SemanaMantenimiento& s);

// The weekly pass's weeks owed for one student of `plantel`, with the
// campus-3 validity rule and the week-53 rule; nullopt when the last payment
// has no year (the student is left as he is).
std::optional<int> SemanasAdeudadas(const UltimoPago& pago, int plantel, const SemanaMantenimiento& s,
                                    int ultimaSemanaAnioAnterior);

// The programme a student is tallied in (the BalanceDetallado codes).
enum class Programa { Ninguno = -1, Belleza = 0, Computacion = 1, Chef = 2 };
// The first course-start register that holds the student at his campus.
enum class Registro { Ninguno, Computacion, Belleza, Chef };

// By career codes: 50 or more in bdcarr is chef; 30..35 in bdCarrBeza or
// bdcarr is beauty; anything else computing.
Programa ProgramaPorCarrera(int bdcarr, int bdCarrBeza);
// Students enrolled from 2007 on (or without an enrolment date) by the
// registers, and by career codes when no register holds them, their last
// payment is not the first payment and they have more than one payment;
// earlier students by career codes.
Programa ClasificarPrograma(const QDate& bdfalt, Registro registro, const UltimoPago& pago, int bdcarr, int bdCarrBeza);

// Teacher-1 reset band: T - 3 <= A <= T + 1.
bool EnBandaReinicio(int adeudo, int umbral);
// Drop for debt: A >= T + 2, only when the last counted payment is the first
// payment or the only one.
bool BajaPorAdeudo(int adeudo, int umbral, const UltimoPago& pago);

// ---- the weekly balance row ---------------------------------------------

struct FilaBalance {
    int bdplan = 0, bdsema = 0, bdavig = 0;
    int bdalta = 0, bdinsc = 0, bdrein = 0, bdegre = 0, bdegreBeza = 0, bdegreComp = 0;
    int bdbvol = 0, bdbad = 0, bdbad2 = 0, bdcorr = 0, bdcole = 0;
    Money bdimpo;
    int bdjust = 0, bddeu1 = 0, bddeu2 = 0, bddeu3 = 0;
    int bdCorriBeza = 0, bdAltBeza = 0, bdDeudBeza1 = 0, bdDeudBeza2 = 0, bdDeudBeza3 = 0;
    int bdBajVolBeza = 0, bdBajAdeuBeza = 0;
    int bdAltComp = 0, bdCorriComp = 0, bdDeudComp1 = 0, bdDeudComp2 = 0, bdDeudComp3 = 0;
    int bdBajVolComp = 0, bdBajAdeuComp = 0, bdBajVolProm = 0, bdBajVolPromBeza = 0, bdBajVolPromComp = 0;
    int bdAltChef = 0, bdCorriChef = 0, bdDeudChef1 = 0, bdDeudChef2 = 0, bdDeudChef3 = 0;
    int bdBajVolChef = 0, bdBajVolPromChef = 0, bdegreChef = 0;

    // The 44 columns of `balance`, in the order of the insert.
    static const QStringList& columnas();
    // The values in that order (bdimpo as a decimal text).
    QVariantList valores() const;
    bool operator==(const FilaBalance&) const = default;
};

// Tallies one classified student owing `adeudo` weeks: up to date (<= 0),
// 1, 2, or 3 to 15 weeks, in the general and the programme's columns;
// nothing above 15 weeks or without a programme.
void SumarAlumno(FilaBalance& fila, Programa programa, int adeudo);

// What the balance counts in `academia` and `cobros` for the week.
struct ConteosSemana {
    int inscritos = 0;          // bdfsis in the week
    int reingresos = 0;         // bdfrsi
    int egresados = 0;          // bdfegr
    int egresadosBeza = 0;      // ... with a beauty career code
    int bajasVol = 0;           // bdfbaj, voluntary, four statuses 4
    int bajasVolBeza = 0;
    int bajasVolChef = 0;
    int bajasVolProm = 0;       // voluntary with status 3 (promotion)
    int bajasVolPromBeza = 0;
    int bajasVolPromChef = 0;
    int bajasVolTodas = 0;      // voluntary drops whatever the status (older window)
    int colegiaturas = 0;       // 'C' rows collected in the week
    Money importe;              // their amount
    int justificadas = 0;       // 'JUSTIF' rows
};

// Puts the counts and the differences (computing = all - beauty - chef, and
// bdalta) into the row after its students were tallied.
void AplicarConteos(FilaBalance& fila, const ConteosSemana& c);

// ---- the older maintenance window ----------------------------------------

// The older window's weeks owed: the four cases only; nullopt without a year.
std::optional<int> SemanasAdeudadasAnterior(const UltimoPago& pago, int anio, int ultimaSemanaAnioAnterior, int semana);
// Its debt tallies count students with two or more payments whose last one
// is not the first payment.
bool CuentaEnDeudaAnterior(const UltimoPago& pago);
// Which of the campus's three debt tallies (0: 1 week, 1: 2 weeks, 2: 3 or 4
// weeks) a student owing `adeudo` weeks falls in; -1 for none.
int TallyDeudaAnterior(int adeudo);
// Its drop for debt: every student owing T + 2 weeks or more.
bool BajaAnterior(int adeudo, int umbral);
// Up to date in its balance: the last payment in a later year than the
// balance year, or in that year for week S or later.
bool AlCorrienteAnterior(const UltimoPago& pago, int anioBalance, int semana);

}  // namespace kelba::lifecycle
