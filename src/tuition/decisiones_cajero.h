#pragma once
// The tuition cashier's decisions as plain functions: plain values in, the
// decision out, no database and no window. The controller (cajero_colegiatura.h)
// reads, asks these, and shows or saves what they decide; each is tested on
// its own with a table of named cases.
#include "cashier/efectivo.h"
#include "cashier/totales_recibo.h"
#include "core/money.h"
#include "tuition/datos_cajero.h"
#include "tuition/situacion.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace kelba::tuition {

// ---- the look-up ---------------------------------------------------------------

// A credential as the cashier compares it: trimmed, in capitals.
QString ClaveCajero(const QString& credencial);

// The instalment code of a charge: of vacations ("AVAC") when "Abono a
// Vacaciones" is ticked, else of tuition ("ABOC").
QString CodigoAbono(bool abonoVacaciones);

// The vacation weeks the working week counts, and whether a charge asks
// before it writes a vacation week.
struct VacacionesDeSemana {
    int semanas = 0;  // 0 without a configuration (1 when "Abono a Vacaciones" is ticked)
    // From the configuration's last week to ask; nullopt without a
    // configuration (what the previous look-up left stays).
    std::optional<bool> preguntar;
};
VacacionesDeSemana VacacionesDeLaSemana(const ConfigCajero& config, int semana, bool abonoVacaciones);

// A monthly payer: his career's programme is of type 2.
bool EsMensual(int periodoPagoId);

// An enrolment not of the school type: its manager is not "ESCUELA".
bool AltaNoEscuela(const QString& gerente);

// The date of the last payment as the header shows it ("Fecha de
// Registro:"): day first, dd/MM/yyyy, whichever path counted the standing
// and whatever type the column has on either backend, so that two students
// of the same day read alike; empty without one.
QString TextoFechaUltimoPago(const QDate& fecha);

// Whether the charge's bound week is that of the year of the last week paid:
// a count that ran over whole years left the bound of another year.
bool UltimaSemanaDelAnioVigencia(const SituacionColegiatura& st, int anio);

// What the vacation programmes owed say, in the marquee's markup: each
// programme still owed, but one whose last day to pay came before the
// enrolment (it was never his to pay). A 2012 vacation still owed by a student
// enrolled before 2013 stops the look-up.
struct AvisoCuotas {
    QString detalle;
    bool adeudaVacaciones2012 = false;
};
AvisoCuotas AvisoCuotasVacaciones(const QList<CuotaVacaciones>& cuotas, const QDate& fechaAlta);

// The marquee of a notice: "A V I S O" on the vacation path, "V A C A C I O N E S"
// for the programmes owed; empty without a detail.
QString MarcadoAviso(const QString& detalle, bool conVacaciones);

// The message that shows one open instalment.
struct MensajeAbono {
    QString texto;
    QString titulo;
};
MensajeAbono MensajeAbonoAbierto(const AbonoAbierto& a);

// Whether the look-up goes on to charge an instalment: something is already
// paid in instalments, or "Abono a Vacaciones" is ticked.
bool AbonoAlBuscar(Money abonado, bool abonoVacaciones);

// The week and year the first-payment dialog charges: those of his first
// payment, or the working week and the year of the standing when none is on
// file.
struct SemanaPrimerPago {
    int semana = 0;
    int anio = 0;
};
SemanaPrimerPago SemanaDelPrimerPago(int icSpag, int icAvig, int semanaActual, int anioVigencia);

// ---- the charge ------------------------------------------------------------------

// Whether the screen shows a student that may be charged: a student looked
// up, a standing counted (not "N/A"), the movement frame enabled, and the
// credential box still naming him.
bool AlumnoCobrable(const QString& credencialMostrada, const QString& textoSemanas, bool movimientoHabilitado,
                    const QString& cajaCredencial);

// What Enter on a number of weeks asks for: 0 (or a ticked box) is an
// instalment; otherwise 1 to kMaxSemanasCajero weeks.
inline constexpr int kMaxSemanasCajero = 55;
enum class PedidoCobro { Semanas, Abono, FueraDeRango };
PedidoCobro PedidoDeSemanas(int semanas, bool abono);

// An instalment of vacations asked for with no vacation week owed.
bool SinVacacionesPorCobrar(bool vacpag1, bool vacpag2, bool abonoVacaciones);

// The instalment dialog's mode: 1 tuition (a monthly payer's always), 2 vacations.
int ModoAbono(int periodoPagoId, bool abonoVacaciones);

// The code of an instalment's rows: "C" when it pays the whole debt (the
// week is complete), else that of its mode ("ABOC" 1, "AVAC" 2).
QString CodigoFilasAbono(Money importe, Money adeudoAnterior, int modo);

// What the look-up found of the instalments, for the vacation weeks offered:
// settled (2: no first payment owed), or the instalment being charged
// (1 tuition, 0 vacations).
enum class EstadoAbono { Vacaciones = 0, Colegiatura = 1, Liquidado = 2 };
// Whether the charge offers the vacation weeks: an instalment of vacations,
// or a settled student without an open vacation instalment.
bool OfrecerVacaciones(EstadoAbono estado, int semanaAbonoVacaciones);

// The amount of one row: the instalment's amount, else the week's tuition
// (the vacation-week tuition for a vacation week).
Money ImporteSemana(Money abono, bool vacacion, Money colegiatura, Money colegiaturaVacaciones);

// The totals of the receipt: an instalment is its own subtotal, without a tax split.
cashier::ClaseTotales ClaseDeTotales(bool abono);

// The cash dialog's answer takes the charge on: accepted, and at least the total.
bool EfectivoAceptado(const cashier::RespuestaEfectivo& r, Money total);

// The instalment code whose open rows the charge closes: an instalment
// that completes its week ("C") closes those of its kind.
std::optional<QString> AbonosQueCierra(const QString& codigoFilas, bool abono, bool abonoVacaciones);

// What the receipt and the commitment pass say after the charge: the weeks
// still owed, congratulations (paid up or in advance) and whether a pass is
// printed (weeks still owed).
struct DesenlaceCobro {
    int restantes = 0;
    bool felicidades = false;
    bool conPase = false;
};
DesenlaceCobro DesenlaceDelCobro(int adeudo, int pagadas, bool abono, bool adelanto);

}  // namespace kelba::tuition
