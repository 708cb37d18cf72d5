/*
 * Reads the data of the beauty cardex report for one student and launches that report.
 * LeerCardexBelleza sends three statements in one batch: the student with his enrolment, status,
 * career, city and count of beauty grades, then the movements, then the first liquidated payment.
 * It fills the personal and payment part through LeerPersona and adds the report's own fields.
 * SemanaDeInscripcion runs a separate query because the calendar table's name depends on the
 * date's year. LanzarCardexBelleza hands the collected values, plus the session's user and campus,
 * to the launcher in a fixed order: open, connect, parameters, show.
 */
#include "cardex/cardex_belleza.h"

#include "core/limites.h"
#include "server/schema.h"
#include "session/sesion.h"
#include "widgets/lanzador.h"

namespace kelba::cardex {

std::optional<DatosCardexBelleza> LeerCardexBelleza(db::Connection& c, const QString& credencial) {
    RevisarBusqueda(QStringLiteral("Credencial"), credencial);
    // Every statement of the batch is bound to this trimmed, capitalised form, so " ab12 " and
    // "AB12" find the same student.
    const QString cred = credencial.trimmed().toUpper();
    // The LEFT JOINs keep the student even without an academia, status, career or city row, and
    // leave those columns Null. The beauty-grade count comes as a correlated subquery in the same
    // row, so deciding deOtraCarrera needs no second round trip.
    const QList<db::StatementResult> r = c.batch({
        {QStringLiteral("SELECT a.bdcred, a.bdnomb, a.bdapat, a.bdamat, a.bddomi, a.bdtele, ac.bdfalt, "
                        "e.bdstat AS estatus, ci.bdciud AS ciudad, ac.bdcred AS acad, ac.bdcarr, ac.bdCarrBeza, "
                        "k.bdcarr AS carrera, (SELECT COUNT(*) FROM CalifBeza g WHERE g.bdcred = a.bdcred) AS califbeza "
                        "FROM alumnos a "
                        "LEFT JOIN academia ac ON ac.bdcred = a.bdcred "
                        "LEFT JOIN estatus e ON e.bdno = ac.bdscom "
                        "LEFT JOIN carreras k ON k.bdno = ac.bdcarr "
                        "LEFT JOIN ciudades ci ON ci.bdno = a.bdciud WHERE a.bdcred = ?"),
         {cred}},
        SentenciaMovimientos(cred),
        SentenciaPrimerPagoLiquidado(cred),
    });
    const db::Recordset& a = r[0].rows;
    // Only the first result decides whether the student exists; without an alumnos row the other
    // two results are ignored.
    if (a.empty()) return std::nullopt;
    DatosCardexBelleza d;
    LeerPersona(d, a, r[1].rows, r[2].rows);
    d.sta = a.text(QStringLiteral("estatus"));
    d.ciu = a.text(QStringLiteral("ciudad"));
    d.fechaAlta = a.date(QStringLiteral("bdfalt"));
    // The beauty careers are 30 to 35, in either column; a student without
    // an enrolment row is of no known programme and gets the cardex as ever.
    auto belleza = [&](const QString& columna) {
        const int n = int(a.toInt(columna));
        // A column counts as beauty only when it is not Null and lies in 30..35: bdcarr 32 counts,
        // while 29 or 36 do not.
        return !a.isNull(columna) && n >= 30 && n <= 35;
    };
    // All four conditions must hold. For example, an academia row with bdcarr 12, a Null
    // bdCarrBeza and no CalifBeza row gives true; the same student with one beauty grade gives
    // false.
    d.deOtraCarrera = !a.isNull(QStringLiteral("acad")) && !belleza(QStringLiteral("bdcarr")) &&
                      !belleza(QStringLiteral("bdCarrBeza")) && a.toInt(QStringLiteral("califbeza")) == 0;
    d.carrera = a.text(QStringLiteral("carrera")).trimmed();
    return d;
}

QString AvisoOtraCarrera(const QString& credencial, const QString& carrera) {
    // With an empty career name, for example when there is no carreras row, the notice reads "otra
    // carrera".
    const QString de = carrera.isEmpty() ? QStringLiteral("otra carrera") : carrera;
    return QStringLiteral("El alumno %1 es de %2, no de Belleza: este cardex solo muestra calificaciones de Belleza "
                          "y él no tiene ninguna.\nEl cardex de las demás carreras está en "
                          "\"Reportes\" → \"Cardex de Calif.\" → \"Manual\".")
        .arg(credencial.trimmed(), de);
}

SemanaInscripcion SemanaDeInscripcion(db::Connection& c, const QDate& fecha) {
    // Without a date the result is week 0 with no missing year.
    if (!fecha.isValid()) return {};
    const QString tabla = server::calendarTable(fecha.year());
    // When there is no table name for the year, or that table does not exist, the result is week 0
    // with the year as faltante.
    if (tabla.isEmpty() || c.existingTables({tabla}).isEmpty()) return {0, fecha.year()};
    // Takes the week whose bdfini..bdffin range contains the date; when several ranges contain it,
    // ORDER BY and LIMIT keep the lowest week number.
    const db::Recordset r = c.query(
        QStringLiteral("SELECT bdsema FROM %1 WHERE bdfini <= ? AND bdffin >= ? ORDER BY bdsema LIMIT 1").arg(tabla),
        {fecha, fecha});
    // A calendar that exists but has no week covering the date gives 0 and no missing year.
    return {r.empty() ? 0 : int(r.toInt(QStringLiteral("bdsema"))), std::nullopt};
}

void LanzarCardexBelleza(QWidget* propietario, const DatosCardexBelleza& d, int si) {
    LanzadorReporte l(propietario);
    l.AbrirReporte(kReporteCardexBelleza);
    l.ConectarReporte();
    l.AsignarParametro(QStringLiteral("nombre"), d.nombre);
    l.AsignarParametro(QStringLiteral("dom"), d.domicilio);
    l.AsignarParametro(QStringLiteral("tel"), d.telefono);
    l.AsignarParametro(QStringLiteral("sta"), d.sta);
    l.AsignarParametro(QStringLiteral("credencial"), d.credencial);
    l.AsignarParametro(QStringLiteral("ciu"), d.ciu);
    l.AsignarParametro(QStringLiteral("si"), si);
    // No paid week (ultimaSemana nullopt) is passed as 0.
    l.AsignarParametro(QStringLiteral("usr"), d.pagos.ultimaSemana.value_or(0));
    l.AsignarParametro(QStringLiteral("sp"), d.pagos.cargos);
    l.AsignarParametro(QStringLiteral("sj"), d.pagos.justificadas);
    l.AsignarParametro(QStringLiteral("responsable"), sesion().strNombreUsuario);
    l.AsignarParametro(QStringLiteral("plan"), sesion().intPlantel);
    l.MostrarReporte(kTituloCardexBelleza, false, true);
}

}  // namespace kelba::cardex
