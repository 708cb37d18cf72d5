#pragma once
// The daily cut of the studio edition: the selector row that names this
// employee at this workstation, and the launch of "rptCorteDiario_QTAStudio.rpt"
// with its two subreports for one day of the session campus. And the door
// from the studio console to the weekly cut, which lives with the other cuts.
#include "session/selectora.h"

#include <QDate>
#include <QString>
#include <functional>

class QWidget;

namespace kelba {
class LanzadorReporte;
namespace db {
class Connection;
}
namespace report {
class Report;
struct Result;
}  // namespace report
}  // namespace kelba

namespace kelba::studio {

// The file name of the studio daily cut report.
inline const char* const kReporteCorteDiarioEstudio = "rptCorteDiario_QTAStudio.rpt";
// Opens and prepares the studio daily cut of `dia` (of school week `semana`)
// for the key: logon of the report and its subreports, their parameters and selections.
void PrepararCorteDiarioEstudio(LanzadorReporte& l, const QString& clave, const QDate& dia, int semana);
// Runs a report outside the program (kelba-admin report). Subreports that
// select their rows by a selector key would read whatever rows the
// workstations left: for the studio daily cut the run writes a selector row of
// its own (campus `plan`, day `fecha` of the report's parameters), selects the
// subreports by its key and removes the row afterwards, so that it gives the
// window's cut; any other report of that kind is refused (report::ReportError).
report::Result CorrerReporteFueraDelPrograma(db::Connection& c, report::Report& r);

// The whole cut of `dia` for the session campus: selector row and the rows
// read in one transaction, then the viewer "CORTE POR FECHA " shown modally.
// Failures reach the caller.
void CorteDiarioEstudio(QWidget* propietario, const QDate& dia);

}  // namespace kelba::studio
