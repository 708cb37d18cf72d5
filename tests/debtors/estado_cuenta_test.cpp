// The debt statement of one student, through its window.
#include "debtors/frmdeudaind.h"
#include "deudores_fixture.h"
#include "support/buscar.h"
#include "support/teclas.h"
#include "support/visor.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace kelba::test {
namespace {

class EstadoCuenta : public DeudoresBase {
protected:
    void SetUp() override {
        DeudoresBase::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Career number 1 is the one bdcarr 1 on the student points at, so the window can show
        // SISTEMAS.
        insertar(conn(), QStringLiteral("carreras"), {{QStringLiteral("bdno"), 1}, {QStringLiteral("bdcarr"), QStringLiteral("SISTEMAS")}});
        alumno(conn(), {QStringLiteral("000001A01"), 1, QStringLiteral("ANA"), QStringLiteral("RUIZ"), QStringLiteral("SOTO"), {},
                        {{QStringLiteral("bdpcom"), 5}, {QStringLiteral("bdhcom"), 3}, {QStringLiteral("bdcarr"), 1},
                         {QStringLiteral("bdcole"), Money::pesos(650).decimal()}}});
        // Week 52 of 2012 and weeks 1 of 2013 (twice: a first payment in parts) and 2 (justified); one cancelled.
        pago(QStringLiteral("000001A01"), 2012, 51, QStringLiteral("CPCI"));
        // Weeks 1 and 2 are covered and week 3 is only cancelled, so the pending list becomes 52
        // of 2012 and 3 of 2013; at 650 a week that is the $1,300.00 checked below.
        pago(QStringLiteral("000001A01"), 2013, 1, QStringLiteral("CPCI"));
        pago(QStringLiteral("000001A01"), 2013, 1, QStringLiteral("CPCI"));
        pago(QStringLiteral("000001A01"), 2013, 2, QStringLiteral("JUSTIF"));
        pago(QStringLiteral("000001A01"), 2013, 3, QStringLiteral("CANCEL"));
        insertar(conn(), QStringLiteral("PrimerPago"), {{QStringLiteral("CredAlum"), QStringLiteral("000001A01")},
                                                       {QStringLiteral("ClvPlan"), 1}, {QStringLiteral("bolPagado"), 1}});
        // Without rows of his own.
        alumno(conn(), {QStringLiteral("000002A01"), 1, QStringLiteral("LUIS"), QStringLiteral("PAZ"), QStringLiteral("RIOS")});
    }
};
KELBA_DB_TEST_SUITE(EstadoCuenta);

TEST_P(EstadoCuenta, ShowsTheStatementOfOneStudent) {
    debtors::frmdeudaind w;
    buscar(w, QStringLiteral("000001A01"));
    EXPECT_EQ(w.lblnombre->text(), QStringLiteral("RUIZ SOTO ANA"));
    EXPECT_EQ(w.lblhora->text(), QStringLiteral("08:00 A 10:00"));
    EXPECT_EQ(w.lblprof->text(), QStringLiteral("PROFESOR UNO"));
    EXPECT_EQ(w.lblcarrera->text(), QStringLiteral("SISTEMAS"));
    EXPECT_EQ(w.lblColeg->text(), QStringLiteral("$650.00"));
    // Rows other than CPCI (the justified one), plus the settled first payment.
    EXPECT_EQ(w.lblsempag->text(), QStringLiteral("2"));
    EXPECT_EQ(w.lbljustifi->text(), QStringLiteral("1"));
    // The last paid week is 2, the justified one; the cancelled week 3 does not move it.
    EXPECT_EQ(w.lblultsempag->text(), QStringLiteral("2"));
    // 52 of 2012 and 3 of 2013; the repeated week 1 holds nothing back.
    EXPECT_EQ(w.txtsempend->toPlainText(), QStringLiteral(" (2012)-52 (2013)-3"));
    EXPECT_EQ(w.lbltotpen->text(), QStringLiteral("2"));
    // Two pending weeks times the 650 fee set on the student gives 1,300, shown with a thousands
    // separator and two decimals.
    EXPECT_EQ(w.lblAdeudo->text(), QStringLiteral("$1,300.00"));

    // VerReporte is set up before the click so that the report btnver_Click opens is recorded in
    // vista, whose title and parameters are read afterwards.
    auto vista = VerReporte(ui.script);
    w.btnver_Click();
    ASSERT_TRUE(vista->abierto);
    EXPECT_EQ(vista->titulo, QStringLiteral("DEUDOR INDIVIDUAL"));
    // The report's pending text is the window's list followed by the count in parentheses, here "
    // (2 Sem.)".
    EXPECT_EQ(vista->parametros.value(QStringLiteral("sempen")).toString(), QStringLiteral(" (2012)-52 (2013)-3 (2 Sem.)"));
    EXPECT_EQ(vista->parametros.value(QStringLiteral("deuda")).toString(), QStringLiteral("$1,300.00"));
    EXPECT_EQ(vista->parametros.value(QStringLiteral("plan")).toInt(), 1);
}

TEST_P(EstadoCuenta, TheOwedWeeksCountIsFollowedBySem) {
    debtors::frmdeudaind w;
    buscar(w, QStringLiteral("000001A01"));
    // Sizing the window and activating its layout first gives the labels their laid-out geometry;
    // without it the positions compared below are not yet set by the layout.
    w.adjustSize();
    w.layout()->activate();
    QLabel* sem = nullptr;
    // The label is found by its caption; if several read "Sem." the last one found wins.
    for (QLabel* l : w.findChildren<QLabel*>())
        if (l->text() == QStringLiteral("Sem.")) sem = l;
    ASSERT_NE(sem, nullptr);
    EXPECT_TRUE(sem->isVisibleTo(&w));
    // On the count's row, right after it.
    EXPECT_GE(sem->x(), w.lbltotpen->geometry().right());
    EXPECT_EQ(sem->geometry().center().y(), w.lbltotpen->geometry().center().y());
}

TEST_P(EstadoCuenta, ANewLookupClearsThePreviousStudent) {
    debtors::frmdeudaind w;
    buscar(w, QStringLiteral("000001A01"));
    // The second student has no payment rows, so every field filled from them must go blank rather
    // than keep the first student's values.
    buscar(w, QStringLiteral("000002A01"));
    EXPECT_EQ(w.lblnombre->text(), QStringLiteral("PAZ RIOS LUIS"));
    EXPECT_TRUE(w.lblprof->text().isEmpty());
    EXPECT_TRUE(w.lblsempag->text().isEmpty());
    EXPECT_TRUE(w.txtsempend->toPlainText().isEmpty());
    EXPECT_TRUE(w.lblAdeudo->text().isEmpty());
    // An unknown credential clears even the name.
    buscar(w, QStringLiteral("999999Z99"));
    EXPECT_TRUE(w.lblnombre->text().isEmpty());
}

TEST_P(EstadoCuenta, TheReportPrintsWhatWasLookedUpWhateverTheBoxHoldsNow) {
    debtors::frmdeudaind w;
    {
        // Before any look-up: empty texts and the operator's campus.
        auto vista = VerReporte(ui.script);
        // With nothing looked up the pending text is still assembled: an empty list and an empty
        // count give " ( Sem.)".
        w.btnver_Click();
        ASSERT_TRUE(vista->abierto);
        EXPECT_EQ(vista->parametros.value(QStringLiteral("cred")).toString(), QString());
        EXPECT_EQ(vista->parametros.value(QStringLiteral("nombre")).toString(), QString());
        EXPECT_EQ(vista->parametros.value(QStringLiteral("sempen")).toString(), QStringLiteral(" ( Sem.)"));
        EXPECT_EQ(vista->parametros.value(QStringLiteral("plan")).toInt(), 1);
    }
    buscar(w, QStringLiteral("000001A01"));
    // Another credential typed into the box, without Enter.
    w.txtcred->selectAll();
    // The box now holds the second credential, but no lookup ran, so the report below must still
    // carry every value of the first student.
    teclear(w.txtcred, QStringLiteral("000002A01"));
    ASSERT_EQ(w.txtcred->text(), QStringLiteral("000002A01"));
    auto vista = VerReporte(ui.script);
    w.btnver_Click();
    ASSERT_TRUE(vista->abierto);
    const QList<std::pair<const char*, QString>> esperados{
        {"cred", QStringLiteral("000001A01")},   {"nombre", QStringLiteral("RUIZ SOTO ANA")},
        {"hora", QStringLiteral("08:00 A 10:00")}, {"profe", QStringLiteral("PROFESOR UNO")},
        {"carrera", QStringLiteral("SISTEMAS")},  {"coleg", QStringLiteral("$650.00")},
        {"sempag", QStringLiteral("2")},          {"semjus", QStringLiteral("1")},
        {"ultsempag", QStringLiteral("2")},       {"sempen", QStringLiteral(" (2012)-52 (2013)-3 (2 Sem.)")},
        {"deuda", QStringLiteral("$1,300.00")}};
    // Each parameter is compared on its own; the key streamed on failure tells which one differs.
    for (const auto& [nombre, valor] : esperados)
        EXPECT_EQ(vista->parametros.value(QLatin1String(nombre)).toString(), valor) << nombre;
}

// A student whose computing group has no teacher (1): the window and the
// statement name him "NO ASIGNADO", never employee 1, whoever he is.
TEST_P(EstadoCuenta, TheTeacherOfNoneIsNamedNoAsignadoNeverEmployeeOne) {
    // Employee 1 exists here with a name of his own, so a window that looked teacher 1 up as an
    // ordinary employee would show that name instead.
    insertar(conn(), QStringLiteral("personal"),
             {{QStringLiteral("bdno"), 1}, {QStringLiteral("bdnomb"), QStringLiteral("ADMINISTRADOR DEMO")},
              {QStringLiteral("bdpues"), 900}, {QStringLiteral("bdplan"), 1}});
    // bdpcom 1 makes teacher 1 this student's computing teacher, the case that must read NO
    // ASIGNADO.
    alumno(conn(), {QStringLiteral("000004A01"), 1, QStringLiteral("EVA"), QStringLiteral("LUNA"), QStringLiteral("MAR"), {},
                    {{QStringLiteral("bdpcom"), 1}, {QStringLiteral("bdhcom"), 3}, {QStringLiteral("bdcarr"), 1}}});
    debtors::frmdeudaind w;
    buscar(w, QStringLiteral("000004A01"));
    EXPECT_EQ(w.lblprof->text(), QStringLiteral("NO ASIGNADO"));
    auto vista = VerReporte(ui.script);
    w.btnver_Click();
    ASSERT_TRUE(vista->abierto);
    EXPECT_EQ(vista->parametros.value(QStringLiteral("profe")).toString(), QStringLiteral("NO ASIGNADO"));
}

TEST_P(EstadoCuenta, NothingOwedBeforeTheFirstWeek) {
    alumno(conn(), {QStringLiteral("000003A01"), 1, QStringLiteral("EVA"), QStringLiteral("LUNA"), QStringLiteral("MAR"), {},
                    {{QStringLiteral("bdcole"), Money::pesos(500).decimal()}}});
    // The student's only row is week 4 of 2013, so no earlier week is counted as owed: the list
    // shows the no-debts text and both totals are zero.
    pago(QStringLiteral("000003A01"), 2013, 4);
    debtors::frmdeudaind w;
    buscar(w, QStringLiteral("000003A01"));
    EXPECT_EQ(w.txtsempend->toPlainText(), QStringLiteral("- No hay adeudos pendientes -"));
    EXPECT_EQ(w.lbltotpen->text(), QStringLiteral("0"));
    EXPECT_EQ(w.lblAdeudo->text(), QStringLiteral("$0.00"));
}

TEST_P(EstadoCuenta, AMissingCalendarIsNamedAndNothingShown) {
    // A payment in 2010 makes the lookup need calendario2010; the window names it in its last
    // message and leaves the name and weeks empty.
    pago(QStringLiteral("000002A01"), 2010, 5);
    debtors::frmdeudaind w;
    buscar(w, QStringLiteral("000002A01"));
    ASSERT_FALSE(ui.script.messages.isEmpty());
    EXPECT_TRUE(ui.script.messages.last().text.contains(QStringLiteral("calendario2010")));
    EXPECT_TRUE(w.lblnombre->text().isEmpty());
    EXPECT_TRUE(w.txtsempend->toPlainText().isEmpty());
}

}  // namespace
}  // namespace kelba::test
