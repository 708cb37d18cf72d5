/*
 * Keeps the beauty budget history in three tables: a list of weeks, one row per student and group,
 * and one row per group holding four typed amounts. FilasPresupuesto reads the group rows and
 * GuardarImportePresupuesto writes them. ReconstruirPresupuestoBelleza rebuilds one week from
 * academia, alumnos and cobros. It inserts the new student rows first, so each can copy the grade
 * of the row it replaces, then deletes the old ones and recomputes the group rows from the student
 * rows. SP_PresupuestoBelleza runs that rebuild for the session's working date.
 */
#include "cuts/presupuesto_belleza.h"

#include "server/errores.h"
#include "server/estatus_alumno.h"
#include "server/nombre_alumno.h"
#include "server/procedimientos.h"
#include "session/calendario.h"
#include "session/sesion.h"

#include <optional>

namespace kelba::cuts {

namespace {

// The students of the beauty groups of a week, each with what he paid in it
// and the grade his row of the group had (see ReconstruirPresupuestoBelleza).
QString sqlHistoricoAlumnos() {
    // Parameters are bound in this order: the week key twice, then the highest old Id. Next come
    // the week's first and last day for payments, then the last day for enrolment and the first
    // day for withdrawal. Only movements with one of the five listed bdcome codes count as
    // payments; a student without any gets 0 payments and 0 amount through the LEFT JOIN. The
    // grade is read only from old rows with Carrera 0.
    return QStringLiteral(
               "INSERT INTO PresupuestoBellezaHistorico "
               "(semanaAnio, Plantel, bdHBeza, bdModBeza, bdProfBeza, bdcred, Alumno, Pagos, Importe, bdcole, Calificacion) "
               "SELECT ?, a.bdplan, COALESCE(a.bdHBeza, 0), COALESCE(a.bdModBeza, 0), COALESCE(a.bdProfBeza, 0), a.bdcred, "
               "%1, "
               "COALESCE(p.Pagos, 0), COALESCE(p.Importe, 0), COALESCE(a.bdcole, 0), "
               "(SELECT MAX(o.Calificacion) FROM PresupuestoBellezaHistorico o WHERE o.semanaAnio = ? AND o.Id <= ? "
               "AND o.Carrera = 0 AND o.bdcred = a.bdcred AND o.Plantel = a.bdplan AND o.bdHBeza = COALESCE(a.bdHBeza, 0) "
               "AND o.bdModBeza = COALESCE(a.bdModBeza, 0) AND o.bdProfBeza = COALESCE(a.bdProfBeza, 0)) "
               "FROM academia a "
               "INNER JOIN carreras ca ON ca.bdno = a.bdcarr AND ca.bdtipo = 1 "
               "LEFT JOIN alumnos al ON al.bdcred = a.bdcred "
               "LEFT JOIN (SELECT bdcred, bdplan, COUNT(*) AS Pagos, SUM(bdimpc) AS Importe FROM cobros "
               "WHERE bdfcob >= ? AND bdfcob <= ? AND bdcome IN ('C', 'CRA', 'CPCI', 'ABOC', 'AVAC') "
               "GROUP BY bdcred, bdplan) p ON p.bdcred = a.bdcred AND p.bdplan = a.bdplan "
               "WHERE a.bdHBeza IS NOT NULL AND (a.bdfalt IS NULL OR a.bdfalt <= ?) "
               "AND (a.bdfbaj IS NULL OR a.bdfbaj >= ?)")
        .arg(server::sqlNombreCompleto(QStringLiteral("al"), server::OrdenNombre::ApellidosNombre,
                                       server::RecorteNombre::SinBordes));
}

// The groups of the week: counts and collections from the students' rows,
// the names as the papers print them, the typed amounts kept.
QString sqlGruposSemana() {
    // Group rows are recomputed from the week's student rows. On a key conflict only the count,
    // the collection and the names are updated, so an existing row keeps its four typed amounts,
    // while a new row starts at 0.
    return QStringLiteral(
               "INSERT INTO PresupuestoBellezaHistoricoPorMod "
               "(semanaAnio, Plantel, bdHBeza, bdModBeza, bdProfBeza, bdhora, bdModulo, Profesor, AlumnosModulo, Cobrado, "
               "Ingreso, IngresoAd, Gasto, GastoAd) "
               "SELECT g.semanaAnio, g.Plantel, g.bdHBeza, g.bdModBeza, g.bdProfBeza, COALESCE(h.bdhora, ''), "
               "COALESCE(m.bdModulo, ''), COALESCE(%1, ''), g.Alumnos, g.Cobrado, 0, 0, 0, 0 "
               "FROM (SELECT semanaAnio, Plantel, bdHBeza, bdModBeza, bdProfBeza, COUNT(*) AS Alumnos, SUM(Importe) AS Cobrado "
               "FROM PresupuestoBellezaHistorico WHERE semanaAnio = ? "
               "GROUP BY semanaAnio, Plantel, bdHBeza, bdModBeza, bdProfBeza) g "
               "LEFT JOIN horarios h ON h.bdno = g.bdHBeza "
               "LEFT JOIN Modulos2 m ON m.bdNo = g.bdModBeza "
               "WHERE g.Alumnos > 0 "
               "ON CONFLICT (semanaAnio, Plantel, bdHBeza, bdModBeza, bdProfBeza) DO UPDATE SET "
               "AlumnosModulo = excluded.AlumnosModulo, Cobrado = excluded.Cobrado, bdhora = excluded.bdhora, "
               "bdModulo = excluded.bdModulo, Profesor = excluded.Profesor")
        .arg(server::sqlNombreProfesor(QStringLiteral("g.bdProfBeza")));
}

}  // namespace

QString SemanaAnio(int anio, int semana) {
    // For example, year 2012 and week 5 give "2012-05": the year is padded to four digits and the
    // week to two.
    return QStringLiteral("%1-%2").arg(anio, 4, 10, QLatin1Char('0')).arg(semana, 2, 10, QLatin1Char('0'));
}

void ReconstruirPresupuestoBelleza(db::Connection& c, const QDate& dia) {
    // A day outside every calendar week throws before anything is written.
    const std::optional<SemanaEscolar> semana = SemanaDeFecha(c, dia);
    if (!semana)
        throw db::DbError(server::errorPropio(QStringLiteral("El día %1 no está en ningún calendario de semanas; no se puede hacer el cierre "
                                         "del presupuesto de belleza.")
                              .arg(dia.toString(QStringLiteral("dd/MM/yyyy")))));
    const QString clave = SemanaAnio(semana->anio, semana->semana);
    std::optional<db::Transaction> propia;
    // A transaction is opened, and committed at the end, only when the caller has none open.
    if (!c.inTransaction()) propia.emplace(c);

    // DO NOTHING leaves an existing week's row, including its dates, unchanged.
    c.exec(QStringLiteral("INSERT INTO PresupuestoBellezaHistoricoSemanas (semanaAnio, anio, semana, FechaInicial, FechaFinal) "
                          "VALUES (?, ?, ?, ?, ?) ON CONFLICT (semanaAnio) DO NOTHING"),
           {clave, semana->anio, semana->semana, semana->inicio, semana->fin});

    // The students of the week, each with what he paid in it. A grade the
    // grouped capture recorded on a student's row of the week stays with his
    // new row of the same group: the new rows are written first, reading the
    // grade from the rows they replace (numbered up to `anterior`), which go after.
    const qint64 anterior =
        c.scalar(QStringLiteral("SELECT COALESCE(MAX(Id), 0) FROM PresupuestoBellezaHistorico")).toLongLong();
    // For example, with the table's highest Id at 900 before the rebuild, the grade subquery reads
    // only rows of this week numbered up to 900. The delete below removes exactly those rows,
    // leaving other weeks untouched.
    c.exec(sqlHistoricoAlumnos(),
           {clave, clave, anterior, semana->inicio, semana->fin, semana->fin, semana->inicio});
    c.exec(QStringLiteral("DELETE FROM PresupuestoBellezaHistorico WHERE semanaAnio = ? AND Id <= ?"), {clave, anterior});

    // The groups: counts and collections recomputed, typed amounts kept.
    c.exec(QStringLiteral("UPDATE PresupuestoBellezaHistoricoPorMod SET AlumnosModulo = 0, Cobrado = 0 WHERE semanaAnio = ?"),
           {clave});
    // Counts were zeroed first, so a group with no student rows left, which this insert does not
    // reach, ends with a count of 0.
    c.exec(sqlGruposSemana(), {clave});
    // A zero-count row is removed only when all four typed amounts are also 0, so a row with any
    // typed amount survives without students.
    c.exec(QStringLiteral("DELETE FROM PresupuestoBellezaHistoricoPorMod WHERE semanaAnio = ? AND AlumnosModulo = 0 "
                          "AND Ingreso = 0 AND IngresoAd = 0 AND Gasto = 0 AND GastoAd = 0"),
           {clave});
    if (propia) propia->commit();
}

void registrarProcedimientosCortes() {
    // The procedure ignores its parameters and always rebuilds the week holding the session's
    // working date.
    server::registrarProcedimiento(QStringLiteral("SP_PresupuestoBelleza"), [](db::Connection& c, server::Parametros&) {
        ReconstruirPresupuestoBelleza(c, sesion().datFechaActual);
    });
}

// Rows are ordered by schedule, module, teacher and then Id, so rows with equal names keep a
// stable order.
QList<FilaPresupuesto> FilasPresupuesto(db::Connection& c, const QString& semanaAnio, int plantel) {
    const db::Recordset rs = c.query(
        QStringLiteral("SELECT Id, bdhora, bdModulo, Profesor, AlumnosModulo, Ingreso, IngresoAd, Gasto, GastoAd "
                       "FROM PresupuestoBellezaHistoricoPorMod WHERE semanaAnio = ? AND Plantel = ? "
                       "ORDER BY bdhora, bdModulo, Profesor, Id"),
        {semanaAnio, plantel});
    QList<FilaPresupuesto> out;
    for (const auto& f : rs.rows()) {
        FilaPresupuesto p;
        p.id = f.value(0).toLongLong();
        p.horario = f.value(1).toString();
        p.modulo = f.value(2).toString();
        p.profesor = f.value(3).toString();
        p.alumnos = f.value(4).toInt();
        // Columns 5 to 8 fill importes as Ingreso, IngresoAd, Gasto, GastoAd, each read as an int.
        for (int i = 0; i < 4; ++i) p.importes[i] = f.value(5 + i).toInt();
        out.push_back(p);
    }
    return out;
}

QString ColumnaImporte(int indice) {
    // The name returned here is spliced into the UPDATE text, so only these four fixed names can
    // reach it; any other index gives an empty string.
    static const char* const kColumnas[] = {"Ingreso", "IngresoAd", "Gasto", "GastoAd"};
    if (indice < 0 || indice > 3) return {};
    return QString::fromLatin1(kColumnas[indice]);
}

bool GuardarImportePresupuesto(db::Connection& c, qint64 id, const QString& semanaAnio, int indice, int importe,
                               const Estacion& estacion) {
    const qint32 plantel = estacion.plantel;
    const QString columna = ColumnaImporte(indice);
    if (columna.isEmpty()) return false;
    // The row must belong to the given week and to the station's campus; otherwise nothing is
    // written and false is returned.
    const db::Recordset rs = c.query(QStringLiteral("SELECT Id FROM PresupuestoBellezaHistoricoPorMod "
                                                    "WHERE Id = ? AND semanaAnio = ? AND Plantel = ?"),
                                     {id, semanaAnio, plantel});
    if (rs.rows().isEmpty()) return false;
    // The UPDATE repeats the same three conditions as the check above.
    c.exec(QStringLiteral("UPDATE PresupuestoBellezaHistoricoPorMod SET %1 = ? WHERE Id = ? AND semanaAnio = ? AND Plantel = ?")
               .arg(columna),
           {importe, id, semanaAnio, plantel});
    return true;
}

QStringList SentenciasPresupuestoBelleza() { return {sqlHistoricoAlumnos(), sqlGruposSemana()}; }

}  // namespace kelba::cuts
