#pragma once
// The lookup that the status and tuition windows share: the student of the
// typed credential at the operator's campus (the shared campus rule first),
// with his name surnames first.
#include "lifecycle/consulta_alumno.h"

#include <optional>

class QLineEdit;

namespace kelba::lifecycle {

// Refused by the campus rule (its message shown) or not found ("No se
// localizó la credencial", the box emptied and focused): nullopt. The
// connection is closed afterwards.
std::optional<AlumnoConsultado> ConsultarAlumno(QLineEdit* caja, const QString& columnasAcademia);

}  // namespace kelba::lifecycle
