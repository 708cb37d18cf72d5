#include "server/estatus_alumno.h"
#include "server/schema_parts.h"
#include "server/tablas_calificaciones.h"

namespace kelba::server {

const TablaCalificaciones& TablaCalificaciones::computacion() {
    static const TablaCalificaciones t{QStringLiteral("califica"), QStringLiteral("bdhcom"), QStringLiteral("bdpcom"),
                                       QStringLiteral("bdmodu")};
    return t;
}

const TablaCalificaciones& TablaCalificaciones::ingles() {
    static const TablaCalificaciones t{QStringLiteral("calificaing"), QStringLiteral("bdhing"), QStringLiteral("bdping"),
                                       QStringLiteral("bdnivi")};
    return t;
}

const TablaCalificaciones& TablaCalificaciones::belleza() {
    static const TablaCalificaciones t{QStringLiteral("CalifBeza"), QStringLiteral("bdHBeza"),
                                       QStringLiteral("bdProfBeza"), QStringLiteral("bdModBeza")};
    return t;
}

QString TablaCalificaciones::columnasClave() const {
    return QStringLiteral("bdcred, %1, %2, bdfini, bdffin, bdcali, bdclas, %3").arg(horario, profesor, modulo);
}

QString TablaCalificaciones::columnas() const { return columnasClave() + QStringLiteral(", bdusua, bdpc, bdip"); }

namespace {

// One grade table. A grade is told apart by its first eight columns: the
// unique key lets two workstations record the same grade at once and keep
// one row. The grade has one decimal from 0 to 10; a row of older data may
// lack it (its report card is then not offered). The group report cards
// list a teacher's group by teacher, schedule, module and start date.
void tablaCalificaciones(db::Connection& c, const TablaCalificaciones& t) {
    ddl(c, QStringLiteral(R"(
CREATE TABLE %1 (
  bdcred VARCHAR(9) NOT NULL,
  %2 INTEGER NOT NULL,
  %3 INTEGER NOT NULL,
  bdfini DATE NOT NULL,
  bdffin DATE NOT NULL,
  bdcali NUMERIC(3,1) CHECK (bdcali >= 0 AND bdcali <= 10),
  bdclas VARCHAR(14) NOT NULL,
  %4 INTEGER NOT NULL,
  bdusua INTEGER,
  bdpc VARCHAR(100),
  bdip VARCHAR(50));
CREATE UNIQUE INDEX ux_%1_registro ON %1 (%5);
CREATE INDEX ix_%1_grupo ON %1 (%3, %2, %4, bdfini);
)")
                 .arg(t.tabla, t.horario, t.profesor, t.modulo, t.columnasClave()));
}

// vPresupuestoBellezaHistorico. `profesor` is the group teacher's name as an
// SQL expression over the history row `h`; without it, the staff's row of his
// number, as step 2 made the view (employee 1's name for the teacher of none).
QString vistaHistorico(const QString& profesor = {}) {
    return QStringLiteral(R"(
CREATE VIEW vPresupuestoBellezaHistorico AS
SELECT h.Id, h.semanaAnio, s.semana, s.anio AS AnioVigencia, h.Plantel AS plantel,
  ((CAST(h.Plantel AS BIGINT) * 1000 + h.bdHBeza) * 1000 + h.bdModBeza) * 100000 + h.bdProfBeza AS IDReal,
  COALESCE(ho.bdhora, '') AS bdhora,
  COALESCE(CASE WHEN h.Carrera = 1 THEN mc.bdmodu ELSE mb.bdModulo END, '') AS bdModulo,
  COALESCE(%1, '') AS Profesor, h.bdcred,
  COALESCE(al.bdnomb, '') AS bdnomb, COALESCE(al.bdapat, '') AS bdapat, COALESCE(al.bdamat, '') AS bdamat,
  h.bdcole, h.bdHBeza AS HorarioId, h.bdModBeza AS ModuloId, h.bdProfBeza AS PersonalId, a.bdfalt AS bdfalt1,
  h.Calificacion, h.Carrera, s.FechaFinal
FROM PresupuestoBellezaHistorico h
INNER JOIN PresupuestoBellezaHistoricoSemanas s ON s.semanaAnio = h.semanaAnio
LEFT JOIN horarios ho ON ho.bdno = h.bdHBeza
LEFT JOIN Modulos2 mb ON mb.bdNo = h.bdModBeza
LEFT JOIN modulos mc ON mc.bdno = h.bdModBeza
%2LEFT JOIN alumnos al ON al.bdcred = h.bdcred
LEFT JOIN academia a ON a.bdcred = h.bdcred;
)")
        .arg(profesor.isEmpty() ? QStringLiteral("pe.bdnomb") : profesor,
             profesor.isEmpty() ? QStringLiteral("LEFT JOIN personal pe ON pe.bdno = h.bdProfBeza\n") : QString());
}

// v_listanegracalificaciones, over vPresupuestoBellezaHistorico.
QString vistaListaNegra(const db::Connection& c) {
    return QStringLiteral(
               "CREATE VIEW v_listanegracalificaciones AS "
               "SELECT g.plantel AS \"Plantel\", CASE g.Carrera WHEN 1 THEN 'COMPUTACION' ELSE 'BELLEZA' END AS \"Carrera\", "
               "g.bdhora AS \"Horario\", g.bdModulo AS \"Modulo\", g.Profesor AS \"Profesor\", g.semana AS \"Semana\", "
               "g.AnioVigencia AS \"Anio\", g.Alumnos AS \"Alumnos\" "
               "FROM (SELECT v.plantel, v.Carrera, v.HorarioId, v.ModuloId, v.PersonalId, v.bdhora, v.bdModulo, v.Profesor, "
               "v.semana, v.AnioVigencia, v.FechaFinal, COUNT(DISTINCT v.bdcred) AS Alumnos, "
               "MAX(COALESCE(v.Calificacion, 0)) AS Mayor "
               "FROM vPresupuestoBellezaHistorico v "
               "WHERE v.semanaAnio = (SELECT MAX(x.semanaAnio) FROM PresupuestoBellezaHistorico x "
               "WHERE x.Plantel = v.plantel AND x.bdHBeza = v.HorarioId AND x.bdModBeza = v.ModuloId "
               "AND x.bdProfBeza = v.PersonalId AND x.Carrera = v.Carrera) "
               "GROUP BY v.plantel, v.Carrera, v.HorarioId, v.ModuloId, v.PersonalId, v.bdhora, v.bdModulo, v.Profesor, "
               "v.semana, v.AnioVigencia, v.FechaFinal) g "
               "WHERE g.Mayor = 0 AND g.FechaFinal < %1")
        .arg(c.localDate());
}

// The group report cards: one selection row per grade row of the group, under
// the key of the workstation and employee and the programme searched (1
// computing, 2 English, 3 beauty). The row copies the grade's own columns, so
// that it names exactly one grade row and the cards print what was listed.
//
// The weekly grouped capture: one work row per student and group of the
// budget history's closing week, under the same kind of key.
//
// vPresupuestoBellezaHistorico: the budget history's student rows with the
// week, year, group number (the start follow-up's `idreal`), the group's
// names and the student's as the capture reads them; the module name comes
// from the computing catalogue for a computing row (career 1).
//
// v_listanegracalificaciones: one row per campus, career and group whose last
// history week has ended without any of its students graded.
void calificacionesGrupales(db::Connection& c) {
    ddl(c, QStringLiteral(R"(
CREATE TABLE tmpSelectoraCalif (
  Id %ID%,
  Idx VARCHAR(150) NOT NULL,
  Programa INTEGER NOT NULL,
  ProfesorId INTEGER NOT NULL,
  HorarioId INTEGER NOT NULL,
  ModuloId INTEGER NOT NULL,
  Credencial VARCHAR(9) NOT NULL,
  FechaInicioModulo DATE NOT NULL,
  FechaFinModulo DATE NOT NULL,
  Calificacion NUMERIC(3,1),
  Clase VARCHAR(14) NOT NULL,
  Selected INTEGER NOT NULL DEFAULT 1);
CREATE INDEX ix_tmpSelectoraCalif_idx ON tmpSelectoraCalif (Idx, Programa);

CREATE TABLE TmpCalificacionesGrupales (
  IDPrimario %ID%,
  ID INTEGER NOT NULL,
  usuario VARCHAR(150) NOT NULL,
  plantel INTEGER NOT NULL,
  semana INTEGER NOT NULL,
  AnioVigencia INTEGER NOT NULL,
  IDReal BIGINT NOT NULL,
  bdhora VARCHAR(100) NOT NULL DEFAULT '',
  bdModulo VARCHAR(100) NOT NULL DEFAULT '',
  Profesor VARCHAR(100) NOT NULL DEFAULT '',
  bdcred VARCHAR(9) NOT NULL,
  bdnomb VARCHAR(60) NOT NULL DEFAULT '',
  bdapat VARCHAR(60) NOT NULL DEFAULT '',
  bdamat VARCHAR(60) NOT NULL DEFAULT '',
  bdcole NUMERIC(12,2) NOT NULL DEFAULT 0,
  HorarioId INTEGER NOT NULL,
  ModuloId INTEGER NOT NULL,
  PersonalId INTEGER NOT NULL,
  bdfalt1 DATE,
  Calificacion NUMERIC(3,1),
  bdfeci DATE NOT NULL,
  bdfecf DATE NOT NULL,
  Carrera INTEGER NOT NULL);
CREATE INDEX ix_TmpCalificacionesGrupales ON TmpCalificacionesGrupales (usuario);

)"));
    ddl(c, vistaHistorico());
    ddl(c, vistaListaNegra(c));
}

}  // namespace

SchemaPart schemaGrades() {
    SchemaPart p;
    p.name = QStringLiteral("grades");
    p.steps.push_back({1, [](db::Connection& c) {
        for (const TablaCalificaciones* t :
             {&TablaCalificaciones::computacion(), &TablaCalificaciones::ingles(), &TablaCalificaciones::belleza()})
            tablaCalificaciones(c, *t);
    }});
    // The group report cards' selection, the weekly grouped capture's work
    // rows, the budget history as the capture reads it and the groups left
    // without grades.
    p.steps.push_back({2, calificacionesGrupales});
    // The budget history's group teacher named as the papers name him: "NO
    // ASIGNADO" for the teacher of none, never the staff's row that bears the
    // number. The groups left without grades, over it, come back as they were.
    p.steps.push_back({3, [](db::Connection& c) {
        c.exec(QStringLiteral("DROP VIEW v_listanegracalificaciones"));
        c.exec(QStringLiteral("DROP VIEW vPresupuestoBellezaHistorico"));
        ddl(c, vistaHistorico(sqlNombreProfesor(QStringLiteral("h.bdProfBeza"))));
        ddl(c, vistaListaNegra(c));
    }});
    return p;
}

}  // namespace kelba::server
