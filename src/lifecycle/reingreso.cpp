/*
 * Implements the re-enrolment rules and their database work. Plain checks decide whether the last
 * paid week is corrected for vacation weeks and whether a chosen week may follow it. The look-up
 * gathers the student's academic row, recent counted payments, the school tuition and the guard
 * rows in one batch. GrabarReingreso builds a single flight of statements (lock, guard reads,
 * folio, academic update, `cobros` and `reingresos` rows, receipt lines), retried under the campus
 * lock. Movimiento is the one table of what each type and charge writes, so changing it alters the
 * checks, the writes and the receipt together.
 */
#include "lifecycle/reingreso.h"

#include "cashier/codigos.h"
#include "cashier/plantel_alumno.h"
#include "cashier/totales_recibo.h"
#include "core/limites.h"
#include "platform/db/retry.h"
#include "server/candado.h"
#include "server/folios.h"
#include "server/schema.h"
#include "students/academia.h"
#include "students/alumno.h"
#include "tuition/cargo_semanas.h"
#include "tuition/cobros_tabla.h"

#include <QDateTime>

namespace kelba::lifecycle {

// ---- the last paid week ----------------------------------------------------

QString SemanaAnio::texto() const { return QStringLiteral("%1-%2").arg(anio).arg(semana); }

// Example: on 2025 week 45 with last row 2025-44, all three end-of-year tests hold, so the check
// applies. On 2025 week 3, a last row of 2024-50 (year before, week 43 or later) or of 2025-2 also
// applies. A last row of 2024-30 on week 3 does not.
bool RevisaVacaciones(SemanaAnio ultima, int anio, int semana) {
    const int y = ultima.anio;
    const int w = ultima.semana;
    const bool finDeAnio = y >= anio && w >= kSemanaFinDeAnio && semana >= kSemanaFinDeAnio;
    const bool inicioDeAnio = semana < kSemanaInicioDeAnio &&
                              ((y == anio && w < kSemanaInicioDeAnio) || (y == anio - 1 && w >= kSemanaFinDeAnio));
    return finDeAnio || inicioDeAnio;
}

// Example: a row 2025-5 reads the vacation row of 2024, and a row 2024-45 also reads 2024, so both
// sides of one year's break share a vacation row.
int AnioVacacionesReingreso(SemanaAnio ultima) {
    return ultima.semana < kSemanaInicioDeAnio ? ultima.anio - 1 : ultima.anio;
}

QString MarcadoAvisoReingreso(const QString& aviso) { return QStringLiteral("<H 1>A V I S O<H 2> ") + aviso; }

std::optional<UltimaPagada> UltimaSemanaPagada(const QList<SemanaAnio>& filas, int anio, int semana,
                                              const std::function<std::optional<FilaVacaciones>(int)>& vacaciones) {
    if (filas.isEmpty()) return std::nullopt;
    const int ultima = int(filas.size()) - 1;
    int pos = ultima;
    UltimaPagada r;
    // The vacation function may be empty. That is treated like a year without a vacation row.
    if (RevisaVacaciones(filas[ultima], anio, semana)) {
        const std::optional<FilaVacaciones> v = vacaciones ? vacaciones(AnioVacacionesReingreso(filas[ultima]))
                                                           : std::nullopt;
        if (!v) {
            // The week stays the last row; only the flag tells the caller that no vacation row was
            // found.
            r.sinConfiguracion = true;
        } else {
            // Example: filas [2024-50, 2024-51, 2025-1] with bdanov 2024, bd1vac 51, bd2vac 1.
            // Week 1 is below 10, so vac2 is 2025-1 and vac1 is 2024-51. The last row equals vac2,
            // so pos steps back to 0 (2024-50). Then 2024-50 equals {2024, 51-1}, so pos returns
            // to the last row: the answer is 2025-1 with the two-vacations notice.
            const auto anioDe = [&v](int sem) { return sem < kVacacionSiguienteAnio ? v->bdanov + 1 : v->bdanov; };
            const SemanaAnio vac1{anioDe(v->bd1vac), v->bd1vac};
            const SemanaAnio vac2{anioDe(v->bd2vac), v->bd2vac};
            if (filas[ultima] == vac2) {
                pos = ultima - 2;
                r.aviso = kAvisoPagoDosVacaciones;
            } else if (filas[ultima] == vac1) {
                pos = ultima - 1;
                r.aviso = kAvisoPagoPrimeraVacacion;
            } else {
                // A last row that is neither vacation week keeps its position but carries the
                // notice that both weeks are owed.
                r.aviso = kAvisoDebeDosVacaciones;
            }
            // With fewer rows than the step (for example a single row that is the second vacation
            // week), the position clamps to the first row.
            pos = qMax(pos, 0);
            // The week before the vacation is compared in year bdanov, exactly as built here.
            if (filas[pos] == SemanaAnio{v->bdanov, v->bd1vac - 1}) pos = ultima;
        }
    }
    r.semana = filas[pos];
    return r;
}

// ---- the week of re-enrolment ----------------------------------------------

bool SemanaReingresoExcluida(int anio, int semana) { return anio == 2005 && semana == 53; }

// Example: today in 2025, choosing 2024-50 after a last paid 2025-3 is refused. Today in 2009 the
// same pair passes, because the years differ. Choosing 2025-10 after 2025-10 is refused.
bool OrdenReingresoValido(int anioHoy, SemanaAnio elegida, SemanaAnio ultimaPagada) {
    if (anioHoy > 2009 && elegida.anio < ultimaPagada.anio) return false;
    if (elegida.anio == ultimaPagada.anio && elegida.semana <= ultimaPagada.semana) return false;
    return true;
}

std::optional<QDate> InicioSemanaReingreso(db::Connection& c, SemanaAnio semana, const QList<db::Statement>& junto,
                                           QList<db::StatementResult>* resultados) {
    const QString tabla = server::calendarTable(semana.anio);
    QList<db::Statement> vuelo = junto;
    // With no calendar table name, the flight is only `junto`, and the result is nullopt after it
    // runs.
    if (!tabla.isEmpty())
        vuelo.prepend({QStringLiteral("SELECT bdfini FROM %1 WHERE bdsema = ?").arg(tabla), {semana.semana}});
    QList<db::StatementResult> res;
    try {
        // An empty flight makes no round trip.
        if (!vuelo.isEmpty()) res = c.batch(vuelo);
    } catch (const db::DbError& e) {
        // A year without calendar has no valid week: read the rest alone.
        if (e.lockWait() || tabla.isEmpty() || c.tableExists(tabla)) throw;
        // The rest is run again alone, so the caller still receives the results of `junto`.
        res = junto.isEmpty() ? QList<db::StatementResult>{} : c.batch(junto);
        if (resultados) *resultados = res;
        return std::nullopt;
    }
    if (!tabla.isEmpty()) {
        const db::StatementResult semanaLeida = res.takeFirst();
        if (resultados) *resultados = res;
        // An excluded week is still read in the batch and dropped only here, so the results of
        // `junto` reach the caller in every case.
        if (SemanaReingresoExcluida(semana.anio, semana.semana) || semanaLeida.rows.empty()) return std::nullopt;
        db::Recordset r = semanaLeida.rows;
        r.moveFirst();
        return r.date(QStringLiteral("bdfini"));
    }
    if (resultados) *resultados = res;
    return std::nullopt;
}

// ---- what a re-enrolment writes --------------------------------------------

MovimientoReingreso Movimiento(TipoReingreso tipo, TipoCobro cobro, int tipoFolio) {
    MovimientoReingreso m;
    // Only ASESOR draws from `folioIns`; the other types use the column that
    // server::columnaFolioTipo picks for the folio type.
    const QString serie = tipo == TipoReingreso::Asesor ? QStringLiteral("folioIns") : server::columnaFolioTipo(tipoFolio);
    switch (cobro) {
    case TipoCobro::Cobro:
        m.bdcome = tipo == TipoReingreso::Asesor ? cashier::codigo::CRA : cashier::codigo::C;
        m.serieFolio = serie;
        m.descripcion = true;
        m.recibo = true;
        m.registro = true;
        break;
    case TipoCobro::Abono:
        m.bdcome = cashier::codigo::ABOC;
        m.serieFolio = serie;
        m.abono = true;
        m.recibo = true;
        m.registro = true;
        break;
    // Leaving serieFolio empty makes GrabarReingreso write folio 0, build no receipt data and skip
    // the `reingresos` row.
    case TipoCobro::Justificacion:
        m.bdcome = cashier::codigo::JUSTIF;
        m.descripcion = true;
        break;
    }
    return m;
}

// Only ASESOR keeps what was typed; the other types replace it with a fixed word.
QString AsesorDeTipo(TipoReingreso tipo, const QString& tecleado) {
    switch (tipo) {
    case TipoReingreso::Escuela: return QStringLiteral("ESCUELA");
    case TipoReingreso::Marketing: return QStringLiteral("RECUPERACION");
    case TipoReingreso::Asesor: break;
    }
    return tecleado;
}

// ---- look-up ---------------------------------------------------------------

std::optional<AlumnoReingreso> LeerAlumnoReingreso(db::Connection& c, const QString& credencial, bool* pendiente) {
    // Normalised the same way as in GrabarReingreso, so the look-up and the save address the same
    // rows.
    const QString cred = credencial.trimmed().toUpper();
    QList<db::Statement> lecturas{
        tuition::SentenciaAbonosPendientes(cred),
        {QStringLiteral("SELECT a.bdcred, e.bdstat, a.bdhvac, n.bdapat, n.bdamat, n.bdnomb FROM academia a "
                        "INNER JOIN estatus e ON a.bdscom = e.bdno INNER JOIN alumnos n ON n.bdcred = a.bdcred "
                        "WHERE a.bdcred = ?"),
         {cred}},
        // The rows of a cancelled receipt paid nothing.
        {QStringLiteral("SELECT bdavig, bdspag FROM cobros WHERE bdcred = ? AND bdcome NOT IN ('ABOC', 'AVAC', "
                        "'CANCEL', 'CANCCPCI') ORDER BY bdavig DESC, bdspag DESC LIMIT 3"),
         {cred}},
        {QStringLiteral("SELECT bdcole FROM parametros ORDER BY id LIMIT 1"), {}}};
    // Result positions are fixed: 0 instalments, 1 academic row, 2 counted rows, 3 school tuition,
    // 4 onward the guard's rows (read by PagosDe from 4). A statement inserted above shifts every
    // index.
    lecturas << cashier::SentenciasPagos(c, cred);
    const auto r = c.batch(lecturas);
    const bool abono = tuition::HayAbonosPendientes(r[0].rows);
    // Set before the student check, so the caller knows about a pending instalment even when
    // nullopt is returned.
    if (pendiente) *pendiente = abono;
    db::Recordset a = r[1].rows;
    if (a.empty()) return std::nullopt;
    a.moveFirst();
    AlumnoReingreso al;
    al.bdcred = a.text(QStringLiteral("bdcred")).trimmed();
    al.bdstat = a.text(QStringLiteral("bdstat")).trimmed();
    al.bdhvac = a.text(QStringLiteral("bdhvac")).trimmed();
    al.nombre = students::NombreCompleto(students::AlumnoDeFila(a), students::OrdenNombre::ApellidosNombre,
                                           students::RecorteNombre::CadaNombre);
    al.abonoPendiente = abono;
    const db::Recordset& filas = r[2].rows;
    // The query returns the newest first; walking backwards gives oldest first, as
    // UltimaSemanaPagada expects. Example: rows 2025-3, 2025-2, 2025-1 become [2025-1, 2025-2,
    // 2025-3].
    for (int i = filas.recordCount() - 1; i >= 0; --i)
        al.ultimas << SemanaAnio{filas.value(i, 0).toInt(), filas.value(i, 1).toInt()};
    // Left empty when `parametros` has no row.
    if (!r[3].rows.empty()) al.colegiaturaEscuela = db::moneyFromVariant(r[3].rows.value(0, 0));
    al.pagos = cashier::PagosDe(cred, r, 4);
    return al;
}

std::optional<FilaVacaciones> LeerVacaciones(db::Connection& c, const QString& codigo, int anio) {
    // An empty table name means the code names no vacation table.
    const QString tabla = server::vacationTable(codigo.trimmed().toUpper());
    if (tabla.isEmpty()) return std::nullopt;
    const db::Recordset r =
        c.query(QStringLiteral("SELECT bdanov, bd1vac, bd2vac FROM %1 WHERE bdanov = ?").arg(tabla), {anio});
    if (r.empty()) return std::nullopt;
    return FilaVacaciones{r.value(0, 0).toInt(), r.value(0, 1).toInt(), r.value(0, 2).toInt()};
}

// ---- recording -------------------------------------------------------------

void RevisarCapturaReingreso(const Reingreso& r) {
    // Movimiento decides which fields are checked. The tuition is checked for every charge, a
    // JUSTIFICACION included. The instalment is checked only for an ABONO.
    const MovimientoReingreso m = Movimiento(r.tipo, r.cobro, r.estacion.tipoFolio);
    RevisarImporte(QStringLiteral("Colegiatura"), r.colegiatura, true);
    if (m.abono) RevisarImporte(QStringLiteral("Abono"), r.abono, true);
    // The description goes to the tuition row and, trimmed, to the re-enrolment's.
    if (m.descripcion) RevisarTexto(QStringLiteral("Descripción"), r.descripcion, 255);
    // The `reingresos` row stores the trimmed description and adviser, hence the tighter limits of
    // 200 and 100 on top of the 255 of `bddesc`.
    if (m.registro) {
        RevisarTexto(QStringLiteral("Descripción"), r.descripcion.trimmed(), 200);
        RevisarTexto(QStringLiteral("Asesor"), r.asesor.trimmed(), 100);
    }
}

db::Commit<qint64> GrabarReingreso(db::SaveTx& t, const Reingreso& r,
                                   const std::function<void(const DatosReciboReingreso&)>& dentro) {
    const db::Connection& c = t.connection();
    const MovimientoReingreso m = Movimiento(r.tipo, r.cobro, r.estacion.tipoFolio);
    const QString cred = r.credencial.trimmed().toUpper();
    // The `cobros` row carries the instalment for an ABONO, while the `reingresos` row below keeps
    // the full tuition in `bdimpc`.
    const Money importe = m.abono ? r.abono : r.colegiatura;
    // A credential longer than the column is no student's: said before the
    // database sees it, the same on both backends.
    RevisarTexto(QStringLiteral("Credencial"), cred, 9);
    RevisarCapturaReingreso(r);
    // False only for a JUSTIFICACION, whose Movimiento leaves no series.
    const bool conFolio = !m.serieFolio.isEmpty();
    // Set by the try that returns true and read once the retries are over.
    std::optional<db::Commit<qint64>> hecho;

    // One flight takes the lock, the folio, and writes everything; the last
    // one frees the lock with the commit. The lock statement comes first:
    // while another workstation records, it waits for that commit.
    const auto intento = [&]() -> bool {
        QList<db::Statement> vuelo;
        vuelo << server::sentenciaTomarCandado(c, r.estacion.plantel, r.titular,
                                               QDateTime(r.estacion.fecha, r.estacion.hora));
        // The student held and read again (the paid-week guard), before the folio and the writes.
        const int iPagos = int(vuelo.size());
        vuelo << cashier::SentenciasPagos(c, cred, cashier::Bloqueo::Alumno);
        // Positions are recorded as the flight grows, because the guard's statement count varies
        // and the folio statement is optional. Example: with k guard statements, iFolio is 1 + k,
        // and without a folio iAcademia equals iFolio.
        const int iFolio = int(vuelo.size());
        if (conFolio) vuelo << server::sentenciaSiguienteFolio(c, r.estacion.plantel, m.serieFolio);
        const int iAcademia = int(vuelo.size());
        // The campus rule of the window holds in the write itself: a student of
        // another campus is not found here, and the whole flight is undone.
        vuelo << students::SentenciaReingreso(cred, r.colegiatura, r.inicioSemana, r.estacion.fecha,
                                              r.estacion.plantelLibre ? std::nullopt
                                                                      : std::optional<int>(r.estacion.plantel));
        // Without a folio series the row carries folio 0.
        const tuition::FilaCobro cobro{
            .bdfoli = conFolio ? std::nullopt : std::optional<qint64>(0), .bdcome = m.bdcome,
            .bdfcob = r.estacion.fecha, .bdhcob = r.estacion.hora, .bdtipo = r.estacion.tipoFolio,
            .bdturn = r.estacion.turno, .bdimpc = importe, .bdusua = r.estacion.usuario, .bdspag = r.semana.semana,
            .bdcred = cred, .bdavig = r.semana.anio, .bdplan = r.estacion.plantel, .bdfact = 1,
            .bddesc = m.descripcion ? std::optional(r.descripcion) : std::nullopt};
        // With a folio the insert takes the number the flight drew for that series and campus;
        // without one, bdfoli is fixed at 0.
        vuelo << tuition::SentenciasInsertarCobros(
            {cobro}, conFolio ? std::optional(tuition::FolioDelVuelo{m.serieFolio, r.estacion.plantel}) : std::nullopt);
        // Keyed on credential and last paid week text, so a second re-enrolment from the same last
        // paid week overwrites the earlier row instead of adding one.
        if (m.registro)
            vuelo << db::Statement{
                QStringLiteral("INSERT INTO reingresos (bdcred, bdrfsi, bdtipo, bdases, bdsant, bdspag, bdavig, bdimpc, "
                               "bddesc) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (bdcred, bdsant) DO UPDATE SET "
                               "bdrfsi = excluded.bdrfsi, bdtipo = excluded.bdtipo, bdases = excluded.bdases, "
                               "bdspag = excluded.bdspag, bdavig = excluded.bdavig, bdimpc = excluded.bdimpc, "
                               "bddesc = excluded.bddesc"),
                {cred, r.estacion.fecha, int(r.tipo), r.asesor.trimmed(), r.ultimaPagada.texto(), r.semana.semana,
                 r.semana.anio, r.colegiatura.decimal(), r.descripcion.trimmed()}};
        // The campus lines and the IVA rate are read last, at iRazon and iRazon + 1, after every
        // write.
        const int iRazon = int(vuelo.size());
        vuelo << sentenciaRazon(r.estacion.plantel)
              << cashier::sentenciaTasaIva();
        QList<db::StatementResult> res;
        try {
            res = t.batch(vuelo);
        } catch (const db::DbError& e) {
            // A campus without its lock table says so in plain words (a lost
            // connection says its own).
            if (e.lockWait() || e.conflict() || e.connectionLost()) throw;
            t.restart();
            server::comprobarTablaCandado(t, r.estacion.plantel);
            throw;
        }
        // Another workstation holds the lock: the next try rolls this one back.
        if (res[0].affected == 0) return false;
        // The academic update must touch exactly one row. Zero means no such student or a campus
        // filtered out by the write.
        if (res[iAcademia].affected != 1) {
            // Read only now, to say why: another campus's student, or none at all.
            const std::optional<int> plantelAlumno = cashier::PlantelDelAlumno(t, cred);
            if (plantelAlumno && !cashier::PlantelPermitido(plantelAlumno, r.estacion.plantel, r.estacion.plantelLibre))
                throw cashier::PlantelAjeno(r.estacion.plantel, *plantelAlumno);
            throw ReingresoRechazado(
                QStringLiteral("No se localizó la credencial %1 en los datos académicos. No se grabó nada.").arg(cred));
        }
        // A refusal rolls back what the flight wrote, the folio included.
        cashier::ExigirPagos(cashier::PagosDe(cred, res, iPagos), {{r.semana.anio, r.semana.semana, m.bdcome}},
                             r.visto);
        DatosReciboReingreso d;
        d.folio = conFolio ? server::folioTomado(res[iFolio]) : 0;
        d.razon = razonDe(res[iRazon].rows);
        d.iva = cashier::tasaIvaDe(res[iRazon + 1].rows);
        // Runs with the data of this try; a retried save calls it again with a new folio.
        if (dentro) dentro(d);
        // Should the answer to the commit be lost, its mark is looked for.
        const QString que =
            conFolio ? QStringLiteral("el reingreso de %1 del alumno %2").arg(importe.textoMoneda(), cred)
                     // a justification: no money, no folio
                     : QStringLiteral("el reingreso con la semana %1 del %2 justificada del alumno %3")
                           .arg(r.semana.semana)
                           .arg(r.semana.anio)
                           .arg(cred);
        // The commit carries the lock release as its last statement and the folio text as its
        // mark; a justification has no folio, so its mark is empty and only the description
        // identifies it.
        hecho = db::Commit<qint64>::known(que, d.folio,
                                          {server::sentenciaLiberarCandado(r.estacion.plantel, r.titular)},
                                          conFolio ? QString::number(d.folio) : QString());
        // Receipt data is attached only when there is a folio, since a JUSTIFICACION prints
        // nothing.
        if (conFolio)
            hecho->data = cashier::DatosDeRecibo({r.estacion.plantel, d.folio, r.estacion.tipoFolio,
                                                  cashier::ClaseRecibo::Colegiatura, m.serieFolio, cred});
        return true;
    };
    // The connection's lock wait bounds how long the lock held by another is waited for.
    server::reintentarConCandado(t, r.estacion.plantel, c.settings().lockWaitMs, intento);
    return *hecho;
}

// Encodes every field that tells two re-enrolments of the same student apart: the week; type and
// charge as enum numbers (COBRO 0, JUSTIFICACION 1, ABONO 2); the tuition and the instalment. Two
// captures differing in any of them give different texts.
QString TrabajoReingreso(const Reingreso& r) {
    return QStringLiteral("%1-%2 tipo %3 cobro %4 por %5 abono %6")
        .arg(r.semana.anio)
        .arg(r.semana.semana)
        .arg(int(r.tipo))
        .arg(int(r.cobro))
        .arg(r.colegiatura.decimal(), r.abono.decimal());
}

// Only an ABONO shows the instalment, and a JUSTIFICACION shows no amount.
QString TextoTrabajoReingreso(const Reingreso& r) {
    const QString semana = tuition::TextoSemanas({tuition::SemanaEscrita{r.semana.semana, r.semana.anio}});
    switch (r.cobro) {
    case TipoCobro::Justificacion: return semana + QStringLiteral(", justificada");
    case TipoCobro::Abono: return QStringLiteral("un abono a %1 por %2").arg(semana, r.abono.textoMoneda());
    case TipoCobro::Cobro: break;
    }
    return QStringLiteral("%1 por %2").arg(semana, r.colegiatura.textoMoneda());
}

}  // namespace kelba::lifecycle
