#include "students/busqueda_alumnos.h"

#include "core/acentos.h"
#include "students/alumno.h"

#include <QStringList>

namespace kelba::students {

namespace {

// A missing name is an empty one, so that a student without a maternal
// surname is found by the other two parts; each name is matched with or
// without its accents. A part found anywhere in a name is no index's match:
// the search reads the campus's students (all of them where the campus is
// free), as it always did.
QString parteDelNombre(const char* columna) {
    return db::foldedName(QStringLiteral("COALESCE(alumnos.%1, '')").arg(QLatin1String(columna))) +
           QStringLiteral(" LIKE ? ESCAPE '!'");
}
const QString kSqlBusqueda =
    QStringLiteral("SELECT alumnos.bdcred, alumnos.bdnomb, alumnos.bdapat, alumnos.bdamat FROM alumnos "
                   "INNER JOIN academia ON alumnos.bdcred = academia.bdcred WHERE ") +
    QStringList{parteDelNombre("bdapat"), parteDelNombre("bdamat"), parteDelNombre("bdnomb")}.join(QStringLiteral(" AND "));
const QString kCampus = QStringLiteral(" AND academia.bdplan = ?");
const QString kOrden = QStringLiteral(
    " ORDER BY COALESCE(alumnos.bdapat, ''), COALESCE(alumnos.bdamat, ''), COALESCE(alumnos.bdnomb, ''), alumnos.bdcred");

}  // namespace

QString PatronNombre(const QString& parte) {
    QString p = PlegarNombre(parte.trimmed());
    p.replace(QLatin1Char('!'), QLatin1String("!!"));
    p.replace(QLatin1Char('%'), QLatin1String("!%"));
    p.replace(QLatin1Char('_'), QLatin1String("!_"));
    return QLatin1Char('%') + p + QLatin1Char('%');
}

db::Recordset BuscarAlumnos(db::Connection& c, const QString& nombre, const QString& paterno, const QString& materno,
                            int plantel, bool todosLosPlanteles) {
    RevisarNombresTecleados(nombre, paterno, materno);
    QVariantList v{PatronNombre(paterno), PatronNombre(materno), PatronNombre(nombre)};
    if (todosLosPlanteles) return c.query(kSqlBusqueda + kOrden, v);
    v << plantel;
    return c.query(kSqlBusqueda + kCampus + kOrden, v);
}

QStringList SentenciasBusquedaAlumnos() { return {kSqlBusqueda + kOrden, kSqlBusqueda + kCampus + kOrden}; }

}  // namespace kelba::students
