/*
 * Runs the weekly grouped grade capture over a work table keyed by `clave`. ConsultarSemanaCierre
 * checks the week. It then replaces the key's selector row in `rptUsersBalance` and its work rows
 * in `TmpCalificacionesGrupales`, copied from the budget history, and lists the groups.
 * ConsultarSemanaInicio then stamps the module's first day on those rows. AlumnosGrupo reads one
 * group of them, and GrabarCalificacionGrupal writes one cell's grade to the career's grade table,
 * the merged history rows and the work row. Every call after the first reads only what the
 * closing-week query stored under the same key.
 */
#include "grades/captura_grupal.h"

#include "grades/captura.h"
#include "grades/importar_libro.h"
#include "server/procedimientos.h"
#include "session/roles.h"

namespace kelba::grades {

namespace {

// The group of a row as the list shows it.
const QString kTextoGrupo = QStringLiteral("(bdhora || ' / ' || bdModulo || ' / ' || Profesor)");

// The careers of a filter, as a range bound into the statements.
std::pair<int, int> carreras(FiltroCarrera f) {
    // Belleza gives 0..0 and Computacion 1..1. Todas leaves the switch and gets 0..1, so `Carrera
    // BETWEEN 0 AND 1` takes both careers.
    switch (f) {
    case FiltroCarrera::Belleza: return {0, 0};
    case FiltroCarrera::Computacion: return {1, 1};
    case FiltroCarrera::Todas: break;
    }
    return {0, 1};
}

// The join to the key's selector row limits the history to that row's week, year and campus.
// DISTINCT on the composite text lists each group once, sorted by that text. The parameters are
// bound as the key, then the range's low and high ends.
db::Statement sentenciaGrupos(const QString& clave, FiltroCarrera filtro) {
    const auto [desde, hasta] = carreras(filtro);
    return {QStringLiteral("SELECT DISTINCT %1 AS Grupo FROM vPresupuestoBellezaHistorico "
                           "INNER JOIN rptUsersBalance u ON vPresupuestoBellezaHistorico.semana = u.semana "
                           "AND vPresupuestoBellezaHistorico.AnioVigencia = u.aniovigencia "
                           "AND vPresupuestoBellezaHistorico.plantel = u.plantel "
                           "WHERE u.Usuario = ? AND vPresupuestoBellezaHistorico.Carrera BETWEEN ? AND ? ORDER BY 1")
                .arg(kTextoGrupo),
            {clave, desde, hasta}};
}

// The first column of every row, in the query's order.
QStringList grupos(const db::Recordset& rs) {
    QStringList out;
    for (int i = 0; i < rs.recordCount(); ++i) out << rs.value(i, 0).toString();
    return out;
}

// Career 1 is computación; any other value, 0 included, selects the beauty table.
const TablaCalificaciones& tablaCarrera(int carrera) {
    return carrera == 1 ? TablaCalificaciones::computacion() : TablaCalificaciones::belleza();
}

// Deletes only the ORDINARIO row of this credential, group and period. The parameters are bound as
// credential, schedule, teacher, module, start, end; GrabarCalificacionGrupal binds them in that
// order.
QString sentenciaQuitarOrdinario(const TablaCalificaciones& t) {
    return QStringLiteral("DELETE FROM %1 WHERE bdcred = ? AND %2 = ? AND %3 = ? AND %4 = ? AND bdfini = ? AND bdffin = ? "
                          "AND bdclas = 'ORDINARIO'")
        .arg(t.tabla, t.horario, t.profesor, t.modulo);
}

// %1 is "?" when a grade is written (bound first) or NULL when it is removed. The other nine
// parameters are year, week, campus, schedule, module, teacher, credential, career and `bdcole`,
// so every history row the work row merged gets the same grade.
const QString kHistoricoFusionado = QStringLiteral(
    "UPDATE PresupuestoBellezaHistorico SET Calificacion = %1 "
    "WHERE semanaAnio IN (SELECT semanaAnio FROM PresupuestoBellezaHistoricoSemanas WHERE anio = ? AND semana = ?) "
    "AND Plantel = ? AND bdHBeza = ? AND bdModBeza = ? AND bdProfBeza = ? AND bdcred = ? AND Carrera = ? AND bdcole = ?");

}  // namespace

// " 2024 " trims to four digits above 2003 and passes. "2003", "03" and "20a4" fail.
bool AnioCapturaValido(const QString& texto) {
    const QString t = texto.trimmed();
    bool ok = false;
    const int anio = t.toInt(&ok);
    return t.size() == 4 && ok && anio > 2003;
}

// A week that is empty or not a number fails toInt and gives nullopt. The week is not
// range-checked here; SemanaCapturaGrupal refuses weeks the calendar lacks.
std::optional<SemanaTecleada> LeerSemanaTecleada(const QString& anio, const QString& semana) {
    bool ok = false;
    const int s = semana.trimmed().toInt(&ok);
    if (!ok || !AnioCapturaValido(anio)) return std::nullopt;
    return SemanaTecleada{anio.trimmed().toInt(), s};
}

QString RevisarOrdenSemanas(const QString& anioCierre, const QString& semanaCierre, const QString& anioInicio,
                            const QString& semanaInicio) {
    // toInt gives 0 for an empty or non-numeric box. The weeks are compared only when the years
    // are equal: closing 2024/5 with starting 2024/10 gives kSemanaMenorCierre, and closing
    // 2023/40 with starting 2024/1 gives kAnioMenorCierre.
    const auto n = [](const QString& t) { return t.trimmed().toInt(); };
    if (n(anioCierre) < n(anioInicio)) return kAnioMenorCierre;
    if (n(anioCierre) == n(anioInicio) && n(semanaCierre) < n(semanaInicio)) return kSemanaMenorCierre;
    return {};
}

SemanaEscolar SemanaCapturaGrupal(db::Connection& c, int anio, int semana) {
    std::optional<SemanaEscolar> s;
    try {
        // A year with no calendar (CalendarioFaltante) and a week the calendar lacks (nullopt) end
        // in the same refusal. Other exceptions pass through.
        s = BuscarSemana(c, anio, semana);
    } catch (const CalendarioFaltante&) {
    }
    if (!s) throw CalificacionRechazada(kSemanaNoValida);
    return *s;
}

ConsultaCierre ConsultarSemanaCierre(db::Connection& c, const QString& clave, qint32 plantel, int anio, int semana,
                                     FiltroCarrera filtro) {
    ConsultaCierre out;
    // The week is looked up before the transaction opens, so a refused week writes nothing.
    out.semana = SemanaCapturaGrupal(c, anio, semana);
    const auto [desde, hasta] = carreras(filtro);
    // Grouping by every copied column merges history rows that are equal in all of them, keeping
    // MAX(Id) and MAX(Calificacion). The period dates come from the selector row inserted earlier
    // in the same transaction.
    const QString copia = QStringLiteral(
        "INSERT INTO TmpCalificacionesGrupales (ID, usuario, plantel, semana, AnioVigencia, IDReal, bdhora, bdModulo, "
        "Profesor, bdcred, bdnomb, bdapat, bdamat, bdcole, HorarioId, ModuloId, PersonalId, bdfalt1, Calificacion, "
        "bdfeci, bdfecf, Carrera) "
        "SELECT MAX(h.Id), u.Usuario, u.plantel, u.semana, u.aniovigencia, h.IDReal, h.bdhora, h.bdModulo, h.Profesor, "
        "h.bdcred, h.bdnomb, h.bdapat, h.bdamat, h.bdcole, h.HorarioId, h.ModuloId, h.PersonalId, h.bdfalt1, "
        "MAX(h.Calificacion), u.FechaInicial, u.FechaFinal, h.Carrera "
        "FROM vPresupuestoBellezaHistorico h "
        "INNER JOIN rptUsersBalance u ON h.semana = u.semana AND h.AnioVigencia = u.aniovigencia AND h.plantel = u.plantel "
        "WHERE u.Usuario = ? AND h.Carrera BETWEEN ? AND ? "
        "GROUP BY u.Usuario, u.plantel, u.semana, u.aniovigencia, u.FechaInicial, u.FechaFinal, h.IDReal, h.bdhora, "
        "h.bdModulo, h.Profesor, h.bdcred, h.bdnomb, h.bdapat, h.bdamat, h.bdcole, h.HorarioId, h.ModuloId, "
        "h.PersonalId, h.bdfalt1, h.Carrera");
    db::Transaction tx(c);
    // The order matters. The key's old rows go first, the selector row is inserted before the copy
    // because the copy joins on it, and the listing runs last so it sees the new selector row.
    // Results are taken by position, so index 4 is the listing.
    const QList<db::StatementResult> r = tx.commitWith(
        {{QStringLiteral("DELETE FROM rptUsersBalance WHERE Usuario = ?"), {clave}},
         {QStringLiteral("DELETE FROM TmpCalificacionesGrupales WHERE usuario = ?"), {clave}},
         {QStringLiteral("INSERT INTO rptUsersBalance (Usuario, plantel, semana, aniovigencia, FechaInicial, FechaFinal) "
                         "VALUES (?, ?, ?, ?, ?, ?)"),
          {clave, plantel, semana, anio, out.semana.inicio, out.semana.fin}},
         {copia, {clave, desde, hasta}},
         sentenciaGrupos(clave, filtro)});
    out.grupos = grupos(r[4].rows);
    return out;
}

SemanaEscolar ConsultarSemanaInicio(db::Connection& c, const QString& clave, int anio, int semana) {
    const SemanaEscolar s = SemanaCapturaGrupal(c, anio, semana);
    // This update runs outside any transaction and overwrites `bdfeci` on every work row of the
    // key, whatever its group. With no rows from step 1 it changes nothing.
    c.exec(QStringLiteral("UPDATE TmpCalificacionesGrupales SET bdfeci = ? WHERE usuario = ?"), {s.inicio, clave});
    return s;
}

QStringList GruposSemana(db::Connection& c, const QString& clave, FiltroCarrera filtro) {
    // The same listing as step 1, read without writing.
    const db::Statement s = sentenciaGrupos(clave, filtro);
    return grupos(c.query(s.sql, s.params));
}

QList<AlumnoGrupal> AlumnosGrupo(db::Connection& c, const QString& clave, const QString& grupo) {
    // The group is matched on the same composite text the list shows, so passing a listed string
    // selects exactly that group. IDPrimario last keeps the order stable for equal names.
    const db::Recordset rs = c.query(
        QStringLiteral("SELECT IDPrimario, ID, bdcred, bdnomb, bdapat, bdamat, bdcole, bdfalt1, Calificacion "
                       "FROM TmpCalificacionesGrupales WHERE usuario = ? AND %1 = ? "
                       "ORDER BY bdapat, bdamat, bdnomb, bdcred, IDPrimario")
            .arg(kTextoGrupo),
        {clave, grupo});
    QList<AlumnoGrupal> out;
    for (int i = 0; i < rs.recordCount(); ++i) {
        AlumnoGrupal a;
        a.idPrimario = rs.value(i, 0).toLongLong();
        a.id = rs.value(i, 1).toLongLong();
        a.credencial = rs.value(i, 2).toString().trimmed();
        // Each part is trimmed, and simplified removes the doubled space an empty part leaves:
        // "ANA", "", "LOPEZ" becomes "ANA LOPEZ".
        a.alumno = (rs.value(i, 3).toString().trimmed() + QLatin1Char(' ') + rs.value(i, 4).toString().trimmed() +
                    QLatin1Char(' ') + rs.value(i, 5).toString().trimmed())
                       .simplified();
        a.colegiatura = db::moneyFromVariant(rs.value(i, 6));
        a.alta = rs.value(i, 7).toDate();
        // The stored grade is in tenths, and integer division truncates: 85 tenths shows as 8. A
        // null grade stays nullopt.
        if (const std::optional<Calificacion> g = CalificacionDeValor(rs.value(i, 8)))
            a.calificacion = g->decimas() / 10;
        out << a;
    }
    return out;
}

std::optional<int> LeerCalificacionGrupal(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty()) return std::nullopt;
    // Only one or two ASCII digits pass. "+5", "-1", "7.5" and "100" are refused even where toInt
    // would read them; "11" fails the `n > 10` test.
    bool soloDigitos = t.size() <= 2;
    for (const QChar ch : t) soloDigitos = soloDigitos && ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
    const int n = t.toInt();
    if (!soloDigitos || n > 10) throw CalificacionRechazada(kRangoCalificacion);
    return n;
}

bool PuedeCapturarGrupal(const Estacion& o) {
    return PuedeCapturarCalificaciones(o) || PuedeImportarCalificaciones(o);
}

void GrabarCalificacionGrupal(db::Connection& c, const QString& clave, qint64 idPrimario,
                              std::optional<int> calificacion, const Estacion& quien) {
    // Permission and range are checked before any query runs.
    if (!PuedeCapturarGrupal(quien)) throw CalificacionRechazada(kSinPermisoCaptura);
    if (calificacion && (*calificacion < 0 || *calificacion > 10)) throw CalificacionRechazada(kRangoCalificacion);
    // Zero and nullopt both remove the grade; only a grade above 0 writes a row.
    const bool graba = calificacion && *calificacion > 0;
    std::optional<db::Transaction> propia;
    // Opens its own transaction only when the caller has none, so the read below and the writes
    // share one transaction either way.
    if (!c.inTransaction()) propia.emplace(c);
    // The work row comes from the budget history, which may name a
    // credential no student holds: the row's student is read with it, so the
    // grade is refused by name before anything is written (the store's insert
    // takes the credential from the student's row, as this join matches it).
    const db::Recordset fila = c.query(
        QStringLiteral("SELECT t.bdcred, t.HorarioId, t.ModuloId, t.PersonalId, t.bdfeci, t.bdfecf, t.Carrera, t.plantel, "
                       "t.semana, t.AnioVigencia, t.bdcole, a.bdcred FROM TmpCalificacionesGrupales t "
                       "LEFT JOIN alumnos a ON a.bdcred = UPPER(TRIM(t.bdcred)) "
                       "WHERE t.IDPrimario = ? AND t.usuario = ?"),
        {idPrimario, clave});
    // The row is gone, for example because a later closing-week query under this key replaced the
    // work rows.
    if (fila.eof()) throw CalificacionRechazada(kFilaGrupalCambio);
    const QString cred = fila.value(0, 0).toString().trimmed();
    // A null `a.bdcred` means the LEFT JOIN found no student. It is checked only when writing, so
    // removing a grade of an unmatched credential still goes ahead.
    if (graba && fila.value(0, 11).isNull()) throw CalificacionRechazada(kCredencialSinAlumno.arg(cred));
    const qint32 horario = fila.value(0, 1).toInt();
    const qint32 modulo = fila.value(0, 2).toInt();
    const qint32 profesor = fila.value(0, 3).toInt();
    const QDate inicio = fila.value(0, 4).toDate();
    const QDate fin = fila.value(0, 5).toDate();
    const int carrera = fila.value(0, 6).toInt();
    const TablaCalificaciones& t = tablaCarrera(carrera);
    // Grade 8 becomes 80 tenths and is written as its decimal text.
    const QString cali = graba ? Calificacion::decimas(*calificacion * 10).decimal() : QString();

    QList<db::Statement> escritura{
        {sentenciaQuitarOrdinario(t), {cred, horario, profesor, modulo, inicio, fin}}};
    if (graba) {
        RegistroCalificacion r;
        r.credencial = cred;
        r.horario = horario;
        r.profesor = profesor;
        r.modulo = modulo;
        r.inicio = inicio;
        r.fin = fin;
        r.calificacion = Calificacion::decimas(*calificacion * 10);
        r.clase = QStringLiteral("ORDINARIO");
        r.estacion = quien;
        escritura << SentenciaGrabarCalificacion(t, r);
    }
    // Bound in kHistoricoFusionado's order: `AnioVigencia` (column 9), `semana` (8), `plantel`
    // (7), then the group, the credential, the career and `bdcole`. The grade is prepended only
    // when the statement uses "?".
    QVariantList fusion{fila.value(0, 9), fila.value(0, 8), fila.value(0, 7), horario, modulo, profesor, cred, carrera,
                        fila.value(0, 10)};
    if (graba) fusion.prepend(cali);
    escritura << db::Statement{kHistoricoFusionado.arg(graba ? QStringLiteral("?") : QStringLiteral("NULL")), fusion};
    // A given 0 is stored in the work row as its decimal, while the grade table and history get
    // none. Only nullopt stores NULL.
    if (calificacion)
        escritura << db::Statement{QStringLiteral("UPDATE TmpCalificacionesGrupales SET Calificacion = ? "
                                                  "WHERE IDPrimario = ? AND usuario = ?"),
                                   {Calificacion::decimas(*calificacion * 10).decimal(), idPrimario, clave}};
    else
        escritura << db::Statement{QStringLiteral("UPDATE TmpCalificacionesGrupales SET Calificacion = NULL "
                                                  "WHERE IDPrimario = ? AND usuario = ?"),
                                   {idPrimario, clave}};
    // With its own transaction every statement commits together; otherwise the batch joins the
    // caller's transaction.
    if (propia)
        propia->commitWith(escritura);
    else
        c.batch(escritura);
}

void registrarProcedimientosCapturaGrupal() {
    server::registrarProcedimiento(
        QStringLiteral("sp_GrabarCalificacionGrupal"), [](db::Connection& c, server::Parametros& p) {
            // An absent parameter reads as empty text, so a missing Empleado becomes 0 and an
            // unknown Puesto becomes Rol{}. Both then face the permission check.
            const auto texto = [&p](const char* n) {
                const QString nombre = QString::fromLatin1(n);
                return p.contiene(nombre) ? p.valor(nombre).toString() : QString();
            };
            // The station of the caller's parameters.
            Estacion quien;
            quien.usuario = texto("Empleado").toInt();
            quien.puesto = rol::DeColumna(texto("Puesto")).value_or(Rol{});
            quien.pc = texto("PC");
            quien.ip = texto("IP");
            // LeerCalificacionGrupal runs before the save and can refuse the text first.
            GrabarCalificacionGrupal(c, texto("Usuario"), texto("IDPrimario").toLongLong(),
                                     LeerCalificacionGrupal(texto("Calificacion")), quien);
            // Status is set only when the caller passed it, and only after the save returned.
            if (p.contiene(QStringLiteral("Status"))) p.asignar(QStringLiteral("Status"), 1);
        });
}

QStringList SentenciasCapturaGrupal() {
    QStringList out;
    // Only the SQL text is collected: both careers' deletes, both forms of the history update, and
    // the listing with an empty key.
    for (int carrera : {0, 1}) out << sentenciaQuitarOrdinario(tablaCarrera(carrera));
    out << kHistoricoFusionado.arg(QStringLiteral("?")) << kHistoricoFusionado.arg(QStringLiteral("NULL"));
    out << sentenciaGrupos(QString(), FiltroCarrera::Todas).sql;
    return out;
}

}  // namespace kelba::grades
