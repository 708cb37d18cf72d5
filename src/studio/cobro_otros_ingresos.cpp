/*
 * Runs the other-income look-up. One batch reads the student, his history and the receipt lines.
 * The receipt lines are cached together with their campus, and the student is kept only when the
 * campus rule lets him through.
 */
#include "studio/cobro_otros_ingresos.h"

#include "core/limites.h"
#include "cashier/plantel_alumno.h"
#include "session/general.h"

namespace kelba::studio {

CobroOtrosIngresos::Consulta CobroOtrosIngresos::consultar(db::Connection& c, const QString& credencial, int plantel,
                                                           bool libre, const QTime& hora) {
    RevisarBusqueda(QStringLiteral("Credencial"), credencial);
    const QString cred = credencial.trimmed();
    // The student, his history and the campus's receipt lines in one flight.
    const QList<db::StatementResult> leido =
        c.batch({SentenciaAlumnoOtrosIngresos(cred), SentenciaHistorialOtrosIngresos(cred), sentenciaRazon(plantel)});
    // Cached before the answer is decided, so razon() can reuse these lines even when the student
    // is missing or refused.
    razon_ = razonDe(leido[2].rows);
    razonPlantel_ = plantel;
    razonLeida_ = true;
    const auto a = AlumnoOtrosIngresosDe(leido[0].rows);
    // Cleared before the checks, so a failed look-up never leaves the previous student or history
    // behind.
    olvidarAlumno();
    if (!a) return Consulta::NoExiste;
    if (!cashier::PlantelPermitido(a->bdplan, plantel, libre)) {
        plantelRechazado_ = a->bdplan;
        return Consulta::PlantelAjeno;
    }
    alumno_ = a;
    historial_ = leido[1].rows;
    elegirTurno(hora);
    return Consulta::Encontrado;
}

void CobroOtrosIngresos::olvidarAlumno() {
    alumno_.reset();
    historial_ = db::Recordset();
}

void CobroOtrosIngresos::elegirTurno(const QTime& hora) { turno_ = TurnoDeHora(hora); }

std::optional<LineasRazon> CobroOtrosIngresos::razon(db::Connection& c, int plantel) const {
    // Reuses the cache only for the same campus. For example, after a look-up at campus 3,
    // razon(c, 5) reads campus 5 again.
    return razonLeida_ && razonPlantel_ == plantel ? razon_ : leerRazon(c, plantel);
}

}  // namespace kelba::studio
