// The beauty report card reprint: the lookup's refusals, the grades listed
// latest first in "0.0" (a grade whose catalogue rows are gone included),
// the chosen row printed with the campus director, and the waiting state.
#include "belleza_fixture.h"
#include "grades/alumnos_belleza.h"
#include "grades/boleta_belleza.h"
#include "grades/frmbezaimpboleta.h"
#include "support/eleccion_alumno.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace kelba;
using namespace kelba::grades;

class FrmBezaImpBoletaTest : public test::BellezaBase {
protected:
    // Same Enter-driven credential lookup as the capture tests, on this window's credential box.
    void credencial(frmBezaImpBoleta& w, const QString& cred) {
        w.txtNumCred->setText(cred);
        int enter = 13;
        w.txtNumCred_KeyPress(enter);
    }
    // Reads the eight columns of a listed grade: key, module, grade, schedule, teacher, start
    // date, end date, class.
    static QStringList fila(const QTreeWidgetItem* i) {
        QStringList out;
        for (int c = 0; c < 8; ++c) out << i->text(c);
        return out;
    }
    print::ScopedRecorder impresora;
};
KELBA_DB_TEST_SUITE(FrmBezaImpBoletaTest);

// The search's answer goes into the credential box while the box is open;
// with a student loaded (the box closed) or without a choice it stays.
TEST_P(FrmBezaImpBoletaTest, TheSearchWritesIntoAnOpenCredentialBoxOnly) {
    frmBezaImpBoleta w;
    w.txtNumCred->setText(QStringLiteral("140101A09"));
    // Each queued handler answers the next modal dialog; returning 0 with nothing chosen leaves
    // the typed credential as it was.
    ui.script.queueModal([](QDialog*) { return 0; });
    w.cmdBuscar_Click();
    EXPECT_EQ(w.txtNumCred->text(), QStringLiteral("140101A09"));
    ui.script.queueModal([this](QDialog* d) { return test::elegirAlumno(d, kBella); });
    w.cmdBuscar_Click();
    EXPECT_EQ(w.txtNumCred->text(), kBella);
    // With the box disabled, as it is once a student is loaded, the search still opens but its
    // choice is not written into the box.
    w.txtNumCred->setEnabled(false);
    ui.script.queueModal([](QDialog* d) { return test::elegirAlumno(d, QStringLiteral("140101A09")); });
    w.cmdBuscar_Click();
    EXPECT_EQ(w.txtNumCred->text(), kBella);
    // All three searches opened the dialog, and none of them raised a message.
    EXPECT_EQ(ui.script.modalShown.size(), 3);
    EXPECT_TRUE(ui.script.messages.isEmpty());
}

TEST_P(FrmBezaImpBoletaTest, TheGradesAreListedLatestFirstAndTheChosenOnePrints) {
    // Three grades with different start dates; the list orders them by start date, newest first:
    // December, then September, then June.
    notaBelleza(kBella, QStringLiteral("9"), QDate(2012, 6, 4), QDate(2012, 7, 13));
    notaBelleza(kBella, QStringLiteral("8.5"), QDate(2012, 12, 3), QDate(2013, 1, 18), kColor, kEstilistaBaja);
    // A module and a teacher gone from the catalogues: the grade is still his.
    notaBelleza(kBella, QStringLiteral("10"), QDate(2012, 9, 3), QDate(2012, 10, 12), 55, 99, 77,
                QStringLiteral("EXTRAORDINARIO"));
    frmBezaImpBoleta w;
    // The director is read when the window is built and is joined as title, one space, name,
    // unlike the capture card's padded form.
    EXPECT_EQ(w.strDirector(), QStringLiteral("Lic. LAURA MENDEZ"));
    EXPECT_FALSE(w.fraMaterias->isEnabled());

    // The lowercase credential is accepted silently and the list fills.
    credencial(w, QStringLiteral("140101a01"));
    EXPECT_TRUE(ui.script.texts().isEmpty()) << ui.script.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(w.lblnomb->text(), QStringLiteral("LUNA MAR ROSA"));
    EXPECT_EQ(w.lblcarr->text(), QStringLiteral("ESTILISMO PROFESIONAL"));
    EXPECT_FALSE(w.txtNumCred->isEnabled());
    ASSERT_EQ(w.lsvMaterias->topLevelItemCount(), 3);
    EXPECT_EQ(fila(w.lsvMaterias->topLevelItem(0)),
              (QStringList{QStringLiteral("4"), QStringLiteral("COLORIMETRIA"), QStringLiteral("8.5"),
                           QStringLiteral("MAR-JUE 16:00-18:00"), QStringLiteral("Est. BERTA BAJA"),
                           QStringLiteral("03/12/2012"), QStringLiteral("18/01/2013"), QStringLiteral("ORDINARIO")}));
    // The grade whose module and teacher are gone still lists its key, dates and class; the names
    // it would look up stay blank, and 10 is shown as 10.0.
    EXPECT_EQ(fila(w.lsvMaterias->topLevelItem(1)),
              (QStringList{QStringLiteral("55"), QString(), QStringLiteral("10.0"), QString(), QString(),
                           QStringLiteral("03/09/2012"), QStringLiteral("12/10/2012"),
                           QStringLiteral("EXTRAORDINARIO")}));
    EXPECT_EQ(w.lsvMaterias->topLevelItem(2)->text(2), QStringLiteral("9.0"));

    // Nothing chosen yet.
    w.cmbImprimir_Click();
    EXPECT_EQ(ui.script.texts(), QStringList{kSeleccioneMateriaImprimir});
    EXPECT_EQ(impresora->count(), 0);

    ui.script.clear();
    // Choosing a row fills the labels; the module's key is kept in the label's tooltip.
    w.lsvMaterias->setCurrentItem(w.lsvMaterias->topLevelItem(0));
    EXPECT_EQ(w.lblMateria->text(), QStringLiteral("COLORIMETRIA"));
    EXPECT_EQ(w.lblMateria->toolTip(), QStringLiteral("4"));
    EXPECT_EQ(w.lblFechaIni->text(), QStringLiteral("03/12/2012"));
    w.cmbImprimir_Click();
    ASSERT_EQ(impresora->count(), 1);
    const QStringList t = CalificacionesBase::textos(impresora->lastPage(), 21590);
    // The card carries the chosen row's credential, key, module, grade in figures and in words,
    // teacher, director and the print date.
    for (const char* esperado : {"4100|1700|ARIAL 10|140101A01", "1200|4300|ARIAL 10|4",
                                 "4700|4300|ARIAL 10|COLORIMETRIA", "12600|4300|ARIAL 10|8.5",
                                 "11200|4800|ARIAL 10|OCHO PUNTO CINCO", "1700|7200|ARIAL 10|Est. BERTA BAJA",
                                 "10700|7200|ARIAL 10|Lic. LAURA MENDEZ", "15700|2500|ARIAL 10|28/01/2013"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(esperado))) << esperado;
    EXPECT_EQ(ui.script.texts(), QStringList{kSeMandoImpresion});

    // The gone module's grade prints too, by its key.
    ui.script.clear();
    // The row with no catalogue names prints through its key, and its grade still appears in
    // words.
    w.lsvMaterias->setCurrentItem(w.lsvMaterias->topLevelItem(1));
    w.cmbImprimir_Click();
    EXPECT_EQ(impresora->count(), 2);
    EXPECT_TRUE(CalificacionesBase::textos(impresora->lastPage(), 21590)
                    .contains(QStringLiteral("11200|4800|ARIAL 10|DIEZ PUNTO CERO")));

    // Cancel returns to waiting: the list, the credential box and the stored key are cleared, and
    // the box is open again.
    w.cmbCancelar_Click();
    EXPECT_FALSE(w.fraMaterias->isEnabled());
    EXPECT_TRUE(w.txtNumCred->isEnabled());
    EXPECT_TRUE(w.txtNumCred->text().isEmpty());
    EXPECT_EQ(w.lsvMaterias->topLevelItemCount(), 0);
    EXPECT_TRUE(w.lblMateria->toolTip().isEmpty());
}

// A grade whose teacher stands for none (1) lists and prints "NO ASIGNADO",
// without a title, whoever employee 1 is.
TEST_P(FrmBezaImpBoletaTest, TheTeacherOfNonePrintsNoAsignadoNeverEmployeeOne) {
    // Employee 1 gets a real name and title; the list and the card must still show NO ASIGNADO
    // with no title, never that name.
    conn().exec(QStringLiteral("UPDATE personal SET bdnomb = 'LAURA PRIMERA', bdtitu = 'Lic.' WHERE bdno = 1"));
    notaBelleza(kBella, QStringLiteral("9"), QDate(2012, 6, 4), QDate(2012, 7, 13), kCorte, 1);
    frmBezaImpBoleta w;
    credencial(w, kBella);
    ASSERT_EQ(w.lsvMaterias->topLevelItemCount(), 1);
    EXPECT_EQ(w.lsvMaterias->topLevelItem(0)->text(4), QStringLiteral("NO ASIGNADO"));
    w.lsvMaterias->setCurrentItem(w.lsvMaterias->topLevelItem(0));
    w.cmbImprimir_Click();
    ASSERT_EQ(impresora->count(), 1);
    const QStringList t = CalificacionesBase::textos(impresora->lastPage(), 21590);
    EXPECT_TRUE(t.contains(QStringLiteral("1700|7200|ARIAL 10|NO ASIGNADO"))) << t.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(t.join(QLatin1Char('\n')).contains(QStringLiteral("LAURA PRIMERA")));
}

TEST_P(FrmBezaImpBoletaTest, RefusalsAndAStudentWithoutGrades) {
    bella(QStringLiteral("140201A01"), 2, QStringLiteral("OTRA"), QStringLiteral("X"), QStringLiteral("Y"), 2);
    frmBezaImpBoleta w;
    int enter = 13;
    // A blank credential followed by Enter is ignored with no message.
    w.txtNumCred->setText(QStringLiteral("   "));
    w.txtNumCred_KeyPress(enter);
    EXPECT_TRUE(ui.script.texts().isEmpty());

    // Ana is refused as not a beauty student; her credential stays in the box and the grade frame
    // stays closed.
    credencial(w, kAna);
    EXPECT_EQ(ui.script.texts(), QStringList{kNoAsignadoBelleza});
    EXPECT_EQ(w.txtNumCred->text(), kAna);
    EXPECT_FALSE(w.fraMaterias->isEnabled());

    ui.script.clear();
    // The campus-2 student gets one message, and it is not the no-beauty one.
    credencial(w, QStringLiteral("140201A01"));
    ASSERT_EQ(ui.script.messages.size(), 1);
    EXPECT_NE(ui.script.texts().value(0), kNoAsignadoBelleza);

    ui.script.clear();
    // A beauty student with no grades gets the no-grades message under its title, and the window
    // resets: the box is emptied and enabled and the name is cleared.
    credencial(w, kBella);
    EXPECT_EQ(ui.script.texts(), QStringList{kSinCalificacionesBelleza});
    EXPECT_EQ(ui.script.messages.value(0).title, QStringLiteral("Alumno sin Calificaciones"));
    EXPECT_TRUE(w.txtNumCred->isEnabled());
    EXPECT_TRUE(w.txtNumCred->text().isEmpty());
    EXPECT_TRUE(w.lblnomb->text().isEmpty());

    // A campus without an active director prints nobody under the line.
    conn().exec(QStringLiteral("UPDATE personal SET bdstat = 0 WHERE bdno = 20"));
    notaBelleza(kBella, QStringLiteral("7"), QDate(2012, 6, 4), QDate(2012, 7, 13));
    frmBezaImpBoleta sin;
    EXPECT_TRUE(sin.strDirector().isEmpty());
}
