/*
 * Packs a start group's week and real group into one 64-bit ID and unpacks it again, and builds
 * the SQL of the follow-up: the weeks, the groups of a week, a group's candidate modules and
 * students, the save of its next module, and the export steps. The candidate and student reads
 * share one join fragment and one WHERE fragment. That WHERE fragment has eight placeholders,
 * which valoresGrupo fills in order, so each copy of it in a statement needs its own copy of those
 * values. GuardarSiguienteModulo checks the station's role and then the ID before it runs its
 * upsert.
 */
#include "groups/seguimiento_inicios.h"

#include "session/roles.h"

namespace kelba::groups {

namespace {

// The real-group part of an ID is at most 99,999,999,999,999, so multiplying the year-week part by
// this keeps the two apart; the largest year-week, 9999, still fits in a qint64.
constexpr qint64 kFactorSemana = 100000000000000LL;  // 10^14: above the largest real group

// The rows of the history of a start group that began its module from the
// first week followed up on; `c` joins every row of those students.
const QString kDelGrupo = QStringLiteral(
    "FROM AgrupadoCalificacionesVacio a "
    "INNER JOIN PresupuestoBellezaHistorico b ON b.semanaAnio = a.semanaAnio AND b.Plantel = a.plantel "
    "AND b.bdHBeza = a.bdHBeza AND b.bdModBeza = a.bdModBeza AND b.bdProfBeza = a.bdProfBeza ");
// Placeholders in order: the follow-up year twice and its week (groups from that week of that year
// on), then the week key, campus, schedule, module and teacher, as valoresGrupo gives them.
const QString kCondicionGrupo = QStringLiteral(
    "WHERE a.inimodulo = 1 AND (a.aniovigencia > ? OR (a.aniovigencia = ? AND a.semana >= ?)) "
    "AND a.semanaAnio = ? AND a.plantel = ? AND a.bdHBeza = ? AND a.bdModBeza = ? AND a.bdProfBeza = ?");

QVariantList valoresGrupo(const GrupoInicio& g) {
    return {kAnioSeguimiento, kAnioSeguimiento, kSemanaSeguimiento, g.semanaAnio(), g.plantel, g.horario, g.modulo, g.profesor};
}

QString candidatos() {
    // The first NOT IN drops every module any of the group's students took in any week, because c
    // joins all history rows of each credential; the second drops each module paired as compatible
    // with one they took. Both subqueries embed the WHERE fragment, which is why callers pass its
    // values twice.
    return QStringLiteral("SELECT m.bdNo, m.bdModulo FROM Modulos2 m WHERE m.Activo = 1 "
                          "AND m.bdNo NOT IN (SELECT c.bdModBeza ") +
           kDelGrupo + QStringLiteral("INNER JOIN PresupuestoBellezaHistorico c ON c.bdcred = b.bdcred ") + kCondicionGrupo +
           QStringLiteral(") AND m.bdNo NOT IN (SELECT d.modulo_compatible_id ") + kDelGrupo +
           QStringLiteral("INNER JOIN PresupuestoBellezaHistorico c ON c.bdcred = b.bdcred "
                          "INNER JOIN modulos_compatibles d ON d.modulo_id = c.bdModBeza ") +
           kCondicionGrupo + QStringLiteral(") ORDER BY m.bdNo");
}

QString alumnos() { return QStringLiteral("SELECT DISTINCT b.bdcred, 0 AS Sel ") + kDelGrupo + kCondicionGrupo + QStringLiteral(" ORDER BY b.bdcred"); }

// INICIO_ID holds one row per group: a second save for the same group overwrites its module
// instead of adding a row.
const QString kGuardar = QStringLiteral(
    "INSERT INTO INICIO_SIGUIENTE_GRUPO (INICIO_ID, SIGUIENTE_GRUPO_ID) VALUES (?, ?) "
    "ON CONFLICT (INICIO_ID) DO UPDATE SET SIGUIENTE_GRUPO_ID = excluded.SIGUIENTE_GRUPO_ID");

QList<ModuloCandidato> modulosDe(db::Recordset r) {
    QList<ModuloCandidato> out;
    for (r.moveFirst(); !r.eof(); r.moveNext())
        out << ModuloCandidato{int(r.toInt(QStringLiteral("bdNo"))), r.text(QStringLiteral("bdModulo"))};
    return out;
}

QStringList alumnosDe(db::Recordset r) {
    QStringList out;
    for (r.moveFirst(); !r.eof(); r.moveNext()) out << r.text(QStringLiteral("bdcred")).trimmed();
    return out;
}

// The view name doubles as palabras; only the condition text goes into the SQL, and its values are
// bound to the condition's placeholders.
PasoExportXL paso(const QString& vista, const QString& condicion, QVariantList valores) {
    PasoExportXL p;
    p.consulta = QStringLiteral("SELECT * FROM %1 WHERE %2").arg(vista, condicion);
    p.valores = std::move(valores);
    p.palabras = vista;
    return p;
}

}  // namespace

// Each range matches the width id() gives the field, so a valid group's ID decodes to the same
// fields.
bool GrupoInicio::valido() const {
    return anio >= 2000 && anio <= 2099 && semana >= 0 && semana <= 99 && plantel >= 0 && plantel <= 999 && horario >= 0 &&
           horario <= 999 && modulo >= 0 && modulo <= 999 && profesor >= 0 && profesor <= 99999;
}

qint64 GrupoInicio::id() const {
    const qint64 real = ((qint64(plantel) * 1000 + horario) * 1000 + modulo) * 100000 + profesor;
    // E.g. week 18 of 2017, campus 5, schedule 12, module 3, teacher 456: real is 501,200,300,456
    // and the ID is 1718 × 10^14 + real = 171,800,501,200,300,456.
    return (qint64(anio - 2000) * 100 + semana) * kFactorSemana + real;
}

std::optional<GrupoInicio> GrupoInicio::DeId(qint64 id) {
    if (id < 0) return std::nullopt;
    GrupoInicio g;
    // Decoding undoes id() from the right: the low 14 digits are the real group, the rest are the
    // year offset and the week.
    qint64 real = id % kFactorSemana;
    const qint64 semanaAnio = id / kFactorSemana;
    g.semana = int(semanaAnio % 100);
    g.anio = int(semanaAnio / 100) + 2000;
    g.profesor = int(real % 100000);
    real /= 100000;
    g.modulo = int(real % 1000);
    real /= 1000;
    g.horario = int(real % 1000);
    g.plantel = int(real / 1000);
    // A decoded year above 2099, or any ID that does not encode back to itself, is refused, so
    // only IDs that id() could have produced pass.
    if (!g.valido() || g.id() != id) return std::nullopt;
    return g;
}

QString GrupoInicio::semanaAnio() const {
    // Zero-padded, e.g. 2017 and week 5 give "2017-05".
    return QStringLiteral("%1-%2").arg(anio, 4, 10, QLatin1Char('0')).arg(semana, 2, 10, QLatin1Char('0'));
}

QList<SemanaInicio> SemanasInicio(db::Connection& c, int plantel) {
    db::Recordset r = c.query(QStringLiteral("SELECT DISTINCT semana, aniovigencia FROM v_rptgpoInicios WHERE plantel = ? "
                                             "ORDER BY aniovigencia DESC, semana DESC"),
                              {plantel});
    QList<SemanaInicio> out;
    for (r.moveFirst(); !r.eof(); r.moveNext()) {
        SemanaInicio s;
        s.semana = int(r.toInt(QStringLiteral("semana")));
        s.anio = int(r.toInt(QStringLiteral("aniovigencia")));
        // Unlike semanaAnio, this text is unpadded and puts the week first, e.g. "18-2017".
        s.texto = QStringLiteral("%1-%2").arg(s.semana).arg(s.anio);
        out << s;
    }
    return out;
}

QList<GrupoListado> GruposInicio(db::Connection& c, int plantel, int semana, int anio) {
    db::Recordset r = c.query(QStringLiteral("SELECT DISTINCT id, bdhora, bdmodulo, profesor FROM v_rptgpoInicios_det "
                                             "WHERE plantel = ? AND semana = ? AND aniovigencia = ? "
                                             "ORDER BY bdhora, bdmodulo, profesor, id"),
                              {plantel, semana, anio});
    QList<GrupoListado> out;
    // The text joins schedule, module and teacher with hyphens; the ID is the view's own id
    // column.
    for (r.moveFirst(); !r.eof(); r.moveNext())
        out << GrupoListado{r.toInt(QStringLiteral("id")), r.text(QStringLiteral("bdhora")) + QLatin1Char('-') +
                                                              r.text(QStringLiteral("bdmodulo")) + QLatin1Char('-') +
                                                              r.text(QStringLiteral("profesor"))};
    return out;
}

QList<ModuloCandidato> ModulosSiguientes(db::Connection& c, const GrupoInicio& g) {
    return modulosDe(c.query(candidatos(), valoresGrupo(g) + valoresGrupo(g)));
}

QStringList AlumnosGrupo(db::Connection& c, const GrupoInicio& g) { return alumnosDe(c.query(alumnos(), valoresGrupo(g))); }

DetalleGrupoInicio LeerDetalleGrupo(db::Connection& c, const GrupoInicio& g) {
    // Both reads go in one batch; the code takes r[0] as the modules and r[1] as the students, the
    // order in which the statements are listed.
    const QList<db::StatementResult> r =
        c.batch({{candidatos(), valoresGrupo(g) + valoresGrupo(g)}, {alumnos(), valoresGrupo(g)}});
    return {modulosDe(r[0].rows), alumnosDe(r[1].rows)};
}

bool PuedeGuardarSiguienteModulo(const Estacion& e) {
    return SegunOperador(e, [](const Operador& o) {
        // Every puesto is allowed except the coordinator and rol::kAsistenciaRP.
        return o.puesto != rol::kCoordinador && o.puesto != rol::kAsistenciaRP;
    });
}

void GuardarSiguienteModulo(db::Connection& c, qint64 grupo, int modulo, const Estacion& estacion) {
    // The role is checked before the ID, so a station without permission gets that refusal even
    // when no group is chosen; either refusal leaves the database untouched.
    if (!PuedeGuardarSiguienteModulo(estacion))
        throw Rechazo(QStringLiteral("Tu puesto no tiene permiso para asignar módulos a los grupos de inicio; no se grabó nada."));
    // Only the group ID is validated; the module number is written as given.
    if (!GrupoInicio::DeId(grupo))
        throw Rechazo(QStringLiteral("Selecciona el grupo de inicio y el módulo que sigue; no se grabó nada."));
    db::Transaction t(c);
    t.commitWith({{kGuardar, {grupo, modulo}}});
}

PasoExportXL PasoExportarGruposSemana(int plantel, int semana, int anio) {
    return paso(QStringLiteral("v_rptgpoInicios_xls_opc1"), QStringLiteral("plantel = ? AND semana = ? AND aniovigencia = ?"),
                {plantel, semana, anio});
}

PasoExportXL PasoExportarAlumnosGrupo(const GrupoInicio& g) {
    return paso(QStringLiteral("v_rptgpoInicios_xls_opc2"), QStringLiteral("id = ? AND semanaAnio = ? AND plantel = ?"),
                {g.id(), g.semanaAnio(), g.plantel});
}

PasoExportXL PasoReporteFinal(int plantel, const QString& semanaTexto) {
    return paso(QStringLiteral("v_rptgpoInicios_det_conasig"), QStringLiteral("plantel = ? AND semana_aniovigencia = ?"),
                {plantel, semanaTexto});
}

QStringList SentenciasSeguimiento() {
    // Only each statement's SQL text is kept: the export steps put their arguments into the
    // values, not into the text.
    return {candidatos(), alumnos(), kGuardar, PasoExportarGruposSemana(1, 1, 2020).consulta,
            PasoExportarAlumnosGrupo({}).consulta, PasoReporteFinal(1, {}).consulta};
}

}  // namespace kelba::groups
