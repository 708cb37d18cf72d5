#include "tuition/resumen_grupo.h"

#include "students/academia.h"
#include "students/alumno.h"
#include "tuition/cobros.h"
#include "tuition/datos_cajero.h"
#include "tuition/situacion.h"

#include <QHash>

namespace kelba::tuition {

namespace {

// The group's students (active, of a beauty career) at the campus, by the
// indexed integer columns: the CTEs `belleza` and `del_grupo` of a statement.
// Both are materialized: a small table joined in a nested loop is scanned
// again for every student, and each new scan asks the file system for the
// table's size (a system call per student and table).
QString cteDelGrupo(const CondicionGrupo& g) {
    return QStringLiteral("belleza AS MATERIALIZED (SELECT bdno FROM carreras WHERE bdtipo = 1), "
                          "del_grupo AS MATERIALIZED (SELECT g.bdcred FROM academia g "
                          "WHERE g.bdcarr IN (SELECT bdno FROM belleza) AND %1 AND g.bdplan = ? AND %2)")
        .arg(students::sqlEstatusEn(QStringLiteral("g"), students::Programa::Belleza, students::estatus::kActivos), g.sql);
}

// A week counts as paid as the tuition header counts it.
const QString kCuentaComoPagada = QStringLiteral("COALESCE(bdcome, '') NOT IN ('ABOC', 'CANCEL', 'CANCCPCI')");

QVariantList claveGrupo(int plantel, const CondicionGrupo& g) { return QVariantList{plantel} + g.valores; }

}  // namespace

CondicionGrupo CondicionDeGrupo(const GrupoBelleza& g) {
    return {QStringLiteral("g.bdHBeza = ? AND g.bdModBeza = ? AND g.bdProfBeza = ?"), {g.horario, g.modulo, g.profesor}};
}

QList<db::Statement> SentenciasResumenGrupo(int plantel, const GrupoBelleza& g, int anio, int semana) {
    return SentenciasResumenGrupo(plantel, CondicionDeGrupo(g), anio, semana);
}

QList<db::Statement> SentenciasResumenGrupo(int plantel, const CondicionGrupo& g, int anio, int semana) {
    const int anioVac = anioVacaciones(anio, semana, ReglasSituacion::cajero());
    const QString alumnosDelGrupo = cteDelGrupo(g);
    // The group's students are named once per statement (a CTE): a group
    // picked by a subquery is planned and read once, not at each use.
    QVariantList alumnos = claveGrupo(plantel, g);
    alumnos << anioVac;
    const db::Statement lista{
        QStringLiteral(
            "WITH %1, "
            // The vacation weeks of the year, read once (see cteDelGrupo).
            "vacs AS MATERIALIZED (SELECT x.cod, x.bd1vac, x.bd2vac, x.VacSemSanta FROM (%2) x "
            "WHERE x.bdanov = CAST(? AS INTEGER)) "
            "SELECT al.bdcred AS Credencial, %3 AS Nombre, "
            "COALESCE(a.bdcole, 0) AS bdcole, COALESCE(a.bdcolevac, a.bdcole, 0) AS bdcolevac, "
            "u.bdspag AS Uspag, u.bdfcob AS Ufcob, COALESCE(u.bdcome, '') AS Ucome, COALESCE(tp.n, 0) AS uspagtotal, "
            "v.bd1vac, v.bd2vac, v.VacSemSanta, COALESCE(ic.inicio, 0) AS inicio "
            // The last valid movement of each student, instalments included:
            // found per student through his payments' index (a window over
            // the group's rows was planned for one student and run again for
            // each).
            "FROM (SELECT g.*, (SELECT c.id FROM cobros c WHERE c.bdcred = g.bdcred "
            "AND COALESCE(c.bdcome, '') NOT IN ('CANCEL', 'CANCCPCI') "
            "ORDER BY c.bdavig DESC, c.bdspag DESC, CASE WHEN c.bdfcob IS NULL THEN 1 ELSE 0 END, c.bdfcob DESC, "
            "CASE WHEN c.bdhcob IS NULL THEN 1 ELSE 0 END, c.bdhcob DESC, c.id DESC LIMIT 1) AS ultimo "
            "FROM academia g WHERE g.bdcred IN (SELECT bdcred FROM del_grupo)) a "
            "INNER JOIN alumnos al ON al.bdcred = a.bdcred "
            "LEFT JOIN cobros u ON u.id = a.ultimo "
            "LEFT JOIN (SELECT bdcred, COUNT(*) AS n FROM cobros WHERE bdcred IN (SELECT bdcred FROM del_grupo) "
            "AND bdcome IN ('C', 'CRA') "
            "GROUP BY bdcred) tp ON tp.bdcred = a.bdcred "
            // His first week, that of his first payment (the tuition header's).
            "LEFT JOIN (SELECT bdcred, MAX(bdavig * 100 + bdspag) AS inicio FROM cobros WHERE bdcred IN (SELECT bdcred FROM del_grupo) "
            "AND bdcome IN ('CPCI', 'CANCCPCI') GROUP BY bdcred) ic ON ic.bdcred = a.bdcred "
            "LEFT JOIN vacs v ON v.cod = UPPER(TRIM(COALESCE(a.bdhvac, ''))) "
            "WHERE a.bdcred IN (SELECT bdcred FROM del_grupo) "
            "ORDER BY al.bdcred")
            .arg(alumnosDelGrupo, vacacionesUnidas(),
                 students::sqlNombreCompleto(QStringLiteral("al"), students::OrdenNombre::NombreApellidos)),
        alumnos, true};
    // The paid weeks the vacation weeks are looked for in: only weeks that are
    // a vacation week of the vacation year, of that year, the year after and
    // the working year's neighbours.
    QVariantList pagadas = claveGrupo(plantel, g);
    pagadas << std::min(anioVac, anio) - 1 << anioVac << anioVac << anioVac;
    const db::Statement semanas{
        QStringLiteral("WITH %1 "
                       "SELECT bdcred, bdspag, bdavig FROM cobros WHERE bdcred IN (SELECT bdcred FROM del_grupo) "
                       "AND %2 AND bdavig >= ? "
                       "AND bdspag IN (SELECT x.bd1vac FROM (%3) x WHERE x.bdanov = CAST(? AS INTEGER) "
                       "UNION SELECT x.bd2vac FROM (%3) x WHERE x.bdanov = CAST(? AS INTEGER) "
                       "UNION SELECT x.VacSemSanta FROM (%3) x WHERE x.bdanov = CAST(? AS INTEGER))")
            .arg(alumnosDelGrupo, kCuentaComoPagada, vacacionesUnidas()),
        pagadas, true};
    // The console sends these at every fill and group click: their plans are
    // kept on the connection (the server spent more planning them than
    // running them).
    db::Statement config = sentenciaVacconfig(anio, semana);
    config.keepPlan = true;
    return {config, lista, semanas};
}

QList<ResumenAlumno> LeerResumenGrupo(db::Connection& c, int plantel, const GrupoBelleza& g, int anio, int semana) {
    return ResumenGrupoDe(c.batch(SentenciasResumenGrupo(plantel, g, anio, semana)), 0, anio, semana);
}

QList<ResumenAlumno> ResumenGrupoDe(const QList<db::StatementResult>& r, int desde, int anio, int semana) {
    const ReglasSituacion reglas = ReglasSituacion::cajero();
    const int anioVac = anioVacaciones(anio, semana, reglas);
    const db::Recordset& config = r.value(desde).rows;
    // Vacation weeks are owed only where the working week has a vacation
    // configuration (the tuition cashier's own choice of computation).
    const int numSemVac = config.empty() ? 0 : config.value(0, 0).toInt();

    QHash<QString, QList<SemanaPagada>> pagadas;
    const db::Recordset& filas = r.value(desde + 2).rows;
    for (int i = 0; i < int(filas.rows().size()); ++i)
        pagadas[filas.value(i, 0).toString().trimmed().toUpper()].push_back(
            {filas.value(i, 1).toInt(), filas.value(i, 2).toInt(), QString(), QDate()});

    QList<ResumenAlumno> out;
    db::Recordset rs = r.value(desde + 1).rows;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        ResumenAlumno a;
        a.credencial = rs.text(QStringLiteral("Credencial")).trimmed();
        a.nombre = rs.text(QStringLiteral("Nombre"));
        a.colegiatura = rs.money(QStringLiteral("bdcole"));
        a.colegiaturaVacaciones = rs.money(QStringLiteral("bdcolevac"));
        if (!rs.isNull(QStringLiteral("Uspag"))) a.uspag = int(rs.toInt(QStringLiteral("Uspag")));
        if (!rs.isNull(QStringLiteral("Ufcob"))) a.ufcob = rs.date(QStringLiteral("Ufcob"));
        a.ucome = rs.text(QStringLiteral("Ucome")).trimmed();
        a.uspagtotal = int(rs.toInt(QStringLiteral("uspagtotal")));
        const QList<SemanaPagada>& suyas = pagadas.value(a.credencial.toUpper());
        const int inicio = int(rs.toInt(QStringLiteral("inicio")));
        auto estado = [&](const QString& columna, bool aplica) {
            if (!aplica || numSemVac == 0 || rs.isNull(columna)) return QStringLiteral("C");
            const int s = int(rs.toInt(columna));
            // A vacation before his start is not his to pay.
            if (antesDelInicio(anioDeVacacion(anioVac, s, reglas), s, inicio)) return QStringLiteral("C");
            return vacacionRegistrada(suyas, anioVac, s, anio, semana, reglas) ? QStringLiteral("C")
                                                                                : QStringLiteral("NOT");
        };
        // With one vacation week configured it is the Easter week, and the
        // standing owes no second one.
        a.vac1 = estado(numSemVac == 1 ? QStringLiteral("VacSemSanta") : QStringLiteral("bd1vac"), true);
        a.vac2 = estado(QStringLiteral("bd2vac"), numSemVac != 1);
        out << a;
    }
    return out;
}

}  // namespace kelba::tuition
