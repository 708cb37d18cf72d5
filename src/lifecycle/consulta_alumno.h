#pragma once
// The lookup that the status and tuition windows share (ConsultarAlumno,
// ventana_consulta_alumno.h): its statement and what it finds.
#include "platform/db/db.h"

#include <QString>
#include <optional>

namespace kelba::lifecycle {

struct AlumnoConsultado {
    QString credencial;
    QString nombre;  // "bdapat bdamat bdnomb"
    db::Recordset fila;
};

// The lookup statement with the `academia` columns (alias ac) the window shows.
QString SentenciaConsultaAlumno(const QString& columnasAcademia);

}  // namespace kelba::lifecycle
