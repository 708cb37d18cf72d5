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
}  // namespace kelba

namespace kelba::studio {

using kelba::ClaveSelectora;
using kelba::FilaSelectora;

// "sem" of the cut reports: a blank and the week in parentheses, " (5)".
QString TextoSemana(int semana);
// The school week of a cut's day: the current one for the working date,
// otherwise the calendar's week holding the day (a past day's cut prints
// its own week). A day that no calendar holds is refused with a message.
int SemanaDelCorte(db::Connection& c, const QDate& dia);
// Opens and prepares the studio daily cut of `dia` (of school week `semana`)
// for the key: logon of the report and its subreports, their parameters and selections.
void PrepararCorteDiarioEstudio(LanzadorReporte& l, const QString& clave, const QDate& dia, int semana);
// The whole cut of `dia` for the session campus: selector row and the rows
// read in one transaction, then the viewer "CORTE POR FECHA " shown modally.
// Failures reach the caller.
void CorteDiarioEstudio(QWidget* propietario, const QDate& dia);

}  // namespace kelba::studio
