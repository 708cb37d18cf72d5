/*
 * Picks a report file for each programme and option, and counts the presentados of a start for
 * each active campus. LlenarTotalInicios copies those counts into the scratch database's
 * totalinicios table, replacing its rows in one local transaction.
 */
#include "groups/reportes_presentados.h"

namespace kelba::groups {

namespace {

QString conteo(Programa p) {
    // The correlated subquery counts per campus, so an active campus with bdplan above 0 and no
    // presentados still appears with 0.
    return QStringLiteral("SELECT r.bdplan, r.ln02, (SELECT COUNT(p.bdcred) FROM %1 p WHERE p.bdnini = ? AND p.bdplan = r.bdplan) "
                          "AS presen FROM razon r WHERE r.bdActivo = 1 AND r.bdplan > 0 ORDER BY r.bdplan")
        .arg(TablaPresentados(p));
}

const QString kFilaTotal = QStringLiteral("(?, ?, ?)");
// A table of the scratch database, which the central schema (and the check
// of the program's statements against it) does not hold.
const QString kTotalInicios = QStringLiteral("totalinicios");

}  // namespace

QString ArchivoReportePresentados(Programa p, OpcionReporte o) {
    // Totales uses one file for every programme.
    if (o == OpcionReporte::Totales) return QStringLiteral("rptpresentadosgen.rpt");
    if (p == Programa::ComputacionIngles) {
        switch (o) {
        case OpcionReporte::FechaColegEsp: return QStringLiteral("rptpresentadosxfColegEsp.rpt");
        case OpcionReporte::Fecha: return QStringLiteral("rptpresentadosxf.rpt");
        default: return QStringLiteral("rptpresentadosxh.rpt");
        }
    }
    switch (o) {
    // For example Belleza with Fecha gives "rptBezaPresentadosxF.rpt"; for beauty and the fourth
    // programme, any option but Fecha and Horario gives an empty name.
    case OpcionReporte::Fecha: return QStringLiteral("rpt%1PresentadosxF.rpt").arg(CodigoPrograma(p));
    case OpcionReporte::Horario: return QStringLiteral("rpt%1PresentadosxH.rpt").arg(CodigoPrograma(p));
    default: return {};
    }
}

QList<TotalPlantel> ContarPresentados(db::Connection& c, Programa p, const QString& inicio) {
    // The start is trimmed here, so surrounding spaces do not miss its rows.
    db::Recordset r = c.query(conteo(p), {inicio.trimmed()});
    QList<TotalPlantel> out;
    for (r.moveFirst(); !r.eof(); r.moveNext())
        out << TotalPlantel{int(r.toInt(QStringLiteral("bdplan"))), r.text(QStringLiteral("ln02")), r.toInt(QStringLiteral("presen"))};
    return out;
}

int LlenarTotalInicios(db::Connection& central, db::Connection& local, Programa p, const QString& inicio) {
    const QList<TotalPlantel> totales = ContarPresentados(central, p, inicio);
    // The delete always runs, so with no campuses the table is simply emptied.
    QList<db::Statement> s{{QStringLiteral("DELETE FROM %1").arg(kTotalInicios), {}}};
    if (!totales.isEmpty()) {
        QStringList filas;
        QVariantList valores;
        for (const TotalPlantel& t : totales) {
            // One "(?, ?, ?)" group per campus with three values each: four campuses give one
            // statement with four groups and twelve values.
            filas << kFilaTotal;
            valores << t.nombre << t.presentados << inicio;
        }
        s << db::Statement{QStringLiteral("INSERT INTO %1 (bdplan, bdpres, bdnini) VALUES ").arg(kTotalInicios) +
                               filas.join(QStringLiteral(", ")),
                           valores};
    }
    // The delete and insert commit together on the scratch connection.
    db::Transaction t(local);
    t.commitWith(s);
    // The number of campuses written, not the number of presentados.
    return int(totales.size());
}

QStringList SentenciasReportesPresentados() {
    return {conteo(Programa::ComputacionIngles), conteo(Programa::Belleza), conteo(Programa::CarreraVar)};
}

}  // namespace kelba::groups
