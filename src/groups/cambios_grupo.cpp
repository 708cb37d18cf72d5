/*
 * Checks and records two kinds of group change: moving a whole group to another teacher, module
 * and schedule, or assigning listed credentials to a group, optionally with a status. A check is
 * one batch of reads. A write is one transaction whose first statement counts ids missing from
 * their catalogues and whose update repeats those checks as EXISTS conditions, so a missing entry
 * leaves the update matching no row. The catalogues differ by programme, and the variable career
 * takes view names derived from its name. SentenciasCambiosGrupo produces every statement text
 * with sample values.
 */
#include "groups/cambios_grupo.h"

#include "groups/presentados.h"
#include "server/vistas_carrera.h"
#include "session/general.h"
#include "session/roles.h"
#include "students/academia.h"
#include "students/alumno.h"

namespace kelba::groups {

namespace {

// The programme's columns in `academia` are the student store's.
students::Programa programaDe(ProgramaGrupo p) {
    // CarreraVar maps to the student store's Cuarto programme, whose academia columns it uses.
    switch (p) {
    case ProgramaGrupo::Ingles: return students::Programa::Ingles;
    case ProgramaGrupo::Computacion: return students::Programa::Computacion;
    case ProgramaGrupo::Belleza: return students::Programa::Belleza;
    case ProgramaGrupo::CarreraVar: return students::Programa::Cuarto;
    }
    // Reached only for a value outside the enum.
    return students::Programa::Computacion;
}

// Dereferences the three optional ids, so callers check completo() first.
students::IdsGrupo idsDe(const Grupo& g) { return {*g.profesor, *g.modulo, *g.horario}; }

// A catalogue whose ids a list offers: table (or view) and id column.
struct Catalogo {
    QString tabla, id;
};

// Gives an empty name for any programme other than CarreraVar. For CarreraVar it throws Rechazo
// when server::vistaModulosCarrera gives no view for the name.
QString vistaModulos(ProgramaGrupo p, const QString& carreraVar) {
    if (p != ProgramaGrupo::CarreraVar) return {};
    const QString v = server::vistaModulosCarrera(carreraVar);
    if (v.isEmpty()) throw Rechazo(QStringLiteral("El nombre del programa \"%1\" no tiene listas de grupos.").arg(carreraVar));
    return v;
}

Catalogo catalogoModulos(ProgramaGrupo p, const QString& carreraVar) {
    switch (p) {
    case ProgramaGrupo::Ingles: return {QStringLiteral("niving"), QStringLiteral("bdno")};
    case ProgramaGrupo::Computacion: return {QStringLiteral("vModulosComputacion"), QStringLiteral("bdno")};
    // Beauty modules live in Modulos2, whose id column is spelled bdNo.
    case ProgramaGrupo::Belleza: return {QStringLiteral("Modulos2"), QStringLiteral("bdNo")};
    case ProgramaGrupo::CarreraVar: return {vistaModulos(p, carreraVar), QStringLiteral("bdno")};
    }
    return {};
}

Catalogo catalogoHorarios(ProgramaGrupo p, const QString& carreraVar) {
    if (p == ProgramaGrupo::CarreraVar) {
        // Called only for its refusal, so a career name without a modules view is refused here as
        // well.
        vistaModulos(p, carreraVar);  // refuses a name that makes no view name
        return {server::vistaHorariosCarrera(carreraVar), QStringLiteral("bdno")};
    }
    return {QStringLiteral("horarios"), QStringLiteral("bdno")};
}

const Catalogo kPersonal{QStringLiteral("personal"), QStringLiteral("bdno")};
const Catalogo kEstatus{QStringLiteral("estatus"), QStringLiteral("bdno")};

// One id that must be in its catalogue.
struct Existencia {
    Catalogo catalogo;
    qint32 id = 0;
};

// Table and column names are written into the text; only the id is a bound parameter.
QString existe(const Catalogo& k) { return QStringLiteral("EXISTS (SELECT 1 FROM %1 WHERE %2 = ?)").arg(k.tabla, k.id); }

// How many of the ids are missing from their catalogues, as one row.
db::Statement faltantes(const QList<Existencia>& e) {
    QStringList partes;
    QVariantList valores;
    for (const Existencia& x : e) {
        partes << QStringLiteral("CASE WHEN %1 THEN 0 ELSE 1 END").arg(existe(x.catalogo));
        valores << x.id;
    }
    return {QStringLiteral("SELECT ") + partes.join(QStringLiteral(" + ")) + QStringLiteral(" AS faltan"), valores};
}

// The same ids as conditions of the write.
QString guardas(const QList<Existencia>& e, QVariantList& valores) {
    QString sql;
    for (const Existencia& x : e) {
        sql += QStringLiteral(" AND ") + existe(x.catalogo);
        valores << x.id;
    }
    return sql;
}

// True when the count in the first row is non-zero.
bool faltan(const db::StatementResult& r) { return r.rows.value(0, 0).toInt() != 0; }

QList<Existencia> existenciasGrupo(ProgramaGrupo p, const Grupo& g, const QString& carreraVar) {
    // Ids are listed as teacher, module, schedule, which is the order the CASE terms and their
    // parameters take.
    return {{kPersonal, *g.profesor}, {catalogoModulos(p, carreraVar), *g.modulo}, {catalogoHorarios(p, carreraVar), *g.horario}};
}

// Produces n comma-separated placeholders; for example, 3 gives "?, ?, ?".
QString marcas(qsizetype n) {
    QStringList m;
    for (qsizetype i = 0; i < n; ++i) m << QStringLiteral("?");
    return m.join(QStringLiteral(", "));
}

// The group windows show the student's names trimmed, surnames first.
QString nombreMostrado(const db::Recordset& r) {
    return students::NombreCompleto(students::AlumnoDeFila(r), students::OrdenNombre::ApellidosNombre,
                                    students::RecorteNombre::CadaNombre);
}

ListaIds entradas(const db::Recordset& r) {
    ListaIds out;
    // The text is kept as read, untrimmed.
    for (int i = 0; i < r.recordCount(); ++i) out << EntradaLista{qint32(r.value(i, 0).toInt()), r.value(i, 1).toString()};
    return out;
}

std::optional<qint32> idOpcional(const QVariant& v) {
    // A null column gives nullopt, so an id that is not set is not read as 0.
    if (v.isNull()) return std::nullopt;
    return qint32(v.toInt());
}

// The list statements of a programme: teachers, modules, schedules.
QList<db::Statement> sentenciasListas(ProgramaGrupo p, int plantel, const QString& carreraVar) {
    // Active staff of the campus with the role, ordered by name and then number.
    auto activos = [plantel](Rol puesto) {
        return db::Statement{QStringLiteral("SELECT bdno, bdnomb FROM vPersonal WHERE bdplan = ? AND bdpues = ? AND bdstat = 1 "
                                            "ORDER BY bdnomb, bdno"),
                             {plantel, rol::ValorColumna(puesto)}};
    };
    // Staff number 1 is offered at every campus, whatever its status and role.
    auto conNumeroUno = [plantel](Rol puesto) {
        // Here the role is bound before the campus, matching the placeholder order of this query.
        return db::Statement{QStringLiteral("SELECT bdno, bdnomb FROM personal WHERE (bdstat = 1 AND bdpues = ? AND bdplan = ?) "
                                            "OR bdno = 1 ORDER BY bdnomb, bdno"),
                             {rol::ValorColumna(puesto), plantel}};
    };
    // Every case returns teachers, modules, schedules in that order, and LeerListasGrupo reads the
    // results by those positions.
    switch (p) {
    case ProgramaGrupo::Ingles:
        return {activos(rol::kMaestroIngles), {QStringLiteral("SELECT bdno, bdnivi FROM niving ORDER BY bdno"), {}},
                {QStringLiteral("SELECT bdno, bdhora FROM vHIng ORDER BY bdno"), {}}};
    case ProgramaGrupo::Computacion:
        return {activos(rol::kMaestroComputacion), {QStringLiteral("SELECT bdno, bdmodu FROM vModulosComputacion ORDER BY bdno"), {}},
                {QStringLiteral("SELECT bdno, bdhora FROM vHCom ORDER BY bdno"), {}}};
    case ProgramaGrupo::Belleza:
        // Beauty modules are active ones with no career or a career from 30 to 35; schedules come
        // from the shared horarios table.
        return {conNumeroUno(rol::kMaestroBelleza),
                {QStringLiteral("SELECT bdNo, bdModulo FROM Modulos2 WHERE Activo = 1 AND (bdCarrera IS NULL OR "
                                "(bdCarrera >= 30 AND bdCarrera <= 35)) ORDER BY bdModulo, bdNo"),
                 {}},
                {QStringLiteral("SELECT bdno, bdhora FROM horarios ORDER BY bdhora, bdno"), {}}};
    case ProgramaGrupo::CarreraVar:
        // catalogoModulos and catalogoHorarios throw for a career name without views, before any
        // statement is built.
        return {conNumeroUno(rol::kMaestroCarreraVar),
                {QStringLiteral("SELECT bdno, bdmodu FROM %1 ORDER BY bdmodu, bdno").arg(catalogoModulos(p, carreraVar).tabla), {}},
                {QStringLiteral("SELECT bdno, bdhora FROM %1 ORDER BY bdhora, bdno").arg(catalogoHorarios(p, carreraVar).tabla), {}}};
    }
    return {};
}

db::Statement actualizacionGrupo(const CambioGrupo& k) {
    // Takes the new ids, the vacation code from the new schedule text and the week, the current
    // ids and the campus.
    db::Statement s =
        students::SentenciaCambiarGrupo(programaDe(k.programa), idsDe(k.nuevo),
                                        CodigoVacacionesDelCambio(k.programa, k.estacion.semana, k.nuevo.textoHorario),
                                        idsDe(k.actual), k.estacion.plantel);
    // Only the new group's catalogue entries guard the update.
    s.sql += guardas(existenciasGrupo(k.programa, k.nuevo, k.carreraVar), s.params);
    return s;
}

QString cuentaGrupo(ProgramaGrupo p) {
    // Counts academia rows by the programme's teacher, module and schedule columns; the parameters
    // are those three ids, then the campus.
    const students::ColumnasPrograma col = students::ColumnasDe(programaDe(p));
    return QStringLiteral("SELECT COUNT(*) FROM academia WHERE %1 = ? AND %2 = ? AND %3 = ? AND bdplan = ?")
        .arg(col.profesor, col.modulo, col.horario);
}

QList<Existencia> existenciasAsignacion(const AsignacionGrupo& a) {
    QList<Existencia> e = existenciasGrupo(a.programa, a.grupo, {});
    // The status is checked against estatus only when the assignment carries one.
    if (a.conEstatus) e << Existencia{kEstatus, *a.estatus};
    return e;
}

db::Statement actualizacionAsignacion(const AsignacionGrupo& a) {
    QStringList creds;
    // Credentials are normalized the same way as in RevisarAsignacion, so the check and the write
    // cover the same rows.
    for (const QString& cr : a.credenciales) creds << CredencialGrupo(cr);
    const std::optional<students::estatus::Codigo> estatus =
        a.conEstatus ? std::optional(students::estatus::DeCatalogo(*a.estatus)) : std::nullopt;
    db::Statement s = students::SentenciaAsignarGrupo(programaDe(a.programa), idsDe(a.grupo), estatus, creds);
    s.sql += guardas(existenciasAsignacion(a), s.params);
    return s;
}

// Both checks throw Rechazo before any read; the status check applies only when a status is
// assigned.
void revisarRol(const AsignacionGrupo& a) {
    if (!PuedeCambiarGrupos(a.estacion)) throw Rechazo(kSinPermisoCambios);
    if (a.conEstatus && !PuedeIngresarInglesConEstatus(a.estacion)) throw Rechazo(kSinPermisoEstatusIngles);
}

// Complete means the three group ids are present, plus a status when conEstatus is set.
bool asignacionCompleta(const AsignacionGrupo& a) { return a.grupo.completo() && (!a.conEstatus || a.estatus); }

// The group's students still studying computing.
const QString kLecturaGrupoComputacion =
    QStringLiteral("SELECT a.bdcred, al.bdapat, al.bdamat, al.bdnomb, al.bdcred AS conalumno FROM academia a "
                   "LEFT JOIN alumnos al ON al.bdcred = a.bdcred WHERE a.bdpcom = ? AND a.bdmodu = ? AND a.bdhcom = ? "
                   "AND (%1) ORDER BY a.bdcred")
        .arg(students::sqlEstatusFueraDe(QStringLiteral("a"), students::Programa::Computacion, students::estatus::kFuera));

}  // namespace

bool PuedeCambiarGrupos(const Estacion& e) {
    // An administrator passes, users numbered below kPrimerUsuarioConMovimientos fail, the listed
    // roles fail, and any other operator passes.
    return SegunOperador(e, [](const Operador& o) {
        if (o.puesto == rol::kAdministrador) return true;
        if (o.usuario < rol::kPrimerUsuarioConMovimientos) return false;
        // The roles the menu keeps "Movimientos" (or the group entries) from.
        for (Rol p : {rol::kAsistenciaRP, rol::kProductos, rol::kReportesProcesos, rol::kOpcionesPersonalizadas,
                      rol::kCoordinador})
            if (o.puesto == p) return false;
        return true;
    });
}

bool PuedeIngresarInglesConEstatus(const Estacion& e) { return OperadorEs(e, {rol::kAdministrador}); }

// One batch; results are read by position as teachers, modules, schedules.
ListasGrupo LeerListasGrupo(db::Connection& c, ProgramaGrupo p, int plantel, const QString& carreraVar) {
    const QList<db::StatementResult> r = c.batch(sentenciasListas(p, plantel, carreraVar));
    return {entradas(r[0].rows), entradas(r[1].rows), entradas(r[2].rows)};
}

ListaIds LeerEstatus(db::Connection& c) { return entradas(c.query(QStringLiteral("SELECT bdno, bdstat FROM estatus ORDER BY bdno"))); }

std::optional<QString> CodigoVacacionesDelCambio(ProgramaGrupo p, int semana, const QString& textoHorario) {
    // Only computing and beauty get a code, and only up to week 48; for example, week 49 gives
    // nullopt.
    if (p != ProgramaGrupo::Computacion && p != ProgramaGrupo::Belleza) return std::nullopt;
    if (semana > 48) return std::nullopt;
    return CodigoHorarioVacaciones(textoHorario, textoHorario);
}

RevisionCambio RevisarCambioGrupo(db::Connection& c, const CambioGrupo& k) {
    // Lacking permission throws; an incomplete group returns FaltanDatos instead of throwing.
    if (!PuedeCambiarGrupos(k.estacion)) throw Rechazo(kSinPermisoCambios);
    if (!k.actual.completo() || !k.nuevo.completo()) return {EstadoRevision::FaltanDatos, 0};
    // Both the current and the new group are checked against their catalogues in one count. The
    // second statement counts the current group's students at the station's campus.
    QList<Existencia> e = existenciasGrupo(k.programa, k.actual, k.carreraVar);
    e << existenciasGrupo(k.programa, k.nuevo, k.carreraVar);
    const QList<db::StatementResult> r =
        c.batch({faltantes(e),
                 {cuentaGrupo(k.programa),
                  {*k.actual.profesor, *k.actual.modulo, *k.actual.horario, k.estacion.plantel}}});
    if (faltan(r[0])) return {EstadoRevision::FaltanDatos, 0};
    const int n = r[1].rows.value(0, 0).toInt();
    // For example, 0 students gives SinAlumnos with 0, and 12 gives Lista with 12.
    return {n == 0 ? EstadoRevision::SinAlumnos : EstadoRevision::Lista, n};
}

ResultadoCambio GrabarCambioGrupo(db::Connection& c, const CambioGrupo& k) {
    if (!PuedeCambiarGrupos(k.estacion)) throw Rechazo(kSinPermisoCambios);
    // {true, 0} means missing data, both here and for missing catalogue entries; {false, n}
    // carries the rows the update changed.
    if (!k.actual.completo() || !k.nuevo.completo()) return {true, 0};
    const db::Statement cambio = actualizacionGrupo(k);
    // The check and the update are committed together; when an id is missing, the update's own
    // EXISTS guards keep it from matching any row.
    db::Transaction t(c);
    const QList<db::StatementResult> r = t.commitWith({faltantes(existenciasGrupo(k.programa, k.nuevo, k.carreraVar)), cambio});
    if (faltan(r[0])) return {true, 0};
    return {false, r[1].affected};
}

QString TextoErrorCambio(const QString& descripcion) {
    // The blank line made by \r\n\r\n separates the fixed warning from the description.
    return QStringLiteral("Atención, no se guardo ningun movimiento, ocurrio el siguiente error: \r\n\r\n") + descripcion;
}

QString CredencialesSinAlumno(const QStringList& credenciales) {
    // The count picks the singular or plural text; for example, two credentials A and B give "Las
    // credenciales A, B no son de ningún alumno...".
    return (credenciales.size() == 1 ? QStringLiteral("La credencial %1 no es de ningún alumno; no se grabó nada.")
                                     : QStringLiteral("Las credenciales %1 no son de ningún alumno; no se grabó nada."))
        .arg(credenciales.join(QStringLiteral(", ")));
}

// Trims and upper-cases a credential; every credential this file compares or binds passes through
// here.
QString CredencialGrupo(const QString& escrita) { return escrita.trimmed().toUpper(); }

RevisionAsignacion RevisarAsignacion(db::Connection& c, const AsignacionGrupo& a) {
    revisarRol(a);
    // {true, {}} marks missing data, as it does for missing catalogue entries.
    if (!asignacionCompleta(a)) return {true, {}};
    QList<db::Statement> s{faltantes(existenciasAsignacion(a))};
    QStringList creds;
    for (const QString& cr : a.credenciales) creds << CredencialGrupo(cr);
    // With no credentials the second statement is not added; the return for an empty list below
    // keeps r[1] from being read.
    if (!creds.isEmpty())
        s << db::Statement{QStringLiteral("SELECT bdcred FROM academia WHERE bdcred IN (%1)").arg(marcas(creds.size())),
                           QVariantList(creds.begin(), creds.end())};
    const QList<db::StatementResult> r = c.batch(s);
    if (faltan(r[0])) return {true, {}};
    RevisionAsignacion out;
    if (creds.isEmpty()) return out;
    QStringList hallados;
    // Found credentials are normalized too, so spacing or case in the store does not keep them
    // from matching.
    for (int i = 0; i < r[1].rows.recordCount(); ++i) hallados << CredencialGrupo(r[1].rows.value(i, 0).toString());
    // A credential repeated in the request is listed once, in request order.
    for (const QString& cr : creds)
        if (!hallados.contains(cr) && !out.sinAlumno.contains(cr)) out.sinAlumno << cr;
    return out;
}

ResultadoCambio GrabarAsignacion(db::Connection& c, const AsignacionGrupo& a) {
    revisarRol(a);
    if (!asignacionCompleta(a)) return {true, 0};
    // An empty credential list writes nothing and is not reported as missing data.
    if (a.credenciales.isEmpty()) return {false, 0};
    const db::Statement asignacion = actualizacionAsignacion(a);
    db::Transaction t(c);
    const QList<db::StatementResult> r = t.commitWith({faltantes(existenciasAsignacion(a)), asignacion});
    if (faltan(r[0])) return {true, 0};
    return {false, r[1].affected};
}

QString NombreDeCredencial(db::Connection& c, const QString& credencial) {
    const db::Statement s = students::SentenciaNombreAlumno(CredencialGrupo(credencial));
    const db::Recordset r = c.query(s.sql, s.params);
    // Gives an empty name when no student row is found.
    return r.empty() ? QString() : nombreMostrado(r);
}

QList<AlumnoListado> LeerGrupoComputacion(db::Connection& c, const Grupo& g) {
    QList<AlumnoListado> out;
    // An incomplete group gives an empty list without a query.
    if (!g.completo()) return out;
    db::Recordset r = c.query(kLecturaGrupoComputacion, {*g.profesor, *g.modulo, *g.horario});
    for (; !r.eof(); r.moveNext())
        out << AlumnoListado{r.text(QStringLiteral("bdcred")).trimmed(),
                             r.isNull(QStringLiteral("conalumno")) ? QString() : nombreMostrado(r)};
    return out;
}

AlumnoIngles LeerAlumnoIngles(db::Connection& c, const QString& credencial) {
    const QString cred = CredencialGrupo(credencial);
    const QList<db::StatementResult> r =
        c.batch({students::SentenciaNombreAlumno(cred),
                 {QStringLiteral("SELECT bdping, bdnivi, bdhing, bdsing FROM academia WHERE bdcred = ?"), {cred}}});
    AlumnoIngles a;
    if (!r[0].rows.empty()) a.nombre = nombreMostrado(r[0].rows);
    a.academia = !r[1].rows.empty();
    // The student exists when either a name row or an academia row was found; the ids are read
    // only from an academia row, each nullopt when null.
    a.existe = a.academia || !r[0].rows.empty();
    if (a.academia) {
        const db::Recordset& x = r[1].rows;
        a.profesor = idOpcional(x.value(0, 0));
        a.nivel = idOpcional(x.value(0, 1));
        a.horario = idOpcional(x.value(0, 2));
        a.estatus = idOpcional(x.value(0, 3));
    }
    return a;
}

QStringList SentenciasCambiosGrupo(const QString& carreraVar) {
    // Collects every statement text this file can build, using campus 1 and sample ids. Weeks 48
    // and 49 fall on either side of the week limit in CodigoVacacionesDelCambio. The values only
    // shape the texts.
    QStringList out{kLecturaGrupoComputacion};
    const QList<ProgramaGrupo> programas{ProgramaGrupo::Ingles, ProgramaGrupo::Computacion, ProgramaGrupo::Belleza,
                                         ProgramaGrupo::CarreraVar};
    for (ProgramaGrupo p : programas) {
        for (const db::Statement& s : sentenciasListas(p, 1, carreraVar)) out << s.sql;
        out << cuentaGrupo(p);
        for (int semana : {48, 49}) {
            Estacion estacion;
            estacion.plantel = 1;
            estacion.semana = semana;
            CambioGrupo k{p, {1, 2, 3, QStringLiteral("LV")}, {4, 5, 6, QStringLiteral("LV")}, estacion, carreraVar};
            out << actualizacionGrupo(k).sql;
            QList<Existencia> e = existenciasGrupo(p, k.actual, carreraVar);
            out << faltantes(e).sql;
        }
    }
    for (bool conEstatus : {false, true}) {
        // One assignment without a status (computing) and one with a status (English).
        AsignacionGrupo a{conEstatus ? ProgramaGrupo::Ingles : ProgramaGrupo::Computacion, {1, 2, 3, {}},
                          {QStringLiteral("250101A01"), QStringLiteral("250101A02")}, 2, conEstatus, Estacion{}};
        out << actualizacionAsignacion(a).sql << faltantes(existenciasAsignacion(a)).sql;
    }
    // The credential lookup of RevisarAsignacion for two credentials.
    out << QStringLiteral("SELECT bdcred FROM academia WHERE bdcred IN (?, ?)");
    return out;
}

}  // namespace kelba::groups
