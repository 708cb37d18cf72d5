#pragma once
// The presentados reports: the report file of each option, and the totals
// of a start on every active campus, written into the workstation's scratch
// table `totalinicios` that the totals report reads.
#include "groups/presentados.h"

namespace kelba::groups {

enum class OpcionReporte { FechaColegEsp, Fecha, Horario, Totales };

// The file of an option for a programme: "rptpresentadosxf.rpt",
// "rptBezaPresentadosxH.rpt", "rptpresentadosgen.rpt" ...; the special-tuition
// report is the computing one's alone (empty for the others).
QString ArchivoReportePresentados(Programa p, OpcionReporte o);

struct TotalPlantel {
    int plantel = 0;
    QString nombre;  // `razon`.`ln02`
    qint64 presentados = 0;
};
// The presentados of the start (by name) of each active campus above 0, in
// campus order, counted in the programme's register in one grouped read.
QList<TotalPlantel> ContarPresentados(db::Connection& c, Programa p, const QString& inicio);
// Replaces the rows of `totalinicios` in the scratch database by those
// totals, in one transaction there. Returns the rows written.
int LlenarTotalInicios(db::Connection& central, db::Connection& local, Programa p, const QString& inicio);

QStringList SentenciasReportesPresentados();

}  // namespace kelba::groups
