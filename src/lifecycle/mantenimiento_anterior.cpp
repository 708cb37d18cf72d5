/*
 * Runs the older weekly maintenance pass from a state read beforehand. LeerEstadoAnterior gathers
 * the date, the week, the threshold, the previous year's last week and the students whose
 * computing status has not ended. CorrerMantenimientoAnterior then finds the week's dates in a
 * calendar and groups the students by campus. For each campus in ascending order it decides drops,
 * teacher resets and debt tallies in memory, then writes them in one transaction whose batch also
 * returns the counts the balance row is built from. A campus that throws is recorded with its
 * error and the next one goes on.
 */
#include "lifecycle/mantenimiento_anterior.h"

#include "lifecycle/balance.h"
#include "server/schema.h"
#include "students/academia.h"

#include <QSet>

namespace kelba::lifecycle {

namespace {

// The older pass takes every student whose computing status has not ended
// (a promotion's beneficiary too).
const QString kFiltroAnterior =
    students::sqlEstatusFueraDe(QStringLiteral("a"), students::Programa::Computacion, students::estatus::kTerminados);

}  // namespace

EstadoAnterior LeerEstadoAnterior(db::Connection& c, const QDate& fecha, int semana) {
    EstadoAnterior e;
    e.fecha = fecha;
    e.anio = fecha.year();
    e.semana = semana;
    // Only the first parameters row by id gives the threshold; with no row, e.umbral keeps its
    // default.
    const db::Recordset p = c.query(QStringLiteral("SELECT bdsemb FROM parametros ORDER BY id"));
    if (!p.empty()) e.umbral = int(p.toInt(QStringLiteral("bdsemb")));
    const QString anterior = server::calendarTable(e.anio - 1);
    // The previous year's last week is the bdsema of its calendar row with the latest bdfini;
    // without that calendar table the default stays.
    if (!anterior.isEmpty() && c.tableExists(anterior)) {
        const db::Recordset u =
            c.query(QStringLiteral("SELECT bdsema FROM %1 ORDER BY bdfini DESC").arg(anterior));
        if (!u.empty()) e.ultimaSemanaAnioAnterior = int(u.toInt(QStringLiteral("bdsema")));
    }
    e.alumnos = LeerAlumnos(c, PagosContados::Anterior, kFiltroAnterior, {}, false);
    return e;
}

bool PlantelConBalanceAnterior(int plantel, const EstadoAnterior& e) {
    // Campuses 1 to 18 have a balance row except 12, 13 and 14 (11 yes, 13 no); zero and negatives
    // never do; above 18 only when some read student belongs there, e.g. 20 with one student.
    if (plantel >= 1 && plantel <= 18) return plantel < 12 || plantel > 14;
    if (plantel <= 18) return false;
    for (const AlumnoMantenimiento& a : e.alumnos)
        if (a.bdplan == plantel) return true;
    return false;
}

bool ResultadoAnterior::completo() const {
    // An empty campus list with no start error counts as complete.
    if (!error.isEmpty()) return false;
    for (const ResultadoPlantel& p : planteles)
        if (!p.realizado) return false;
    return true;
}

QString ResultadoAnterior::textoFallas() const {
    // A summary holding only the error and the campuses is built so that its fault text serves
    // here too.
    ResumenMantenimiento r;
    r.error = error;
    r.planteles = planteles;
    return r.textoFallas();
}

ResultadoAnterior CorrerMantenimientoAnterior(db::Connection& c, const EstadoAnterior& e, int anioCalendario,
                                                const AvisoProgreso& aviso) {
    ResultadoAnterior out;
    // The calendar that holds the session's week: from the session's
    // calendar year on, as long as there are calendars.
    int anio = server::validYear(anioCalendario) ? anioCalendario : e.anio;
    out.anioBalance = anio;
    try {
        for (;; ++anio) {
            const QString tabla = server::calendarTable(anio);
            // The first year without a calendar table ends the run before anything is written.
            if (tabla.isEmpty() || !c.tableExists(tabla)) {
                out.error = QStringLiteral("No existe la semana %1 en los calendarios desde el año %2; no se realizó el "
                                           "mantenimiento.")
                                .arg(e.semana)
                                .arg(out.anioBalance);
                return out;
            }
            const db::Recordset r =
                c.query(QStringLiteral("SELECT bdfini, bdffin FROM %1 WHERE bdsema = ?").arg(tabla), {e.semana});
            if (!r.empty()) {
                out.inicio = r.date(QStringLiteral("bdfini"));
                out.fin = r.date(QStringLiteral("bdffin"));
                break;
            }
        }
    } catch (const std::exception& ex) {
        out.error = QStringLiteral("No se pudo iniciar el mantenimiento; no se grabó nada: ") + QString::fromStdString(ex.what());
        return out;
    }

    // QMap keeps the campuses ascending; the pointers point into e.alumnos, so e must outlive this
    // loop.
    QMap<int, QList<const AlumnoMantenimiento*>> porPlantel;
    for (const AlumnoMantenimiento& a : e.alumnos) porPlantel[a.bdplan] << &a;
    // A campus with a balance row but no students still gets an empty entry, so its row is
    // written.
    for (int p = 1; p <= 18; ++p)
        if (PlantelConBalanceAnterior(p, e)) porPlantel[p];

    ProgresoMantenimiento prog;
    prog.planteles = porPlantel.size();
    prog.alumnosTotal = e.alumnos.size();
    if (aviso) aviso(prog);

    for (auto it = porPlantel.cbegin(); it != porPlantel.cend(); ++it) {
        const int plantel = it.key();
        ResultadoPlantel r;
        r.plantel = plantel;
        r.alumnos = it.value().size();
        ++prog.indice;
        prog.plantel = plantel;
        // The progress before this campus, so that a failure still advances it by exactly this
        // campus's students, whether or not the success path's increment ran.
        const int hechos = prog.alumnosHechos;
        std::array<int, 3> deudas{0, 0, 0};
        QStringList sinPagos, reinicio, bajas;
        FilaBalance f;
        f.bdplan = plantel;
        f.bdsema = e.semana;
        f.bdavig = out.anioBalance;
        for (const AlumnoMantenimiento* a : it.value()) {
            // A student who never paid is dropped without any debt evaluation.
            if (a->pago.n == 0) {
                sinPagos << a->bdcred;
                continue;
            }
            const std::optional<int> adeudo = SemanasAdeudadasAnterior(a->pago, e.anio, e.ultimaSemanaAnioAnterior, e.semana);
            // When no weeks owed can be computed, the student is neither dropped nor counted.
            if (!adeudo) continue;
            const bool enDeuda = CuentaEnDeudaAnterior(a->pago);
            if (enDeuda) {
                const int k = TallyDeudaAnterior(*adeudo);
                // A negative tally index puts the student in none of the three bddeu columns.
                if (k >= 0) ++deudas[k];
            }
            // Only students with bdpcom 1 are reset; the same student can also be dropped just
            // below.
            if (EnBandaReinicio(*adeudo, e.umbral) && a->bdpcom == 1) reinicio << a->bdcred;
            if (BajaAnterior(*adeudo, e.umbral)) {
                bajas << a->bdcred;
                continue;
            }
            // Still enrolled after the pass: the balance's active students.
            if (enDeuda) {
                ++f.bdalta;
                if (AlCorrienteAnterior(a->pago, out.anioBalance, e.semana)) ++f.bdcorr;
            }
        }
        try {
            db::Transaction tx(c);
            // The campus's writes, then (after them) the week's counts, in one flight.
            // The chef status stays as it is in this window; every drop for
            // debt keeps its date, also that of a single payment.
            using students::BajaDelPase, students::EstatusDelPase;
            // The drops without payments come first, then the resets and the drops for debt; the
            // two count queries go last so that they see this pass's drops.
            QList<db::Statement> escrituras =
                students::SentenciasBajaDelPase(BajaDelPase::SinPagos, EstatusDelPase::SinCuarto, e.fecha, sinPagos);
            escrituras << students::SentenciasSinGrupoComputacion(reinicio);
            escrituras << students::SentenciasBajaDelPase(BajaDelPase::PorAdeudo, EstatusDelPase::SinCuarto, e.fecha, bajas);
            const bool conFila = PlantelConBalanceAnterior(plantel, e);
            if (conFila) {
                escrituras << SentenciaConteos(plantel, out.inicio, out.fin);
                escrituras << SentenciaBajasAnterior(plantel, out.inicio, out.fin);
            }
            // The batch is skipped when nothing is to be written; conFila always adds two
            // statements, so the indexing below has results.
            const QList<db::StatementResult> hecho = escrituras.isEmpty() ? QList<db::StatementResult>() : c.batch(escrituras);
            QList<db::Statement> fila;
            if (conFila) {
                // The counts are the next-to-last result and the drops the last; with five
                // statements they are results 3 and 4.
                const ConteosSemana k = ConteosDe(hecho[hecho.size() - 2].rows);
                f.bdinsc = k.inscritos;
                f.bdrein = k.reingresos;
                f.bdegre = k.egresados;
                f.bdbvol = k.bajasVolTodas;
                f.bdcole = k.colegiaturas;
                f.bdjust = k.justificadas;
                f.bdimpo = k.importe;
                const BajasSemana b = BajasDe(hecho.last().rows);
                f.bdbad = b.conPagos;
                f.bdbad2 = b.otras;
                f.bddeu1 = deudas[0];
                f.bddeu2 = deudas[1];
                f.bddeu3 = deudas[2];
                fila = SentenciasFilaBalance(f);
                r.fila = f;
            }
            prog.alumnosHechos += r.alumnos;
            // Progress is reported before the commit; if the commit throws, the catch sets the
            // same total again.
            if (aviso) aviso(prog);
            if (fila.isEmpty())
                tx.commit();
            else
                tx.commitWith(fila);
            r.realizado = true;
            r.bajasSinPagos = sinPagos.size();
            r.bajasAdeudo = bajas.size();
            // Tallies are stored only for campuses whose transaction committed.
            out.deudas.insert(plantel, deudas);
        } catch (const std::exception& ex) {
            r.error = QString::fromStdString(ex.what());
            // realizado stays false, so completo() reports the run as incomplete.
            prog.alumnosHechos = hechos + r.alumnos;
        }
        out.planteles << r;
    }
    return out;
}

QStringList SentenciasMantenimientoAnterior() {
    QStringList out;
    // The older pass's last-payments query, with the same status filter as its read of students.
    out << ConsultaUltimosPagos(PagosContados::Anterior, kFiltroAnterior, false);
    return out;
}

}  // namespace kelba::lifecycle
