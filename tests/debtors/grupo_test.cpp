// The debtor lists of a group: the run's reads, deuda_t, the report's
// parameters and the refusals.
#include "debtors/deudores.h"
#include "debtors/frmdeudores.h"
#include "debtors/registro.h"
#include "lifecycle/frmmantenimiento.h"
#include "widgets/ventanas.h"
#include "deudores_fixture.h"
#include "server/schema.h"
#include "support/visor.h"

#include <QComboBox>
#include <QTabWidget>

namespace kelba::test {
namespace {

using debtors::ProgramaDeudores;

class GrupoDeudores : public DeudoresBase {
protected:
    void SetUp() override {
        DeudoresBase::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // There are 52 weeks of 2011, starting on 3 January 2011, so the run can count the owed
        // weeks of that year.
        semanas(conn(), 2011, QDate(2011, 1, 3), 52);
        // 2011-50: 2 + 52 + 3 = 57 weeks at 700 = 39,900.
        alumnoComputacion(QStringLiteral("000001A01"), 700);
        pago(QStringLiteral("000001A01"), 2011, 49);
        pago(QStringLiteral("000001A01"), 2011, 50);
        // 2013-2: week 3 owed at 1,000.
        alumnoComputacion(QStringLiteral("000002A01"), 1000, 1);
        // Week 2 is justified and week 3 only cancelled, so week 3 stays owed and the row's deuda
        // type becomes J.
        pago(QStringLiteral("000002A01"), 2013, 2, QStringLiteral("JUSTIF"));
        pago(QStringLiteral("000002A01"), 2013, 3, QStringLiteral("CANCEL"));
        // No valid row: counted, not written.
        alumnoComputacion(QStringLiteral("000003A01"), 700, 5);
        pago(QStringLiteral("000003A01"), 2013, 1, QStringLiteral("CANCCPCI"));
        // Not of the group: another status, another teacher.
        alumnoComputacion(QStringLiteral("000004A01"), 700, 3);
        pago(QStringLiteral("000004A01"), 2012, 1);
        alumno(conn(), {QStringLiteral("000005A01"), 1, QStringLiteral("OTRO"), QStringLiteral("X"), QStringLiteral("Y"), {},
                        {{QStringLiteral("bdpcom"), 9}, {QStringLiteral("bdhcom"), 3}, {QStringLiteral("bdscom"), 2},
                         {QStringLiteral("bdmodu"), 4}}});
    }
};
KELBA_DB_TEST_SUITE(GrupoDeudores);

// Three students are counted, the first three of SetUp, but only two get rows because 000003A01
// has no valid payment; 000004A01 and 000005A01 fall outside the group.
TEST_P(GrupoDeudores, WorksOutTheGroupAndItsTotal) {
    const debtors::GrupoDeudores g =
        debtors::LeerDeudoresGrupo(conn(), ProgramaDeudores::Computacion, 1, 5, 3, 3, 2013);
    EXPECT_EQ(g.alumnos, 3);
    ASSERT_EQ(g.filas.size(), 2);
    EXPECT_EQ(g.filas.at(0).bdcred, QStringLiteral("000001A01"));
    // The text names only 2011 and 2013, while semanas still counts all 52 weeks of 2012.
    EXPECT_EQ(g.filas.at(0).deuda.texto, QStringLiteral("(2011) - 51 - 52 (2013) - 1 - 2 - 3"));
    EXPECT_EQ(g.filas.at(0).deuda.semanas, 57);
    EXPECT_EQ(g.filas.at(0).bdcole, Money::pesos(700));
    EXPECT_EQ(g.filas.at(0).bdnomb, QStringLiteral("RUIZ SOTO ANA"));
    EXPECT_EQ(g.filas.at(0).bdmodu, QStringLiteral("WORD"));
    EXPECT_EQ(g.filas.at(1).deuda.texto, QStringLiteral("(2013)-3"));
    EXPECT_EQ(g.filas.at(1).deuda.tipo, QStringLiteral("J"));
    // 39,900 + 1,000: past 16 bits, exact.
    EXPECT_EQ(g.total, Money::pesos(40900));
}

TEST_P(GrupoDeudores, TheWindowWritesDeudaTAndShowsTheReport) {
    // A row of an earlier run goes.
    AbrirConexionLocal();
    // This is an old row in the local deuda_t; after the run only the two new rows remain, so the
    // run empties the table before writing.
    cnLocal.exec(QStringLiteral("INSERT INTO deuda_t (bdcred, bdtota) VALUES ('VIEJO', 1)"));
    auto vista = VerReporte(ui.script);
    debtors::frmdeudorescomp w;
    // The teacher and schedule lists are already filled once the window is constructed: one
    // teacher with one schedule in this fixture.
    ASSERT_EQ(w.profesores->count(), 1);
    EXPECT_EQ(w.profesores->currentText(), QStringLiteral("PROFESOR UNO"));
    ASSERT_EQ(w.horarios->count(), 1);
    // The tab names the current date and its week number, 3, the last week counted as owed in
    // these tests.
    EXPECT_EQ(w.SSActiveTabs1->tabText(0), QStringLiteral("miércoles, 16 enero 2013 (Sem. 3)"));
    w.btnvp_Click();
    // On failure the last message shown is printed, to tell why no report opened.
    ASSERT_TRUE(vista->abierto) << (ui.script.messages.isEmpty() ? "" : ui.script.messages.last().text.toStdString());
    EXPECT_EQ(vista->titulo, QStringLiteral("REPORTE DE DEUDORES"));
    EXPECT_EQ(vista->parametros.value(QStringLiteral("totcoleg")).toString(), QStringLiteral("$40,900.00"));
    EXPECT_EQ(vista->parametros.value(QStringLiteral("totalumnos")).toInt(), 3);
    EXPECT_EQ(vista->parametros.value(QStringLiteral("tipo")).toString(), QStringLiteral(" C O M P U T A C I O N"));
    EXPECT_EQ(vista->parametros.value(QStringLiteral("profe")).toString(), QStringLiteral("PROFESOR UNO"));
    EXPECT_EQ(vista->parametros.value(QStringLiteral("hora")).toString(), QStringLiteral("08:00 A 10:00"));
    EXPECT_EQ(vista->parametros.value(QStringLiteral("autoriza")).toString(), QStringLiteral("ADMINISTRADOR DEMO"));
    // rowid order is insertion order, so the rows follow the run's order, with 000001A01 first.
    const db::Recordset r =
        cnLocal.query(QStringLiteral("SELECT bdcred, bdcole, bddeud, bdtota, bdusr, bdavig, bdtipo FROM deuda_t ORDER BY rowid"));
    ASSERT_EQ(r.recordCount(), 2);
    EXPECT_EQ(r.rows().at(0).at(0).toString(), QStringLiteral("000001A01"));
    EXPECT_EQ(r.rows().at(0).at(3).toInt(), 57);
    // bdusr and bdavig hold the last paid week and its year: 50 of 2011 for the first student.
    EXPECT_EQ(r.rows().at(0).at(4).toInt(), 50);
    EXPECT_EQ(r.rows().at(0).at(5).toInt(), 2011);
    EXPECT_EQ(r.rows().at(1).at(6).toString(), QStringLiteral("J"));
}

TEST_P(GrupoDeudores, AStudentWhoOwesNothingGetsAnEmptyTextNotANull) {
    // Paid up to the current week 3, and paid into the next year.
    alumnoComputacion(QStringLiteral("000006A01"), 700);
    pago(QStringLiteral("000006A01"), 2013, 3);
    alumnoComputacion(QStringLiteral("000007A01"), 700);
    pago(QStringLiteral("000007A01"), 2014, 1);
    auto vista = VerReporte(ui.script);
    debtors::frmdeudorescomp w;
    w.btnvp_Click();
    ASSERT_TRUE(vista->abierto);
    // Both new students must appear with bddeud as the empty string; the last query checks that no
    // row of the run left it NULL.
    const db::Recordset r = cnLocal.query(
        QStringLiteral("SELECT bdcred, bdtota FROM deuda_t WHERE bddeud = '' ORDER BY bdcred"));
    ASSERT_EQ(r.recordCount(), 2);
    EXPECT_EQ(r.rows().at(0).at(0).toString(), QStringLiteral("000006A01"));
    EXPECT_EQ(r.rows().at(1).at(0).toString(), QStringLiteral("000007A01"));
    // Paying ahead into 2014 gives a count of 0, not a negative one.
    EXPECT_EQ(r.rows().at(1).at(1).toInt(), 0);
    EXPECT_EQ(cnLocal.query(QStringLiteral("SELECT COUNT(*) FROM deuda_t WHERE bddeud IS NULL")).rows().at(0).at(0).toInt(), 0);
}

TEST_P(GrupoDeudores, AServerOutOfReachIsSaidOnceAndTheRunStops) {
    AbrirConexionLocal();
    cnLocal.exec(QStringLiteral("INSERT INTO deuda_t (bdcred, bdtota) VALUES ('VIEJO', 1)"));
    debtors::frmdeudorescomp w;
    ASSERT_EQ(w.horarios->count(), 1);
    auto vista = VerReporte(ui.script);
    {
        // The server is down only while caido lives; the click must show exactly one message,
        // kSinServidor, not one per failed read.
        ServidorCaido caido(settings());
        w.btnvp_Click();
        EXPECT_EQ(ui.script.texts(), QStringList{kSinServidor});
    }
    // The failed run opens no report.
    EXPECT_FALSE(vista->abierto);
    // The earlier run's list stays as it was.
    EXPECT_EQ(cnLocal.query(QStringLiteral("SELECT COUNT(*) FROM deuda_t")).rows().at(0).at(0).toInt(), 1);
}

TEST_P(GrupoDeudores, AMissingCalendarIsNamedAndNoReportShown) {
    alumnoComputacion(QStringLiteral("000006A01"), 700);
    // A payment in 2009 needs calendario2009; the run stops before the report, and the last
    // message names the table.
    pago(QStringLiteral("000006A01"), 2009, 10);
    auto vista = VerReporte(ui.script);
    debtors::frmdeudorescomp w;
    w.btnvp_Click();
    EXPECT_FALSE(vista->abierto);
    ASSERT_FALSE(ui.script.messages.isEmpty());
    EXPECT_TRUE(ui.script.messages.last().text.contains(QStringLiteral("calendario2009")))
        << ui.script.messages.last().text.toStdString();
}

TEST_P(GrupoDeudores, AMissingVacationTableIsNamed) {
    // A code outside the fixed list names a table that cannot exist.
    alumnoComputacion(QStringLiteral("000006A01"), 700, 2, QStringLiteral("XYZ"));
    pago(QStringLiteral("000006A01"), 2013, 1);
    // Reading this student needs vacXYZ; LeerDeudoresGrupo must throw DeudaIncompleta naming it,
    // and reaching FAIL means it returned instead.
    try {
        debtors::LeerDeudoresGrupo(conn(), ProgramaDeudores::Computacion, 1, 5, 3, 3, 2013);
        FAIL() << "the run went on without the vacation table";
    } catch (const debtors::DeudaIncompleta& e) {
        EXPECT_TRUE(e.texto().contains(QStringLiteral("vacXYZ"))) << e.texto().toStdString();
    }
}

TEST_P(GrupoDeudores, VacationWeeksOfTheStudentsTable) {
    // vacLV marks weeks 2 and 3 of 2013 as vacation for the student whose code is LV, as
    // 000006A01's is.
    server::createVacationTable(conn(), QStringLiteral("LV"));
    insertar(conn(), QStringLiteral("vacLV"),
             {{QStringLiteral("bdanov"), 2013}, {QStringLiteral("bd1vac"), 2}, {QStringLiteral("bd2vac"), 3},
              {QStringLiteral("bdapar"), 1}});
    alumnoComputacion(QStringLiteral("000006A01"), 700, 2, QStringLiteral("LV"));
    // The student is paid through week 0 only, so week 1 is owed plainly while weeks 2 and 3 print
    // as Vac(n); this student is the third row, after the two of SetUp.
    pago(QStringLiteral("000006A01"), 2013, 0);
    const debtors::GrupoDeudores g =
        debtors::LeerDeudoresGrupo(conn(), ProgramaDeudores::Computacion, 1, 5, 3, 3, 2013);
    ASSERT_EQ(g.filas.size(), 3);
    EXPECT_EQ(g.filas.at(2).deuda.texto, QStringLiteral("(2013)-1-Vac(2)-Vac(3)"));
}

TEST_P(GrupoDeudores, AnEmptyScheduleListOnlyWarns) {
    AbrirConexionLocal();
    cnLocal.exec(QStringLiteral("INSERT INTO deuda_t (bdcred, bdtota) VALUES ('VIEJO', 1)"));
    debtors::frmdeudoresing w;  // no English student
    // With no English student there is no schedule, so the button must only warn.
    EXPECT_EQ(w.horarios->count(), 0);
    w.btnvp_Click();
    ASSERT_EQ(ui.script.messages.size(), 1);
    EXPECT_EQ(ui.script.messages.at(0).text, QStringLiteral("SELECCIONA MAESTRO CON HORARIO CORRESPONDIENTE"));
    EXPECT_EQ(ui.script.messages.at(0).title, QStringLiteral("AVISO"));
    // The single message is the warning, and deuda_t keeps its old row: the run never started.
    EXPECT_EQ(cnLocal.query(QStringLiteral("SELECT COUNT(*) FROM deuda_t")).rows().at(0).at(0).toInt(), 1);
}

TEST_P(GrupoDeudores, TheEnglishListReadsItsOwnColumns) {
    // The English list uses bdping, bdhing, bdsing and bdnivi in place of the computing columns;
    // bdnivi 2 is printed as BASICO 2.
    alumno(conn(), {QStringLiteral("000007A01"), 1, QStringLiteral("LUIS"), QStringLiteral("PAZ"), QStringLiteral("RIOS"), {},
                    {{QStringLiteral("bdping"), 6}, {QStringLiteral("bdhing"), 3}, {QStringLiteral("bdsing"), 2},
                     {QStringLiteral("bdnivi"), 2}, {QStringLiteral("bdcole"), Money::pesos(500).decimal()}}});
    // Paid through week 1 of 2013, so weeks 2 and 3 are owed at 500 each, and totcoleg is
    // $1,000.00.
    pago(QStringLiteral("000007A01"), 2013, 1);
    auto vista = VerReporte(ui.script);
    debtors::frmdeudoresing w;
    ASSERT_EQ(w.horarios->count(), 1);
    w.btnvp_Click();
    ASSERT_TRUE(vista->abierto);
    EXPECT_EQ(vista->parametros.value(QStringLiteral("tipo")).toString(), QStringLiteral(" I N G L E S"));
    EXPECT_EQ(vista->parametros.value(QStringLiteral("totcoleg")).toString(), QStringLiteral("$1,000.00"));
    const db::Recordset r = cnLocal.query(QStringLiteral("SELECT bdcred, bdmodu, bddeud FROM deuda_t"));
    ASSERT_EQ(r.recordCount(), 1);
    EXPECT_EQ(r.rows().at(0).at(1).toString(), QStringLiteral("BASICO 2"));
    EXPECT_EQ(r.rows().at(0).at(2).toString(), QStringLiteral("(2013)-2-3"));
}

// A 60-student group, each student's years and vacation weeks included, in a handful of round trips.
TEST_P(GrupoDeudores, ASixtyStudentListIsAFewRoundTrips) {
    server::createVacationTable(conn(), QStringLiteral("LV"));
    insertar(conn(), QStringLiteral("vacLV"), {{QStringLiteral("bdanov"), 2013}, {QStringLiteral("bd1vac"), 2},
                                              {QStringLiteral("bd2vac"), 3}, {QStringLiteral("bdapar"), 1}});
    // Credentials run from 100000A01 to 100059A01, the index padded to five digits.
    for (int i = 0; i < 60; ++i) {
        const QString cred = QStringLiteral("1%1A01").arg(i, 5, 10, QLatin1Char('0'));
        alumnoComputacion(cred, 700, 2, QStringLiteral("LV"));
        // Odd students get eleven rows, weeks 40 to 50 of 2012; even ones get week 1 of 2013
        // eleven times, so each needs its own years and the LV vacation weeks.
        for (int w = 40; w <= 50; ++w) pago(cred, i % 2 ? 2012 : 2013, i % 2 ? w : 1);
    }
    const qint64 antes = conn().roundTrips();
    const debtors::GrupoDeudores g =
        debtors::LeerDeudoresGrupo(conn(), ProgramaDeudores::Computacion, 1, 5, 3, 3, 2013);
    // The count of 63 is the 60 added here plus the three counted from SetUp.
    EXPECT_EQ(g.alumnos, 63);
    // The round-trip bound is checked only on PostgreSQL; one read per student would already make
    // 60.
    if (isPg()) {
        EXPECT_LE(conn().roundTrips() - antes, 6);
    }
}

}  // namespace
}  // namespace kelba::test

namespace kelba::test {
namespace {

// "Consultar Deudores" of the older maintenance window opens the computing list.
TEST_P(GrupoDeudores, TheMaintenanceWindowOpensTheComputingList) {
    // Registrar runs on a cleared registry so that the maintenance window's Command3 reaches the
    // debtor windows it registers; the queued modal answer 0 closes the dialog.
    OlvidarVentanas();
    debtors::Registrar();
    lifecycle::frmmantenimiento m;
    ui.script.queueModal([](QDialog*) { return 0; });
    m.Command3_Click();
    EXPECT_TRUE(ui.script.modalShown.contains(debtors::frmdeudorescomp::kNombreVentana));
    OlvidarVentanas();
    // Resetting the hook to an empty value leaves no opener behind for later tests.
    lifecycle::setAbrirDeudoresComputacion({});
}

}  // namespace
}  // namespace kelba::test
