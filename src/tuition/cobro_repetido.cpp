/*
 * Chooses and saves a repeated charge of a student's last counted week. LeerAlumnoCobroRepetido
 * reads, in one batch, the student, his counted weeks and his payment rows for the window.
 * ElegirSemanaRepetida picks the week from those weeks, getting vacation weeks through a callback.
 * GrabarCobroRepetido runs the same reads again inside the save transaction and repeats the
 * choice. It refuses when anything the lookup relied on has changed, and only then takes a folio
 * and builds the writes. claveRepetido normalizes the credential so the lookup and the save query
 * the same key.
 */
#include "tuition/cobro_repetido.h"

#include "cashier/codigos.h"
#include "cashier/datos_obra.h"
#include "core/limites.h"
#include "server/candado.h"
#include "server/folios.h"
#include "server/schema.h"
#include "students/academia.h"
#include "students/alumno.h"
#include "tuition/cargo_semanas.h"
#include "tuition/cobros.h"
#include "tuition/situacion.h"

namespace kelba::tuition {

namespace {
// Trimmed and upper-cased, this is the key for every query of both the lookup and the save.
QString claveRepetido(const QString& credencial) { return credencial.trimmed().toUpper(); }

// The counted weeks, oldest first. A week charged twice is one week: the
// duplicate rows of a repeated charge must not count as weeks to step over;
// rows of a cancelled receipt count as nothing.
db::Statement sentenciaSemanasContadas(const QString& cred) {
    // DISTINCT over (year, week) makes repeated rows of one week count once. Rows with the listed
    // bdcome codes are excluded. Ordering by year, then week, puts the most recent week last.
    return {QStringLiteral("SELECT DISTINCT bdavig, bdspag FROM cobros WHERE bdcred = ? "
                           "AND bdcome NOT IN ('ABOC', 'AVAC', 'CANCEL', 'CANCCPCI') "
                           "ORDER BY bdavig, bdspag"),
            {cred}};
}

QList<SemanaAnio> semanasContadas(const db::Recordset& r) {
    QList<SemanaAnio> out;
    // Column 1 is bdspag and column 0 is bdavig, which fills SemanaAnio in its {semana, anio}
    // order.
    for (int i = 0; i < r.recordCount(); ++i) out.push_back({r.value(i, 1).toInt(), r.value(i, 0).toInt()});
    return out;
}
}  // namespace

SemanaRepetida ElegirSemanaRepetida(const QList<SemanaAnio>& semanas, int anio, int semanaActual,
                                    const LectorVacaciones& vacaciones) {
    SemanaRepetida out;
    if (semanas.isEmpty()) {
        out.error = QStringLiteral("El alumno no tiene colegiaturas registradas; no hay semana que cobrar de nuevo.");
        return out;
    }
    const int ultima = int(semanas.size()) - 1;
    const SemanaAnio u = semanas[ultima];
    const int S = semanaActual;
    // Examples with anio 2025: S 50 and last {51, 2025} is year end; so are S 5 with last {3,
    // 2025} and S 5 with last {50, 2024}. With S 20, the last row is returned unchanged.
    const bool finDeAnio = (S >= 43 && u.semana >= 43 && u.anio >= anio) ||
                           (S < 18 && ((u.semana < 18 && u.anio == anio) || (u.semana >= 43 && u.anio == anio - 1)));
    out.semana = u;
    if (!finDeAnio) return out;

    // A last week below 18 reads the previous year's vacation setting, so {1, 2026} reads 2025.
    const int anioVac = u.semana < 18 ? u.anio - 1 : u.anio;
    const std::optional<VacacionesAnio> v = vacaciones ? vacaciones(anioVac) : std::nullopt;
    if (!v) {
        out.error = textoSinConfiguracionVacaciones();
        return out;
    }
    int candidata = ultima;
    // A vacation week below 10 falls in the calendar year after bdanov: bdanov 2025 with bd2vac 1
    // compares against {1, 2026}.
    const int anio2 = v->bd2vac < 10 ? v->bdanov + 1 : v->bdanov;
    const int anio1 = v->bd1vac < 10 ? v->bdanov + 1 : v->bdanov;
    // Example with bdanov 2025, bd1vac 51 and bd2vac 52: weeks ending {50}, {51}, {52} of 2025
    // match the second vacation week. The choice steps back two rows to {50, 2025}; a last row
    // matching bd1vac steps back one.
    if (u == SemanaAnio{v->bd2vac, anio2})
        candidata = ultima - 2;
    else if (u == SemanaAnio{v->bd1vac, anio1})
        candidata = ultima - 1;
    // Stepping back needs two earlier rows after the second vacation week, or one after the first;
    // with fewer, no week is chosen.
    if (candidata < 0) {
        out.error = QStringLiteral("El alumno no tiene semanas pagadas antes de sus vacaciones; no hay semana que "
                                   "cobrar de nuevo.");
        return out;
    }
    // Paid right up to the vacation: the last vacation week paid is charged again.
    if (semanas[candidata] == SemanaAnio{v->bd1vac - 1, v->bdanov}) candidata = ultima;
    out.semana = semanas[candidata];
    return out;
}

// Returns nullopt only when the academia query finds no row. The LEFT JOIN still yields a row
// without an alumnos match, with empty name columns.
std::optional<AlumnoCobroRepetido> LeerAlumnoCobroRepetido(db::Connection& c, const QString& credencial) {
    const QString cred = claveRepetido(credencial);
    QList<db::Statement> lecturas{
        {QStringLiteral("SELECT a.bdcred, a.bdscom, a.bdhvac, al.bdnomb, al.bdapat, al.bdamat, "
                        "(SELECT COUNT(*) FROM v_ExistenAbonosPendientes v WHERE v.bdcred = a.bdcred) AS abonos "
                        "FROM academia a LEFT JOIN alumnos al ON al.bdcred = a.bdcred WHERE a.bdcred = ?"),
         {cred}},
        sentenciaSemanasContadas(cred)};
    lecturas << cashier::SentenciasPagos(c, cred);
    // Results come back in statement order: 0 is the student row, 1 the counted weeks, and 2
    // onward the payment reads that PagosDe consumes.
    const QList<db::StatementResult> leido = c.batch(lecturas);
    db::Recordset r = leido[0].rows;
    if (r.empty()) return std::nullopt;
    r.moveFirst();
    AlumnoCobroRepetido a;
    a.credencial = r.text(QStringLiteral("bdcred")).trimmed();
    a.nombre = students::NombreCompleto(students::AlumnoDeFila(r));
    a.activo = r.toInt(QStringLiteral("bdscom")) == students::estatus::Alta;
    // The subquery counts the student's rows in v_ExistenAbonosPendientes; any count above zero
    // marks an instalment as pending.
    a.abonoPendiente = r.toInt(QStringLiteral("abonos")) > 0;
    a.hvac = r.text(QStringLiteral("bdhvac")).trimmed().toUpper();
    a.semanas = semanasContadas(leido[1].rows);
    a.pagos = cashier::PagosDe(cred, leido, 2);
    return a;
}

namespace {
// The read on a connection, or inside a save's transaction.
template <class Lector>
std::optional<VacacionesAnio> vacacionesAnio(Lector& c, const QString& hvac, int anio) {
    // Lector is a db::Connection for the lookup or the SaveTx during the save; both provide query.
    // An unknown schedule code maps to an empty table name and returns nullopt before any query.
    const QString tabla = server::vacationTable(hvac.trimmed().toUpper());
    if (tabla.isEmpty()) return std::nullopt;
    const db::Recordset r =
        c.query(QStringLiteral("SELECT bdanov, bd1vac, bd2vac FROM %1 WHERE bdanov = ?").arg(tabla), {anio});
    // A year row whose week columns are null counts as no configuration, like a missing row.
    if (r.empty() || r.value(0, 1).isNull() || r.value(0, 2).isNull()) return std::nullopt;
    return VacacionesAnio{r.value(0, 0).toInt(), r.value(0, 1).toInt(), r.value(0, 2).toInt()};
}
}  // namespace

std::optional<VacacionesAnio> LeerVacacionesAnio(db::Connection& c, const QString& hvac, int anio) {
    return vacacionesAnio(c, hvac, anio);
}

Money LeerColegiaturaGeneral(db::Connection& c) {
    const db::Recordset r = c.query(QStringLiteral("SELECT bdcole FROM parametros ORDER BY id"));
    // Only the first parametros row by id is used; an empty table gives a default Money.
    return r.empty() ? Money() : db::moneyFromVariant(r.value(0, 0));
}

void RevisarCapturaCobroRepetido(const CobroRepetido& cobro) {
    // The description is checked together with the kSemanaDuplicada prefix, because that combined
    // text is what goes into the mark, limited to 255.
    RevisarTexto(QStringLiteral("Descripción"), cashier::kSemanaDuplicada + cobro.descripcion, 255);
    RevisarImporte(QStringLiteral("Importe"), cobro.importe, true);
    RevisarImporte(QStringLiteral("Colegiatura"), cobro.colegiatura, true);
}

db::Commit<qint64> GrabarCobroRepetido(db::SaveTx& t, const CobroRepetido& cobro,
                                       const std::function<void(qint64)>& dentro) {
    const QString cred = claveRepetido(cobro.credencial);
    RevisarTexto(QStringLiteral("Credencial"), cred, 9);
    RevisarCapturaCobroRepetido(cobro);
    const QString columna = server::columnaFolioTipo(cobro.estacion.tipoFolio);
    // A negative folio type, or one whose column has no folio series, is refused before any
    // statement runs.
    if (cobro.estacion.tipoFolio < 0 || server::columnaFolio(columna).isEmpty())
        throw CobroRechazado(QStringLiteral("No existe la serie de folios del tipo %1; no se grabó el cobro.")
                                 .arg(cobro.estacion.tipoFolio));
    {
        const db::Connection& c = t.connection();
        // The campus lock's row first (its release, seen by the others with
        // the commit), then what the lookup found, which must still hold: the
        // student held and read again (his row, his rows, his open
        // instalments, his counted weeks), then the folio, in one flight: the
        // order every save takes its holds in. A refusal rolls the folio back
        // and keeps the lock held.
        QList<db::Statement> lecturas;
        if (!cobro.titularCandado.isEmpty())
            lecturas << server::sentenciaLiberarCandado(cobro.estacion.plantel, cobro.titularCandado);
        // Offsets from iPagos keep the later result indexes correct whether or not the
        // lock-release statement comes first. The +2, +3 and +4 entries follow the order of the
        // statements appended after the payment reads.
        const int iPagos = int(lecturas.size());
        lecturas << cashier::SentenciasPagos(c, cred, cashier::Bloqueo::Alumno);
        lecturas << SentenciaAbonosPendientes(cred) << sentenciaSemanasContadas(cred)
                 << server::sentenciaSiguienteFolio(c, cobro.estacion.plantel, columna);
        const QList<db::StatementResult> leido = t.batch(lecturas);
        const cashier::PagosAlumno ahora = cashier::PagosDe(cred, leido, iPagos);
        const db::Recordset& a = ahora.academia();
        // Every refusal throws inside the transaction, so the lock release and the folio taken in
        // this batch are not committed.
        if (!ahora.existe() || a.toInt(QStringLiteral("bdscom")) != students::estatus::Alta)
            throw CobroRechazado(QStringLiteral("No se localizó la credencial o su estatus no es Alta"));
        // A student of another campus is never charged again here, free campus or not.
        if (a.toInt(QStringLiteral("bdplan")) != cobro.estacion.plantel)
            throw CobroRechazado(QStringLiteral("El alumno no pertenece al plantel actual: %1; no se grabó ningún movimiento.")
                                     .arg(cobro.estacion.plantel));
        if (HayAbonosPendientes(leido[iPagos + 2].rows))
            throw CobroRechazado(QStringLiteral("El Alumno cuenta con ABONO pendiente, No se realizará el cobro"));
        const QString hvac = a.text(QStringLiteral("bdhvac"));
        // The choice is made again with the transaction's reader and the station's date and week.
        // The save goes on only if it ends with no error and the same week that was captured.
        const SemanaRepetida elegida = ElegirSemanaRepetida(
            semanasContadas(leido[iPagos + 3].rows), cobro.estacion.fecha.year(), cobro.estacion.semana,
            [&](int anio) { return vacacionesAnio(t, hvac, anio); });
        if (!elegida.error.isEmpty() || !(elegida.semana == cobro.semana))
            throw CobroRechazado(QStringLiteral("Los pagos del alumno cambiaron mientras se capturaba el cobro; búscalo de "
                                                "nuevo. No se grabó ningún movimiento."));
        // The week is paid already by design: only a change of his rows since the lookup refuses.
        cashier::ExigirPagos(ahora, {}, cobro.visto);
        // The folio comes from the last statement of the batch. `dentro` sees it before anything
        // is written, and runs again with a new folio if the body is retried.
        const qint64 folio = server::folioTomado(leido[iPagos + 4]);
        if (dentro) dentro(folio);

        const Estacion& e = cobro.estacion;
        const FilaCobro nueva{.bdfoli = folio, .bdcome = cobro.movimiento, .bdfcob = e.fecha, .bdhcob = e.hora,
                              .bdtipo = e.tipoFolio, .bdturn = e.turno, .bdimpc = cobro.importe,
                              .bdusua = e.usuario, .bdspag = cobro.semana.semana, .bdcred = cred,
                              .bdavig = cobro.semana.anio, .bdplan = e.plantel, .bdfact = 1, .bdserie = columna};
        // The mark statement comes before the insert, so it reaches only the week's existing rows.
        QList<db::Statement> escribir{
            students::SentenciaColegiatura(cred, cobro.colegiatura),
            // The earlier rows of the week carry the mark; the new one does not.
            SentenciaMarcarSemanaRepetida(cred, cobro.semana.anio, cobro.semana.semana,
                                          cashier::kSemanaDuplicada + cobro.descripcion)};
        escribir << SentenciasInsertarCobros({nueva});
        // The commit carries a readable description, the folio as its result, the writes and the
        // folio as text.
        db::Commit<qint64> k = db::Commit<qint64>::known(
            QStringLiteral("el cobro repetido de %1 de la semana %2 del %3 del alumno %4")
                .arg(cobro.importe.textoMoneda())
                .arg(cobro.semana.semana)
                .arg(cobro.semana.anio)
                .arg(cred),
            folio, escribir, QString::number(folio));
        // Receipt data identifies the campus, folio, folio type, receipt class, series column and
        // credential; the amount is added under kImporte.
        k.data = cashier::DatosDeRecibo({e.plantel, folio, e.tipoFolio, cashier::ClaseRecibo::Colegiatura, columna, cred});
        k.data.insert(cashier::datos::kImporte, cashier::datos::dinero(cobro.importe));
        return k;
    }
}

QString TrabajoCobroRepetido(const CobroRepetido& cobro) {
    // Week 20 of 2025 gives "2025-20 por " followed by the amount's decimal text.
    return QStringLiteral("%1-%2 por %3").arg(cobro.semana.anio).arg(cobro.semana.semana).arg(cobro.importe.decimal());
}

QString TextoTrabajoCobroRepetido(const CobroRepetido& cobro) {
    // Only the ABOC movement gets the "un abono a " prefix; the single week goes through
    // TextoSemanas in its weekly wording.
    return (cobro.movimiento == codigo::ABOC ? QStringLiteral("un abono a ") : QString()) +
           TextoSemanas({SemanaEscrita{cobro.semana.semana, cobro.semana.anio}}) + QStringLiteral(" por ") +
           cobro.importe.textoMoneda();
}

}  // namespace kelba::tuition
