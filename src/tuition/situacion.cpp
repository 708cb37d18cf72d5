/*
 * Works out a student's tuition standing from plain values. CalcularSituacion first refuses an
 * empty paid list, then runs a Calculo, which takes either the simple path or the vacation path
 * according to conVacaciones. Either path picks one paid row as the last payment and counts the
 * weeks owed, or paid in advance, against the current period. Each year's last period comes from
 * the ultimoPeriodo callback; a year without a calendar throws SinCalendario, which is caught at
 * the top and turned into an error. The free helpers map weeks to vacation years and to row years
 * under the rules, which differ between cashier and justification.
 */
#include "tuition/situacion.h"

#include "students/academia.h"

#include <algorithm>

namespace kelba::tuition {

// Linear search over the list; an empty list gives false.
bool semanaEnLista(const QList<SemanaPagada>& semanas, int anio, int semana) {
    for (const SemanaPagada& s : semanas)
        if (s.anio == anio && s.semana == semana) return true;
    return false;
}

ReglasSituacion ReglasSituacion::cajero() { return ReglasSituacion{}; }

// Starts from the cashier defaults and overrides six fields; vac2AcortaDesde,
// vacSiguienteAnioBajo, vacAdeudadaSobre, vacNoAdeudadaHasta and the double-step bounds stay as in
// cajero().
ReglasSituacion ReglasSituacion::justificacion() {
    ReglasSituacion r;
    r.semanaAnioAnterior = 10;
    r.vac1AcortaDesde = 10;
    r.pasosVac2 = PasosVac2::PorSemanaVac1;
    r.volverSiSoloVac2Adeudada = true;
    r.correccionMismoAnio = false;
    r.umbralAnioFilaVacacion = 18;
    return r;
}

int anioVacaciones(int anio, int semana, const ReglasSituacion& reglas) {
    // With the cashier threshold of 7, week 5 of 2024 belongs to vacation year 2023, and week 7 to
    // 2024.
    return semana < reglas.semanaAnioAnterior ? anio - 1 : anio;
}

int anioFilaVacacion(int anio, int semanaActual, int semanaVacacion, const ReglasSituacion& reglas) {
    const int u = reglas.umbralAnioFilaVacacion;
    // With threshold 30, a charge in week 40 of 2024 for vacation week 2 writes 2025. Week 20 for
    // vacation week 45 writes 2023. A week equal to the threshold matches neither case.
    if (semanaActual > u && semanaVacacion < u) return anio + 1;
    if (semanaActual < u && semanaVacacion > u) return anio - 1;
    return anio;
}

int anioDeVacacion(int anioVac, int semana, const ReglasSituacion& reglas) {
    return semana < reglas.vacSiguienteAnioBajo ? anioVac + 1 : anioVac;
}

bool antesDelInicio(int anio, int semana, int inicioClases) {
    // Compares year*100+week: week 3 of 2024 gives 202403, which is before a start of 202410. A
    // start of 0 never has anything before it.
    return inicioClases > 0 && anio * 100 + semana < inicioClases;
}

bool vacacionRegistrada(const QList<SemanaPagada>& pagadas, int anioVac, int semana, int anioHoy, int semanaHoy,
                        const ReglasSituacion& reglas) {
    const int anioTabla = anioDeVacacion(anioVac, semana, reglas);
    if (semanaEnLista(pagadas, anioTabla, semana)) return true;
    // The second lookup is skipped when anioHoy is 0.
    return anioHoy > 0 && semanaEnLista(pagadas, anioFilaVacacion(anioHoy, semanaHoy, semana, reglas), semana);
}

// Period-of-payment id 2 never takes the vacation path, whatever numSemVac says.
bool usaRutaVacaciones(int numSemVac, int periodoPagoId) { return numSemVac >= 1 && periodoPagoId != 2; }

QString SituacionColegiatura::textoSemanas() const {
    return calculada ? QString::number(semanas) : QStringLiteral("N/A");
}

QString textoSinConfiguracionVacaciones() {
    return QStringLiteral("Aun no existe configuracion de vacaciones para este año, favor de solicitarlo");
}

namespace {

// Carries the year whose calendar was missing up to CalcularSituacion.
struct SinCalendario {
    int anio;
};

// Students whose status is in kTerminados still get their row shown, but calculada stays false and
// nothing is counted.
bool noSeCuenta(int idStatus) { return students::estatus::kTerminados.contiene(idStatus); }

class Calculo {
public:
    explicit Calculo(const EntradaSituacion& e) : e_(e) {}

    SituacionColegiatura correr() {
        if (e_.conVacaciones)
            conVacaciones();
        else
            simple();
        return s_;
    }

private:
    // The year's last period. A missing callback or a nullopt result throws, which abandons the
    // whole computation rather than counting with a guessed bound.
    int L(int anio) const {
        const std::optional<int> v = e_.ultimoPeriodo ? e_.ultimoPeriodo(anio) : std::nullopt;
        if (!v) throw SinCalendario{anio};
        return *v;
    }

    // The row used for the display: last week paid, its year and date.
    void tomarFila(int fila) {
        const SemanaPagada& u = e_.pagadas[fila];
        s_.fila = fila;
        s_.ultimaPagada = u.semana;
        s_.anioVigencia = u.anio;
        s_.fechaUltima = u.fecha;
        s_.pagosHechos = e_.totalSPag + (e_.pagado.value_or(false) ? 1 : 0);
    }

    void adeudo(int n) { s_.semanas = n; }
    void adelanto(int n) {
        s_.semanas = n;
        s_.adelanto = true;
    }

    // Paid into a later year: the rest of this year, every year between, and
    // the weeks of the year of the last payment.
    void adelantoAnios(int actual) {
        // Example: bound 52, current week 10, last payment week 5 two years ahead, middle year 52:
        // 42 + 52 + 5 = 99 in advance. ultima_ is left at the last middle year's bound.
        int n = ultima_ - actual;
        for (int y = e_.anio + 1; y <= s_.anioVigencia - 1; ++y) {
            ultima_ = L(y);
            n += ultima_;
        }
        adelanto(n + s_.ultimaPagada);
    }

    // Every year between the last payment's and this one, once each.
    int aniosIntermedios(int n) {
        // The loop is empty when the last payment is from the previous year.
        for (int y = s_.anioVigencia + 1; y <= e_.anio - 1; ++y) {
            ultima_ = L(y);
            n += ultima_;
        }
        return n;
    }

    void simple() {
        tomarFila(0);
        s_.ultimoMovimiento = e_.pagadas[0].movimiento;
        // The row and movement are already taken, so a terminated student still shows them.
        if (noSeCuenta(e_.idStatus)) return;
        s_.calculada = true;
        ultima_ = L(s_.anioVigencia);
        const int c = e_.periodo;
        const int P = s_.ultimaPagada;
        if (s_.anioVigencia == e_.anio) {
            // The current week is capped at the year's bound. With c = 20 and P = 25, d = -5, so 5
            // weeks in advance.
            const int d = std::min(c, ultima_) - P;
            d < 0 ? adelanto(-d) : adeudo(d);
        } else if (s_.anioVigencia > e_.anio) {
            adelantoAnios(c);
        } else {
            // Example: bound 52, P = 50, one middle year of 52, c = 3: 2 + 52 + 3 = 57 owed.
            adeudo(aniosIntermedios(ultima_ - P) + c);
        }
        s_.ultimaSemana = ultima_;
    }

    void conVacaciones() {
        const ReglasSituacion& r = e_.reglas;
        const int Y = e_.anio;
        const int W = e_.periodo;
        const QList<SemanaPagada>& filas = e_.pagadas;
        ultima_ = L(Y);
        int v = Y;
        // Early weeks take the previous year as the vacation year, and its bound.
        if (W < r.semanaAnioAnterior) {
            v = Y - 1;
            ultima_ = L(v);
        }
        s_.anioVacaciones = v;
        int pos = 0;
        const bool hayVac = e_.vacaciones.has_value();
        const int s1 = hayVac ? e_.vacaciones->semana1 : 0;
        const int s2 = hayVac ? e_.vacaciones->semana2 : 0;
        if (hayVac) {
            s_.semvac1 = s1;
            s_.semvac2 = s2;
            // Each vacation week at or beyond its threshold takes one week off the bound.
            if (s1 >= r.vac1AcortaDesde) --ultima_;
            if (e_.vac1Adeudada) {
                s_.detalleVacaciones = QStringLiteral("El alumno debe vacaciones (%1)").arg(s1);
                s_.vacpag1 = true;
                if (s1 > r.vacAdeudadaSobre) s_.vacAdeudadas = 1;
            } else {
                // The latest paid week against the second vacation week.
                s_.anioVac2 = s2 >= r.vacSiguienteAnioBajo ? v : v + 1;
                // Row 0 exists, because CalcularSituacion refuses an empty list before this runs.
                const SemanaPagada& u = filas[pos];
                if (u.anio == s_.anioVac2 && u.semana == s2) {
                    const bool doble = r.pasosVac2 == ReglasSituacion::PasosVac2::PorSemanasConfiguradas
                                           ? e_.numSemVac == 2
                                           : (s1 < r.vac1PasoDobleBajo || s1 >= r.vac1PasoDobleDesde);
                    // When the latest row is the second vacation week itself, it is stepped over,
                    // so the week before the vacation counts as last paid.
                    pos += doble ? 2 : 1;
                } else if (!(u.anio > s_.anioVac2 || (u.anio == s_.anioVac2 && u.semana > s2))) {
                    // A latest row before the second vacation week also steps one row back; a
                    // later row stays.
                    ++pos;
                }
            }
            if (e_.numSemVac == 1) {
                s_.vacpag2 = false;
            } else {
                if (s2 >= r.vac2AcortaDesde) --ultima_;
                if (e_.vac2Adeudada) {
                    s_.detalleVacaciones = s_.detalleVacaciones.isEmpty()
                                               ? QStringLiteral("El solo debe vacaciones (%1)").arg(s2)
                                               : s_.detalleVacaciones + QStringLiteral(" y la (%1)").arg(s2);
                    s_.vacpag2 = true;
                    if (s2 > r.vacAdeudadaSobre) ++s_.vacAdeudadas;
                }
            }
            // The week before the vacation, when paid (or before the student's
            // start, which owes nothing of that period), brings the latest
            // paid week back.
            const int k = (s1 == 1 || e_.numSemVac == 1) ? L(v) : s1 - 1;
            if (semanaEnLista(filas, v, k) || antesDelInicio(v, k, e_.inicioClases)) {
                // pos returns to row 0 when both vacation weeks share their owed state, or under
                // the justification rule when only the second is owed.
                if (s_.vacpag1 == s_.vacpag2 || (r.volverSiSoloVac2Adeudada && !s_.vacpag1 && s_.vacpag2)) pos = 0;
                if (!s_.vacpag1 && !s_.vacpag2) ultima_ = L(v);
            }
        } else {
            // No configuration for the vacation year: no vacation weeks at all.
            s_.sinConfiguracionVacaciones = true;
        }
        // Stepping back past the end of the list falls back to the latest row.
        if (pos >= filas.size()) pos = 0;

        tomarFila(pos);
        s_.ultimaSemana = ultima_;
        if (noSeCuenta(e_.idStatus)) return;
        s_.calculada = true;
        const int P = s_.ultimaPagada;
        if (s_.anioVigencia == Y) {
            // Past the bound, the count stops at the bound plus the owed vacation weeks numbered
            // above vacAdeudadaSobre.
            const int n = W > ultima_ ? ultima_ + s_.vacAdeudadas : W;
            const int d = n - P;
            if (d < 0)
                adelanto(-d);
            else if (r.correccionMismoAnio && W >= s1 && d > 0 && !s_.vacpag1 && P < s1 && e_.numSemVac == 1)
                adeudo(d - 1);
            else
                adeudo(d);
        } else if (s_.anioVigencia > Y) {
            adelantoAnios(W);
        } else {
            int n = aniosIntermedios(ultima_ - P + s_.vacAdeudadas) + W;
            if (hayVac) {
                // Vacation weeks at or below vacNoAdeudadaHasta that are not owed come off a
                // year-crossing count.
                if (!s_.vacpag1 && s1 <= r.vacNoAdeudadaHasta) --n;
                if (!s_.vacpag2 && s2 <= r.vacNoAdeudadaHasta) --n;
            }
            adeudo(n);
        }
        s_.ultimaSemana = ultima_;
    }

    const EntradaSituacion& e_;
    SituacionColegiatura s_;
    int ultima_ = 0;
};

}  // namespace

SituacionColegiatura CalcularSituacion(const EntradaSituacion& e) {
    // Both Calculo paths read row 0, so an empty list stops here with only the error set.
    if (e.pagadas.isEmpty()) {
        SituacionColegiatura s;
        s.error = QStringLiteral("El alumno no tiene semanas registradas; no se puede calcular su adeudo.");
        return s;
    }
    try {
        // Calculo holds a reference to e and lives only for this call.
        return Calculo(e).correr();
    } catch (const SinCalendario& x) {
        SituacionColegiatura s;
        s.error = QStringLiteral("No existe el calendario%1 del año %2; no se puede calcular el adeudo del alumno.")
                      .arg(e.mensual ? QStringLiteral(" mensual") : QString())
                      .arg(x.anio);
        return s;
    }
}

}  // namespace kelba::tuition
