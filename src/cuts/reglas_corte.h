#pragma once
// The rules the cut windows share: the school-enrolment total ("TotAltEsc")
// of the weekly, monthly and fiscal cuts, the standard daily cut's selection,
// the shift choice of the other-income cut, and the selection formulas over
// the cut views.
#include "core/money.h"
#include "platform/db/db.h"

#include <QDate>
#include <QString>

namespace kelba::cuts {

// The school-enrolment total of a period at a campus: over the students whose
// `academia` row names the school ("ESCUELA") as manager and as adviser and
// whose `bdfsis` lies in the period (both ends included), the amount of each
// student's earliest movement at the campus other than "CANCEL" and
// "CANCCPCI" (by collection date, then time, then the order of recording);
// 0 when no student qualifies. One query.
Money TotalAltasEscuela(db::Connection& c, int plantel, const QDate& inicio, const QDate& fin);

// The standard daily cut's selection: campus and day, the month and day
// without leading zeros and the year with four digits:
// {cobros.bdplan}=3 and {cobros.bdfcob} = DateTime (2012, 5, 7, 00, 00, 00)
QString FormulaCorteDiarioEstandar(int plantel, const QDate& dia);

// "{v_rptCorteDiarioOtrosIngresos.Idx} = '<key>' " and "{v_rptcortediarioCPCI.Idx} = '<key>' ".
QString FormulaOtrosIngresos(const QString& clave);
QString FormulaInscripciones(const QString& clave);

// The shift choice of the daily other-income cut: the "turno" parameter and
// the condition appended to the selection (none for both shifts).
enum class TurnoCorte { Matutino, Vespertino, Todos };
struct FiltroTurno {
    QString turno;
    QString condicion;
};
FiltroTurno FiltroDeTurno(TurnoCorte t);

}  // namespace kelba::cuts
