/*
 * Maps rows of `alumnos` to `Alumno` and builds the statements that read, insert and update that
 * table. The readers accept a select that left columns out: a missing text reads as empty, a
 * missing number as 0, and the birth date stays unset. The name-match helpers share one column
 * order (first name, paternal, maternal), so the placeholders of `sqlMismosNombres` line up with
 * the values of `NombresPlegados`. The credential lookups pass the typed text through
 * `RevisarBusqueda` before the statement is built.
 */
#include "students/alumno.h"

#include "core/acentos.h"
#include "core/limites.h"
#include "students/programa_alumno.h"

namespace kelba::students {

QString NombreCompleto(const Alumno& a, OrdenNombre orden, RecorteNombre recorte) {
    return NombreCompleto(a.paterno, a.materno, a.nombre, orden, recorte);
}

// Each column is read only when the recordset has it, so a select of a few columns still maps; an
// absent integer reads as 0, the same as a stored 0.
Alumno AlumnoDeFila(const db::Recordset& r) {
    auto texto = [&](const char* columna) {
        const QString c = QLatin1String(columna);
        return r.hasField(c) ? r.text(c) : QString();
    };
    auto entero = [&](const char* columna) {
        const QString c = QLatin1String(columna);
        return r.hasField(c) ? r.toInt(c) : 0;
    };
    Alumno a;
    a.credencial = texto("bdcred").trimmed();
    a.nombre = texto("bdnomb");
    a.paterno = texto("bdapat");
    a.materno = texto("bdamat");
    a.sexo = texto("bdsexo");
    // The birth date is read only when the column is present; otherwise it keeps the struct's
    // default.
    if (r.hasField(QStringLiteral("bdfnac"))) a.fechaNacimiento = r.date(QStringLiteral("bdfnac"));
    a.estadoNacimiento = texto("bdesta");
    a.curp = texto("bdcurp");
    a.domicilio = texto("bddomi");
    a.ciudadTexto = texto("bdciudtxt");
    a.estado = entero("bdedo");
    a.codigoPostal = texto("bdcpos");
    a.telefono = texto("bdtele");
    a.celular = texto("bdtelC");
    a.email = texto("email");
    a.redSocial = texto("redsocial");
    a.tutor = texto("bdtuto");
    a.estudios = entero("bdestu");
    a.ciudad = entero("bdciud");
    return a;
}

// A row whose three name columns are all absent or Null counts as no student, and so does the end
// of data; one non-Null name is enough to map the row.
std::optional<Alumno> AlumnoUnido(const db::Recordset& r) {
    if (r.eof()) return std::nullopt;
    bool algunNombre = false;
    for (const char* c : {"bdapat", "bdamat", "bdnomb"}) {
        const QString columna = QLatin1String(c);
        if (r.hasField(columna) && !r.isNull(columna)) algunNombre = true;
    }
    if (!algunNombre) return std::nullopt;
    return AlumnoDeFila(r);
}

namespace {
const char* const kColumnasNombres[] = {"bdnomb", "bdapat", "bdamat"};
// The prefix is pasted directly before the column, so it carries its own dot: "a." gives
// "rtrim(a.bdnomb)", and an empty prefix gives "rtrim(bdnomb)".
QString nombreRecortado(const QString& prefijo, const char* col) {
    return QStringLiteral("rtrim(%1%2)").arg(prefijo, QLatin1String(col));
}
}  // namespace

void RevisarNombresTecleados(const QString& nombre, const QString& paterno, const QString& materno) {
    RevisarBusqueda(QStringLiteral("Nombre"), nombre);
    RevisarBusqueda(QStringLiteral("Apellido paterno"), paterno);
    RevisarBusqueda(QStringLiteral("Apellido materno"), materno);
}

// Builds three conditions joined by AND, each on the connection's folded form (indexedFoldedName)
// of a trimmed name column; the values bound to them must be NombresPlegados, in the same order.
QString sqlMismosNombres(const db::Connection& c, const QString& prefijo) {
    QStringList condiciones;
    for (const char* col : kColumnasNombres)
        condiciones << c.indexedFoldedName(nombreRecortado(prefijo, col)) + QStringLiteral(" = ?");
    return condiciones.join(QStringLiteral(" AND "));
}

// Folded in the order of kColumnasNombres, which matches the placeholders of sqlMismosNombres.
QVariantList NombresPlegados(const QString& nombre, const QString& paterno, const QString& materno) {
    return {PlegarNombre(nombre), PlegarNombre(paterno), PlegarNombre(materno)};
}

// An ordering fragment: each trimmed name column goes through db::exactNameFirst, comma-joined,
// with the first name before the surnames.
QString sqlNombresExactosPrimero(const QString& prefijo) {
    QStringList c;
    for (const char* col : kColumnasNombres) c << db::exactNameFirst(nombreRecortado(prefijo, col));
    return c.join(QStringLiteral(", "));
}

db::Statement SentenciaNombreAlumno(const QString& credencial) {
    RevisarBusqueda(QStringLiteral("Credencial"), credencial);
    return {QStringLiteral("SELECT bdcred, bdapat, bdamat, bdnomb FROM alumnos WHERE bdcred = ?"), {credencial}};
}

db::Statement SentenciaExisteAlumno(const QString& credencial) {
    RevisarBusqueda(QStringLiteral("Credencial"), credencial);
    return {QStringLiteral("SELECT bdcred FROM alumnos WHERE bdcred = ?"), {credencial}};
}

namespace {

// An invalid date binds as a typed Null QDate, so the column receives NULL.
QVariant fechaDeNacimiento(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(QMetaType::fromType<QDate>()); }

// The optional names come after the fourteen fixed columns and before the WHERE, so the values
// must append them in that same place, with the credential last.
QString sqlActualizar(bool conNombres) {
    return QStringLiteral("UPDATE alumnos SET email = ?, redsocial = ?, bddomi = ?, bdtuto = ?, bdtele = ?, bdtelC = ?, "
                          "bdsexo = ?, bdfnac = ?, bdciudtxt = ?, bdesta = ?, bdestu = ?, bdedo = ?, bdcurp = ?, "
                          "bdcpos = ?") +
           (conNombres ? QStringLiteral(", bdnomb = ?, bdapat = ?, bdamat = ?") : QString()) +
           QStringLiteral(" WHERE bdcred = ?");
}

}  // namespace

// The inner joins return nothing for a student who has no academic row, or whose computing status
// has no catalogue row. The LEFT JOIN to cobros with LIMIT 1 keeps the charge with the highest
// bdavig, then bdspag, with Nulls last; a student with no charges still gives one row, with bdspag
// 0.
db::Statement SentenciaAlumnoConUltimoCobro(const QString& credencial) {
    RevisarBusqueda(QStringLiteral("Credencial"), credencial);
    static const QString kSql =
        QStringLiteral("SELECT a.bdcred, a.bdnomb, a.bdapat, a.bdamat, COALESCE(e.bdstat, '') AS bdstat, "
                       "COALESCE(ac.bdcole, 0) AS bdcole, ac.bdplan, %1 AS programa, COALESCE(t.bdspag, 0) AS bdspag, "
                       "t.bdfcob FROM alumnos a INNER JOIN academia ac ON ac.bdcred = a.bdcred "
                       "INNER JOIN estatus e ON e.bdno = ac.bdscom LEFT JOIN carreras ca ON ca.bdno = ac.bdcarr "
                       "LEFT JOIN cobros t ON t.bdcred = a.bdcred "
                       "WHERE a.bdcred = ? ORDER BY t.bdavig DESC NULLS LAST, t.bdspag DESC NULLS LAST LIMIT 1")
            .arg(sqlProgramaDelAlumno(QStringLiteral("ac")));
    // Unlike the other lookups, which bind the credential as given, this one trims it and puts it
    // in capitals.
    return {kSql, {credencial.trimmed().toUpper()}};
}

// Only the first row is read; the program number produced by sqlProgramaDelAlumno is turned back
// into a Programa.
std::optional<AlumnoConUltimoCobro> AlumnoConUltimoCobroDe(db::Recordset r) {
    if (r.empty()) return std::nullopt;
    r.moveFirst();
    AlumnoConUltimoCobro a;
    a.alumno = AlumnoDeFila(r);
    a.estatus = r.text(QStringLiteral("bdstat"));
    a.colegiatura = r.money(QStringLiteral("bdcole"));
    a.plantel = int(r.toInt(QStringLiteral("bdplan")));
    a.programa = ProgramaDeNumero(int(r.toInt(QStringLiteral("programa"))));
    a.semana = r.toInt(QStringLiteral("bdspag"));
    a.fechaTal = r.field(QStringLiteral("bdfcob"));
    a.fecha = r.date(QStringLiteral("bdfcob"));
    return a;
}

db::Statement SentenciaInsertarAlumno(const Alumno& a) {
    return {QStringLiteral("INSERT INTO alumnos (bdcred, bdnomb, bdapat, bdamat, bddomi, bdtuto, bdtele, bdtelC, bdsexo, "
                           "bdfnac, bdciudtxt, bdesta, bdedo, bdestu, bdcurp, bdcpos, email, redsocial) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {a.credencial, a.nombre, a.paterno, a.materno, a.domicilio, a.tutor, a.telefono, a.celular, a.sexo,
             fechaDeNacimiento(a.fechaNacimiento), a.ciudadTexto, a.estadoNacimiento, a.estado, a.estudios, a.curp,
             a.codigoPostal, a.email, a.redSocial}};
}

// The values follow sqlActualizar: fourteen fixed columns, then the three names when conNombres is
// true, then the credential for the WHERE.
db::Statement SentenciaActualizarAlumno(const Alumno& a, bool conNombres) {
    QVariantList v{a.email,           a.redSocial, a.domicilio, a.tutor,  a.telefono, a.celular,
                   a.sexo,            fechaDeNacimiento(a.fechaNacimiento), a.ciudadTexto, a.estadoNacimiento, a.estudios,
                   a.estado,          a.curp,      a.codigoPostal};
    if (conNombres) v << a.nombre << a.paterno << a.materno;
    v << a.credencial;
    return {sqlActualizar(conNombres), v};
}

// "X" serves only to produce the query's text, which is the same for any credential.
QStringList SentenciasAlumno() {
    return {sqlActualizar(false), sqlActualizar(true), SentenciaAlumnoConUltimoCobro(QStringLiteral("X")).sql};
}

}  // namespace kelba::students
