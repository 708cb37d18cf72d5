/*
 * Reads the lists a grade window picks a group from: the programme's teachers at the campus, its
 * schedules and its modules (levels for English). All three come from one batch on the given
 * connection, and each result becomes number-and-text entries. The programme chooses both the
 * views and the teacher role. When a director is asked for, its statement goes at the end of the
 * batch.
 */
#include "grades/listas_grupo.h"

#include "session/roles.h"

namespace kelba::grades {

// Column 0 becomes the number and column 1 the trimmed text; entries keep the order the query
// returned.
QList<EntradaLista> EntradasLista(const db::Recordset& filas) {
    QList<EntradaLista> out;
    for (int i = 0; i < filas.recordCount(); ++i)
        out << EntradaLista{filas.value(i, 0).toInt(), filas.value(i, 1).toString().trimmed()};
    return out;
}

ListasGrupo LeerListasGrupo(db::Connection& c, Programa programa, qint32 plantel, ProfesoresListados quienes,
                            Firmante* director) {
    const bool ingles = programa == Programa::Ingles;
    const Rol puesto = ingles ? rol::kMaestroIngles : rol::kMaestroComputacion;
    const QString profesores =
        quienes == ProfesoresListados::Todos
            ? QStringLiteral("SELECT bdno, bdnomb FROM vPersonal WHERE bdplan = ? AND bdpues = ? ORDER BY bdno")
            : QStringLiteral("SELECT bdno, bdnomb FROM vPersonal WHERE bdplan = ? AND bdpues = ? AND bdstat = 1 "
                             "ORDER BY bdno");
    const QString horarios = ingles ? QStringLiteral("SELECT bdno, bdhora FROM vHIng ORDER BY bdno")
                                    : QStringLiteral("SELECT bdno, bdhora FROM vHCom ORDER BY bdno");
    const QString modulos = ingles ? QStringLiteral("SELECT bdno, bdnivi FROM niving ORDER BY bdno")
                                   : QStringLiteral("SELECT bdno, bdmodu FROM vModulosComputacion ORDER BY bdno");
    QList<db::Statement> lecturas{{profesores, {plantel, rol::ValorColumna(puesto)}}, {horarios, {}}, {modulos, {}}};
    // The director statement is appended after the three lists, so its result is r[3], and it
    // exists only when director is given.
    if (director) lecturas << SentenciaDirector(plantel);
    const QList<db::StatementResult> r = c.batch(lecturas);
    if (director) *director = DirectorDe(r[3].rows);
    // Results are read by position, in the order the statements were listed: teachers, schedules,
    // modules.
    return {EntradasLista(r[0].rows), EntradasLista(r[1].rows), EntradasLista(r[2].rows)};
}

}  // namespace kelba::grades
