#include "server/estatus_alumno.h"
#include "server/schema_parts.h"

namespace kelba::server {

namespace {

// The view made again with its groups' students taken by `activo` (a
// condition on academia `g`): the campus's groups are made distinct from
// academia's integer columns first, and only those few rows are joined to
// their schedule, module and teacher (the names are unique keys, so no row
// is lost or doubled). The beauty careers are read once into a materialized
// CTE: a small table joined in a nested loop is scanned again for every
// student, and each new scan asks the file system for the table's size,
// which made the console's fill spend most of its time in system calls.
// `profesor` is the group teacher's name as an SQL expression over the
// group's row `a`; without it, the staff's row of his number, as steps 2
// and 3 made the view (employee 1's name for the teacher of none).
QString vistaGruposBelleza(const QString& activo, const QString& profesor = {}) {
    const QString personal =
        profesor.isEmpty() ? QStringLiteral("\n  LEFT JOIN personal p ON p.bdno = a.bdProfBeza") : QString();
    return QStringLiteral(R"(
DROP VIEW V_LOADHMP;
CREATE VIEW V_LOADHMP AS
  WITH belleza AS MATERIALIZED (SELECT bdno FROM carreras WHERE bdtipo = 1)
  SELECT CAST(a.bdHBeza AS VARCHAR(10)) || '-' || CAST(a.bdModBeza AS VARCHAR(10)) || '-' ||
           CAST(a.bdProfBeza AS VARCHAR(10)) AS ID,
         TRIM(COALESCE(h.bdhora, '')) || ' - ' || TRIM(COALESCE(m.bdModulo, '')) || ' - ' ||
           TRIM(COALESCE(%2, '')) AS IDTEXT,
         a.bdplan AS bdplan, a.bdHBeza AS bdHBeza, a.bdModBeza AS bdModBeza, a.bdProfBeza AS bdProfBeza
  FROM (SELECT DISTINCT g.bdplan, g.bdHBeza, g.bdModBeza, g.bdProfBeza FROM academia g
        WHERE g.bdcarr IN (SELECT bdno FROM belleza) AND %1
          AND g.bdHBeza IS NOT NULL AND g.bdModBeza IS NOT NULL AND g.bdProfBeza IS NOT NULL) a
  LEFT JOIN horarios h ON h.bdno = a.bdHBeza
  LEFT JOIN Modulos2 m ON m.bdNo = a.bdModBeza%3;
)")
        .arg(activo, profesor.isEmpty() ? QStringLiteral("p.bdnomb") : profesor, personal);
}

}  // namespace

// consoles: the beauty groups the group cashier console lists, one row per
// group of a campus with at least one active student of a beauty career
// (every programme's status is kept for every student, so the status alone
// would list the other careers' students under their unassigned group). `ID` is the
// group key as the console shows it ("schedule-module-teacher"); the three
// numbers travel beside it so that a reader filters by integers, never by
// the joined text.
SchemaPart schemaConsoles() {
    SchemaPart p;
    p.name = QStringLiteral("consoles");
    p.steps.push_back({1, [](db::Connection& c) {
        ddl(c, QStringLiteral(R"(
CREATE VIEW V_LOADHMP AS
  SELECT CAST(a.bdHBeza AS VARCHAR(10)) || '-' || CAST(a.bdModBeza AS VARCHAR(10)) || '-' ||
           CAST(a.bdProfBeza AS VARCHAR(10)) AS ID,
         TRIM(COALESCE(h.bdhora, '')) || ' - ' || TRIM(COALESCE(m.bdModulo, '')) || ' - ' ||
           TRIM(COALESCE(p.bdnomb, '')) AS IDTEXT,
         a.bdplan AS bdplan, a.bdHBeza AS bdHBeza, a.bdModBeza AS bdModBeza, a.bdProfBeza AS bdProfBeza
  FROM academia a
  INNER JOIN carreras ca ON ca.bdno = a.bdcarr AND ca.bdtipo = 1
  LEFT JOIN horarios h ON h.bdno = a.bdHBeza
  LEFT JOIN Modulos2 m ON m.bdNo = a.bdModBeza
  LEFT JOIN personal p ON p.bdno = a.bdProfBeza
  WHERE a.bdStatBeza = 2 AND a.bdHBeza IS NOT NULL AND a.bdModBeza IS NOT NULL AND a.bdProfBeza IS NOT NULL
  GROUP BY a.bdplan, a.bdHBeza, a.bdModBeza, a.bdProfBeza, h.bdhora, m.bdModulo, p.bdnomb;
)"));
    }});
    // The same rows, worked out in a cheaper order.
    p.steps.push_back({2, [](db::Connection& c) { ddl(c, vistaGruposBelleza(QStringLiteral("g.bdStatBeza = 2"))); }});
    // The same view with its status filter from the one home of the
    // statuses (the same rows: the beauty students active).
    p.steps.push_back({3, [](db::Connection& c) {
        ddl(c, vistaGruposBelleza(sqlEstatusEn(QStringLiteral("g"), Programa::Belleza, estatus::kActivos)));
    }});
    // The same groups, a group without a teacher named "NO ASIGNADO" as the
    // papers name it, never by the staff's row that bears the number.
    p.steps.push_back({4, [](db::Connection& c) {
        ddl(c, vistaGruposBelleza(sqlEstatusEn(QStringLiteral("g"), Programa::Belleza, estatus::kActivos),
                                  sqlNombreProfesor(QStringLiteral("a.bdProfBeza"))));
    }});
    return p;
}

}  // namespace kelba::server
