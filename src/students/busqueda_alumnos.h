#pragma once
// The search of students by parts of their names, behind the search dialog
// frmbuskeda.
#include "platform/db/db.h"

#include <QString>

namespace kelba::students {

// The LIKE pattern that finds `parte` anywhere in a name: "%" and "_" typed
// by the operator are plain characters, and the match ignores case and the
// accents of Á É Í Ó Ú Ü (the part folded as the names are, PlegarNombre).
QString PatronNombre(const QString& parte);

// bdcred, bdnomb, bdapat, bdamat of the enrolled students (those with an
// `academia` row) whose names hold each part (trimmed; an empty part matches
// every name, also an empty or missing one), of campus `plantel` unless
// `todosLosPlanteles`, by surnames and name. A part the record's save would
// refuse (a NUL) is refused with ValorRechazado.
db::Recordset BuscarAlumnos(db::Connection& c, const QString& nombre, const QString& paterno, const QString& materno,
                            int plantel, bool todosLosPlanteles);

// The statements of the search, for the check against the schema.
QStringList SentenciasBusquedaAlumnos();

}  // namespace kelba::students
