#pragma once
// The daily cut of the studio edition: the selector row that names this
// employee at this workstation, and the launch of "rptCorteDiario_QTAStudio.rpt"
// with its two subreports for one day of the session campus.
#include <QDate>
#include <QString>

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

// The selector key of the session's employee and workstation (ClaveIdx of
// lngUsuario, "_" and strPCLocal).
QString ClaveSelectora();
// Replaces the key's row of TmpSelectoraCorteOtrosIngresos with the campus
// and the days given; returns the key.
QString FilaSelectora(db::Connection& c, qint32 plantel, const QDate& inicio, const QDate& fin);
// The same under a key of the caller's (the admin tool's own).
void FilaSelectora(db::Connection& c, const QString& clave, qint32 plantel, const QDate& inicio, const QDate& fin);
void BorrarFilaSelectora(db::Connection& c, const QString& clave);

// The file name of the studio daily cut report.
inline const char* const kReporteCorteDiarioEstudio = "rptCorteDiario_QTAStudio.rpt";
// The selection of a subreport that reads the selector rows of one key.
QString SeleccionClave(const QString& vista, const QString& clave);

// "sem" of the cut reports: a blank and the week in parentheses, " (5)".
QString TextoSemana(int semana);
// Opens and prepares the studio daily cut of `dia` for the key: logon of the
// report and its subreports, their parameters and selections.
void PrepararCorteDiarioEstudio(LanzadorReporte& l, const QString& clave, const QDate& dia);
// Runs a report outside the program (kelba-admin report). Subreports that
// select their rows by a selector key would read whatever rows the
// workstations left: for the studio daily cut the run writes a selector row of
// its own (campus `plan`, day `fecha` of the report's parameters), selects the
// subreports by its key and removes the row afterwards, so that it gives the
// window's cut; any other report of that kind is refused (report::ReportError).
report::Result CorrerReporteFueraDelPrograma(db::Connection& c, report::Report& r);

// The whole cut of `dia` for the session campus: selector row, report, and the
// viewer "CORTE POR FECHA " shown modally. Failures reach the caller.
void CorteDiarioEstudio(QWidget* propietario, const QDate& dia);

}  // namespace kelba::studio
