#pragma once
// The student's own programme, and the schedule, module, teacher and status
// that every window, paper and list shows for him: one rule, as SQL over his
// `academia` row (alias `a`) and his career (`ca`, `carreras` joined on
// bdcarr), the same text on both backends.
//
// His career decides first. Its type says beauty (1) or the fourth programme
// (2: chef, or the programme his campus names); a career of the computing
// type is English or computing as the school named it (`carreras`.`ingles`:
// 1 English, 0 computing; the start file's carrera_ingles). Only where the
// career cannot tell (none, or one the school never named either way) do his
// schedules: English when his computing schedule stands for no group
// (`kSinGrupo`, or none) and his English schedule names one, as the vacation
// code of his schedules reads the English one where the computing one is
// "NO ASIGNADO"; otherwise computing. Where his programme's column holds
// none, the computing column stands.
//
// A report's query cannot call the rule: the reports that print a student's
// programme, schedule, module, teacher or status write these texts in their
// own SQL (rptaltas, rptbajasvol, rptbajasvoly, rptegresos, rptconest, the
// ID card rptBezaCreden, the presentados rptpresentadosxf, rptpresentadosxh,
// rptpresentadosxfColegEsp, rptChefPresentadosxF, rptChefPresentadosxH, and
// the general lists rptaltagc and rptaltagi), and the report tests hold them
// to it.
#include "students/academia.h"

#include <QString>

namespace kelba::students {

// His programme as an SQL expression: its `Programa` as a number
// (0 computing, 1 English, 2 beauty, 3 the fourth programme).
QString sqlProgramaDelAlumno(const QString& a = QStringLiteral("a"), const QString& ca = QStringLiteral("ca"));
// The programme of a number that sqlProgramaDelAlumno gave.
Programa ProgramaDeNumero(int numero);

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

// The name of his programme's teacher as an SQL expression: the teacher's
// name as every paper prints it (server::sqlNombreProfesor: "NO ASIGNADO"
// for the teacher that stands for none, whoever the staff's row of that
// number is); Null when his row names no teacher or one the staff lacks.
QString sqlProfesorDelPrograma(const QString& a = QStringLiteral("a"), const QString& ca = QStringLiteral("ca"));

// A teacher's name by one of his columns, and what a paper prints for the
// teacher that stands for none (server/estatus_alumno.h, below the views
// that print them too).
using server::kSinProfesor;
using server::sqlNombreProfesor;
using server::sqlTituloProfesor;

}  // namespace kelba::students
