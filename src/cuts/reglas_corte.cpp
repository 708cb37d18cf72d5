/*
 * Computes the parts the cut windows share: the school-enrolment money total, from one query, and
 * the selection formula texts and shift filter they pass to reports.
 */
#include "cuts/reglas_corte.h"

namespace kelba::cuts {

// Within each student, ROW_NUMBER puts movements with no date or time last, then orders by date,
// time and id; only row n = 1 is kept.
Money TotalAltasEscuela(db::Connection& c, int plantel, const QDate& inicio, const QDate& fin) {
    // The first movement of each qualifying student; the amounts are added
    // here, exactly.
    const db::Recordset rs = c.query(
        QStringLiteral("SELECT bdcred, bdimpc FROM ("
                       "SELECT c.bdcred, c.bdimpc, ROW_NUMBER() OVER (PARTITION BY c.bdcred ORDER BY "
                       "CASE WHEN c.bdfcob IS NULL THEN 1 ELSE 0 END, c.bdfcob, "
                       "CASE WHEN c.bdhcob IS NULL THEN 1 ELSE 0 END, c.bdhcob, c.id) AS n "
                       "FROM academia a INNER JOIN cobros c ON c.bdcred = a.bdcred "
                       "WHERE a.bdfsis >= ? AND a.bdfsis <= ? "
                       "AND UPPER(RTRIM(a.bdgere)) = 'ESCUELA' AND UPPER(RTRIM(a.bdases)) = 'ESCUELA' "
                       "AND c.bdplan = ? AND c.bdcome NOT IN ('CANCEL', 'CANCCPCI')) p WHERE n = 1"),
        {inicio, fin, plantel});
    Money total;
    // Each student adds at most one amount, from his first movement; with no rows the total stays
    // as default-constructed, which the header gives as 0.
    for (const auto& fila : rs.rows()) total += db::moneyFromVariant(fila.value(1));
    return total;
}

QString FormulaCorteDiarioEstandar(int plantel, const QDate& dia) {
    // The time is fixed at midnight, so the equality matches only collections stored at midnight
    // of that day.
    return QStringLiteral("{cobros.bdplan}=%1 and {cobros.bdfcob} = DateTime (%2, %3, %4, 00, 00, 00)")
        .arg(plantel)
        .arg(dia.year(), 4, 10, QLatin1Char('0'))
        .arg(dia.month())
        .arg(dia.day());
}

QString FormulaOtrosIngresos(const QString& clave) {
    // The key is placed between quotes exactly as given, with nothing escaped; the trailing space
    // belongs to the text.
    return QStringLiteral("{v_rptCorteDiarioOtrosIngresos.Idx} = '") + clave + QStringLiteral("' ");
}

QString FormulaInscripciones(const QString& clave) {
    return QStringLiteral("{v_rptcortediarioCPCI.Idx} = '") + clave + QStringLiteral("' ");
}

FiltroTurno FiltroDeTurno(TurnoCorte t) {
    switch (t) {
    case TurnoCorte::Matutino:
        return {QStringLiteral("MATUTINO"), QStringLiteral(" AND {v_rptCorteDiarioOtrosIngresos.TurnoCobro}=False")};
    case TurnoCorte::Vespertino:
        return {QStringLiteral("VESPERTINO"), QStringLiteral(" AND {v_rptCorteDiarioOtrosIngresos.TurnoCobro}=True")};
    case TurnoCorte::Todos:
        break;
    }
    return {QStringLiteral("TODOS"), QString()};
}

}  // namespace kelba::cuts
