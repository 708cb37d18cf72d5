/*
 * Builds the db::Statement values (SQL text plus bound values) that write the academia table: the
 * new student, the record window's update, tuition, reingreso, drops, graduation, statuses, campus
 * moves, the weekly pass's batch writes, group changes and assignments, and the guarded beauty
 * academics save. For each statement, a private sql* helper writes the text and a public
 * Sentencia* function lists the values in placeholder order. Status and drop codes go into the
 * text as literal numbers, and everything else is bound. FilaAcademiaDe reads a row back, taking
 * only the columns the recordset has. SentenciasAcademia returns every fixed text.
 */
#include "students/academia.h"

#include <algorithm>

namespace kelba::students {

namespace {

template <typename T>
QVariant valorONulo(const std::optional<T>& v) {
    // A missing value is bound as a NULL typed as T, so the column still receives a value of the
    // right type.
    return v ? QVariant::fromValue(*v) : QVariant(QMetaType::fromType<T>());
}
QVariant importeONulo(const std::optional<Money>& m) {
    // An amount is bound as its decimal() value, and a missing amount as a NULL typed as text.
    return m ? QVariant(m->decimal()) : QVariant(QMetaType::fromType<QString>());
}
// An invalid (empty) QDate is stored as a NULL date rather than as an invalid date value.
QVariant fechaONula(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(QMetaType::fromType<QDate>()); }
// A status is bound as its number.
QVariant estatusONulo(const std::optional<estatus::Codigo>& e) {
    return e ? QVariant(int(*e)) : QVariant(QMetaType::fromType<int>());
}

// A status code written into a statement's text: an integer of our own.
QString codigo(int c) { return QString::number(c); }

// Lists 32 columns and 32 placeholders; SentenciaInsertarAcademia must give its values in exactly
// this column order.
const QString kInsertar = QStringLiteral(
    "INSERT INTO academia (bdcred, bdmodu, bdhcom, bdcarr, bdCarrBeza, bdCarrChef, bdpcom, bdnivi, bdhing, bdping, "
    "bdases, bdfalt, bdfins, bdfsis, bdcole, bdcolevac, bdhvac, bdscom, bdsing, bdHBeza, bdProfBeza, bdModBeza, "
    "bdStatBeza, bdHChef, bdProfChef, bdModChef, bdStatChef, bdgere, coordinador, bdplan, bdInscrip, bdRegistro) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

// There are four variants. The administrator adds tuition, advisers, manager and coordinator, and
// bdInscrip is added only together with them. Administrator with inscription gives 16 + 4 + 1 + 1
// (the credential) = 22 placeholders.
QString sqlFicha(bool administrador, bool inscripcion) {
    QString sql = QStringLiteral(
        "UPDATE academia SET bdmodu = ?, bdhcom = ?, bdcarr = ?, bdpcom = ?, bdnivi = ?, bdhing = ?, bdping = ?, "
        "bdHBeza = ?, bdProfBeza = ?, bdModBeza = ?, bdHChef = ?, bdProfChef = ?, bdModChef = ?, bdhvac = ?, "
        "bdCarrBeza = ?, bdCarrChef = ?");
    if (administrador) sql += QStringLiteral(", bdcole = ?, bdases = ?, bdgere = ?, coordinador = ?");
    if (administrador && inscripcion) sql += QStringLiteral(", bdInscrip = ?");
    return sql + QStringLiteral(" WHERE bdcred = ?");
}

QString sqlReingreso(bool enPlantel) {
    // All four statuses become Alta through a literal. The optional campus guard comes after
    // bdcred, so the campus value is bound last.
    return QStringLiteral("UPDATE academia SET bdcole = ?, bdcolevac = ?, bdfrin = ?, bdfrsi = ?, "
                          "bdscom = %1, bdsing = %1, bdStatBeza = %1, bdStatChef = %1 WHERE bdcred = ?")
               .arg(codigo(estatus::Alta)) +
           (enPlantel ? QStringLiteral(" AND bdplan = ?") : QString());
}

// Computing or English already ended.
QString sqlBajaVoluntaria() {
    // Both conditions use an empty table prefix; while either programme's status is in
    // kTerminados, no row changes.
    return QStringLiteral("UPDATE academia SET bdbajv = %1, bdStatChef = ?, bdscom = ?, bdsing = ?, bdStatBeza = ?, "
                          "bdbusr = ?, bdfbaj = ? WHERE bdcred = ? AND bdplan = ? AND %2 AND %3")
        .arg(codigo(tipo_baja::Voluntaria),
             sqlEstatusFueraDe(QString(), Programa::Computacion, estatus::kTerminados),
             sqlEstatusFueraDe(QString(), Programa::Ingles, estatus::kTerminados));
}

// Computing and English both graduated, or both dropped for good.
QString sqlEgreso() {
    // ambos yields "(computing is e AND English is e)", so the exclusion needs both programmes in
    // the same status.
    const auto ambos = [](estatus::Codigo e) {
        return QStringLiteral("(%1 AND %2)").arg(sqlEstatusEn(QString(), Programa::Computacion, e),
                                                 sqlEstatusEn(QString(), Programa::Ingles, e));
    };
    // Only bdscom, bdsing and bdStatBeza become Egresado; bdStatChef is not touched. One %1 fills
    // all three.
    return QStringLiteral("UPDATE academia SET bdscom = %1, bdsing = %1, bdStatBeza = %1, bdeusr = ?, bdfegr = ? "
                          "WHERE bdcred = ? AND NOT (%2 OR %3)")
        .arg(codigo(estatus::Egresado), ambos(estatus::Egresado), ambos(estatus::BajaDefinitiva));
}

QString sqlBajaDelPase(BajaDelPase baja, EstatusDelPase estatuses) {
    QString sets;
    // The drop-type code is filled in at once; the later sets.arg then replaces each remaining %1
    // with the BajaDefinitiva code.
    if (baja == BajaDelPase::PorAdeudo) sets += QStringLiteral("bdbajv = %1, ").arg(codigo(tipo_baja::PorAdeudo));
    // For example, PorAdeudo with LosCuatro sets bdbajv, then bdStatChef, bdscom, bdsing and
    // bdStatBeza to BajaDefinitiva, and binds only the date before the credentials.
    if (estatuses == EstatusDelPase::LosCuatro) sets += QStringLiteral("bdStatChef = %1, ");
    sets += QStringLiteral("bdscom = %1, bdsing = %1, bdStatBeza = %1, bdfbaj = ?");
    return QStringLiteral("UPDATE academia SET %1 WHERE bdcred IN ").arg(sets.arg(codigo(estatus::BajaDefinitiva)));
}
// Two separate arg calls fill %1 with kSinGrupo and %2 with the no-group module. Like the beauty
// text below, it ends in "bdcred IN " for porCredenciales.
const QString kSinGrupoComputacion = QStringLiteral("UPDATE academia SET bdhcom = %1, bdmodu = %2 WHERE bdcred IN ")
                                         .arg(kSinGrupo)
                                         .arg(kModuloComputacionSinGrupo);
const QString kSinGrupoBelleza =
    QStringLiteral("UPDATE academia SET bdHBeza = %1, bdModBeza = %1 WHERE bdcred IN ").arg(kSinGrupo);

// The pass's writes bind at most this many values a statement, well below
// the limits of both backends.
constexpr qsizetype kValoresPorSentencia = 3000;

// `sentencia` ends in "bdcred IN "; the credentials are bound in groups
// after `parametros`, one statement per group.
QList<db::Statement> porCredenciales(const QString& sentencia, const QVariantList& parametros,
                                     const QStringList& credenciales) {
    QList<db::Statement> out;
    // Each statement takes as many credentials as fit beside the leading values, and at least one.
    // With one leading value and 7000 credentials, groups of 2999 give statements of 2999, 2999
    // and 1002. An empty list gives no statements.
    const qsizetype grupo = std::max<qsizetype>(1, kValoresPorSentencia - parametros.size());
    for (qsizetype desde = 0; desde < credenciales.size(); desde += grupo) {
        const qsizetype hasta = std::min(credenciales.size(), desde + grupo);
        QVariantList valores = parametros;
        QStringList marcas;
        for (qsizetype i = desde; i < hasta; ++i) {
            marcas << QStringLiteral("?");
            valores << credenciales[i];
        }
        // The placeholders are wrapped in parentheses right after the "IN " that every caller's
        // text ends with.
        out.push_back({sentencia + QLatin1Char('(') + marcas.join(QLatin1Char(',')) + QLatin1Char(')'), valores});
    }
    return out;
}

// Moves every row of one campus whose professor, module and schedule match the current group to
// the new group. The values go in this order: new three, optional vacation schedule, current
// three, campus.
QString sqlCambiarGrupo(Programa p, bool conVacaciones) {
    const ColumnasPrograma c = ColumnasDe(p);
    return QStringLiteral("UPDATE academia SET %1 = ?, %2 = ?, %3 = ?").arg(c.profesor, c.modulo, c.horario) +
           (conVacaciones ? QStringLiteral(", bdhvac = ?") : QString()) +
           QStringLiteral(" WHERE %1 = ? AND %2 = ? AND %3 = ? AND bdplan = ?").arg(c.profesor, c.modulo, c.horario);
}

// Unlike the pass's writes, this is one statement with a placeholder per credential. The optional
// status column is always English's, whichever programme is assigned.
QString sqlAsignarGrupo(Programa p, bool conEstatus, qsizetype credenciales) {
    const ColumnasPrograma c = ColumnasDe(p);
    QStringList marcas;
    for (qsizetype i = 0; i < credenciales; ++i) marcas << QStringLiteral("?");
    return QStringLiteral("UPDATE academia SET %1 = ?, %2 = ?, %3 = ?").arg(c.profesor, c.modulo, c.horario) +
           (conEstatus ? QStringLiteral(", %1 = ?").arg(ColumnasDe(Programa::Ingles).estatus) : QString()) +
           QStringLiteral(" WHERE bdcred IN (%1)").arg(marcas.join(QStringLiteral(", ")));
}

// The beauty columns the academics' save writes only over their loaded
// values, in the order it checks them.
const char* const kLeidosBelleza[] = {"bdCarrBeza", "bdModBeza", "bdHBeza", "bdProfBeza", "bdStatBeza"};

// Each read column gets a pair of values: the value read and a flag of 1 when nothing was read. A
// read of 5 binds (5, 0) and matches only 5. Nothing read binds (0, 1), which matches NULL or 0.
QString sqlAcademicoBelleza(bool conEstatus) {
    QString sql = QStringLiteral(
        "UPDATE academia SET bdHBeza = ?, bdProfBeza = ?, bdhvac = ?, bdModBeza = ?, bdCarrBeza = ?");
    if (conEstatus) sql += QStringLiteral(", bdStatBeza = ?");
    sql += QStringLiteral(" WHERE bdcred = ? AND bdplan = ?");
    for (const char* columna : kLeidosBelleza)
        sql += QStringLiteral(" AND (%1 = ? OR (%1 IS NULL AND ? = 1))").arg(QLatin1String(columna));
    return sql;
}

void leerGrupo(const db::Recordset& r, Programa p, GrupoAcademia& g) {
    const ColumnasPrograma c = ColumnasDe(p);
    // A column absent from the recordset leaves the field as it was. A present NULL becomes
    // nullopt.
    const auto id = [&r](const QString& col, std::optional<qint64>& destino) {
        if (r.hasField(col)) destino = r.isNull(col) ? std::nullopt : std::optional<qint64>(r.toInt(col));
    };
    id(c.modulo, g.modulo);
    id(c.horario, g.horario);
    id(c.profesor, g.profesor);
    // The status is converted through estatus::DeCatalogo instead of being kept as a raw number.
    if (r.hasField(c.estatus))
        g.estatus = r.isNull(c.estatus) ? std::nullopt
                                        : std::optional<estatus::Codigo>(estatus::DeCatalogo(int(r.toInt(c.estatus))));
}

}  // namespace

ColumnasPrograma ColumnasDe(Programa p) {
    // Columns come back in the order professor, module, schedule, status. The status column's name
    // comes from server::columnaEstatus for every programme.
    switch (p) {
    case Programa::Computacion:
        return {QStringLiteral("bdpcom"), QStringLiteral("bdmodu"), QStringLiteral("bdhcom"), server::columnaEstatus(p)};
    case Programa::Ingles:
        return {QStringLiteral("bdping"), QStringLiteral("bdnivi"), QStringLiteral("bdhing"), server::columnaEstatus(p)};
    case Programa::Belleza:
        return {QStringLiteral("bdProfBeza"), QStringLiteral("bdModBeza"), QStringLiteral("bdHBeza"),
                server::columnaEstatus(p)};
    case Programa::Cuarto:
        return {QStringLiteral("bdProfChef"), QStringLiteral("bdModChef"), QStringLiteral("bdHChef"),
                server::columnaEstatus(p)};
    }
    // Reached only by a Programa value outside the four cases; it gives empty column names.
    return {};
}

GrupoAcademia& FilaAcademia::grupo(Programa p) {
    switch (p) {
    case Programa::Computacion: return computacion;
    case Programa::Ingles: return ingles;
    case Programa::Belleza: return belleza;
    case Programa::Cuarto: return cuarto;
    }
    // A value outside the four cases falls back to the computing group.
    return computacion;
}
// The const overload reuses the non-const one; the const_cast is used only to get the reference,
// and nothing is modified through it.
const GrupoAcademia& FilaAcademia::grupo(Programa p) const { return const_cast<FilaAcademia*>(this)->grupo(p); }

FilaAcademia FilaAcademiaDe(const db::Recordset& r) {
    // Every reader below skips columns the recordset lacks, so a partial SELECT leaves the
    // defaults of FilaAcademia.
    FilaAcademia f;
    const auto tiene = [&r](const char* col) { return r.hasField(QLatin1String(col)); };
    const auto nulo = [&r](const char* col) { return r.isNull(QLatin1String(col)); };
    const auto id = [&](const char* col, std::optional<qint64>& destino) {
        if (tiene(col)) destino = nulo(col) ? std::nullopt : std::optional<qint64>(r.toInt(QLatin1String(col)));
    };
    const auto texto = [&](const char* col, QString& destino) {
        if (tiene(col)) destino = r.text(QLatin1String(col));
    };
    const auto fecha = [&](const char* col, QDate& destino) {
        if (tiene(col)) destino = r.date(QLatin1String(col));
    };
    const auto importe = [&](const char* col, std::optional<Money>& destino) {
        if (tiene(col)) destino = nulo(col) ? std::nullopt : std::optional<Money>(r.money(QLatin1String(col)));
    };
    // The credential is trimmed, so padding in the stored value is not carried into later WHERE
    // bdcred comparisons.
    if (tiene("bdcred")) f.credencial = r.text(QStringLiteral("bdcred")).trimmed();
    if (tiene("bdplan")) f.plantel = int(r.toInt(QStringLiteral("bdplan")));
    id("bdcarr", f.carrera);
    id("bdCarrBeza", f.carreraBelleza);
    id("bdCarrChef", f.carreraCuarto);
    for (Programa p : {Programa::Computacion, Programa::Ingles, Programa::Belleza, Programa::Cuarto})
        leerGrupo(r, p, f.grupo(p));
    texto("bdases", f.asesor);
    texto("bdgere", f.gerente);
    texto("coordinador", f.coordinador);
    fecha("bdfalt", f.fechaAlta);
    fecha("bdfins", f.fechaInscripcion);
    fecha("bdfsis", f.fechaSistema);
    importe("bdcole", f.colegiatura);
    importe("bdcolevac", f.colegiaturaVacaciones);
    texto("bdhvac", f.horarioVacaciones);
    importe("bdInscrip", f.inscripcion);
    importe("bdRegistro", f.registro);
    fecha("bdfbaj", f.fechaBaja);
    // bdbajv keeps NULL apart from 0 through an optional.
    if (tiene("bdbajv")) f.tipoBaja = nulo("bdbajv") ? std::nullopt : std::optional<int>(int(r.toInt(QStringLiteral("bdbajv"))));
    id("bdbusr", f.usuarioBaja);
    fecha("bdfegr", f.fechaEgreso);
    id("bdeusr", f.usuarioEgreso);
    fecha("bdfrin", f.inicioReingreso);
    fecha("bdfrsi", f.fechaReingreso);
    return f;
}

// ---- the new student and the record window ----------------------------------

db::Statement SentenciaInsertarAcademia(const FilaAcademia& f) {
    // Values follow kInsertar's column order. Adviser, manager, coordinator and vacation schedule
    // are plain strings, so they are not turned into NULL as missing optionals are.
    return {kInsertar,
            {f.credencial,
             valorONulo(f.computacion.modulo),
             valorONulo(f.computacion.horario),
             valorONulo(f.carrera),
             valorONulo(f.carreraBelleza),
             valorONulo(f.carreraCuarto),
             valorONulo(f.computacion.profesor),
             valorONulo(f.ingles.modulo),
             valorONulo(f.ingles.horario),
             valorONulo(f.ingles.profesor),
             f.asesor,
             fechaONula(f.fechaAlta),
             fechaONula(f.fechaInscripcion),
             fechaONula(f.fechaSistema),
             importeONulo(f.colegiatura),
             importeONulo(f.colegiaturaVacaciones),
             f.horarioVacaciones,
             estatusONulo(f.computacion.estatus),
             estatusONulo(f.ingles.estatus),
             valorONulo(f.belleza.horario),
             valorONulo(f.belleza.profesor),
             valorONulo(f.belleza.modulo),
             estatusONulo(f.belleza.estatus),
             valorONulo(f.cuarto.horario),
             valorONulo(f.cuarto.profesor),
             valorONulo(f.cuarto.modulo),
             estatusONulo(f.cuarto.estatus),
             f.gerente,
             f.coordinador,
             f.plantel,
             importeONulo(f.inscripcion),
             importeONulo(f.registro)}};
}

db::Statement SentenciaActualizarAcademiaDeFicha(const FilaAcademia& f, bool administrador) {
    // bdInscrip is written only for an administrator and only when the row carries an inscription,
    // so a missing one leaves the stored value alone.
    const bool inscripcion = administrador && f.inscripcion.has_value();
    QVariantList v{valorONulo(f.computacion.modulo), valorONulo(f.computacion.horario), valorONulo(f.carrera),
                   valorONulo(f.computacion.profesor), valorONulo(f.ingles.modulo),     valorONulo(f.ingles.horario),
                   valorONulo(f.ingles.profesor),      valorONulo(f.belleza.horario),   valorONulo(f.belleza.profesor),
                   valorONulo(f.belleza.modulo),       valorONulo(f.cuarto.horario),    valorONulo(f.cuarto.profesor),
                   valorONulo(f.cuarto.modulo),        f.horarioVacaciones,             valorONulo(f.carreraBelleza),
                   valorONulo(f.carreraCuarto)};
    // The administrator's four values follow the 16 common ones in sqlFicha's order, and the
    // credential always goes last.
    if (administrador) v << importeONulo(f.colegiatura) << f.asesor << f.gerente << f.coordinador;
    if (inscripcion) v << importeONulo(f.inscripcion);
    v << f.credencial;
    return {sqlFicha(administrador, inscripcion), v};
}

// ---- tuition ------------------------------------------------------------------

db::Statement SentenciaAltaComputacionEIngles(const QString& credencial) {
    // Both statuses become Alta through a literal code, so only the credential is bound.
    return {QStringLiteral("UPDATE academia SET bdscom = %1, bdsing = %1 WHERE bdcred = ?").arg(codigo(estatus::Alta)),
            {credencial}};
}

db::Statement SentenciaColegiatura(const QString& credencial, const Money& colegiatura) {
    return {QStringLiteral("UPDATE academia SET bdcole = ? WHERE bdcred = ?"), {colegiatura.decimal(), credencial}};
}

// ---- life cycle ---------------------------------------------------------------

db::Statement SentenciaReingreso(const QString& credencial, const Money& colegiatura, const QDate& inicioSemana,
                                 const QDate& fecha, const std::optional<int>& plantel) {
    // One tuition amount fills both bdcole and bdcolevac.
    QVariantList v{colegiatura.decimal(), colegiatura.decimal(), inicioSemana, fecha, credencial};
    if (plantel) v << *plantel;
    return {sqlReingreso(plantel.has_value()), v};
}

db::Statement SentenciaBajaVoluntaria(const QString& credencial, int plantel, estatus::Codigo estatus, qint32 usuario,
                                      const QDate& fecha) {
    const int e = estatus;
    // The same code fills bdStatChef, bdscom, bdsing and bdStatBeza; the drop type itself is a
    // literal in the text.
    return {sqlBajaVoluntaria(), {e, e, e, e, usuario, fecha, credencial, plantel}};
}

db::Statement SentenciaEgreso(const QString& credencial, qint32 usuario, const QDate& fecha) {
    return {sqlEgreso(), {usuario, fecha, credencial}};
}

db::Statement SentenciaHorarioVacaciones(const QString& credencial, int plantel, const QString& codigo) {
    return {QStringLiteral("UPDATE academia SET bdhvac = ? WHERE bdcred = ? AND bdplan = ?"), {codigo, credencial, plantel}};
}

db::Statement SentenciaEstatus(const QString& credencial, int plantel, estatus::Codigo estatus) {
    const int e = estatus;
    return {QStringLiteral("UPDATE academia SET bdscom = ?, bdStatChef = ?, bdsing = ?, bdStatBeza = ? "
                           "WHERE bdcred = ? AND bdplan = ?"),
            {e, e, e, e, credencial, plantel}};
}

db::Statement SentenciaColegiaturas(const QString& credencial, int plantel, const Money& colegiatura,
                                    const Money& colegiaturaVacaciones) {
    return {QStringLiteral("UPDATE academia SET bdcole = ?, bdcolevac = ? WHERE bdcred = ? AND bdplan = ?"),
            {colegiatura.decimal(), colegiaturaVacaciones.decimal(), credencial, plantel}};
}

db::Statement SentenciaAsesores(const QString& credencial, int plantel, const QString& asesor, const QString& gerente,
                                const QString& coordinador) {
    return {QStringLiteral("UPDATE academia SET bdases = ?, bdgere = ?, coordinador = ? WHERE bdcred = ? AND bdplan = ?"),
            {asesor, gerente, coordinador, credencial, plantel}};
}

db::Statement SentenciaPlantel(const QString& credencial, int destino) {
    return {QStringLiteral("UPDATE academia SET bdplan = ? WHERE bdcred = ?"), {destino, credencial}};
}

// ---- the weekly pass ------------------------------------------------------------

db::Statement SentenciaBajaDelPase(BajaDelPase baja, EstatusDelPase estatuses, const QDate& fecha,
                                   const QString& seleccion, const QVariantList& valores) {
    // seleccion is appended right after "bdcred IN ", so it must supply its own parentheses; its
    // values follow the date.
    return {sqlBajaDelPase(baja, estatuses) + seleccion, QVariantList{fecha} + valores};
}

QList<db::Statement> SentenciasBajaDelPase(BajaDelPase baja, EstatusDelPase estatuses, const QDate& fecha,
                                           const QStringList& credenciales) {
    return porCredenciales(sqlBajaDelPase(baja, estatuses), {fecha}, credenciales);
}

QList<db::Statement> SentenciasSinGrupoComputacion(const QStringList& credenciales) {
    return porCredenciales(kSinGrupoComputacion, {}, credenciales);
}

QList<db::Statement> SentenciasSinGrupoBelleza(const QStringList& credenciales) {
    return porCredenciales(kSinGrupoBelleza, {}, credenciales);
}

QList<db::Statement> SentenciasRetenerAlumnos(const db::Connection& c, QStringList credenciales) {
    // Sorting and removing duplicates ensures each credential is bound once and the rows are
    // requested in credential order in each statement.
    std::sort(credenciales.begin(), credenciales.end());
    credenciales.erase(std::unique(credenciales.begin(), credenciales.end()), credenciales.end());
    QList<db::Statement> out = porCredenciales(QStringLiteral("SELECT bdcred FROM academia WHERE bdcred IN "), {},
                                               credenciales);
    // forUpdate is appended after ORDER BY on each group's SELECT.
    for (db::Statement& s : out) s.sql += QStringLiteral(" ORDER BY bdcred") + c.forUpdate();
    return out;
}

// ---- groups ----------------------------------------------------------------------

db::Statement SentenciaCambiarGrupo(Programa p, const IdsGrupo& nuevo, const std::optional<QString>& horarioVacaciones,
                                    const IdsGrupo& actual, int plantel) {
    // Values follow sqlCambiarGrupo's order: new three, optional vacation schedule, current three,
    // campus.
    QVariantList v{nuevo.profesor, nuevo.modulo, nuevo.horario};
    if (horarioVacaciones) v << *horarioVacaciones;
    v << actual.profesor << actual.modulo << actual.horario << plantel;
    return {sqlCambiarGrupo(p, horarioVacaciones.has_value()), v};
}

db::Statement SentenciaAsignarGrupo(Programa p, const IdsGrupo& grupo,
                                    const std::optional<estatus::Codigo>& estatusIngles, const QStringList& credenciales) {
    QVariantList v{grupo.profesor, grupo.modulo, grupo.horario};
    // The English status is bound as its number, before the credentials.
    if (estatusIngles) v << int(*estatusIngles);
    for (const QString& c : credenciales) v << c;
    return {sqlAsignarGrupo(p, estatusIngles.has_value(), credenciales.size()), v};
}

// ---- the beauty academics ------------------------------------------------------

db::Statement SentenciaAcademicoBelleza(const QString& credencial, int plantel, const GrupoAcademia& nuevo,
                                        const QString& horarioVacaciones, qint64 carrera, const GrupoAcademia& leido,
                                        const std::optional<qint64>& carreraLeida) {
    // Five new values come first, then the optional status, the credential and the campus.
    QVariantList v{valorONulo(nuevo.horario), valorONulo(nuevo.profesor), horarioVacaciones, valorONulo(nuevo.modulo),
                   carrera};
    if (nuevo.estatus) v << int(*nuevo.estatus);
    v << credencial << plantel;
    const std::optional<qint64> estatusLeido =
        leido.estatus ? std::optional<qint64>(int(*leido.estatus)) : std::nullopt;
    // Then come the five guard pairs in kLeidosBelleza's order: career, module, schedule,
    // professor, status.
    for (const std::optional<qint64>& valor : {carreraLeida, leido.modulo, leido.horario, leido.profesor, estatusLeido})
        v << valor.value_or(0) << (valor ? 0 : 1);
    return {sqlAcademicoBelleza(nuevo.estatus.has_value()), v};
}

QStringList SentenciasAcademia() {
    // The list holds each fixed text. Credential lists are shown with two placeholders, "(?, ?)",
    // because their real length varies with the call.
    QStringList out{kInsertar, sqlReingreso(false), sqlReingreso(true), sqlBajaVoluntaria(), sqlEgreso(),
                    sqlAcademicoBelleza(false), sqlAcademicoBelleza(true)};
    for (bool administrador : {false, true})
        for (bool inscripcion : {false, true}) out << sqlFicha(administrador, inscripcion);
    for (BajaDelPase b : {BajaDelPase::SinPagos, BajaDelPase::PorAdeudo})
        for (EstatusDelPase e : {EstatusDelPase::LosCuatro, EstatusDelPase::SinCuarto})
            out << sqlBajaDelPase(b, e) + QStringLiteral("(?, ?)");
    out << kSinGrupoComputacion + QStringLiteral("(?, ?)") << kSinGrupoBelleza + QStringLiteral("(?, ?)");
    for (Programa p : {Programa::Computacion, Programa::Ingles, Programa::Belleza, Programa::Cuarto})
        for (bool extra : {false, true}) out << sqlCambiarGrupo(p, extra) << sqlAsignarGrupo(p, extra, 2);
    out << SentenciaAltaComputacionEIngles({}).sql;
    return out;
}

}  // namespace kelba::students
