/*
 * Builds and runs the SQL of the grade tables: each function composes its text from a
 * TablaCalificaciones, so the three programmes share one form. A save first checks the record and
 * throws CalificacionRechazada, then yields an insert that writes nothing when a row with the same
 * key columns exists. The reads join each grade row to its student, academia and career rows
 * through sqlConAlumno, and they pair statements in one batch so each needs a single round trip.
 * SentenciasCalificaciones lists every statement text built here, for each table.
 */
#include "grades/calificaciones.h"

#include "core/limites.h"
#include "session/roles.h"
#include "students/alumno.h"

namespace kelba::grades {

namespace {


// The three tables whose statements SentenciasCalificaciones lists; within this file nothing else
// reads it.
const QList<const TablaCalificaciones*>& todasLasTablas() {
    static const QList<const TablaCalificaciones*> t{&TablaCalificaciones::computacion(), &TablaCalificaciones::ingles(),
                                                     &TablaCalificaciones::belleza()};
    return t;
}

// The credential is taken from the student's row: a credential of no student
// leaves it empty, which the column refuses, so no grade is stored for nobody.
QString sqlGrabar(const TablaCalificaciones& t) {
    // Eleven values in the order of t.columnas(): the credential's sub-select, then ten plain
    // placeholders. A duplicate key makes the statement affect no row instead of failing.
    return QStringLiteral("INSERT INTO %1 (%2) VALUES ((SELECT a.bdcred FROM alumnos a WHERE a.bdcred = ?), "
                          "?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (%3) DO NOTHING")
        .arg(t.tabla, t.columnas(), t.columnasClave());
}

// The grade row with its student's name and career.
QString sqlConAlumno(const TablaCalificaciones& t, const QString& columnas, const QString& condicion,
                     const QString& orden) {
    // LEFT JOINs keep a grade row whose student, academia or career row is missing. Those columns
    // then come back null, which the readers turn into empty texts.
    return QStringLiteral("SELECT %2, a.bdapat, a.bdamat, a.bdnomb, k.bdcarr AS carrera FROM %1 g "
                          "LEFT JOIN alumnos a ON a.bdcred = g.bdcred "
                          "LEFT JOIN academia ac ON ac.bdcred = g.bdcred "
                          "LEFT JOIN carreras k ON k.bdno = ac.bdcarr WHERE %3 ORDER BY %4")
        .arg(t.tabla, columnas, condicion, orden);
}

QString sqlAlumno(const TablaCalificaciones& t) {
    // The LIMIT 1 rides at the end of the order text, because sqlConAlumno ends its statement with
    // ORDER BY. The CASE sorts an EXTRAORDINARIO (0) before any other class of the same dates.
    return sqlConAlumno(t, QStringLiteral("g.bdcali, g.bdclas"),
                        QStringLiteral("g.bdcred = ? AND g.%1 = ? AND g.%2 = ? AND g.%3 = ?")
                            .arg(t.profesor, t.horario, t.modulo),
                        QStringLiteral("g.bdffin DESC, g.bdfini DESC, "
                                       "CASE WHEN g.bdclas = 'EXTRAORDINARIO' THEN 0 ELSE 1 END LIMIT 1"));
}

QString sqlGrupo(const TablaCalificaciones& t, bool conInicio) {
    QString condicion = QStringLiteral("g.%1 = ? AND g.%2 = ? AND g.%3 = ?").arg(t.profesor, t.horario, t.modulo);
    // With conInicio the statement has a fourth placeholder, so the caller must bind a start date
    // after the three numbers, as ListarGrupo does.
    if (conInicio) condicion += QStringLiteral(" AND g.bdfini = ?");
    return sqlConAlumno(t, QStringLiteral("g.bdcred, g.bdcali, g.bdfini, g.bdffin, g.bdclas"), condicion,
                        QStringLiteral("g.bdcred, g.bdfini, g.bdclas"));
}

QString nombreDeFila(const db::Recordset& r) {
    return NombreGrado(r.text(QStringLiteral("bdapat")), r.text(QStringLiteral("bdamat")),
                       r.text(QStringLiteral("bdnomb")));
}

// Throws, so the checks that follow a failed one never run.
void rechazar(const QString& texto) { throw CalificacionRechazada(texto); }

}  // namespace

const TablaCalificaciones& TablaDe(Programa p) {
    // Programa has no beauty value: only Ingles picks the English table, and any other value picks
    // computing.
    return p == Programa::Ingles ? TablaCalificaciones::ingles() : TablaCalificaciones::computacion();
}

db::Statement SentenciaGrabarCalificacion(const TablaCalificaciones& t, const RegistroCalificacion& r) {
    const QString cred = r.credencial.trimmed().toUpper();
    const QString clase = r.clase.trimmed();
    // The range is checked first. A grade of 10.5 (105 tenths) is refused with the range text even
    // when the credential is also bad.
    if (!r.calificacion.enEscala()) rechazar(kRangoCalificacion);
    // The length is measured after trimming and upper-casing, so " ab123 " counts as "AB123" (5).
    if (cred.isEmpty() || cred.size() > kLargoCredencial)
        rechazar(QStringLiteral("La credencial \"%1\" no es válida; no se grabó la calificación.").arg(cred));
    if (clase.isEmpty() || clase.size() > kLargoClase)
        rechazar(QStringLiteral("La clase de examen \"%1\" no es válida; no se grabó la calificación.").arg(clase));
    if (!r.inicio.isValid() || !r.fin.isValid())
        rechazar(QStringLiteral("Faltan las fechas del módulo; no se grabó la calificación."));
    if (r.horario < 0 || r.profesor < 0 || r.modulo < 0)
        rechazar(QStringLiteral("El horario, el profesor o el módulo no son válidos; no se grabó la calificación."));
    for (const auto& defecto : {DefectoTexto(QStringLiteral("Credencial"), cred, kLargoCredencial),
                                DefectoTexto(QStringLiteral("Clase de examen"), clase, kLargoClase),
                                DefectoTexto(QStringLiteral("Equipo"), r.estacion.pc.trimmed(), 100),
                                DefectoTexto(QStringLiteral("Dirección IP"), r.estacion.ip.trimmed(), 50)})
        if (defecto) rechazar(*defecto);
    // This parameter order must match sqlGrabar's placeholders and the table's column order. A
    // swap would store the values in the wrong columns.
    return {sqlGrabar(t),
            {cred, r.horario, r.profesor, r.inicio, r.fin, r.calificacion.decimal(), clase, r.modulo,
             r.estacion.usuario, r.estacion.pc.trimmed(), r.estacion.ip.trimmed()}};
}

db::Statement SentenciaGrabarCalificacionSi(const db::Connection& c, const TablaCalificaciones& t,
                                            const RegistroCalificacion& r, const db::Statement& condicion) {
    db::Statement s = SentenciaGrabarCalificacion(t, r);
    using db::SqlType;
    // The server cannot tell the values' types from a select list.
    QStringList valores;
    // One typed parameter per value, in the same order as the eleven parameters of the plain
    // statement, so s.params can be reused unchanged.
    for (SqlType tipo : {SqlType::Text, SqlType::Integer, SqlType::Integer, SqlType::Date, SqlType::Date,
                         SqlType::Numeric, SqlType::Text, SqlType::Integer, SqlType::Integer, SqlType::Text,
                         SqlType::Text})
        valores << c.param(tipo);
    // As in the plain insert: the credential comes from the student's row.
    valores[0] = QStringLiteral("(SELECT a.bdcred FROM alumnos a WHERE a.bdcred = %1)").arg(valores[0]);
    // The WHERE comes after the select list, so the condition's placeholders follow the eleven
    // values in the text. That is why its parameters are appended last.
    s.sql = QStringLiteral("INSERT INTO %1 (%2) SELECT %3 WHERE %4 ON CONFLICT (%5) DO NOTHING")
                .arg(t.tabla, t.columnas(), valores.join(QStringLiteral(", ")), condicion.sql, t.columnasClave());
    s.params << condicion.params;
    return s;
}

bool GrabarCalificacion(db::Connection& c, const TablaCalificaciones& t, const RegistroCalificacion& r) {
    const db::Statement s = SentenciaGrabarCalificacion(t, r);
    // A conflict with a stored row affects no row, so a grade that is already there gives false.
    return c.batch({s}).value(0).affected > 0;
}

// ---- who signs ----------------------------------------------------------------

db::Statement SentenciaDirector(qint32 plantel) {
    // Only active staff (bdstat = 1) in the director role count. The lowest bdno wins when there
    // are several.
    return {QStringLiteral("SELECT bdnomb, bdtitu FROM personal WHERE bdplan = ? AND bdpues = ? AND bdstat = 1 "
                           "ORDER BY bdno LIMIT 1"),
            {plantel, rol::ValorColumna(rol::kDirector)}};
}

Firmante DirectorDe(const db::Recordset& filas) {
    if (filas.empty()) return {};
    // Column 1 is bdtitu and column 0 is bdnomb, listed in Firmante's field order (title, name).
    return {filas.value(0, 1).toString(), filas.value(0, 0).toString()};
}

db::Statement SentenciaTituloEmpleado(qint32 bdno) {
    return {QStringLiteral("SELECT bdtitu FROM personal WHERE bdno = ?"), {bdno}};
}

QString TituloDe(const db::Recordset& filas) { return filas.empty() ? QString() : filas.value(0, 0).toString(); }

QString NombreGrado(const QString& paterno, const QString& materno, const QString& nombre) {
    return students::NombreCompleto(paterno, materno, nombre, students::OrdenNombre::ApellidosNombre,
                                    students::RecorteNombre::SinVacios);
}

// ---- one student's grade ------------------------------------------------------

std::optional<CalificacionAlumno> BuscarCalificacionAlumno(db::Connection& c, const TablaCalificaciones& t,
                                                          const QString& credencial, qint32 profesor,
                                                          qint32 horario, qint32 modulo) {
    // The credential is trimmed and upper-cased as a save stores it, so a lower-case entry still
    // finds the row.
    db::Recordset r = c.query(sqlAlumno(t), {credencial.trimmed().toUpper(), profesor, horario, modulo});
    if (r.empty()) return std::nullopt;
    r.moveFirst();
    CalificacionAlumno a;
    a.calificacion = CalificacionDeValor(r.field(QStringLiteral("bdcali")));
    a.clase = r.text(QStringLiteral("bdclas")).trimmed();
    // Without an alumnos row both name columns are null and the name stays empty.
    if (!r.isNull(QStringLiteral("bdapat")) || !r.isNull(QStringLiteral("bdnomb"))) a.alumno = nombreDeFila(r);
    a.carrera = r.text(QStringLiteral("carrera")).trimmed();
    return a;
}

// ---- a group's grades ----------------------------------------------------------

std::optional<QDate> FiltroInicio(const QDate& dia) {
    // 31 December of any year means "every start date": 2023-12-31 gives nullopt, so ListarGrupo
    // builds the statement without the date condition.
    if (dia.month() == 12 && dia.day() == 31) return std::nullopt;
    return dia;
}

GrupoCalificaciones ListarGrupo(db::Connection& c, const TablaCalificaciones& t, qint32 profesor, qint32 horario,
                                qint32 modulo, const std::optional<QDate>& inicio) {
    QVariantList valores{profesor, horario, modulo};
    if (inicio) valores << *inicio;
    // r[0] holds the group's rows and r[1] the teacher's title. These indices depend on the order
    // of the two statements in the batch.
    const QList<db::StatementResult> r =
        c.batch({{sqlGrupo(t, inicio.has_value()), valores}, SentenciaTituloEmpleado(profesor)});
    GrupoCalificaciones g;
    db::Recordset filas = r[0].rows;
    for (filas.moveFirst(); !filas.eof(); filas.moveNext()) {
        FilaGrupo f;
        f.credencial = filas.text(QStringLiteral("bdcred")).trimmed();
        if (!filas.isNull(QStringLiteral("bdapat")) || !filas.isNull(QStringLiteral("bdnomb")))
            f.alumno = nombreDeFila(filas);
        f.carrera = filas.text(QStringLiteral("carrera")).trimmed();
        f.calificacion = CalificacionDeValor(filas.field(QStringLiteral("bdcali")));
        f.inicio = filas.date(QStringLiteral("bdfini"));
        f.fin = filas.date(QStringLiteral("bdffin"));
        f.clase = filas.text(QStringLiteral("bdclas")).trimmed();
        g.filas << f;
    }
    g.tituloProfesor = TituloDe(r[1].rows);
    return g;
}

QStringList SentenciasCalificaciones() {
    QStringList out;
    for (const TablaCalificaciones* t : todasLasTablas())
        out << sqlGrabar(*t) << sqlAlumno(*t) << sqlGrupo(*t, false) << sqlGrupo(*t, true);
    return out;
}

}  // namespace kelba::grades
