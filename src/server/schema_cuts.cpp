#include "server/estatus_alumno.h"
#include "server/nombre_alumno.h"
#include "server/schema_parts.h"

namespace kelba::server {

namespace {

// The money a collection row brings in: weeks, re-enrolment weeks, first
// payments and instalments. Cancelled rows and justified weeks bring nothing.
#define KELBA_CODIGOS_INGRESO "('C', 'CRA', 'CPCI', 'ABOC', 'AVAC')"

void cutsV1(db::Connection& c) {
    ddl(c, QStringLiteral(R"(
CREATE TABLE TmpSelectoraCorte (
  Idx VARCHAR(150) NOT NULL PRIMARY KEY,
  plantelId INTEGER NOT NULL,
  FechaInicio DATE NOT NULL,
  FechaFinal DATE NOT NULL);

CREATE TABLE PresupuestoCompHistoricoPorAlu (
  id %ID%,
  IDX VARCHAR(150) NOT NULL,
  bdcred VARCHAR(9),
  ALUMNO VARCHAR(200),
  nomb VARCHAR(60),
  bdhora INTEGER,
  bdfcob DATE,
  bdspag INTEGER,
  bdimpc NUMERIC(12,2),
  bdfoli INTEGER,
  bdcarr INTEGER,
  bdcole NUMERIC(12,2),
  bdplan INTEGER,
  Plantel VARCHAR(80),
  Horario VARCHAR(100),
  Profesor VARCHAR(60),
  Modulo VARCHAR(100));
CREATE INDEX ix_PresupuestoCompHistoricoPorAlu_idx ON PresupuestoCompHistoricoPorAlu (IDX);
)"));
    // The beauty collections of the selector row's campus and days, with the
    // student's group; the report keeps the rows of its key.
    ddl(c, QStringLiteral(
               "CREATE VIEW v_CobrosMensualesBelleza AS "
               "SELECT s.Idx, c.bdplan, c.bdfcob, c.bdfoli, c.bdtipo, c.bdturn, c.bdcred, "
               "TRIM(COALESCE(al.bdapat, '') || ' ' || COALESCE(al.bdamat, '') || ' ' || COALESCE(al.bdnomb, '')) AS Alumno, "
               "COALESCE(a.bdHBeza, 0) AS bdHBeza, COALESCE(h.bdhora, '') AS Horario, "
               "COALESCE(a.bdModBeza, 0) AS bdModBeza, COALESCE(m.bdModulo, '') AS Modulo, "
               "COALESCE(a.bdProfBeza, 0) AS bdProfBeza, COALESCE(p.bdnomb, '') AS Profesor, "
               "c.bdcome, c.bdspag, c.bdavig, c.bdimpc "
               "FROM TmpSelectoraCorte s "
               "INNER JOIN cobros c ON c.bdplan = s.plantelId AND c.bdfcob >= s.FechaInicio AND c.bdfcob <= s.FechaFinal "
               "INNER JOIN academia a ON a.bdcred = c.bdcred "
               "INNER JOIN carreras ca ON ca.bdno = a.bdcarr AND ca.bdtipo = 1 "
               "LEFT JOIN alumnos al ON al.bdcred = c.bdcred "
               "LEFT JOIN horarios h ON h.bdno = a.bdHBeza "
               "LEFT JOIN Modulos2 m ON m.bdNo = a.bdModBeza "
               "LEFT JOIN personal p ON p.bdno = a.bdProfBeza "
               "WHERE c.bdcome IN " KELBA_CODIGOS_INGRESO));
    // One row per computing collection (careers of neither the beauty nor the
    // monthly programme, as the tuition cashier tells them apart).
    ddl(c, QStringLiteral(
               "CREATE VIEW v_rptCompIngreso AS "
               "SELECT c.bdcred, "
               "TRIM(COALESCE(al.bdapat, '') || ' ' || COALESCE(al.bdamat, '') || ' ' || COALESCE(al.bdnomb, '')) AS ALUMNO, "
               "al.bdnomb AS nomb, a.bdhcom AS bdhora, c.bdfcob, c.bdspag, c.bdimpc, c.bdfoli, a.bdcarr, a.bdcole, "
               "c.bdplan, r.ln02 AS Plantel, COALESCE(h.bdhora, '') AS Horario, COALESCE(p.bdnomb, '') AS Profesor, "
               "COALESCE(m.bdmodu, '') AS Modulo "
               "FROM cobros c "
               "INNER JOIN academia a ON a.bdcred = c.bdcred "
               "LEFT JOIN carreras ca ON ca.bdno = a.bdcarr "
               "LEFT JOIN alumnos al ON al.bdcred = c.bdcred "
               "LEFT JOIN razon r ON r.bdplan = c.bdplan "
               "LEFT JOIN horarios h ON h.bdno = a.bdhcom "
               "LEFT JOIN personal p ON p.bdno = a.bdpcom "
               "LEFT JOIN modulos m ON m.bdno = a.bdmodu "
               "WHERE COALESCE(ca.bdtipo, 0) NOT IN (1, 2) AND c.bdcome IN " KELBA_CODIGOS_INGRESO));
}

// The two income views with the student's name from the one name expression
// (surnames first, the whole trimmed). `conNombreProfesor` names each group's
// teacher as the papers do ("NO ASIGNADO" for the teacher of none); without
// it, by the staff's row of his number, as step 4 made them (employee 1's
// name for the teacher of none).
void vistasIngresos(db::Connection& c, bool conNombreProfesor) {
    const QString alumno =
        sqlNombreCompleto(QStringLiteral("al"), OrdenNombre::ApellidosNombre, RecorteNombre::SinBordes);
    // The teacher's name of a row by his column, and the join it needs.
    const auto profesor = [conNombreProfesor](const char* columna) -> std::pair<QString, QString> {
        const QString col = QLatin1String(columna);
        if (conNombreProfesor) return {sqlNombreProfesor(col), QString()};
        return {QStringLiteral("p.bdnomb"), QStringLiteral("LEFT JOIN personal p ON p.bdno = %1 ").arg(col)};
    };
    const auto [belleza, personalBelleza] = profesor("a.bdProfBeza");
    const auto [computacion, personalComputacion] = profesor("a.bdpcom");
    c.exec(QStringLiteral("DROP VIEW v_CobrosMensualesBelleza"));
    c.exec(QStringLiteral(
               "CREATE VIEW v_CobrosMensualesBelleza AS "
               "SELECT s.Idx, c.bdplan, c.bdfcob, c.bdfoli, c.bdtipo, c.bdturn, c.bdcred, %1 AS Alumno, "
               "COALESCE(a.bdHBeza, 0) AS bdHBeza, COALESCE(h.bdhora, '') AS Horario, "
               "COALESCE(a.bdModBeza, 0) AS bdModBeza, COALESCE(m.bdModulo, '') AS Modulo, "
               "COALESCE(a.bdProfBeza, 0) AS bdProfBeza, COALESCE(%2, '') AS Profesor, "
               "c.bdcome, c.bdspag, c.bdavig, c.bdimpc "
               "FROM TmpSelectoraCorte s "
               "INNER JOIN cobros c ON c.bdplan = s.plantelId AND c.bdfcob >= s.FechaInicio AND c.bdfcob <= s.FechaFinal "
               "INNER JOIN academia a ON a.bdcred = c.bdcred "
               "INNER JOIN carreras ca ON ca.bdno = a.bdcarr AND ca.bdtipo = 1 "
               "LEFT JOIN alumnos al ON al.bdcred = c.bdcred "
               "LEFT JOIN horarios h ON h.bdno = a.bdHBeza "
               "LEFT JOIN Modulos2 m ON m.bdNo = a.bdModBeza "
               "%3"
               "WHERE c.bdcome IN " KELBA_CODIGOS_INGRESO)
               .arg(alumno, belleza, personalBelleza));
    c.exec(QStringLiteral("DROP VIEW v_rptCompIngreso"));
    c.exec(QStringLiteral(
               "CREATE VIEW v_rptCompIngreso AS "
               "SELECT c.bdcred, %1 AS ALUMNO, "
               "al.bdnomb AS nomb, a.bdhcom AS bdhora, c.bdfcob, c.bdspag, c.bdimpc, c.bdfoli, a.bdcarr, a.bdcole, "
               "c.bdplan, r.ln02 AS Plantel, COALESCE(h.bdhora, '') AS Horario, COALESCE(%2, '') AS Profesor, "
               "COALESCE(m.bdmodu, '') AS Modulo "
               "FROM cobros c "
               "INNER JOIN academia a ON a.bdcred = c.bdcred "
               "LEFT JOIN carreras ca ON ca.bdno = a.bdcarr "
               "LEFT JOIN alumnos al ON al.bdcred = c.bdcred "
               "LEFT JOIN razon r ON r.bdplan = c.bdplan "
               "LEFT JOIN horarios h ON h.bdno = a.bdhcom "
               "%3"
               "LEFT JOIN modulos m ON m.bdno = a.bdmodu "
               "WHERE COALESCE(ca.bdtipo, 0) NOT IN (1, 2) AND c.bdcome IN " KELBA_CODIGOS_INGRESO)
               .arg(alumno, computacion, personalComputacion));
}

#undef KELBA_CODIGOS_INGRESO

void cutsV2(db::Connection& c) {
    // The weekly fiscal cut's day rows: two per campus and date, created once
    // (the unique key lets two stations loading the same week meet safely).
    // The beauty budget history, rebuilt by SP_PresupuestoBelleza: its weeks,
    // one row per week, campus and group (the four amounts typed in the
    // capture) and one per week, campus and student; and the budget report's
    // selector rows.
    ddl(c, QStringLiteral(R"(
CREATE TABLE FechaSemanal (
  FechaSemId %ID%,
  Fecha DATE NOT NULL,
  Turno INTEGER NOT NULL,
  bdplan INTEGER NOT NULL,
  ImporteDia NUMERIC(12,2) NOT NULL DEFAULT 0,
  Factura VARCHAR(60) NOT NULL DEFAULT '');
CREATE UNIQUE INDEX ux_FechaSemanal ON FechaSemanal (bdplan, Fecha, Turno);

CREATE TABLE PresupuestoBellezaHistoricoSemanas (
  Id %ID%,
  semanaAnio VARCHAR(10) NOT NULL,
  anio INTEGER NOT NULL,
  semana INTEGER NOT NULL,
  FechaInicial DATE NOT NULL,
  FechaFinal DATE NOT NULL);
CREATE UNIQUE INDEX ux_PresupuestoBellezaHistoricoSemanas ON PresupuestoBellezaHistoricoSemanas (semanaAnio);

CREATE TABLE PresupuestoBellezaHistoricoPorMod (
  Id %ID%,
  semanaAnio VARCHAR(10) NOT NULL,
  Plantel INTEGER NOT NULL,
  bdHBeza INTEGER NOT NULL,
  bdModBeza INTEGER NOT NULL,
  bdProfBeza INTEGER NOT NULL,
  bdhora VARCHAR(100) NOT NULL DEFAULT '',
  bdModulo VARCHAR(100) NOT NULL DEFAULT '',
  Profesor VARCHAR(100) NOT NULL DEFAULT '',
  AlumnosModulo INTEGER NOT NULL DEFAULT 0,
  Cobrado NUMERIC(12,2) NOT NULL DEFAULT 0,
  Ingreso INTEGER NOT NULL DEFAULT 0,
  IngresoAd INTEGER NOT NULL DEFAULT 0,
  Gasto INTEGER NOT NULL DEFAULT 0,
  GastoAd INTEGER NOT NULL DEFAULT 0);
CREATE UNIQUE INDEX ux_PresupuestoBellezaHistoricoPorMod
  ON PresupuestoBellezaHistoricoPorMod (semanaAnio, Plantel, bdHBeza, bdModBeza, bdProfBeza);

CREATE TABLE PresupuestoBellezaHistorico (
  Id %ID%,
  semanaAnio VARCHAR(10) NOT NULL,
  Plantel INTEGER NOT NULL,
  bdHBeza INTEGER NOT NULL,
  bdModBeza INTEGER NOT NULL,
  bdProfBeza INTEGER NOT NULL,
  bdcred VARCHAR(9) NOT NULL,
  Alumno VARCHAR(200) NOT NULL DEFAULT '',
  Pagos INTEGER NOT NULL DEFAULT 0,
  Importe NUMERIC(12,2) NOT NULL DEFAULT 0);
CREATE INDEX ix_PresupuestoBellezaHistorico ON PresupuestoBellezaHistorico (semanaAnio, Plantel);

CREATE TABLE rptUsersBalance (
  Usuario VARCHAR(150) NOT NULL PRIMARY KEY,
  plantel INTEGER NOT NULL,
  semana INTEGER NOT NULL,
  aniovigencia INTEGER NOT NULL,
  FechaInicial DATE NOT NULL,
  FechaFinal DATE NOT NULL);
)"));
}

}  // namespace

SchemaPart schemaCuts() {
    SchemaPart p;
    p.name = QStringLiteral("cuts");
    // The beauty income report's selector rows, the computing income report's
    // per-key copy, the two income views, and the enrolments of a period.
    p.steps.push_back({1, cutsV1});
    // The weekly fiscal cut's days and the beauty budget.
    p.steps.push_back({2, cutsV2});
    // The beauty budget history's student rows carry the student's weekly
    // tuition, his career (0 beauty, 1 computing) and the grade recorded for
    // him in the group (the grouped grade capture writes it; the rebuild keeps it).
    p.steps.push_back({3, [](db::Connection& c) {
        ddl(c, QStringLiteral(R"(
ALTER TABLE PresupuestoBellezaHistorico ADD COLUMN bdcole NUMERIC(12,2) NOT NULL DEFAULT 0;
ALTER TABLE PresupuestoBellezaHistorico ADD COLUMN Calificacion NUMERIC(3,1);
ALTER TABLE PresupuestoBellezaHistorico ADD COLUMN Carrera INTEGER NOT NULL DEFAULT 0;
)"));
    }});
    p.steps.push_back({4, [](db::Connection& c) { vistasIngresos(c, false); }});
    // The same views, each group's teacher named as the papers name him.
    p.steps.push_back({5, [](db::Connection& c) { vistasIngresos(c, true); }});
    return p;
}

}  // namespace kelba::server
