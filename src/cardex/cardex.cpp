#include "cardex/cardex.h"

#include "students/programa_alumno.h"

namespace kelba::cardex {

namespace {

constexpr int kLargoHorario = 15;

const server::TablaCalificaciones& tabla() { return server::TablaCalificaciones::computacion(); }

// The row as shown: its seven keys, then its grade (or none).
QString condicionFila(const QString& alias, bool conCalificacion) {
    const server::TablaCalificaciones& t = tabla();
    return QStringLiteral("%1bdcred = ? AND %1%2 = ? AND %1%3 = ? AND %1bdfini = ? AND %1bdffin = ? AND %1bdclas = ? "
                          "AND %1%4 = ? AND %1bdcali %5")
        .arg(alias, t.horario, t.profesor, t.modulo, conCalificacion ? QStringLiteral("= ?") : QStringLiteral("IS NULL"));
}

// Rows of the same module, period and class that hold a grade.
QString sqlDuplicadas() {
    return QStringLiteral("SELECT COUNT(*) AS duplicadas FROM %1 WHERE %2").arg(tabla().tabla, condicionFila({}, true));
}

// The new grade over the row as shown, only while it is the one row that
// matches; `guardada`: unless another row of the same keys holds the new
// grade already.
QString sqlCorregir(bool conCalificacion, bool guardada) {
    QString sql = QStringLiteral("UPDATE %1 SET bdcali = ? WHERE %2 AND (SELECT COUNT(*) FROM %1 u WHERE %3) = 1")
                      .arg(tabla().tabla, condicionFila({}, conCalificacion),
                           condicionFila(QStringLiteral("u."), conCalificacion));
    if (guardada)
        sql += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM %1 o WHERE %2)")
                   .arg(tabla().tabla, condicionFila(QStringLiteral("o."), true));
    return sql;
}

QVariantList clavesFila(const QString& credencial, const FilaCardex& f) {
    return {credencial, f.horario, f.profesor, f.inicio, f.fin, f.clase, f.modulo};
}

QString credencialDe(const QString& texto) { return texto.trimmed().toUpper(); }

// The student, his career and his computing group (the teacher as the papers
// name him).
QString sqlAlumnoCardex() {
    return QStringLiteral("SELECT a.bdcred, a.bdnomb, a.bdapat, a.bdamat, a.bddomi, a.bdtele, a.bdtuto, a.bdciudtxt, "
                          "ac.bdases, ac.bdfalt, ac.bdcole, k.bdcarr AS carrera, %1 AS profesor, "
                          "h.bdhora AS horario FROM alumnos a "
                          "LEFT JOIN academia ac ON ac.bdcred = a.bdcred "
                          "LEFT JOIN carreras k ON k.bdno = ac.bdcarr "
                          "LEFT JOIN horarios h ON h.bdno = ac.bdhcom WHERE a.bdcred = ?")
        .arg(students::sqlNombreProfesor(QStringLiteral("ac.bdpcom")));
}

// His computing grades with their module, schedule and teacher names.
QString sqlCalificacionesCardex() {
    return QStringLiteral("SELECT g.bdmodu, m.bdmodu AS nombreModulo, g.bdcali, g.bdfini, g.bdffin, g.bdpcom, "
                          "%1 AS nombreProfesor, g.bdclas, g.bdhcom, h.bdhora AS nombreHorario FROM califica g "
                          "LEFT JOIN modulos m ON m.bdno = g.bdmodu "
                          "LEFT JOIN horarios h ON h.bdno = g.bdhcom WHERE g.bdcred = ? "
                          "ORDER BY g.bdfini, g.bdffin, g.bdmodu, g.bdclas, g.bdcali")
        .arg(students::sqlNombreProfesor(QStringLiteral("g.bdpcom")));
}

}  // namespace

db::Statement SentenciaModulosImpresion() {
    return {QStringLiteral("SELECT bdmodu FROM vModulosComputacion ORDER BY bdno LIMIT 20"), {}};
}

QStringList ModulosImpresionDe(const db::Recordset& filas) {
    QStringList out;
    for (int i = 0; i < filas.recordCount() && i < kFilasImpresion; ++i) out << filas.value(i, 0).toString();
    return out;
}

ConsultaCardex LeerCardex(db::Connection& c, const QString& texto) {
    const QString cred = credencialDe(texto);
    const QList<db::StatementResult> r = c.batch({
        {sqlAlumnoCardex(), {cred}},
        SentenciaMovimientos(cred),
        SentenciaPrimerPagoLiquidado(cred),
        {sqlCalificacionesCardex(), {cred}},
        SentenciaModulosImpresion(),
    });
    ConsultaCardex out;
    out.modulosImpresion = ModulosImpresionDe(r[4].rows);
    const db::Recordset& a = r[0].rows;
    if (a.empty()) return out;

    AlumnoCardex al;
    LeerPersona(al, a, r[1].rows, r[2].rows);
    al.tutor = a.text(QStringLiteral("bdtuto"));
    al.ciudad = a.text(QStringLiteral("bdciudtxt"));
    al.carrera = a.text(QStringLiteral("carrera"));
    al.asesor = a.text(QStringLiteral("bdases"));
    al.profesor = a.text(QStringLiteral("profesor"));
    al.horario = a.text(QStringLiteral("horario")).left(kLargoHorario);
    al.fechaAlta = a.date(QStringLiteral("bdfalt"));
    if (!a.isNull(QStringLiteral("bdcole"))) al.colegiatura = a.money(QStringLiteral("bdcole"));

    db::Recordset g = r[3].rows;
    for (g.moveFirst(); !g.eof(); g.moveNext()) {
        FilaCardex f;
        f.modulo = qint32(g.toInt(QStringLiteral("bdmodu")));
        f.nombreModulo = g.text(QStringLiteral("nombreModulo"));
        f.calificacion = grades::CalificacionDeValor(g.field(QStringLiteral("bdcali")));
        f.inicio = g.date(QStringLiteral("bdfini"));
        f.fin = g.date(QStringLiteral("bdffin"));
        f.profesor = qint32(g.toInt(QStringLiteral("bdpcom")));
        f.nombreProfesor = g.text(QStringLiteral("nombreProfesor"));
        f.clase = g.text(QStringLiteral("bdclas"));
        f.horario = qint32(g.toInt(QStringLiteral("bdhcom")));
        f.nombreHorario = g.text(QStringLiteral("nombreHorario"));
        al.calificaciones << f;
    }
    out.alumno = al;
    return out;
}

// ---- the correction -----------------------------------------------------------

NuevaCalificacion LeerNuevaCalificacion(const std::optional<QString>& respuesta) {
    if (!respuesta) return {};
    QString texto = respuesta->trimmed();
    texto.replace(QLatin1Char(','), QLatin1Char('.'));
    if (const std::optional<Calificacion> c = grades::CalificacionDeTexto(texto)) {
        if (c->decimas() == 0) return {};
        if (!c->enEscala()) return {NuevaCalificacion::FueraDeRango, *c};
        return {NuevaCalificacion::Valida, *c};
    }
    // A number the grade's form does not take (a sign, an exponent) is still a
    // number: outside the scale unless it is 0.
    bool ok = false;
    const double v = texto.toDouble(&ok);
    if (!ok || v == 0) return {};
    return {NuevaCalificacion::FueraDeRango, {}};
}

ResultadoCorreccion CorregirCalificacion(db::Connection& c, const QString& credencial, const FilaCardex& fila,
                                         Calificacion nueva) {
    if (!nueva.enEscala()) throw grades::CalificacionRechazada(grades::kRangoCalificacion);
    const QString cred = credencialDe(credencial);
    const bool conCalificacion = fila.calificacion.has_value();
    // The same grade again writes over the row itself: no other row to clash with.
    const bool guardada = !conCalificacion || *fila.calificacion != nueva;

    QVariantList mostrada = clavesFila(cred, fila);
    if (conCalificacion) mostrada << fila.calificacion->decimal();
    QVariantList duplicada = clavesFila(cred, fila);
    duplicada << nueva.decimal();
    QVariantList valores{nueva.decimal()};
    valores += mostrada;
    valores += mostrada;
    if (guardada) valores += duplicada;

    // The update carries its own guards (the one row as shown, no duplicate),
    // so it needs no answer before the commit: one flight. When a guard
    // fails it writes nothing and the commit has nothing to keep.
    db::Transaction t(c);
    const QList<db::StatementResult> r =
        t.commitWith({{sqlDuplicadas(), duplicada}, {sqlCorregir(conCalificacion, guardada), valores}});
    if (r[1].affected == 1) return ResultadoCorreccion::Grabada;
    return guardada && r[0].rows.value(0, 0).toInt() > 0 ? ResultadoCorreccion::Duplicada
                                                         : ResultadoCorreccion::Cambiada;
}

QStringList SentenciasCardex() {
    QStringList out{sqlDuplicadas(), sqlAlumnoCardex(), sqlCalificacionesCardex()};
    for (bool conCalificacion : {true, false})
        for (bool guardada : {true, false}) out << sqlCorregir(conCalificacion, guardada);
    return out;
}

}  // namespace kelba::cardex
