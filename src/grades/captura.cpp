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
    db::Transaction tx(c);
    const QList<db::StatementResult> res =
        tx.commitWith({SentenciaDirector(plantel), SentenciaTituloEmpleado(r.profesor), grabar});
    return {res[2].affected > 0, DirectorDe(res[0].rows), TituloDe(res[1].rows)};
}

}  // namespace kelba::grades
