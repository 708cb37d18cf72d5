#include "grades/captura.h"

#include "session/roles.h"
#include "students/alumno.h"

namespace kelba::grades {

bool PuedeCapturarCalificaciones(const Estacion& e) {
    return SegunOperador(e, [](const Operador& o) {
        using namespace rol;
        if (o.usuario < kPrimerUsuarioConMovimientos && o.puesto != kAdministrador) return false;
        for (Rol sin : {kCoordinador, kReportesProcesos, kAsistenciaRP, kOpcionesPersonalizadas, kProductos})
            if (o.puesto == sin) return false;
        return true;
    });
}

namespace {

// The catalogues the capture's lists were read from: a number of a row
// deleted since (at another workstation, or by the catalogue's upkeep) would
// record a grade of no module, schedule or teacher.
struct CatalogosCaptura {
    const char* modulos;
    const char* horarios;
    QString modulo;  // what the module list names, for the message
};

CatalogosCaptura catalogosDe(Programa p) {
    if (p == Programa::Ingles) return {"niving", "vHIng", QStringLiteral("nivel")};
    return {"vModulosComputacion", "vHCom", QStringLiteral("módulo")};
}

QString noEsAlumno(const RegistroCalificacion& r) {
    return QStringLiteral("La credencial %1 no es de ningún alumno; no se grabó la calificación.")
        .arg(r.credencial.trimmed().toUpper());
}

QString existeEnCatalogo(const char* catalogo) {
    return QStringLiteral("EXISTS (SELECT 1 FROM %1 WHERE bdno = ?)").arg(QLatin1String(catalogo));
}

}  // namespace

QString CatalogoCapturaFaltante(const QStringList& faltan) {
    QString lista = QStringLiteral("El ") + faltan.value(0);
    for (int i = 1; i < faltan.size(); ++i)
        lista += (i + 1 == faltan.size() ? QStringLiteral(" y el ") : QStringLiteral(", el ")) + faltan.at(i);
    const bool varios = faltan.size() > 1;
    return lista + (varios ? QStringLiteral(" elegidos ya no existen") : QStringLiteral(" elegido ya no existe")) +
           QStringLiteral(" en el catálogo; no se grabó la calificación. Elige de nuevo en las listas.");
}

ResultadoCaptura GuardarCalificacionIndividual(db::Connection& c, Programa programa, const RegistroCalificacion& r) {
    const CatalogosCaptura k = catalogosDe(programa);
    const QString modulo = existeEnCatalogo(k.modulos), horario = existeEnCatalogo(k.horarios),
                  profesor = existeEnCatalogo("personal"),
                  alumno = QStringLiteral("EXISTS (SELECT 1 FROM alumnos WHERE bdcred = ?)");
    const QString cred = r.credencial.trimmed().toUpper();
    // The row is written only while the student and the three catalogue rows
    // still exist, and the same flight says which of them went: nothing is
    // stored, the card is not printed.
    const db::Statement grabar = SentenciaGrabarCalificacionSi(
        c, TablaDe(programa), r,
        {modulo + QStringLiteral(" AND ") + horario + QStringLiteral(" AND ") + profesor + QStringLiteral(" AND ") +
             alumno,
         {r.modulo, r.horario, r.profesor, cred}});
    const db::Statement catalogos{
        QStringLiteral("SELECT CASE WHEN %1 THEN 1 ELSE 0 END, CASE WHEN %2 THEN 1 ELSE 0 END, "
                       "CASE WHEN %3 THEN 1 ELSE 0 END, CASE WHEN %4 THEN 1 ELSE 0 END")
            .arg(modulo, horario, profesor, alumno),
        {r.modulo, r.horario, r.profesor, cred}};
    db::Transaction tx(c);
    const QList<db::StatementResult> res =
        tx.commitWith({SentenciaDirector(r.estacion.plantel), SentenciaTituloEmpleado(r.profesor), catalogos, grabar});
    QStringList faltan;
    const db::Recordset& hay = res[2].rows;
    if (hay.value(0, 3).toInt() == 0) throw CalificacionRechazada(noEsAlumno(r));
    if (hay.value(0, 0).toInt() == 0) faltan << k.modulo;
    if (hay.value(0, 1).toInt() == 0) faltan << QStringLiteral("horario");
    if (hay.value(0, 2).toInt() == 0) faltan << QStringLiteral("profesor");
    if (!faltan.isEmpty()) throw CatalogoCambiado(CatalogoCapturaFaltante(faltan));
    return {res[3].affected > 0, DirectorDe(res[0].rows), TituloDe(res[1].rows)};
}

ResultadoCaptura GuardarCalificacionIndividual(db::Connection& c, const TablaCalificaciones& t,
                                               const RegistroCalificacion& r) {
    const db::Statement grabar = SentenciaGrabarCalificacion(t, r);
    try {
        db::Transaction tx(c);
        const QList<db::StatementResult> res =
            tx.commitWith({SentenciaDirector(r.estacion.plantel), SentenciaTituloEmpleado(r.profesor), grabar});
        return {res[2].affected > 0, DirectorDe(res[0].rows), TituloDe(res[1].rows)};
    } catch (const db::DbError&) {
        // The store refuses a grade for nobody; said as such, the same on both backends.
        const db::Statement existe = students::SentenciaExisteAlumno(r.credencial.trimmed().toUpper());
        if (c.query(existe.sql, existe.params).empty())
            throw CalificacionRechazada(noEsAlumno(r));
        throw;
    }
}

}  // namespace kelba::grades
