#pragma once
// The lookup that the status and tuition windows share: the student of the
// typed credential at the operator's campus (the shared campus rule first),
// with his name surnames first.
#include "platform/db/db.h"

#include <QString>
#include <optional>

class QLineEdit;

namespace kelba::lifecycle {

struct AlumnoConsultado {
    QString credencial;
    QString nombre;  // "bdapat bdamat bdnomb"
    db::Recordset fila;
};

// The lookup statement with the `academia` columns (alias ac) the window shows.
QString SentenciaConsultaAlumno(const QString& columnasAcademia);

// Refused by the campus rule (its message shown) or not found ("No se
// localizó la credencial", the box emptied and focused): nullopt. The
// connection is closed afterwards.
std::optional<AlumnoConsultado> ConsultarAlumno(QLineEdit* caja, const QString& columnasAcademia);

}  // namespace kelba::lifecycle
