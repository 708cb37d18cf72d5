#include "server/estatus_alumno.h"
#include "server/nombre_alumno.h"
#include "server/schema_parts.h"

namespace kelba::server {

namespace {

// The presentados registers. The weekly maintenance's part made them with the
// credential and the campus alone (it reads nothing else); a database that has
// them so keeps its rows, now without a start. A register holds a student once
// per start and campus; the maintenance's fixtures and older rows may leave
// the start, day and operator empty.
void registrosPresentados(db::Connection& c) {
    struct Registro {
        const char* tabla;
        const char* indice;
        const char* unico;
        bool conId;  // the computing register's grid shows the latest registration first by it
    };
    const Registro registros[] = {
        {"presentados", "ix_presentados_cred", "ux_presentados", true},
        {"presentadosBeza", "ix_presentadosbeza_cred", "ux_presentadosbeza", false},
        {"presentadosChef", "ix_presentadoschef_cred", "ux_presentadoschef", false},
    };
    for (const Registro& r : registros) {
        const QString tabla = QString::fromLatin1(r.tabla);
        const QString anterior = tabla + QStringLiteral("_v1");
        const bool habia = c.tableExists(tabla);
        if (habia) {
            c.exec(QStringLiteral("DROP INDEX IF EXISTS %1").arg(QString::fromLatin1(r.indice)));
            c.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(tabla, anterior));
        }
        ddl(c, QStringLiteral("CREATE TABLE %1 (\n%2"
                              "  bdcred VARCHAR(9) NOT NULL,\n"
                              "  bdfpre DATE,\n"
                              "  bdnini VARCHAR(15) NOT NULL DEFAULT '',\n"
                              "  bdplan INTEGER NOT NULL,\n"
                              "  bdusua INTEGER)")
                   .arg(tabla, r.conId ? QStringLiteral("  idno %ID%,\n") : QString()));
        if (habia) {
            c.exec(QStringLiteral("INSERT INTO %1 (bdcred, bdplan) SELECT DISTINCT TRIM(bdcred), bdplan FROM %2")
                       .arg(tabla, anterior));
            c.exec(QStringLiteral("DROP TABLE %1").arg(anterior));
        }
        c.exec(QStringLiteral("CREATE INDEX %1 ON %2 (bdcred, bdplan)").arg(QString::fromLatin1(r.indice), tabla));
        c.exec(QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (bdnini, bdplan, bdcred)").arg(QString::fromLatin1(r.unico), tabla));
    }
}

// The yearly figures of the annual export. An annual start is a calendar
// year: a presentado counts in the year of the first day of his start. The
// six views count them by adviser or coordinator, career and campus, so the
// two procedures that the window runs first have nothing to prepare.
void presentadosAnuales(db::Connection& c) {
    const QString anio = c.yearOf(QStringLiteral("i.bdfeci"));
    ddl(c, QStringLiteral(
               "CREATE VIEW iniciosanuales AS "
               "SELECT DISTINCT %1 AS idno, CAST(%1 AS VARCHAR(4)) AS bdnini FROM inicios i")
               .arg(anio));
    ddl(c, QStringLiteral(
               "CREATE VIEW v_PresentadosAnuales AS "
               "SELECT CAST(%1 AS VARCHAR(4)) AS Inicio, p.programa, p.bdplan, COALESCE(r.ln02, '') AS Plantel, "
               "COALESCE(ca.bdcarr, 'SIN CARRERA') AS Carrera, "
               "COALESCE(NULLIF(TRIM(a.bdases), ''), 'SIN ASESOR') AS Asesor, "
               "COALESCE(NULLIF(TRIM(a.coordinador), ''), 'SIN COORDINADOR') AS Coordinador "
               "FROM vPresentados p "
               "INNER JOIN inicios i ON i.bdnini = p.bdnini AND i.bdplan = p.bdplan "
               "LEFT JOIN academia a ON a.bdcred = p.bdcred "
               "LEFT JOIN carreras ca ON ca.bdno = CASE p.programa WHEN 1 THEN a.bdcarr WHEN 2 THEN a.bdCarrBeza "
               "ELSE a.bdCarrChef END "
               "LEFT JOIN razon r ON r.bdplan = p.bdplan")
               .arg(anio));
    // Column names are quoted: they are the workbook's headings on both backends.
    const QString programas = QStringLiteral(
        "SUM(CASE WHEN programa = 1 THEN 1 ELSE 0 END) AS \"ComputacionIngles\", "
        "SUM(CASE WHEN programa = 2 THEN 1 ELSE 0 END) AS \"Belleza\", "
        "SUM(CASE WHEN programa = 3 THEN 1 ELSE 0 END) AS \"CuartaCarrera\", "
        "COUNT(*) AS \"Total\"");
    for (const QString& rol : {QStringLiteral("Asesor"), QStringLiteral("Coordinador")}) {
        const QString sufijo = rol == QLatin1String("Asesor") ? QString() : rol;
        ddl(c, QStringLiteral(
                   "CREATE VIEW v_Presentadosxcarrerayplantel%1 AS "
                   "SELECT Inicio AS \"Inicio\", Plantel AS \"Plantel\", Carrera AS \"Carrera\", %2 AS \"%2\", "
                   "COUNT(*) AS \"Presentados\" "
                   "FROM v_PresentadosAnuales GROUP BY Inicio, bdplan, Plantel, Carrera, %2")
                   .arg(sufijo, rol));
        ddl(c, QStringLiteral(
                   "CREATE VIEW v_Presentados3carreras%1 AS "
                   "SELECT Inicio AS \"Inicio\", %2 AS \"%2\", %3 "
                   "FROM v_PresentadosAnuales GROUP BY Inicio, %2")
                   .arg(sufijo, rol, programas));
        ddl(c, QStringLiteral(
                   "CREATE VIEW v_Presentados3carrerasyplantel%1 AS "
                   "SELECT Inicio AS \"Inicio\", Plantel AS \"Plantel\", %2 AS \"%2\", %3 "
                   "FROM v_PresentadosAnuales GROUP BY Inicio, bdplan, Plantel, %2")
                   .arg(sufijo, rol, programas));
    }
}

// Every history row of the students of each start group (b: the group's
// rows, c: all their rows, m: the module of each).
const QString kCursados = QStringLiteral(
    "FROM v_rptgpoInicios_det d "
    "INNER JOIN PresupuestoBellezaHistorico b ON b.semanaAnio = d.semanaAnio AND b.Plantel = d.plantel "
    "AND b.bdHBeza = d.bdHBeza AND b.bdModBeza = d.bdModBeza AND b.bdProfBeza = d.bdProfBeza "
    "INNER JOIN PresupuestoBellezaHistorico c ON c.bdcred = b.bdcred "
    "LEFT JOIN Modulos2 m ON m.bdNo = c.bdModBeza ");

// The start groups with their schedule, module and teacher names. `profesor`
// is the teacher's name as an SQL expression over the group's row `a`;
// without it, the staff's row of his number, as step 2 made the view
// (employee 1's name for the teacher of none).
QString vistaIniciosDetalle(const QString& profesor = {}) {
    return QStringLiteral(R"(
CREATE VIEW v_rptgpoInicios_det AS
SELECT a.ID AS id, a.plantel, a.semana, a.aniovigencia,
  CAST(a.semana AS VARCHAR(10)) || '-' || CAST(a.aniovigencia AS VARCHAR(10)) AS semana_aniovigencia,
  a.semanaAnio, a.bdHBeza, a.bdModBeza, a.bdProfBeza,
  COALESCE(h.bdhora, '') AS bdhora, COALESCE(m.bdModulo, '') AS bdmodulo, COALESCE(%1, '') AS profesor
FROM AgrupadoCalificacionesVacio a
LEFT JOIN horarios h ON h.bdno = a.bdHBeza
LEFT JOIN Modulos2 m ON m.bdNo = a.bdModBeza
%2WHERE a.inimodulo = 1;
)")
        .arg(profesor.isEmpty() ? QStringLiteral("p.bdnomb") : profesor,
             profesor.isEmpty() ? QStringLiteral("LEFT JOIN personal p ON p.bdno = a.bdProfBeza\n") : QString());
}

// The views over v_rptgpoInicios_det, as made when they were first made (the
// second workbook's student name as step 3 made it again).
const QString kVistaIniciosConAsignacion = QStringLiteral(R"(
CREATE VIEW v_rptgpoInicios_det_conasig AS
SELECT d.plantel, d.semana_aniovigencia, d.id, d.bdhora AS "Horario", d.bdmodulo AS "Modulo", d.profesor AS "Profesor",
  (SELECT COUNT(DISTINCT b.bdcred) FROM PresupuestoBellezaHistorico b
   WHERE b.semanaAnio = d.semanaAnio AND b.Plantel = d.plantel AND b.bdHBeza = d.bdHBeza
     AND b.bdModBeza = d.bdModBeza AND b.bdProfBeza = d.bdProfBeza) AS "Alumnos",
  COALESCE(m.bdModulo, '') AS "ModuloSiguiente"
FROM v_rptgpoInicios_det d
LEFT JOIN INICIO_SIGUIENTE_GRUPO s ON s.INICIO_ID = d.id
LEFT JOIN Modulos2 m ON m.bdNo = s.SIGUIENTE_GRUPO_ID;
)");

QString vistaIniciosOpcion1() {
    return QStringLiteral(
               "CREATE VIEW v_rptgpoInicios_xls_opc1 AS "
               "SELECT d.plantel, d.semana, d.aniovigencia, d.bdhora || '-' || d.bdmodulo || '-' || d.profesor AS \"Grupo\", "
               "COALESCE(m.bdModulo, '') AS \"ModuloCursado\", COUNT(DISTINCT b.bdcred) AS \"Alumnos\" %1"
               "GROUP BY d.plantel, d.semana, d.aniovigencia, d.id, d.bdhora, d.bdmodulo, d.profesor, c.bdModBeza, m.bdModulo")
        .arg(kCursados);
}

QString vistaIniciosOpcion2() {
    return QStringLiteral(
               "CREATE VIEW v_rptgpoInicios_xls_opc2 AS "
               "SELECT d.id, d.semanaAnio, d.plantel, b.bdcred AS \"Credencial\", %1 AS \"Alumno\", "
               "COALESCE(m.bdModulo, '') AS \"ModuloCursado\", COUNT(DISTINCT c.semanaAnio) AS \"Semanas\" %2"
               "LEFT JOIN alumnos al ON al.bdcred = b.bdcred "
               "GROUP BY d.id, d.semanaAnio, d.plantel, b.bdcred, al.bdapat, al.bdamat, al.bdnomb, c.bdModBeza, "
               "m.bdModulo")
        .arg(sqlNombreCompleto(QStringLiteral("al"), OrdenNombre::ApellidosNombre, RecorteNombre::SinMaternoVacio),
             kCursados);
}

// The follow-up of the groups that began a module, read from the beauty
// budget history. A real group is a campus, schedule, module and teacher; it
// begins a module in a history week when it had no row in the history week
// before. A start group's ID is made of its real group, week and year only
// (no row number of the history, which a rebuild of the week renumbers), so a
// next module saved for it survives the rebuild:
//   ID = ((year - 2000) * 100 + week) * 10^14 + idreal,
//   idreal = ((campus * 1000 + schedule) * 1000 + module) * 10^5 + teacher,
// which needs a year 2000..2099, a week, campus, schedule and module below
// 1000 (weeks below 100) and a teacher number below 100000; rows beyond them
// are no start group (groups::GrupoInicio builds the same number).
void seguimientoInicios(db::Connection& c) {
    ddl(c, QStringLiteral(R"(
CREATE TABLE IF NOT EXISTS modulos_compatibles (
  modulo_id INTEGER NOT NULL,
  modulo_compatible_id INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS ix_modulos_compatibles ON modulos_compatibles (modulo_id);

CREATE TABLE INICIO_SIGUIENTE_GRUPO (
  INICIO_ID BIGINT NOT NULL PRIMARY KEY,
  SIGUIENTE_GRUPO_ID INTEGER NOT NULL);

CREATE INDEX ix_presupuestobellezahistorico_grupo
  ON PresupuestoBellezaHistorico (Plantel, bdHBeza, bdModBeza, bdProfBeza, semanaAnio);
CREATE INDEX ix_presupuestobellezahistorico_cred ON PresupuestoBellezaHistorico (bdcred, bdModBeza);

CREATE VIEW AgrupadoCalificacionesVacio AS
SELECT g.ID, g.idreal, g.semana, g.aniovigencia, g.semanaAnio, g.plantel, g.bdHBeza, g.bdModBeza, g.bdProfBeza,
  CASE WHEN EXISTS (
    SELECT 1 FROM PresupuestoBellezaHistorico p
    WHERE p.Plantel = g.plantel AND p.bdHBeza = g.bdHBeza AND p.bdModBeza = g.bdModBeza AND p.bdProfBeza = g.bdProfBeza
      AND p.semanaAnio = (SELECT MAX(x.semanaAnio) FROM PresupuestoBellezaHistoricoSemanas x WHERE x.semanaAnio < g.semanaAnio))
  THEN 0 ELSE 1 END AS inimodulo
FROM (
  SELECT DISTINCT h.semanaAnio, s.semana, s.anio AS aniovigencia, h.Plantel AS plantel, h.bdHBeza, h.bdModBeza, h.bdProfBeza,
    ((CAST(h.Plantel AS BIGINT) * 1000 + h.bdHBeza) * 1000 + h.bdModBeza) * 100000 + h.bdProfBeza AS idreal,
    (CAST(s.anio - 2000 AS BIGINT) * 100 + s.semana) * 100000000000000
      + ((CAST(h.Plantel AS BIGINT) * 1000 + h.bdHBeza) * 1000 + h.bdModBeza) * 100000 + h.bdProfBeza AS ID
  FROM PresupuestoBellezaHistorico h
  INNER JOIN PresupuestoBellezaHistoricoSemanas s ON s.semanaAnio = h.semanaAnio
  WHERE s.anio BETWEEN 2000 AND 2099 AND s.semana BETWEEN 0 AND 99
    AND h.Plantel BETWEEN 0 AND 999 AND h.bdHBeza BETWEEN 0 AND 999 AND h.bdModBeza BETWEEN 0 AND 999
    AND h.bdProfBeza BETWEEN 0 AND 99999) g;

CREATE VIEW v_rptgpoInicios AS
SELECT DISTINCT plantel, semana, aniovigencia FROM AgrupadoCalificacionesVacio WHERE inimodulo = 1;

)"));
    ddl(c, vistaIniciosDetalle());
    ddl(c, kVistaIniciosConAsignacion);
    ddl(c, vistaIniciosOpcion1());
    ddl(c, QStringLiteral(
               "CREATE VIEW v_rptgpoInicios_xls_opc2 AS "
               "SELECT d.id, d.semanaAnio, d.plantel, b.bdcred AS \"Credencial\", "
               "TRIM(COALESCE(al.bdapat, '') || COALESCE(' ' || NULLIF(TRIM(al.bdamat), ''), '') || ' ' || "
               "COALESCE(al.bdnomb, '')) AS \"Alumno\", "
               "COALESCE(m.bdModulo, '') AS \"ModuloCursado\", COUNT(DISTINCT c.semanaAnio) AS \"Semanas\" %1"
               "LEFT JOIN alumnos al ON al.bdcred = b.bdcred "
               "GROUP BY d.id, d.semanaAnio, d.plantel, b.bdcred, al.bdapat, al.bdamat, al.bdnomb, c.bdModBeza, m.bdModulo")
               .arg(kCursados));
}

}  // namespace

SchemaPart schemaGroups() {
    SchemaPart p;
    p.name = QStringLiteral("groups");

    // Course starts: one row per campus and start, the same name in every
    // campus's row; later starts get higher numbers.
    p.steps.push_back({1, [](db::Connection& c) {
        ddl(c, QStringLiteral(R"(
CREATE TABLE inicios (
  idno %ID%,
  bdnini VARCHAR(15) NOT NULL,
  bdfeci DATE NOT NULL,
  bdfecf DATE NOT NULL,
  bdplan INTEGER NOT NULL);
CREATE INDEX ix_inicios_plantel ON inicios (bdplan, idno);
)"));
    }});
    // A start once per name and campus; the presentados registers with their
    // start, day and operator, and the view over all of them; the annual
    // export's views; the start-group follow-up.
    p.steps.push_back({2, [](db::Connection& c) {
        ddl(c, QStringLiteral(R"(
CREATE UNIQUE INDEX ux_inicios_nombre ON inicios (bdnini, bdplan);
CREATE INDEX ix_inicios_fechas ON inicios (bdfeci, bdfecf);
)"));
        registrosPresentados(c);
        ddl(c, QStringLiteral(R"(
CREATE VIEW vPresentados AS
  SELECT bdcred, bdplan, bdnini, bdfpre, 1 AS programa FROM presentados
  UNION ALL SELECT bdcred, bdplan, bdnini, bdfpre, 2 AS programa FROM presentadosBeza
  UNION ALL SELECT bdcred, bdplan, bdnini, bdfpre, 3 AS programa FROM presentadosChef;
)"));
        presentadosAnuales(c);
        seguimientoInicios(c);
    }});
    // The start-group workbook's student names from the one name expression
    // (the same text: surnames first, a blank second surname left out).
    p.steps.push_back({3, [](db::Connection& c) {
        c.exec(QStringLiteral("DROP VIEW v_rptgpoInicios_xls_opc2"));
        c.exec(vistaIniciosOpcion2());
    }});
    // The start groups' teacher named as the papers name him: "NO ASIGNADO"
    // for the teacher of none, never the staff's row that bears the number.
    // The views over the groups' view go first and come back as they were.
    p.steps.push_back({4, [](db::Connection& c) {
        for (const char* vista : {"v_rptgpoInicios_xls_opc2", "v_rptgpoInicios_xls_opc1", "v_rptgpoInicios_det_conasig",
                                  "v_rptgpoInicios_det"})
            c.exec(QStringLiteral("DROP VIEW %1").arg(QLatin1String(vista)));
        ddl(c, vistaIniciosDetalle(sqlNombreProfesor(QStringLiteral("a.bdProfBeza"))));
        ddl(c, kVistaIniciosConAsignacion);
        ddl(c, vistaIniciosOpcion1());
        c.exec(vistaIniciosOpcion2());
    }});
    return p;
}

}  // namespace kelba::server
