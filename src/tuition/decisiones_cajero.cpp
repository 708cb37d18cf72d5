/*
 * Decision helpers for the tuition cashier: each takes plain values, touches no database or
 * widget, and returns a code, a text or a small result struct. They read the `ConfigCajero`,
 * `CuotaVacaciones` and `AbonoAbierto` values that the cashier's batched reads produce.
 */
#include "tuition/decisiones_cajero.h"

#include "cashier/codigos.h"

#include <cstdlib>

namespace kelba::tuition {

namespace codigo = cashier::codigo;

QString ClaveCajero(const QString& credencial) { return credencial.trimmed().toUpper(); }

QString CodigoAbono(bool abonoVacaciones) { return abonoVacaciones ? codigo::AVAC : codigo::ABOC; }

// Without vacconfig, `preguntar` stays nullopt; with semPreguntaLimite 10, week 10 gives true and
// week 11 false.
VacacionesDeSemana VacacionesDeLaSemana(const ConfigCajero& config, int semana, bool abonoVacaciones) {
    VacacionesDeSemana v;
    v.semanas = config.hayVacconfig ? config.numSemVac : 0;
    if (config.hayVacconfig) v.preguntar = semana <= config.semPreguntaLimite;
    // An instalment of vacations counts one vacation week at least.
    if (v.semanas == 0 && abonoVacaciones) v.semanas = 1;
    return v;
}

bool EsMensual(int periodoPagoId) { return periodoPagoId == 2; }

bool AltaNoEscuela(const QString& gerente) { return gerente.trimmed().toUpper() != QLatin1String("ESCUELA"); }

QString TextoFechaUltimoPago(const QDate& fecha) {
    return fecha.isValid() ? fecha.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// Uncalculated standing is always false; anioVigencia 20 against anio 22 differs by 2, so true; a
// difference of 1 is false.
bool UltimaSemanaDelAnioVigencia(const SituacionColegiatura& st, int anio) {
    return st.calculada && std::abs(st.anioVigencia - anio) >= 2;
}

AvisoCuotas AvisoCuotasVacaciones(const QList<CuotaVacaciones>& cuotas, const QDate& fechaAlta) {
    AvisoCuotas a;
    // Programmes are kept in the order given; the first 2012 hit returns at once, its line
    // included and later programmes left out.
    for (const CuotaVacaciones& cuota : cuotas) {
        // A programme whose last day to pay came before he enrolled was
        // never his to pay.
        if (fechaAlta.isValid() && cuota.limite.isValid() && cuota.limite < fechaAlta) continue;
        a.detalle += QStringLiteral("<H 2> ") + cuota.descripcion + QStringLiteral("--Adeudo$") +
                     cuota.adeudo.textoPesos();
        const QString d = cuota.descripcion.trimmed();
        // An invalid `fechaAlta` has year 0 in QDate, so it passes the `< 2013` test.
        if (fechaAlta.year() < 2013 &&
            (d == QLatin1String("Vacaciones1_2012") || d == QLatin1String("Vacaciones2_2012")) &&
            cuota.adeudo > Money()) {
            a.adeudaVacaciones2012 = true;
            return a;
        }
    }
    return a;
}

QString MarcadoAviso(const QString& detalle, bool conVacaciones) {
    if (detalle.isEmpty()) return QString();
    return (conVacaciones ? QStringLiteral("<H 1>A V I S O<H 2> ") : QStringLiteral("<H 1>V A C A C I O N E S<H 2> ")) +
           detalle;
}

MensajeAbono MensajeAbonoAbierto(const AbonoAbierto& a) {
    const bool vac = a.codigo == codigo::AVAC;
    return {QStringLiteral("IMPORTE DE ABONOS: $") + a.cobrado.textoPesos() + QStringLiteral("  SEMANA: ") +
                QString::number(a.semana),
            QStringLiteral(" ABONOS DE **") + (vac ? QStringLiteral("VACACIONES") : QStringLiteral("COLEGIATURA")) +
                QStringLiteral("**")};
}

bool AbonoAlBuscar(Money abonado, bool abonoVacaciones) { return abonado > Money() || abonoVacaciones; }

// Both zero means no first payment is on file, so the working week and the standing's year are
// used.
SemanaPrimerPago SemanaDelPrimerPago(int icSpag, int icAvig, int semanaActual, int anioVigencia) {
    if (icSpag == 0 && icAvig == 0) return {semanaActual, anioVigencia};
    return {icSpag, icAvig};
}

bool AlumnoCobrable(const QString& credencialMostrada, const QString& textoSemanas, bool movimientoHabilitado,
                    const QString& cajaCredencial) {
    return !credencialMostrada.isEmpty() && !textoSemanas.isEmpty() && textoSemanas != QLatin1String("N/A") &&
           movimientoHabilitado && ClaveCajero(cajaCredencial) == credencialMostrada;
}

// Examples: 0 gives Abono, 56 gives FueraDeRango, -1 gives FueraDeRango.
PedidoCobro PedidoDeSemanas(int semanas, bool abono) {
    // 0 weeks is an instalment (the group console types it), as the check
    // boxes ask for one.
    if (abono || semanas == 0) return PedidoCobro::Abono;
    if (semanas < 1 || semanas > kMaxSemanasCajero) return PedidoCobro::FueraDeRango;
    return PedidoCobro::Semanas;
}

bool SinVacacionesPorCobrar(bool vacpag1, bool vacpag2, bool abonoVacaciones) {
    return !vacpag1 && !vacpag2 && abonoVacaciones;
}

// Mode 2 only for a non-monthly payer with the vacations box ticked: period 1 and ticked gives 2,
// period 2 ticked gives 1.
int ModoAbono(int periodoPagoId, bool abonoVacaciones) { return (periodoPagoId > 1 || !abonoVacaciones) ? 1 : 2; }

// Only exact equality yields "C"; any other amount gets the mode's instalment code.
QString CodigoFilasAbono(Money importe, Money adeudoAnterior, int modo) {
    // An instalment that pays the whole debt completes the week: its row stays "C".
    if (importe == adeudoAnterior) return codigo::C;
    return modo == 1 ? codigo::ABOC : codigo::AVAC;
}

bool OfrecerVacaciones(EstadoAbono estado, int semanaAbonoVacaciones) {
    return estado == EstadoAbono::Vacaciones || (estado == EstadoAbono::Liquidado && semanaAbonoVacaciones == 0);
}

// A nonzero instalment amount overrides both tuitions.
Money ImporteSemana(Money abono, bool vacacion, Money colegiatura, Money colegiaturaVacaciones) {
    if (!abono.esCero()) return abono;
    return vacacion ? colegiaturaVacaciones : colegiatura;
}

cashier::ClaseTotales ClaseDeTotales(bool abono) {
    return abono ? cashier::ClaseTotales::Abono : cashier::ClaseTotales::Colegiatura;
}

bool EfectivoAceptado(const cashier::RespuestaEfectivo& r, Money total) { return r.aceptado && r.efectivo >= total; }

std::optional<QString> AbonosQueCierra(const QString& codigoFilas, bool abono, bool abonoVacaciones) {
    if (codigoFilas == codigo::C && abono) return CodigoAbono(abonoVacaciones);
    return std::nullopt;
}

// The instalment week is not counted as paid: adeudo 3, pagadas 1 and an instalment gives
// restantes 3, without one 2; an advance payment always congratulates and never prints a pass.
DesenlaceCobro DesenlaceDelCobro(int adeudo, int pagadas, bool abono, bool adelanto) {
    DesenlaceCobro d;
    d.restantes = adeudo - pagadas + (abono ? 1 : 0);
    d.felicidades = adelanto || d.restantes <= 0;
    d.conPase = d.restantes > 0 && !adelanto;
    return d;
}

}  // namespace kelba::tuition
