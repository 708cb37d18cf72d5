#include "server/nombre_alumno.h"
#include "server/schema_parts.h"

namespace kelba::server {

namespace {

// The columns of a weekly balance row, after the campus, week and year.
const char* const kColumnasBalance[] = {
    "bdalta",       "bdinsc",        "bdrein",        "bdegre",        "bdegreBeza",       "bdegreComp",
    "bdbvol",       "bdbad",         "bdbad2",        "bdcorr",        "bdcole",           "bdimpo",
    "bdjust",       "bddeu1",        "bddeu2",        "bddeu3",        "bdCorriBeza",      "bdAltBeza",
    "bdDeudBeza1",  "bdDeudBeza2",   "bdDeudBeza3",   "bdBajVolBeza",  "bdBajAdeuBeza",    "bdAltComp",
    "bdCorriComp",  "bdDeudComp1",   "bdDeudComp2",   "bdDeudComp3",   "bdBajVolComp",     "bdBajAdeuComp",
    "bdBajVolProm", "bdBajVolPromBeza", "bdBajVolPromComp", "bdAltChef", "bdCorriChef",    "bdDeudChef1",
    "bdDeudChef2",  "bdDeudChef3",   "bdBajVolChef",  "bdBajVolPromChef", "bdegreChef",
};

void maintenanceV1(db::Connection& c) {
    // One balance row per campus and school week: a second run of the
    // maintenance for the same week replaces the row instead of adding one.
    QString balance = QStringLiteral(
        "CREATE TABLE balance (\n"
        "  bdplan INTEGER NOT NULL,\n"
        "  bdsema INTEGER NOT NULL,\n"
        "  bdavig INTEGER NOT NULL");
    for (const char* col : kColumnasBalance) {
        const QString nombre = QString::fromLatin1(col);
        balance += QStringLiteral(",\n  %1 %2").arg(nombre, nombre == QLatin1String("bdimpo")
                                                                ? QStringLiteral("NUMERIC(12,2) NOT NULL DEFAULT 0")
                                                                : QStringLiteral("INTEGER NOT NULL DEFAULT 0"));
    }
    balance += QStringLiteral(",\n  PRIMARY KEY (bdplan, bdavig, bdsema))");
    c.exec(balance);

    // The weeks owed of every student the maintenance evaluated, per run;
    // the run of a week replaces the campus's rows of that week.
    // The registers of the students presented at a course start (computing
    // and English, beauty, chef), by which the maintenance learns a
    // student's programme; the course starts fill them.
    // The drop, re-enrolment and graduation dates of a campus are counted
    // per week by the balance.
    ddl(c, QStringLiteral(R"(
CREATE TABLE BalanceDetallado (
  Credencial VARCHAR(9) NOT NULL,
  Carrera INTEGER NOT NULL,
  SemanasAdeudo INTEGER NOT NULL,
  Plantel INTEGER NOT NULL,
  Semana INTEGER NOT NULL,
  AnioSemana INTEGER NOT NULL);
CREATE INDEX ix_balancedetallado_semana ON BalanceDetallado (Plantel, AnioSemana, Semana);
CREATE INDEX ix_balancedetallado_cred ON BalanceDetallado (Credencial);

CREATE TABLE IF NOT EXISTS presentados (bdcred VARCHAR(9) NOT NULL, bdplan INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS presentadosBeza (bdcred VARCHAR(9) NOT NULL, bdplan INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS presentadosChef (bdcred VARCHAR(9) NOT NULL, bdplan INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS ix_presentados_cred ON presentados (bdcred, bdplan);
CREATE INDEX IF NOT EXISTS ix_presentadosbeza_cred ON presentadosBeza (bdcred, bdplan);
CREATE INDEX IF NOT EXISTS ix_presentadoschef_cred ON presentadosChef (bdcred, bdplan);

CREATE INDEX ix_academia_frsi ON academia (bdplan, bdfrsi);
CREATE INDEX ix_academia_fegr ON academia (bdplan, bdfegr);
CREATE INDEX ix_academia_fbaj ON academia (bdplan, bdfbaj);
)"));
    // The last payments of a student, newest first, a row without a year
    // after every year: the maintenance reads two index entries per student.
    // SQLite reads them from ix_cobros_cred backwards (its rows end in the
    // row id, and a missing year sorts first), which it cannot declare.
    for (const db::Statement& s :
         c.coveringIndexStatements(QStringLiteral("ix_cobros_ultimos"), QStringLiteral("cobros"),
                                   {QStringLiteral("bdcred"), QStringLiteral("bdavig DESC NULLS LAST"),
                                    QStringLiteral("bdspag DESC"), QStringLiteral("id DESC")},
                                   {QStringLiteral("bdcome")}))
        c.exec(s);
}

// The history of the students' status changes, campus transfers and the
// campuses' fixed enrolment amounts, one row per change; and the student as
// the transfer window looks him up.
void correctionsV2(db::Connection& c) {
    ddl(c, QStringLiteral(R"(
CREATE TABLE Mov_StatusXAlumno (
  id %ID%,
  bdcred VARCHAR(9) NOT NULL,
  bdStat INTEGER NOT NULL,
  bdClvPer INTEGER);
CREATE INDEX ix_mov_statusxalumno_cred ON Mov_StatusXAlumno (bdcred);

CREATE TABLE Mov_TransferXAlumno (
  id %ID%,
  bdcred VARCHAR(9) NOT NULL,
  bdplanorigen INTEGER,
  bdClvPer INTEGER,
  bdplandestino INTEGER);
CREATE INDEX ix_mov_transferxalumno_cred ON Mov_TransferXAlumno (bdcred);

CREATE TABLE Mov_ImporteFijoAlta (
  id %ID%,
  minimoins NUMERIC(12,2) NOT NULL,
  plantel INTEGER NOT NULL,
  bdClvPer INTEGER);
CREATE INDEX ix_mov_importefijoalta_plantel ON Mov_ImporteFijoAlta (plantel);

CREATE VIEW v_alumno AS
  SELECT a.bdcred AS credencial,
         TRIM(COALESCE(al.bdnomb, '') || ' ' || COALESCE(al.bdapat, '') || ' ' || COALESCE(al.bdamat, '')) AS nombre,
         r.bdciud AS plantelactual,
         a.bdplan AS plantelactualnum
  FROM academia a
  LEFT JOIN alumnos al ON al.bdcred = a.bdcred
  LEFT JOIN razon r ON r.bdplan = a.bdplan;
)"));
}

}  // namespace

SchemaPart schemaLifecycle() {
    SchemaPart p;
    p.name = QStringLiteral("lifecycle");
    // The weekly maintenance: balance rows, the per-student weeks owed, the
    // course-start registers it reads.
    p.steps.push_back({1, maintenanceV1});
    // The corrections of a student's data and of a campus's enrolment amount.
    p.steps.push_back({2, correctionsV2});
    // reingresos: one row per student and last paid week before a
    // re-enrolment (a second re-enrolment from the same week updates it);
    // bajas: the description of each voluntary withdrawal.
    p.steps.push_back({3, [](db::Connection& c) {
        ddl(c, QStringLiteral(R"(
CREATE TABLE reingresos (
  bdcred VARCHAR(9) NOT NULL,
  bdrfsi DATE NOT NULL,
  bdtipo SMALLINT NOT NULL,
  bdases VARCHAR(100),
  bdsant VARCHAR(20) NOT NULL,
  bdspag INTEGER NOT NULL,
  bdavig INTEGER NOT NULL,
  bdimpc NUMERIC(12,2) NOT NULL,
  bddesc VARCHAR(200),
  PRIMARY KEY (bdcred, bdsant));
CREATE INDEX ix_reingresos_fecha ON reingresos (bdrfsi);

CREATE TABLE bajas (
  id %ID%,
  bdcred VARCHAR(9) NOT NULL,
  bddesc VARCHAR(239) NOT NULL);
CREATE INDEX ix_bajas_cred ON bajas (bdcred);
)"));
    }});
    // One weekly pass at a time across every workstation: the pass's guard
    // (a hold like a campus lock, server/candado.h), the drops each week's
    // run made (a rerun of the week evaluates them again, also those whose
    // programme gives them no detail row), and a student's weeks owed once
    // per campus and week. Rows two passes at once left twice are kept once
    // (the latest).
    p.steps.push_back({4, [](db::Connection& c) {
        const db::Statement duplicados = c.deleteDuplicatesStatement(
            QStringLiteral("BalanceDetallado"), {QStringLiteral("Plantel"), QStringLiteral("AnioSemana"),
                                                 QStringLiteral("Semana"), QStringLiteral("Credencial")});
        c.exec(duplicados);
        ddl(c, QStringLiteral(R"(
DROP INDEX ix_balancedetallado_semana;
CREATE UNIQUE INDEX ux_balancedetallado ON BalanceDetallado (Plantel, AnioSemana, Semana, Credencial);

CREATE TABLE BajasMantenimiento (
  Plantel INTEGER NOT NULL,
  AnioSemana INTEGER NOT NULL,
  Semana INTEGER NOT NULL,
  Credencial VARCHAR(9) NOT NULL,
  Motivo SMALLINT NOT NULL,
  PRIMARY KEY (Plantel, AnioSemana, Semana, Credencial));
)"));
        c.exec(QStringLiteral("CREATE TABLE mantenimiento_en_curso (id INTEGER NOT NULL PRIMARY KEY, "
                              "vali INTEGER NOT NULL DEFAULT 1, holder VARCHAR(120), taken_at TIMESTAMP, %1)")
                   .arg(lockHolderColumns()));
        c.exec(QStringLiteral("INSERT INTO mantenimiento_en_curso (id, vali) VALUES (1, 1)"));
    }});
    // The day of each status change, so that the week's report of status
    // changes can find them; earlier changes carry no day. The directors'
    // week reports of every campus read the balance rows and the logged
    // cancellations by week and by day alone.
    p.steps.push_back({5, [](db::Connection& c) {
        ddl(c, QStringLiteral(R"(
ALTER TABLE Mov_StatusXAlumno ADD COLUMN bdfmov DATE;
CREATE INDEX ix_mov_statusxalumno_fecha ON Mov_StatusXAlumno (bdfmov);
CREATE INDEX ix_balance_semana ON balance (bdavig, bdsema);
CREATE INDEX ix_cancelaciones_dia ON cancelaciones (bdfcan);
)"));
    }});
    // A campus's students with every column the weekly pass reads of them,
    // so that its read of each campus needs no table row (campuses are
    // interleaved in the table). A cashier's charge writes none of these
    // columns.
    p.steps.push_back({6, [](db::Connection& c) {
        c.exec(QStringLiteral("CREATE INDEX ix_academia_mantenimiento ON academia (bdplan, bdscom, bdcred, bdbajv, "
                              "bdfbaj, bdfalt, bdcarr, bdCarrBeza, bdpcom, bdProfBeza)"));
    }});
    // The student's name of the transfer's view from the one name expression
    // (the same text: given names first, the whole trimmed).
    p.steps.push_back({7, [](db::Connection& c) {
        c.exec(QStringLiteral("DROP VIEW v_alumno"));
        c.exec(QStringLiteral("CREATE VIEW v_alumno AS SELECT a.bdcred AS credencial, %1 AS nombre, "
                              "r.bdciud AS plantelactual, a.bdplan AS plantelactualnum FROM academia a "
                              "LEFT JOIN alumnos al ON al.bdcred = a.bdcred LEFT JOIN razon r ON r.bdplan = a.bdplan")
                   .arg(sqlNombreCompleto(QStringLiteral("al"), OrdenNombre::NombreApellidos, RecorteNombre::SinBordes)));
    }});
    return p;
}

}  // namespace kelba::server
