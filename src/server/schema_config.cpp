#include "server/schema_parts.h"

namespace kelba::server {

namespace {

// razon: one settings row per campus. Receipt lines ln01..ln20, money in NUMERIC(12,2).
QString razonDdl() {
    QString lineas;
    for (int i = 1; i <= 20; ++i) lineas += QStringLiteral("  ln%1 VARCHAR(80),\n").arg(i, 2, 10, QLatin1Char('0'));
    return QStringLiteral(
               "CREATE TABLE razon (\n"
               "  bdplan INTEGER NOT NULL PRIMARY KEY,\n"
               "%1"
               "  bdciud VARCHAR(80),\n"
               "  CarreraVar VARCHAR(40),\n"
               "  libre INTEGER NOT NULL DEFAULT 0,\n"
               "  minimoins NUMERIC(12,2),\n"
               "  bdclav VARCHAR(30),\n"
               "  bdleye VARCHAR(250),\n"
               "  bdsep NUMERIC(12,2),\n"
               "  bdsep1erpago0 NUMERIC(12,2), bdsep1erpago1 NUMERIC(12,2),\n"
               "  bdsep2dopago0 NUMERIC(12,2), bdsep2dopago1 NUMERIC(12,2),\n"
               "  bdActivo INTEGER NOT NULL DEFAULT 1,\n"
               "  LetraID VARCHAR(2))")
        .arg(lineas);
}

// folios: one row per campus; every column holds the last folio issued in its series.
QString foliosDdl() {
    QString tipos;
    for (int i = 0; i <= 9; ++i) tipos += QStringLiteral("  bdfoli%1 INTEGER,\n").arg(i);
    return QStringLiteral(
               "CREATE TABLE folios (\n"
               "  bdplan INTEGER NOT NULL PRIMARY KEY,\n"
               "%1"
               "  folioIns INTEGER,\n"
               "  FolioOtrosIngresos INTEGER,\n"
               "  folioProd INTEGER,\n"
               "  bdfsep1com INTEGER, bdfsep2com INTEGER,\n"
               "  bdfsep1ing INTEGER, bdfsep2ing INTEGER,\n"
               "  FolioSep1Estilista INTEGER, FolioSep2Estilista INTEGER,\n"
               "  FolioSep1Chef INTEGER, FolioSep2Chef INTEGER)")
        .arg(tipos);
}

void configV1(db::Connection& c) {
    c.exec(razonDdl());
    c.exec(foliosDdl());
    ddl(c, QStringLiteral(R"(
CREATE TABLE parametros (
  id INTEGER NOT NULL PRIMARY KEY,
  bdversQTA NUMERIC(8,3), bdverstestQTA NUMERIC(8,3), bdavisoversQTA VARCHAR(50), bdavisovers VARCHAR(500),
  bddire VARCHAR(200), bdsupe VARCHAR(200), bdadmi VARCHAR(200),
  bdsemb INTEGER, bdcole NUMERIC(12,2), bdInscripcion NUMERIC(12,2));

CREATE TABLE Aviso (
  id %ID%,
  bdAviso VARCHAR(500) NOT NULL,
  bdFechaFin DATE,
  bdVersionSist NUMERIC(8,3),
  bdPlantel INTEGER NOT NULL DEFAULT 0);
CREATE INDEX ix_aviso_fechafin ON Aviso (bdFechaFin);

CREATE TABLE ConfigFoliType (
  bdplan INTEGER NOT NULL,
  bdTurn INTEGER NOT NULL,
  Day1 INTEGER, Day2 INTEGER, Day3 INTEGER, Day4 INTEGER, Day5 INTEGER, Day6 INTEGER, Day7 INTEGER,
  PRIMARY KEY (bdplan, bdTurn));

CREATE TABLE ConfigFoliTypeHistory (
  id %ID%,
  Fecha DATE,
  bdplan INTEGER,
  valor INTEGER);

CREATE TABLE iva (
  id INTEGER NOT NULL PRIMARY KEY,
  bdiva NUMERIC(5,2) NOT NULL);

CREATE TABLE semanasprincipal (
  bdanyo INTEGER NOT NULL,
  bdmes INTEGER NOT NULL,
  bdini INTEGER NOT NULL,
  PRIMARY KEY (bdanyo, bdmes));

CREATE TABLE vacconfig (
  id %ID%,
  SemInicial INTEGER NOT NULL,
  SemFinal INTEGER NOT NULL,
  NumSemVac INTEGER NOT NULL DEFAULT 0,
  SemPreguntaLimite INTEGER);
CREATE INDEX ix_vacconfig_rango ON vacconfig (SemInicial, SemFinal);

CREATE TABLE VacConfigProg (
  vacconfigprogid INTEGER NOT NULL PRIMARY KEY,
  Descripcion VARCHAR(200) NOT NULL,
  FechaLimitePago DATE);
CREATE INDEX ix_vacconfigprog_descripcion ON VacConfigProg (Descripcion);

CREATE TABLE estatus (bdno INTEGER NOT NULL PRIMARY KEY, bdstat VARCHAR(60) NOT NULL);
CREATE TABLE horarios (bdno INTEGER NOT NULL PRIMARY KEY, bdhora VARCHAR(100) NOT NULL);
CREATE TABLE modulos (bdno INTEGER NOT NULL PRIMARY KEY, bdmodu VARCHAR(100) NOT NULL);
CREATE TABLE Modulos2 (
  bdNo INTEGER NOT NULL PRIMARY KEY,
  bdModulo VARCHAR(100) NOT NULL,
  bdCarrera INTEGER,
  Activo INTEGER NOT NULL DEFAULT 1);
CREATE TABLE niving (bdno INTEGER NOT NULL PRIMARY KEY, bdnivi VARCHAR(100) NOT NULL);
CREATE TABLE Nivel (idNivel INTEGER NOT NULL PRIMARY KEY, bdNivel VARCHAR(100) NOT NULL);
CREATE TABLE carreras (
  bdno INTEGER NOT NULL PRIMARY KEY,
  bdcarr VARCHAR(100) NOT NULL,
  bdtipo INTEGER NOT NULL DEFAULT 0,
  bdsema INTEGER);
CREATE TABLE estudios (bdno INTEGER NOT NULL PRIMARY KEY, bdestu VARCHAR(100) NOT NULL);

CREATE VIEW v_PlantelesVigentes AS
  SELECT ln02 AS PLANTEL, bdplan AS NUMERO, minimoins AS MINIMOINS
  FROM razon WHERE bdActivo = 1 AND bdplan > 0;
)"));
    // One vacation table per vacation-schedule code ("vac" alone for an empty code).
    for (const QString& code : {QStringLiteral("LV"), QStringLiteral("DOS"), QStringLiteral("GOS"), QString()})
        createVacationTable(c, code);
}

}  // namespace

SchemaPart schemaConfig() {
    SchemaPart p;
    p.name = QStringLiteral("config");
    p.steps.push_back({1, configV1});
    // A campus lock dies with its holder: the lock tables of an older
    // database get the holder's session and lease columns.
    p.steps.push_back({2, [](db::Connection& c) {
        for (const QString& t : existingLockTables(c))
            if (!c.columnExists(t, QStringLiteral("vence")))
                for (const QString& col : lockHolderColumns().split(QStringLiteral(", ")))
                    c.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(t, col));
    }});
    // Whose list offers a module: the computing list ("Computacion"), a
    // fourth programme's (its name, as the campuses' CarreraVar), or every
    // list (Null). The list views read it from the steps of their parts.
    p.steps.push_back({3, [](db::Connection& c) {
        c.exec(QStringLiteral("ALTER TABLE modulos ADD COLUMN programa VARCHAR(40)"));
    }});
    // Whether a career of the computing type is English (1) or computing (0):
    // the two programmes share the type, and the student's career decides
    // his programme before his schedules do (students/programa_alumno.h).
    // Null, as every career of an older database stands, tells neither.
    p.steps.push_back({4, [](db::Connection& c) {
        c.exec(QStringLiteral("ALTER TABLE carreras ADD COLUMN ingles INTEGER"));
    }});
    return p;
}

}  // namespace kelba::server
