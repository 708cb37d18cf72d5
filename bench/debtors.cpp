// The bench's operations of src/debtors/. Debtors: a group's list and the vacation analysis.
#include "comun.h"
#include "operaciones.h"

#include "debtors/deudores.h"
#include "debtors/deudores_vacaciones.h"
#include "platform/db/money_guard.h"
#include "session/dataaccess.h"

namespace kelba::bench {

namespace {

QList<Operacion> operacionesDeudores(const Escuela& escuela) {
    const Escuela e = escuela;
    QList<Operacion> ops;
    // ---- the debtor list of a 60-student computing group, the reads alone ---------
    // Sixty students of campus 1 are put in one group (untimed, before each run); each run
    // works out every student's weeks owed against week 10 of the working year.
    // The bare version reads as the list did: the group, then each student's
    // name, valid rows and vacation row, then the calendars, one at a time.
    constexpr int kMaestroDeudores = 9053;
    static int horarioDeudores = 0;
    ops << Operacion{.nombre = QStringLiteral("Deudores de un grupo de 60 alumnos (grupo, pagos, calendarios, vacaciones)"),
                     .preparar = [e](Enlace&) {
                         sesionCajero(e);
                         AbrirConexion();
                         if (horarioDeudores == 0)
                             horarioDeudores =
                                 cnConexion.scalar(QStringLiteral("SELECT bdno FROM horarios ORDER BY bdno LIMIT 1")).toInt();
                         const int modulo =
                             cnConexion.scalar(QStringLiteral("SELECT bdno FROM modulos ORDER BY bdno LIMIT 1")).toInt();
                         // Every run: other lines move these students between groups and
                         // statuses, and the beauty record's line gives the first one a
                         // vacation code without a table.
                         cnConexion.exec(QStringLiteral("UPDATE academia SET bdpcom = ?, bdhcom = ?, bdmodu = ?, bdscom = 2, "
                                                        "bdhvac = 'LV' WHERE bdcred IN (SELECT bdcred FROM academia "
                                                        "WHERE bdplan = ? ORDER BY bdcred LIMIT 60)"),
                                         {kMaestroDeudores, horarioDeudores, modulo, kPlantel});
                     },
                     .correr = [e](Enlace&) {
                         const debtors::GrupoDeudores g =
                             debtors::LeerDeudoresGrupo(cnConexion, debtors::ProgramaDeudores::Computacion, kPlantel,
                                                        kMaestroDeudores, horarioDeudores, 10, e.hoy.year());
                         if (g.alumnos != 60) throw std::runtime_error("el grupo de deudores no tiene 60 alumnos");
                     },
                     .base = [e](Enlace& l) {
                         PgCrudo& pg = *l.crudo;
                         leer(pg, "SELECT ln01, ln02 FROM razon WHERE bdplan = $1", {n(kPlantel)});
                         const QList<QStringList> grupo =
                             pg.exec("SELECT a.bdcred, a.bdhvac FROM academia a JOIN modulos m ON a.bdmodu = m.bdno "
                                     "WHERE a.bdhcom = $1 AND a.bdpcom = $2 AND a.bdscom IN (1, 2, 5, 6)",
                                     {n(horarioDeudores), n(kMaestroDeudores)});
                         for (const QStringList& f : grupo) {
                             const QByteArray cred = f.value(0).toUtf8();
                             leer(pg, "SELECT bdapat, bdamat, bdnomb FROM alumnos WHERE bdcred = $1", {cred});
                             leer(pg, "SELECT bdavig, bdspag, bdcome FROM cobros WHERE bdcred = $1 AND (bdcome IS NULL OR "
                                      "bdcome NOT IN ('CANCEL', 'CANCCPCI')) ORDER BY bdavig, bdspag", {cred});
                             const QString tabla = QStringLiteral("vac") + f.value(1).trimmed();
                             if (f.value(1).trimmed() == QLatin1String("LV"))
                                 leer(pg, ("SELECT * FROM " + tabla + " WHERE bdanov = $1").toUtf8().constData(),
                                      {n(e.hoy.year())});
                         }
                         leer(pg, ("SELECT bdsema FROM calendario" + QByteArray::number(e.hoy.year() - 1) +
                                   " ORDER BY bdfini DESC LIMIT 1").constData());
                     },
                     .viajes = 3};

    // ---- the vacation debtor analysis of 3,000 students ---------------------------
    // A campus of its own (100: past the 99 a credential holds, so no generated
    // school reaches it) gets 3,000 computing students with eight paid
    // weeks each (untimed, once); each run replaces the key's rows of both work
    // tables. The per-student version (a payment read and an insert per student)
    // would be 2 x 3,000 round trips: a minute at 20 ms, so no bare version.
    constexpr int kPlantelVacaciones = 100;
    static bool escuelaVacaciones = false;
    ops << Operacion{.nombre = QStringLiteral("Análisis de deudores con vacaciones, 3,000 alumnos (horarios, lista, pagos, filas)"),
                     .nota = [] { return QStringLiteral("sin versión base: la de un alumno a la vez son 6,000 viajes"); },
                     .preparar = [e](Enlace&) {
                         sesionCajero(e);
                         AbrirConexion();
                         if (escuelaVacaciones) return;
                         escuelaVacaciones = true;
                         const db::MoneyOutsideSaves sinGrabacion(cnConexion);
                         const int horario =
                             cnConexion.scalar(QStringLiteral("SELECT bdno FROM horarios ORDER BY bdno LIMIT 1")).toInt();
                         cnConexion.exec(QStringLiteral("INSERT INTO academia (bdcred, bdplan, bdhcom, bdscom) "
                                                        "SELECT 'V' || lpad(g::text, 8, '0'), ?, ?, 2 "
                                                        "FROM generate_series(1, 3000) g"),
                                         {kPlantelVacaciones, horario});
                         cnConexion.exec(QStringLiteral("INSERT INTO cobros (bdcred, bdplan, bdcome, bdspag, bdavig, bdimpc) "
                                                        "SELECT 'V' || lpad(g::text, 8, '0'), ?, 'C', w, ?, 250 "
                                                        "FROM generate_series(1, 3000) g, generate_series(6, 13) w"),
                                         {kPlantelVacaciones, e.hoy.year()});
                     },
                     .correr = [e](Enlace&) {
                         const debtors::ResultadoDeudoresVacaciones r = debtors::ProcesarDeudoresVacaciones(
                             cnConexion, QStringLiteral("IDXBENCH_VACACIONES"), kPlantelVacaciones, 0,
                             debtors::CalcularSemanasAnalisis(10, e.hoy.year()), {});
                         if (r.alumnos != 3000) throw std::runtime_error("el análisis de vacaciones no tiene 3,000 alumnos");
                     },
                     .viajes = 2,
                     .calentar = 5};
    return ops;
}

const RegistroOperaciones registroDeudores(QStringLiteral("debtors"), operacionesDeudores);

}  // namespace

}  // namespace kelba::bench
