/*
 * Builds the student lookup statement: the `alumnos` name columns plus the caller's `academia`
 * columns, with the credential bound twice.
 */
#include "lifecycle/consulta_alumno.h"

namespace kelba::lifecycle {

QString SentenciaConsultaAlumno(const QString& columnasAcademia) {
    return QStringLiteral("SELECT al.bdnomb, al.bdapat, al.bdamat, %1 FROM alumnos al, academia ac "
                          "WHERE al.bdcred = ? AND ac.bdcred = ?")
        .arg(columnasAcademia);
}

}  // namespace kelba::lifecycle
