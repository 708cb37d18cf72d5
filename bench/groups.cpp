// The bench's operations of src/groups/. Course starts, presentados and group changes.
#include "comun.h"
#include "operaciones.h"

#include "groups/cambios_grupo.h"
#include "groups/inicios.h"
#include "groups/presentados.h"
#include "groups/seguimiento_inicios.h"
#include "session/dataaccess.h"

namespace kelba::bench {

namespace {

// The student the presentados registration registers again and again.
QString& credencialPresentado() {
    // The credential lives in a function-local static, so it survives between runs: it stays empty
    // until the presentados preparation fills it, and it also stays empty when campus kPlantel has
    // no students, which is the case the note reports and correr skips.
    static QString c;
    return c;
}

// ---- group changes: a group of their own, with catalogue entries of their own.
constexpr qint32 kGrupoA = 990001, kGrupoB = 990002;
// Caps how many students prepararGrupo puts in group A, and so how many the whole-group change
// moves; it is the 200 named in that operation's title.
constexpr int kAlumnosGrupo = 200;

// Filled only on the first prepararGrupo call and reused afterwards by asignacionBanco and
// asignacionCruda, so both versions of an assignment work on the same students.
QStringList& credencialesGrupo() {
    static QStringList c;
    return c;
}

// The bench's entries (both teachers, schedules, modules, levels and a status)
// and the campus's first students in group A of every catalogue.
void prepararGrupo(PgCrudo& c) {
    // ON CONFLICT DO NOTHING lets every preparation run these inserts again: after the first call
    // they add nothing. The ids 990001 and 990002 are kGrupoA and kGrupoB, so one bench id names a
    // teacher, a schedule, a module and a level at once.
    c.exec("INSERT INTO personal (bdno, bdnomb, bdpues, bdplan) VALUES (990001, 'BANCO A', 7, 1), (990002, 'BANCO B', 7, 1) "
           "ON CONFLICT DO NOTHING");
    c.exec("INSERT INTO horarios (bdno, bdhora) VALUES (990001, 'BANCO L-V LV'), (990002, 'BANCO SABADOS') ON CONFLICT DO NOTHING");
    c.exec("INSERT INTO modulos (bdno, bdmodu) VALUES (990001, 'BANCO 1'), (990002, 'BANCO 2') ON CONFLICT DO NOTHING");
    c.exec("INSERT INTO niving (bdno, bdnivi) VALUES (990001, 'BANCO 1'), (990002, 'BANCO 2') ON CONFLICT DO NOTHING");
    c.exec("INSERT INTO estatus (bdno, bdstat) VALUES (990001, 'BANCO') ON CONFLICT DO NOTHING");
    // The list is read only once, but the UPDATE below runs on every call.
    if (credencialesGrupo().isEmpty())
        for (const QStringList& f : c.exec("SELECT bdcred FROM academia WHERE bdplan = $1 ORDER BY bdcred LIMIT $2",
                                           {QByteArray::number(kPlantel), QByteArray::number(kAlumnosGrupo)}))
            credencialesGrupo() << f.value(0);
    // Puts the same 200 students (same ORDER BY bdcred and LIMIT as the list above) back into
    // group A on every preparation. This undoes the previous run's move to group B, so each timed
    // run has the same students to move.
    c.exec("UPDATE academia SET bdpcom = 990001, bdmodu = 990001, bdhcom = 990001, bdping = 990001, bdnivi = 990001, "
           "bdhing = 990001 WHERE bdplan = $1 AND bdcred IN (SELECT bdcred FROM academia WHERE bdplan = $1 ORDER BY bdcred "
           "LIMIT $2)",
           {QByteArray::number(kPlantel), QByteArray::number(kAlumnosGrupo)});
}

// The same id fills the first three fields of the Grupo, so grupoBanco(kGrupoB, ...) points only
// at the bench rows numbered 990002.
groups::Grupo grupoBanco(qint32 id, const QString& horario) { return {id, id, id, horario}; }

// Two shapes of the same assignment: with a status it is English, the first student and status
// 990001; without one it is computing and the first three students. mid returns fewer if the list
// is shorter.
groups::AsignacionGrupo asignacionBanco(bool conEstatus) {
    groups::AsignacionGrupo a;
    a.programa = conEstatus ? groups::ProgramaGrupo::Ingles : groups::ProgramaGrupo::Computacion;
    a.grupo = grupoBanco(kGrupoB, QStringLiteral("BANCO SABADOS"));
    a.credenciales = conEstatus ? credencialesGrupo().mid(0, 1) : credencialesGrupo().mid(0, 3);
    a.conEstatus = conEstatus;
    if (conEstatus) a.estatus = kGrupoA;
    a.estacion = estacionBanco(27, rol::kAdministrador);
    return a;
}

// The bare version of a check and save over credentials: the entries, the
// students, then the entries again and the write in a transaction.
void asignacionCruda(PgCrudo& c, bool conEstatus) {
    // The credentials come from asignacionBanco, so the raw version touches exactly the students
    // the library call touches.
    const QStringList creds = asignacionBanco(conEstatus).credenciales;
    QByteArray lista;
    // Builds a quoted, comma-separated list for IN: credentials A and B give 'A','B'.
    for (const QString& cr : creds) lista += (lista.isEmpty() ? "'" : ",'") + cr.toUtf8() + "'";
    // One query adds up the entry counts. Computing checks teacher, schedule and module 990002.
    // English checks the level instead of the module and also adds status 990001, so when every
    // entry exists the sum is 3 or 4 respectively.
    const QByteArray entradas =
        "SELECT (SELECT COUNT(*) FROM personal WHERE bdno = 990002) + (SELECT COUNT(*) FROM horarios WHERE bdno = 990002)"
        " + (SELECT COUNT(*) FROM " + QByteArray(conEstatus ? "niving" : "modulos") + " WHERE bdno = 990002)" +
        QByteArray(conEstatus ? " + (SELECT COUNT(*) FROM estatus WHERE bdno = 990001)" : "");
    // The entries are checked once before the transaction and once again inside it, right before
    // the write, like the check-then-record pair in correr.
    c.exec(entradas);
    c.exec("SELECT bdcred FROM academia WHERE bdcred IN (" + lista + ")");
    c.exec("BEGIN");
    c.exec(entradas);
    // Only the English variant also writes the status, bdsing = 990001, which is the kGrupoA
    // status asignacionBanco sets.
    c.exec(conEstatus ? "UPDATE academia SET bdping = 990002, bdnivi = 990002, bdhing = 990002, bdsing = 990001 WHERE bdcred IN (" +
                            lista + ")"
                      : "UPDATE academia SET bdpcom = 990002, bdmodu = 990002, bdhcom = 990002 WHERE bdcred IN (" + lista + ")");
    c.exec("COMMIT");
}

QList<Operacion> operacionesGrupos(const Escuela& escuela) {
    // A copy of the school data that the lambdas capture by value, so they never refer to the
    // caller's object once this function returns.
    const Escuela e = escuela;
    QList<Operacion> ops;
    // ---- course starts ----------------------------------------------------------
    // A start created for every active campus: the name and overlap tests under
    // the starts' lock, the rows with the commit.
    const QDate benchIni(2099, 1, 1);
    // Dates in 2099 and the name BANCO keep the bench's starts apart from real ones and let the
    // preparations delete them by name.
    const QDate benchFin(2099, 1, 10);
    ops << Operacion{.nombre = QStringLiteral("Inicio nuevo para todos los planteles (pruebas con candado, filas)"),
                     .preparar = [](Enlace& l) {
                         // Removing the previous run's BANCO starts keeps the name test from
                         // finding a duplicate; prepararBase does the same for the raw version.
                         l.crudo->exec("DELETE FROM inicios WHERE bdnini = 'BANCO'");
                         AbrirConexion();
                     },
                     .correr = [benchIni, benchFin](Enlace&) {
                         groups::GuardarInicio(cnConexion,
                                               {true, QStringLiteral("BANCO"), benchIni, benchFin, estacionBanco(27, rol::kAdministrador)});
                     },
                     .base = [](Enlace& l) {
                         PgCrudo& c = *l.crudo;
                         c.exec("BEGIN");
                         // SHARE ROW EXCLUSIVE conflicts with itself in PostgreSQL, so two writers
                         // cannot both pass the tests before either inserts.
                         c.exec("LOCK TABLE inicios IN SHARE ROW EXCLUSIVE MODE");
                         c.exec("SELECT COUNT(*) FROM inicios WHERE UPPER(bdnini) = UPPER('BANCO')");
                         // Overlap test for the first day: any start whose range covers
                         // 2099-01-01. The next line does the same for the last day, 2099-01-10.
                         c.exec("SELECT COUNT(*) FROM inicios WHERE bdfeci <= '2099-01-01' AND bdfecf >= '2099-01-01'");
                         c.exec("SELECT COUNT(*) FROM inicios WHERE bdfeci <= '2099-01-10' AND bdfecf >= '2099-01-10'");
                         // One statement inserts a row for every campus in razon with bdActivo = 1
                         // and bdplan > 0.
                         c.exec("INSERT INTO inicios (bdnini, bdfeci, bdfecf, bdplan) SELECT 'BANCO', '2099-01-01', "
                                "'2099-01-10', bdplan FROM razon WHERE bdActivo = 1 AND bdplan > 0");
                         c.exec("COMMIT");
                     },
                     .prepararBase = [](Enlace& l) { l.crudo->exec("DELETE FROM inicios WHERE bdnini = 'BANCO'"); },
                     .viajes = 2};
    // A presentado registered after the question: both tests again under the
    // registers' lock, the row with the commit.
    ops << Operacion{.nombre = QStringLiteral("Registro de un presentado (pruebas con candado, fila)"),
                     .nota = [] { return credencialPresentado().isEmpty() ? QStringLiteral("el plantel no tiene alumnos") : QString(); },
                     .preparar = [e](Enlace& l) {
                         sesionCajero(e);
                         // The student is chosen once, the lowest bdcred of the campus, and every
                         // later run registers that same student.
                         if (credencialPresentado().isEmpty())
                             credencialPresentado() =
                                 l.crudo->exec("SELECT bdcred FROM academia WHERE bdplan = $1 ORDER BY bdcred LIMIT 1", {n(kPlantel)})
                                     .value(0)
                                     .value(0);
                         // The campus's presentados are deleted before each run, so the
                         // registration never finds the previous run's row.
                         l.crudo->exec("DELETE FROM presentados WHERE bdplan = $1", {n(kPlantel)});
                         AbrirConexion();
                     },
                     .correr = [e](Enlace&) {
                         // With no student on the campus there is nothing to register and nothing
                         // to time.
                         if (credencialPresentado().isEmpty()) return;
                         groups::Registro r;
                         r.programa = groups::Programa::ComputacionIngles;
                         r.credencial = credencialPresentado();
                         r.inicio = QStringLiteral("BANCO");
                         r.estacion.usuario = 900;
                         r.estacion.puesto = rol::kAdministrador;
                         r.estacion.plantel = kPlantel;
                         r.estacion.fecha = e.hoy;
                         groups::RegistrarPresentado(cnConexion, r);
                     },
                     .base = [](Enlace& l) {
                         PgCrudo& c = *l.crudo;
                         const QByteArray cred = credencialPresentado().toUtf8();
                         c.exec("BEGIN");
                         // The three tables are locked together in the same self-conflicting mode,
                         // so both tests and the insert happen with no other writer in between.
                         c.exec("LOCK TABLE presentados, presentadosBeza, presentadosChef IN SHARE ROW EXCLUSIVE MODE");
                         c.exec("SELECT COUNT(*) FROM presentados WHERE bdnini = 'BANCO' AND bdplan = $1 AND bdcred = $2",
                                {n(kPlantel), cred});
                         // The second test looks for the student in vPresentados without the
                         // start's name, so it is wider than the first test.
                         c.exec("SELECT COUNT(*) FROM vPresentados WHERE bdplan = $1 AND bdcred = $2", {n(kPlantel), cred});
                         c.exec("INSERT INTO presentados (bdcred, bdfpre, bdnini, bdplan, bdusua) VALUES ($1, '2099-01-02', "
                                "'BANCO', $2, 900)",
                                {cred, n(kPlantel)});
                         c.exec("COMMIT");
                     },
                     .prepararBase = [](Enlace& l) { l.crudo->exec("DELETE FROM presentados WHERE bdplan = $1", {n(kPlantel)}); },
                     .viajes = 2};
    // The next module of a start group: one row per group, in one statement.
    const qint64 grupo = groups::GrupoInicio{2099, 1, kPlantel, 1, 1, 1}.id();
    ops << Operacion{.nombre = QStringLiteral("Siguiente módulo de un grupo de inicio"),
                     .preparar = [](Enlace&) { AbrirConexion(); },
                     .correr = [grupo](Enlace&) {
                         groups::GuardarSiguienteModulo(cnConexion, grupo, 4, estacionBanco(27, rol::kAdministrador));
                     },
                     .base = [grupo](Enlace& l) {
                         PgCrudo& c = *l.crudo;
                         c.exec("BEGIN");
                         // Delete then insert replaces any row the group already has with target
                         // 4, the same value correr passes. This keeps one row per group no matter
                         // how many runs there are.
                         c.exec("DELETE FROM INICIO_SIGUIENTE_GRUPO WHERE INICIO_ID = $1", {n(grupo)});
                         c.exec("INSERT INTO INICIO_SIGUIENTE_GRUPO (INICIO_ID, SIGUIENTE_GRUPO_ID) VALUES ($1, 4)", {n(grupo)});
                         c.exec("COMMIT");
                     },
                     .viajes = 1};

    // ---- group changes ------------------------------------------------------------
    // A whole group moved after the question: the new entries checked again and
    // one UPDATE, with the commit, whatever the group's size.
    ops << Operacion{.nombre = QStringLiteral("Cambio de grupo completo, 200 alumnos: grabado (entradas, una sentencia)"),
                     .preparar = [](Enlace& l) {
                         prepararGrupo(*l.crudo);
                         AbrirConexion();
                     },
                     .correr = [](Enlace&) {
                         Estacion estacion = estacionBanco(27, rol::kAdministrador);
                         // The week is set on this operation's station only; the other operations
                         // use estacionBanco's station as returned.
                         estacion.semana = 48;
                         // Moves from group A (the 990001 entries that prepararGrupo set) to group
                         // B, with the last member left empty.
                         const groups::CambioGrupo k{groups::ProgramaGrupo::Computacion,
                                                     grupoBanco(kGrupoA, QStringLiteral("BANCO L-V LV")),
                                                     grupoBanco(kGrupoB, QStringLiteral("BANCO SABADOS")), estacion, {}};
                         groups::GrabarCambioGrupo(cnConexion, k);
                     },
                     .base = [](Enlace& l) {
                         PgCrudo& c = *l.crudo;
                         c.exec("BEGIN");
                         // Only group B's entries are checked, since they are the only ones the
                         // write points to.
                         c.exec("SELECT (SELECT COUNT(*) FROM personal WHERE bdno = 990002) + (SELECT COUNT(*) FROM modulos WHERE "
                                "bdno = 990002) + (SELECT COUNT(*) FROM horarios WHERE bdno = 990002)");
                         // The WHERE uses group A's three columns instead of a list of
                         // credentials, so one statement moves every student in the group whatever
                         // its size. The next prepararGrupo moves them back.
                         c.exec("UPDATE academia SET bdpcom = 990002, bdmodu = 990002, bdhcom = 990002, bdhvac = 'DOS' WHERE "
                                "bdpcom = 990001 AND bdmodu = 990001 AND bdhcom = 990001 AND bdplan = $1",
                                {n(kPlantel)});
                         c.exec("COMMIT");
                     },
                     .prepararBase = [](Enlace& l) { prepararGrupo(*l.crudo); },
                     .viajes = 1};
    // Three students into a computing group, and one student into an English
    // group with his status: the check before the question, then the write.
    for (bool conEstatus : {false, true})
        ops << Operacion{.nombre = conEstatus ? QStringLiteral("Alta de un alumno en inglés con su estatus (revisión, grabado)")
                                    : QStringLiteral("Cambio individual de grupo, 3 alumnos (revisión, grabado)"),
                         .preparar = [](Enlace& l) {
                             prepararGrupo(*l.crudo);
                             AbrirConexion();
                         },
                         .correr = [conEstatus](Enlace&) {
                             const groups::AsignacionGrupo a = asignacionBanco(conEstatus);
                             // The check and the record use the same AsignacionGrupo, in that
                             // order.
                             groups::RevisarAsignacion(cnConexion, a);
                             groups::GrabarAsignacion(cnConexion, a);
                         },
                         .base = [conEstatus](Enlace& l) { asignacionCruda(*l.crudo, conEstatus); },
                         .prepararBase = [](Enlace& l) { prepararGrupo(*l.crudo); },
                         .viajes = 2};
    return ops;
}

// A namespace-scope object built during static initialization, which hands the name "groups" and
// the builder function to RegistroOperaciones.
const RegistroOperaciones registroGrupos(QStringLiteral("groups"), operacionesGrupos);

}  // namespace

}  // namespace kelba::bench
