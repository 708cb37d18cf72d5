#include "grades/captura.h"

#include "session/roles.h"

namespace kelba::grades {

bool PuedeCapturarCalificaciones(qint32 usuario, qint32 puesto) {
    using namespace rol;
    if (usuario < 400 && puesto != kAdministrador) return false;
    for (int sin : {kCoordinador, kReportesProcesos, kAsistenciaRP, kOpcionesPersonalizadas, kProductos})
        if (puesto == sin) return false;
    return true;
}

ResultadoCaptura GuardarCalificacionIndividual(db::Connection& c, Programa programa, const RegistroCalificacion& r,
                                               qint32 plantel) {
    return GuardarCalificacionIndividual(c, TablaDe(programa), r, plantel);
}

ResultadoCaptura GuardarCalificacionIndividual(db::Connection& c, const TablaCalificaciones& t,
                                               const RegistroCalificacion& r, qint32 plantel) {
    const db::Statement grabar = SentenciaGrabarCalificacion(t, r);
    try {
        db::Transaction tx(c);
        const QList<db::StatementResult> res =
            tx.commitWith({SentenciaDirector(plantel), SentenciaTituloEmpleado(r.profesor), grabar});
        return {res[2].affected > 0, DirectorDe(res[0].rows), TituloDe(res[1].rows)};
    } catch (const db::DbError&) {
        // The store refuses a grade for nobody; said as such, the same on both backends.
        const QString cred = r.credencial.trimmed().toUpper();
        if (c.query(QStringLiteral("SELECT bdcred FROM alumnos WHERE bdcred = ?"), {cred}).empty())
            throw CalificacionRechazada(
                QStringLiteral("La credencial %1 no es de ningún alumno; no se grabó la calificación.").arg(cred));
        throw;
    }
}

}  // namespace kelba::grades
