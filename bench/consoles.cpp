// The bench's operations of src/consoles/. The group cashier console.
#include "comun.h"
#include "operaciones.h"

#include "consoles/consola_grupos.h"
#include "platform/db/db.h"
#include "session/dataaccess.h"
#include "session/sesion.h"

namespace kelba::bench {

namespace {

QList<Operacion> operacionesConsolas(const Escuela& escuela) {
    const Escuela e = escuela;
    QList<Operacion> ops;
    // ---- the group cashier console: filling a 60-student beauty group ------------
    // Sixty students of campus 1 (the last credentials: the debtor list takes the
    // first ones) are put in one beauty group (untimed, before each run);
    // each run reads the campus's groups and the group's students with their
    // tuition summary worked out from their rows. The bare version reads as
    // the console did when the summary was kept in academia: the two lists and
    // the students, one statement each (it could not compute the summary).
    static QString claveGrupoBelleza;
    ops << Operacion{.nombre = QStringLiteral("Consola de grupos: llenado de un grupo de 60 alumnos (grupos, alumnos, resumen)"),
                     .preparar = [e](Enlace&) {
                         sesionCajero(e);
                         AbrirConexion();
                         // Every run, untimed: the other operations move students between
                         // groups and statuses.
                         QVariant carrera = cnConexion.scalar(
                             QStringLiteral("SELECT bdno FROM carreras WHERE bdtipo = 1 ORDER BY bdno LIMIT 1"));
                         if (carrera.isNull()) {
                             cnConexion.exec(QStringLiteral("INSERT INTO carreras (bdno, bdcarr, bdtipo) VALUES (9055, 'BELLEZA', 1)"));
                             carrera = 9055;
                         }
                         cnConexion.exec(QStringLiteral("UPDATE academia SET bdStatBeza = 4 WHERE bdProfBeza = 9055"));
                         // The group goes under the schedule and module that put it first
                         // in the console's list (other operations make beauty groups too).
                         const db::Recordset horarios =
                             cnConexion.query(QStringLiteral("SELECT bdno FROM horarios ORDER BY bdhora, bdno LIMIT 20"));
                         const db::Recordset modulos =
                             cnConexion.query(QStringLiteral("SELECT bdNo FROM Modulos2 ORDER BY bdModulo, bdNo LIMIT 20"));
                         claveGrupoBelleza.clear();
                         for (int h = 0; h < horarios.recordCount() && claveGrupoBelleza.isEmpty(); ++h) {
                             for (int m = 0; m < qMax(1, modulos.recordCount()); ++m) {
                                 const int horario = horarios.value(h, 0).toInt();
                                 const int modulo = modulos.empty() ? 1 : modulos.value(m, 0).toInt();
                                 cnConexion.exec(QStringLiteral("UPDATE academia SET bdcarr = ?, bdHBeza = ?, bdModBeza = ?, "
                                                                "bdProfBeza = 9055, bdStatBeza = 2 "
                                                                "WHERE bdcred IN (SELECT bdcred FROM academia WHERE bdplan = ? "
                                                                "ORDER BY bdcred DESC LIMIT 60)"),
                                                 {carrera.toInt(), horario, modulo, kPlantel});
                                 const QString clave = QStringLiteral("%1-%2-9055").arg(horario).arg(modulo);
                                 const QList<consolas::GrupoConsola> grupos = consolas::LeerGrupos(cnConexion, kPlantel);
                                 if (!grupos.isEmpty() && grupos.first().id == clave) {
                                     claveGrupoBelleza = clave;
                                     break;
                                 }
                             }
                         }
                         if (claveGrupoBelleza.isEmpty())
                             throw std::runtime_error("ningún horario pone el grupo del banco primero en la lista");
                     },
                     .correr = [e](Enlace&) {
                         // The console's fill: the lists and the group shown first.
                         const Sesion& s = sesion();
                         const consolas::GruposYPrimero l = consolas::LeerGruposYPrimero(
                             cnConexion, kPlantel, s.datFechaActual.year(), s.intSemanaActual);
                         if (l.grupos.isEmpty()) throw std::runtime_error("el plantel no tiene grupos de belleza");
                         if (l.grupos.first().id != claveGrupoBelleza)
                             throw std::runtime_error("el grupo del banco no es el primero de la lista");
                         if (l.primero.alumnos.size() != 60) throw std::runtime_error("el grupo de belleza no tiene 60 alumnos");
                     },
                     .base = [](Enlace& l) {
                         PgCrudo& pg = *l.crudo;
                         leer(pg, "SELECT ID FROM V_LOADHMP WHERE bdplan = $1 ORDER BY IDTEXT", {n(kPlantel)});
                         leer(pg, "SELECT IDTEXT FROM V_LOADHMP WHERE bdplan = $1 ORDER BY IDTEXT", {n(kPlantel)});
                         leer(pg,
                              "SELECT al.bdcred, al.bdnomb, al.bdapat, al.bdamat, a.bdcole, a.bdcolevac FROM alumnos al "
                              "JOIN academia a ON a.bdcred = al.bdcred WHERE a.bdStatBeza = 2 AND a.bdplan = $1 "
                              "AND a.bdHBeza = $2 AND a.bdModBeza = $3 AND a.bdProfBeza = 9055",
                              {n(kPlantel), claveGrupoBelleza.section(QLatin1Char('-'), 0, 0).toUtf8(),
                               claveGrupoBelleza.section(QLatin1Char('-'), 1, 1).toUtf8()});
                     },
                     .viajes = 1,
                     .calentar = 5};
    return ops;
}

const RegistroOperaciones registroConsolas(QStringLiteral("consoles"), operacionesConsolas);

}  // namespace

}  // namespace kelba::bench
