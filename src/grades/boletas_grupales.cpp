#include "grades/boletas_grupales.h"

#include "session/roles.h"

#include <QCryptographicHash>

namespace kelba::grades {

namespace {

// The grid's reading of the key's rows of one programme.
db::Statement sentenciaLeer(const QString& clave, ProgramaBoletas p) {
    return {QStringLiteral(
                "SELECT s.Id, s.Credencial, COALESCE(al.bdapat, ''), COALESCE(al.bdamat, ''), COALESCE(al.bdnomb, ''), "
                "s.FechaInicioModulo, s.FechaFinModulo, s.Calificacion, s.Clase, s.Selected "
                "FROM tmpSelectoraCalif s LEFT JOIN alumnos al ON al.bdcred = s.Credencial "
                "WHERE s.Idx = ? AND s.Programa = ? "
                "ORDER BY s.FechaInicioModulo DESC, s.Credencial, s.Clase DESC, s.Id"),
            {clave, int(p)}};
}

// The catalogue of a programme's modules (English: levels).
QString catalogoModulos(ProgramaBoletas p) {
    switch (p) {
    case ProgramaBoletas::Ingles: return QStringLiteral("niving");
    case ProgramaBoletas::Belleza: return QStringLiteral("Modulos2");
    case ProgramaBoletas::Computacion: break;
    }
    return QStringLiteral("modulos");
}

// A grade row is selected only where the group's listing finds it whole: its
// teacher, schedule and module in their catalogues, and its student with his
// `alumnos` and `academia` rows, his career in `carreras` and his campus in
// `razon`. A card without them would print with blanks for what is missing.
QString sentenciaCopia(ProgramaBoletas p, bool conInicio) {
    const TablaCalificaciones& t = TablaBoletas(p);
    return QStringLiteral(
               "INSERT INTO tmpSelectoraCalif (Idx, Programa, ProfesorId, HorarioId, ModuloId, Credencial, "
               "FechaInicioModulo, FechaFinModulo, Calificacion, Clase, Selected) "
               "SELECT CAST(? AS VARCHAR(150)), CAST(? AS INTEGER), g.%1, g.%2, g.%3, g.bdcred, g.bdfini, g.bdffin, "
               "g.bdcali, g.bdclas, 1 FROM %4 g WHERE g.%1 = ? AND g.%2 = ? AND g.%3 = ?%5 "
               "AND EXISTS (SELECT 1 FROM personal p WHERE p.bdno = g.%1) "
               "AND EXISTS (SELECT 1 FROM horarios h WHERE h.bdno = g.%2) "
               "AND EXISTS (SELECT 1 FROM %6 m WHERE m.bdno = g.%3) "
               "AND EXISTS (SELECT 1 FROM alumnos al JOIN academia ac ON ac.bdcred = al.bdcred "
               "JOIN carreras k ON k.bdno = ac.bdcarr JOIN razon r ON r.bdplan = ac.bdplan WHERE al.bdcred = g.bdcred)")
        .arg(t.profesor, t.horario, t.modulo, t.tabla, conInicio ? QStringLiteral(" AND g.bdfini = ?") : QString(),
             catalogoModulos(p));
}

}  // namespace

const TablaCalificaciones& TablaBoletas(ProgramaBoletas p) {
    switch (p) {
    case ProgramaBoletas::Ingles: return TablaCalificaciones::ingles();
    case ProgramaBoletas::Belleza: return TablaCalificaciones::belleza();
    case ProgramaBoletas::Computacion: break;
    }
    return TablaCalificaciones::computacion();
}

QString ReporteBoletas(ProgramaBoletas p) {
    switch (p) {
    case ProgramaBoletas::Ingles: return QStringLiteral("rptCalificacionesIngles.rpt");
    case ProgramaBoletas::Belleza: return QStringLiteral("rptCalificacionesBeza.rpt");
    case ProgramaBoletas::Computacion: break;
    }
    return QStringLiteral("rptCalificacionesComp.rpt");
}

QString ClaveIdx(const QString& texto, const QString& prefijo) {
    QString t = texto.trimmed();
    t.replace(QLatin1Char('.'), QLatin1Char('_'));
    return (QStringLiteral("IDX") + prefijo.trimmed() + t).trimmed();
}

QString ClaveSeleccionCalif(qint32 usuario, const QString& pc) {
    // Once "." reads "_", "PC.1" and "PC_1" would meet: a "_" of the name,
    // and the "~" that marks it, go in marked, so every "~" of the key
    // starts a pair and the name can be read back from the key.
    QString equipo;
    for (const QChar ch : pc.trimmed()) {
        if (ch == QLatin1Char('_') || ch == QLatin1Char('~')) equipo += QLatin1Char('~');
        equipo += ch;
    }
    const QString clave = ClaveIdx(QString::number(usuario) + QLatin1Char('_') + equipo);
    if (clave.size() <= kLargoClaveSeleccion) return clave;
    // Too long for the column: the start, cut between two pairs and never
    // inside a character, then "~" and a hexadecimal fingerprint of the whole
    // (a lone "~" before it tells it from any key that fits).
    const QString huella =
        QString::fromLatin1(QCryptographicHash::hash(clave.toUtf8(), QCryptographicHash::Sha256).toHex().left(40));
    qsizetype corte = kLargoClaveSeleccion - 1 - huella.size();
    qsizetype tildes = 0;
    while (tildes < corte && clave.at(corte - 1 - tildes) == QLatin1Char('~')) ++tildes;
    if (tildes % 2 != 0 || clave.at(corte - 1).isHighSurrogate()) --corte;
    return clave.left(corte) + QLatin1Char('~') + huella;
}

ListasGrupo LeerListasBoletas(db::Connection& c, ProgramaBoletas p, qint32 plantel) {
    if (p != ProgramaBoletas::Belleza)
        return LeerListasGrupo(c, p == ProgramaBoletas::Ingles ? Programa::Ingles : Programa::Computacion, plantel,
                               ProfesoresListados::Todos);
    const QList<db::StatementResult> r = c.batch(
        {{QStringLiteral("SELECT bdno, bdnomb FROM vPersonal WHERE bdplan = ? AND bdpues = ? ORDER BY bdno"),
          {plantel, rol::ValorColumna(rol::kMaestroBelleza)}},
         {QStringLiteral("SELECT bdno, bdhora FROM vHBeza ORDER BY bdno"), {}},
         {QStringLiteral("SELECT bdNo, bdModulo FROM Modulos2 ORDER BY bdNo"), {}}});
    return {EntradasLista(r[0].rows), EntradasLista(r[1].rows), EntradasLista(r[2].rows)};
}

QList<FilaSeleccionCalif> BuscarBoletasGrupo(db::Connection& c, const QString& clave, const GrupoBoletas& g) {
    QVariantList valores{clave, int(g.programa), g.profesor, g.horario, g.modulo};
    if (g.inicio) valores << *g.inicio;
    const QString copia = sentenciaCopia(g.programa, g.inicio.has_value());
    db::Transaction tx(c);
    const QList<db::StatementResult> r =
        tx.commitWith({{QStringLiteral("DELETE FROM tmpSelectoraCalif WHERE Idx = ?"), {clave}},
                       {copia, valores},
                       sentenciaLeer(clave, g.programa)});
    const db::Recordset& rs = r[2].rows;
    QList<FilaSeleccionCalif> out;
    for (int i = 0; i < rs.recordCount(); ++i) {
        FilaSeleccionCalif f;
        f.id = rs.value(i, 0).toLongLong();
        f.credencial = rs.value(i, 1).toString().trimmed();
        f.alumno = NombreGrado(rs.value(i, 2).toString(), rs.value(i, 3).toString(), rs.value(i, 4).toString());
        f.inicio = rs.value(i, 5).toDate();
        f.fin = rs.value(i, 6).toDate();
        f.calificacion = CalificacionDeValor(rs.value(i, 7));
        f.clase = rs.value(i, 8).toString().trimmed();
        f.seleccionada = rs.value(i, 9).toInt() != 0;
        out << f;
    }
    return out;
}

bool MarcarBoleta(db::Connection& c, const QString& clave, qint64 id, bool seleccionada) {
    return c.exec(QStringLiteral("UPDATE tmpSelectoraCalif SET Selected = ? WHERE Id = ? AND Idx = ?"),
                  {seleccionada ? 1 : 0, id, clave}) > 0;
}

QStringList SentenciasBoletasGrupales() {
    QStringList out;
    for (ProgramaBoletas p : {ProgramaBoletas::Computacion, ProgramaBoletas::Ingles, ProgramaBoletas::Belleza})
        for (bool inicio : {false, true}) out << sentenciaCopia(p, inicio);
    return out;
}

}  // namespace kelba::grades
