#pragma once
// The student's own programme, and the schedule, module and status that every
// window, paper and list shows for him: one rule, as SQL over his `academia` row
// (alias `a`) and his career (`ca`, `carreras` joined on bdcarr), the same
// text on both backends.
//
// His career's type says beauty (1) or the fourth programme (2: chef, or the
// programme his campus names). Any other type, or none, is computing or
// English, whose careers share that type: he is an English student when his
// computing schedule stands for no group (`kSinGrupo`, or none) and his
// English schedule names one, as the vacation code of his schedules reads the
// English one where the computing one is "NO ASIGNADO"; otherwise computing.
// Where his programme's column holds none, the computing column stands.
//
// A report's query cannot call the rule: the reports that print a student's
// schedule, module or status by programme write these texts in their own SQL
// (rptaltas, rptbajasvol, rptbajasvoly, rptegresos, rptconest), and the report
// tests hold them to it.
#include "students/academia.h"

#include <QString>

namespace kelba::students {

// One of the columns of his own programme (&ColumnasPrograma::horario,
// ::estatus, ::profesor) as an SQL expression: its id.
QString sqlColumnaDelPrograma(QString ColumnasPrograma::*columna, const QString& a = QStringLiteral("a"),
                              const QString& ca = QStringLiteral("ca"));

// The name of his module as an SQL expression, from his programme's own
// catalogue: `modulos` (computing and the fourth programme), `Modulos2`
// (beauty), `niving` (the English level). Where his programme names none
// that the catalogue holds, the computing module's name; Null when that too
// is missing.
QString sqlModuloDelPrograma(const QString& a = QStringLiteral("a"), const QString& ca = QStringLiteral("ca"));

}  // namespace kelba::students
