// The SEP justification window driven through its controls and handlers,
// with its receipt checked on what it draws.
#include "sep_fixture.h"

#include "platform/print/recorder.h"
#include "sep/frmjustisep.h"
#include "session/dataaccess.h"
#include "support/buscar.h"
#include "support/rol.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

using namespace kelba;
using namespace kelba::sep;
using test::buscar;

class JustiSEPTest : public test::SepBase {
protected:
    void SetUp() override {
        SepBase::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        cuota(800);
        sesion().intPuesto = rol::kAdministrador;
        conn().exec(QStringLiteral("INSERT INTO horarios (bdno, bdhora) VALUES (4, 'L-V 16:00 A 18:00')"));
        conn().exec(QStringLiteral("UPDATE academia SET bdhcom = 4"));
    }
    // Looks the student up in the area and answers the save's question.
    void justificar(frmjustisep& w, const QString& cred, QRadioButton* area, const QString& concepto,
                    ui::Answer respuesta = ui::Answer::Yes) {
        area->setChecked(true);
        buscar(w, cred);
        w.txtconcep->setPlainText(concepto);
        ui.script.queueAnswer(respuesta);
        w.btnaceptar_Click();
    }
    // Counts every stored justification; the tests take this count before and after a save to tell
    // whether a row was written.
    int filas() { return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM justificasep")).toInt(); }
    // Sets all twenty header lines of campus plan 1 to NULL, so the receipt starts with its rule
    // and none of the header rows come before it.
    void sinLineas() {
        QStringList sets;
        // The field width of 2 with a '0' fill makes the column names ln01 to ln20, which builds
        // "ln01 = NULL, ln02 = NULL, …" for one UPDATE.
        for (int n = 1; n <= 20; ++n) sets << QStringLiteral("ln%1 = NULL").arg(n, 2, 10, QLatin1Char('0'));
        conn().exec(QStringLiteral("UPDATE razon SET %1 WHERE bdplan = 1").arg(sets.join(QStringLiteral(", "))));
    }
    // Builds one expected cell line in the recorder's form: the row with two decimals, a bar, then
    // as many blanks as the column. For example, fila(1, 14, "LINEA 2") gives "1.00|" followed by
    // 14 blanks and "LINEA 2".
    static QString fila(double r, int columna, const QString& texto) {
        return QStringLiteral("%1|%2%3").arg(r, 0, 'f', 2).arg(QString(columna, QLatin1Char(' ')), texto);
    }
    // Reads the cell lines of the page printed last, so a test that prints more than once checks
    // only its newest receipt.
    QStringList hoja() { return print::cellLines(impresora->lastPage()); }

    // Captures every print job in place of a printer; the tests read its count, its pages and its
    // notReady switch.
    print::ScopedRecorder impresora;
};
// Registers the parameterised suite so the TEST_P cases below run.
KELBA_DB_TEST_SUITE(JustiSEPTest);

// The fee is set to an odd 801 before the window opens, so the half on the second option shows as
// $400.00, not $400.50.
TEST_P(JustiSEPTest, LoadShowsTheFeeAndItsRecordedHalf) {
    cuota(801);
    frmjustisep w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Justificaciones de Arancel de la S.E.P."));
    EXPECT_EQ(w.DTPicker1->date(), kHoy);
    EXPECT_EQ(w.opccosto1->text(), QStringLiteral("$801.00"));
    EXPECT_EQ(w.opccosto2->text(), QStringLiteral("$400.00"));
    EXPECT_FALSE(w.opccosto1->isEnabled());
    EXPECT_TRUE(w.opccosto2->isChecked());
    EXPECT_TRUE(w.opc1->isChecked());
    EXPECT_TRUE(w.opccomputacion->isChecked());
}

// An area click with an empty credential box must not look anyone up. The box stays open, no
// message is shown and no student is loaded.
TEST_P(JustiSEPTest, AnEmptyCredentialLooksNothingUpAndLocksNothing) {
    frmjustisep w;
    w.opcingles->click();
    EXPECT_TRUE(w.txtcred->isEnabled());
    EXPECT_TRUE(ui.script.texts().isEmpty());
    EXPECT_FALSE(w.alumno());
    // The box still takes a credential.
    buscar(w, kAna);
    EXPECT_EQ(w.lblalumno->text(), QStringLiteral("RUIZ SOTO ANA"));
    EXPECT_FALSE(w.txtcred->isEnabled());
}

TEST_P(JustiSEPTest, AStudentNotFoundOrOfAnotherCampusIsSaidClearedAndRefused) {
    frmjustisep w;
    buscar(w, kAna);
    ASSERT_FALSE(w.lblalumno->text().isEmpty());
    w.txtconcep->setPlainText(QStringLiteral("BECA"));
    ui.script.queueAnswer(ui::Answer::No);
    // Answering No resets the window, so each case in the loop starts from an unlocked box.
    w.btnaceptar_Click();  // the window is emptied and the box unlocked

    struct Caso {
        QString cred;
        QString mensaje;
    };
    for (const Caso& c : {Caso{QStringLiteral("999999Z99"), QStringLiteral("No existe la credencial o no es Válida, verifícalo")},
                          Caso{kLuis, QStringLiteral("El alumno no pertenece al plantel actual")}}) {
        SCOPED_TRACE(c.cred.toStdString());
        ui.script.messages.clear();
        // Loads a valid student first, so the check that follows proves a failed look-up wipes out
        // a student who was already loaded.
        buscar(w, kAna);
        w.opcingles->setChecked(true);
        // A later look-up that fails leaves nothing of the earlier student.
        w.txtcred->setEnabled(true);
        buscar(w, c.cred);
        ASSERT_FALSE(ui.script.texts().isEmpty());
        EXPECT_TRUE(ui.script.texts().last().startsWith(c.mensaje)) << ui.script.texts().last().toStdString();
        EXPECT_TRUE(w.lblalumno->text().isEmpty());
        EXPECT_FALSE(w.alumno());
        EXPECT_TRUE(w.txtcred->isEnabled());
        ui.script.messages.clear();
        w.txtconcep->setPlainText(QStringLiteral("BECA"));
        // If the failed look-up emptied the box, the credential is typed back, so the refusal
        // comes from there being no loaded student and not from an empty field.
        if (w.txtcred->text().isEmpty()) w.txtcred->setText(c.cred);
        w.btnaceptar_Click();
        ASSERT_EQ(ui.script.texts().size(), 1);
        EXPECT_TRUE(ui.script.texts()[0].startsWith(QStringLiteral("Consulta primero")));
    }
    EXPECT_EQ(filas(), 0);
    EXPECT_EQ(impresora->count(), 0);
}

TEST_P(JustiSEPTest, AFreeCampusJustifiesAStudentOfAnotherCampus) {
    // With intPlantelLibre set, the campus check made by the look-up is dropped. The same kLuis
    // that the test above refuses is then saved.
    sesion().intPlantelLibre = 1;
    frmjustisep w;
    justificar(w, kLuis, w.opccomputacion, QStringLiteral("BECA"));
    EXPECT_EQ(filas(), 1);
}

TEST_P(JustiSEPTest, TheWholeFeeAndTheSecondInstalmentRevertWhileTheFirstIsOpen) {
    frmjustisep w;
    buscar(w, kAna);
    // While the first instalment is still open, choosing the whole fee or the second instalment
    // switches straight back to the half and the first.
    w.opccosto1->click();
    EXPECT_TRUE(w.opccosto2->isChecked());
    EXPECT_FALSE(w.opccosto1->isChecked());
    w.opc2->click();
    EXPECT_TRUE(w.opc1->isChecked());
    EXPECT_FALSE(w.opc2->isChecked());
}

TEST_P(JustiSEPTest, AnswerNoStoresAndPrintsNothingAndEmptiesTheWindow) {
    frmjustisep w;
    justificar(w, kAna, w.opcEst, QStringLiteral("BECA"), ui::Answer::No);
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("¿Desea guardar los cambios?")});
    EXPECT_EQ(ui.script.messages.last().title, QStringLiteral("Grabar"));
    EXPECT_EQ(filas(), 0);
    EXPECT_EQ(impresora->count(), 0);
    EXPECT_TRUE(w.txtcred->text().isEmpty());
    EXPECT_TRUE(w.txtconcep->toPlainText().isEmpty());
    EXPECT_TRUE(w.lblalumno->text().isEmpty());
    EXPECT_TRUE(w.txtcred->isEnabled());
    // The folio was not used up.
    justificar(w, kAna, w.opcEst, QStringLiteral("BECA"));
    ASSERT_TRUE(w.ultima());
    EXPECT_EQ(w.ultima()->fila.folio, 1);
}

// A beauty student's justification of the computing fee is recorded only
// after the question a payment of it asks, before the save's own: Enter (its
// default) and "No" record and print nothing and say so, and the student,
// the area and the concept stay for another choice; "Yes" goes on to the
// save's question, and the row is of the area chosen. Her own area's
// justification is asked the save's question alone.
TEST_P(JustiSEPTest, AJustificationOfAnotherAreaIsRecordedOnlyWhenTheOperatorSaysSo) {
    // The question names the student's own area first and the chosen one second. Only the chosen
    // area is justified if the operator confirms.
    const QString pregunta = QStringLiteral("La especialidad del alumno es «est» (Estilista), no «com» (Computacion). "
                                            "¿Deseas justificarle el arancel de «com» de todos modos?");
    const QString guardar = QStringLiteral("¿Desea guardar los cambios?");
    const QString noGrabada = QStringLiteral("No se justificó el arancel de «com»: no se grabó nada.");
    // An empty optional queues no answer, so the dialog falls back to its default button. That
    // button is the second one, No, so this case behaves like Enter.
    for (const std::optional<ui::Answer> respuesta : {std::optional<ui::Answer>(), std::optional(ui::Answer::No)}) {
        SCOPED_TRACE(respuesta ? "No" : "Enter");
        frmjustisep w;
        w.opccomputacion->setChecked(true);
        buscar(w, kAna);
        w.txtconcep->setPlainText(QStringLiteral("BECA"));
        ui.script.clear();
        if (respuesta) ui.script.queueAnswer(*respuesta);
        w.btnaceptar_Click();
        // Only the area question and the notice that nothing was saved are shown; the save's own
        // question is never reached.
        EXPECT_EQ(ui.script.texts(), (QStringList{pregunta, noGrabada}));
        EXPECT_EQ(ui.script.messages.first().buttons, ui::Buttons::YesNo);
        EXPECT_EQ(ui.script.messages.first().defaultButton, ui::DefaultButton::Second);
        EXPECT_EQ(filas(), 0);
        EXPECT_EQ(impresora->count(), 0);
        EXPECT_EQ(w.lblalumno->text(), QStringLiteral("RUIZ SOTO ANA"));
        EXPECT_FALSE(w.txtcred->isEnabled());
        EXPECT_TRUE(w.opccomputacion->isChecked());
        EXPECT_EQ(w.txtconcep->toPlainText(), QStringLiteral("BECA"));
    }
    // A new window with the same student and area, this time confirmed.
    frmjustisep w;
    ui.script.clear();
    justificar(w, kAna, w.opccomputacion, QStringLiteral("BECA"));
    EXPECT_EQ(ui.script.texts().mid(0, 2), (QStringList{pregunta, guardar}));
    ASSERT_EQ(filas(), 1);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT bdarea FROM justificasep")).toString(), QStringLiteral("com"));
    EXPECT_EQ(impresora->count(), 1);

    ui.script.clear();
    // Choosing the student's own area skips the area question, so the save's question comes first.
    justificar(w, kAna, w.opcEst, QStringLiteral("BECA"));
    ASSERT_FALSE(ui.script.texts().isEmpty());
    EXPECT_EQ(ui.script.texts().first(), guardar);
    EXPECT_EQ(filas(), 2);
}

TEST_P(JustiSEPTest, EmptyDataIsRefusedBeforeTheQuestion) {
    frmjustisep w;
    buscar(w, kAna);
    w.btnaceptar_Click();
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("Faltan datos por ingresar")});
    EXPECT_EQ(ui.script.messages.last().title, QStringLiteral("Error"));
    EXPECT_EQ(w.lblalumno->text(), QStringLiteral("RUIZ SOTO ANA"));  // the window keeps its contents
    EXPECT_EQ(filas(), 0);
}

TEST_P(JustiSEPTest, TheReceiptDrawsEveryRowOfAFullCampus) {
    // Fills the header lines, so every header row of the receipt is drawn.
    lineasCompletas();
    // A stored row with folio 9 makes this save take folio 10. The folio and the job name below
    // both show it.
    fixture().exec(QStringLiteral("INSERT INTO justificasep (bdfoli, bdfjus, bdfant, bdconc, bdarea, bdnuco, bdimp, bdcred, "
                                  "bdcanc, bdplan) VALUES (9, '2025-01-02', '2025-01-02', 'X', 'com', 1, 400, ?, 1, 2)"),
                   {kLuis});
    frmjustisep w;
    // This date is the one stored in bdfant, checked at the end of the test. The date printed in
    // the footer does not come from this picker.
    w.DTPicker1->setDate(QDate(2025, 3, 1));
    justificar(w, kAna, w.opcEst, QStringLiteral("BECA DEL PLANTEL"));
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("¿Desea guardar los cambios?")});
    ASSERT_EQ(impresora->count(), 1);
    EXPECT_EQ(impresora->last().name, QStringLiteral("recibo de justificacion SEP folio 10 ") + kAna);
    // Row 20 is left blank, so it does not appear among the cell lines and the list goes from row
    // 19 to row 21.
    EXPECT_EQ(hoja().join(QLatin1Char('\n')).toStdString(),
              QStringList({
                  fila(0, 2, QStringLiteral("LINEA 1")),
                  fila(1, 14, QStringLiteral("LINEA 2")),
                  fila(2, 14, QStringLiteral("LINEA 3")),
                  fila(3, 14, QStringLiteral("LINEA 4")),
                  fila(4, 14, QStringLiteral("LINEA 5")),
                  fila(5, 14, QStringLiteral("LINEA 6")),
                  fila(6, 12, QStringLiteral("RFC IVE0101")),
                  fila(7, 14, QStringLiteral("LINEA 8")),
                  fila(8, 14, QStringLiteral("LINEA 9")),
                  fila(9, 0, QString(29, QLatin1Char('='))),
                  fila(10, 22, QStringLiteral("Folio: 10")),
                  fila(11, 0, QStringLiteral("Credencial: 250301A01")),
                  fila(12, 0, QStringLiteral("RUIZ SOTO ANA")),
                  fila(13, 0, QStringLiteral("Concepto:")),
                  fila(14, 0, QStringLiteral("JUST. 1er. PAGO ARANCEL S.E.P. (est)")),
                  fila(15, 0, QStringLiteral("BECA DEL PLANTEL")),
                  fila(16, 0, QStringLiteral("Horario: L-V 16:00 A 18:00")),
                  fila(17, 7, QStringLiteral("SUBTOTAL --->  $400.00")),
                  fila(18, 9, QStringLiteral("I.V.A. --->    $0.00")),
                  fila(19, 10, QStringLiteral("TOTAL --->  $400.00")),
                  fila(21, 0, QStringLiteral("(CUATROCIENTOS PESOS 00/100 M.N.)")),
                  fila(22, 0, QString(29, QLatin1Char('='))),
                  fila(23, 8, QStringLiteral("lunes, 10-marzo-2025")),
                  fila(24, 0, QStringLiteral("LINEA 13")),
                  fila(25, 14, QStringLiteral("LINEA 14")),
                  fila(26, 12, QStringLiteral("LINEA 15")),
                  fila(27, 13, QStringLiteral("LINEA 16")),
                  fila(28, 7, QStringLiteral("Atendio: MARTA CAJERA")),
                  fila(29, 13, QStringLiteral("LINEA 18")),
                  fila(30, 13, QStringLiteral("LINEA 19")),
                  fila(31, 13, QStringLiteral("LINEA 20")),
              })
                  .join(QLatin1Char('\n'))
                  .toStdString());
    const print::Page& p = impresora->lastPage();
    // 400 from column 22 to 28, in "Courier New" 10; the footer keeps the body's face.
    const print::TextItem* total = p.find(QStringLiteral("$400.00"));
    ASSERT_NE(total, nullptr);
    EXPECT_DOUBLE_EQ(total->cells.x(), 22);
    EXPECT_EQ(total->fontName, QStringLiteral("Courier New"));
    EXPECT_DOUBLE_EQ(total->size, 10);
    EXPECT_EQ(p.find(QStringLiteral("LINEA 20"))->fontName, QStringLiteral("Courier New"));
    // The first header line prints at size 10 and the lines after it at size 8.
    EXPECT_DOUBLE_EQ(p.find(QStringLiteral("LINEA 2"))->size, 8);
    EXPECT_DOUBLE_EQ(p.find(QStringLiteral("LINEA 1"))->size, 10);
    // The row as recorded.
    const auto r = conn().query(QStringLiteral("SELECT bdfoli, bdfant, bdnuco, bdimp, bdarea, bdplan FROM justificasep "
                                               "WHERE bdcred = ?"),
                                {kAna});
    ASSERT_EQ(r.recordCount(), 1);
    EXPECT_EQ(r.toInt(QStringLiteral("bdfoli")), 10);
    EXPECT_EQ(r.date(QStringLiteral("bdfant")), QDate(2025, 3, 1));
    EXPECT_EQ(r.money(QStringLiteral("bdimp")), Money::pesos(400));
    EXPECT_EQ(r.text(QStringLiteral("bdarea")), QStringLiteral("est"));
}

// The receipt names each programme's student with his own programme's
// schedule, never the computing group he does not take or finished.
TEST_P(JustiSEPTest, TheReceiptNamesTheScheduleOfTheStudentsOwnProgramme) {
    // Each student comes with the schedule of their own programme, and that schedule is the one
    // the receipt's Horario line must show.
    for (const test::AlumnoDePrograma& a : test::escuelaDeProgramas(conn())) {
        SCOPED_TRACE(a.cred.toStdString());
        ui.script.clear();
        frmjustisep w;
        // The stylist fee of a student of another programme is asked about
        // first, and answered yes.
        justificar(w, a.cred, w.opcEst, QStringLiteral("BECA DEL PLANTEL"));
        ASSERT_FALSE(ui.script.texts().isEmpty());
        ASSERT_EQ(ui.script.texts().last(), QStringLiteral("¿Desea guardar los cambios?"));
        const QStringList lineas = hoja();
        // Searches the whole sheet for the schedule line, because its row moves with the header
        // lines and the length of the concept.
        EXPECT_TRUE(std::any_of(lineas.cbegin(), lineas.cend(),
                                [&](const QString& l) { return l.endsWith(QStringLiteral("|Horario: ") + a.horario); }))
            << lineas.join(QLatin1Char('\n')).toStdString();
    }
}

TEST_P(JustiSEPTest, ReceiptWithoutHeaderLinesAndWithAnEmptyLn01) {
    sinLineas();
    frmjustisep w;
    justificar(w, kAna, w.opcEst, QStringLiteral("BECA"));
    ASSERT_EQ(impresora->count(), 1);
    QStringList h = hoja();
    ASSERT_GE(h.size(), 2);
    // With no header lines, row 0 stays empty and the rule moves up to row 1.
    EXPECT_EQ(h[0], fila(1, 0, QString(29, QLatin1Char('='))));
    // The folio is right-aligned so that it ends at column 31. "Folio: 1" is 8 characters from
    // column 23, and "Folio: 10" in the full receipt is 9 characters from column 22.
    EXPECT_EQ(h[1], fila(2, 23, QStringLiteral("Folio: 1")));

    // ln01 empty: row 0 stays empty and ln02 prints on row 1.
    conn().exec(QStringLiteral("UPDATE razon SET ln02 = 'SEGUNDA' WHERE bdplan = 1"));
    justificar(w, kAna, w.opcEst, QStringLiteral("BECA"));
    h = hoja();
    EXPECT_EQ(h[0], fila(1, 14, QStringLiteral("SEGUNDA")));
    EXPECT_EQ(h[1], fila(2, 0, QString(29, QLatin1Char('='))));
}

TEST_P(JustiSEPTest, ConceptsOf36_37And80CharactersAndLineBreaks) {
    sinLineas();
    struct Caso {
        QString concepto;
        QStringList filas;
    };
    // The concept is wrapped at 36 characters. So 36 characters take one row, 37 take 36 + 1, and
    // 80 take 36 + 36 + 8. Line breaks typed in the box are printed as blanks on one row.
    const QString c80 = QString(40, QLatin1Char('A')) + QString(40, QLatin1Char('B'));
    const QList<Caso> casos{
        {QString(36, QLatin1Char('X')), {QString(36, QLatin1Char('X'))}},
        {QString(37, QLatin1Char('Y')), {QString(36, QLatin1Char('Y')), QStringLiteral("Y")}},
        {c80, {c80.left(36), c80.mid(36, 36), c80.mid(72)}},
        {QStringLiteral("BECA\nDEL\nPLANTEL"), {QStringLiteral("BECA DEL PLANTEL")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.concepto.toStdString());
        frmjustisep w;
        impresora->clear();
        justificar(w, kAna, w.opccomputacion, c.concepto);
        // Marks every stored row with bdcanc = 1 before the next case justifies the same student's
        // first instalment again.
        fixture().exec(QStringLiteral("UPDATE justificasep SET bdcanc = 1"));
        ASSERT_EQ(impresora->count(), 1);
        const QStringList h = hoja();
        // Rule 1, folio 2, credential 3, name 4, "Concepto:" 5, line 6, concept from 7.
        for (int i = 0; i < c.filas.size(); ++i) EXPECT_EQ(h[6 + i], fila(7 + i, 0, c.filas[i]));
        // The schedule follows directly after the concept's last row, however many rows the
        // concept took.
        EXPECT_EQ(h[6 + c.filas.size()], fila(7 + c.filas.size(), 0, QStringLiteral("Horario: L-V 16:00 A 18:00")));
    }
    // The concept is stored as typed.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT bdconc FROM justificasep WHERE bdfoli = 4")).toString(),
              QStringLiteral("BECA\nDEL\nPLANTEL"));
}

// A concept holding a zero-width space is refused with words that name the
// field and the code, before the question: nothing asked, recorded or
// printed, the window kept as it was.
TEST_P(JustiSEPTest, AConceptTheScreenCannotShowIsRefusedNamingTheCode) {
    frmjustisep w;
    // U+200B is a zero-width space. It sits next to the breaks, so it is refused while the breaks
    // above are allowed.
    justificar(w, kAna, w.opcEst, QString::fromUcs4(U"BECA\nDEL\u200B PLANTEL"));
    EXPECT_EQ(ui.script.texts(),
              QStringList{QStringLiteral("Concepto: tiene el carácter invisible U+200B (de control o de formato), que "
                                         "la pantalla no muestra y que cambiaría lo que se imprime: bórrelo. No se grabó "
                                         "nada.")});
    // The concept is left untouched so the operator can find the character and delete it.
    EXPECT_EQ(w.txtconcep->toPlainText(), QString::fromUcs4(U"BECA\nDEL\u200B PLANTEL"));
    EXPECT_EQ(filas(), 0);
    EXPECT_EQ(impresora->count(), 0);
    EXPECT_EQ(w.lblalumno->text(), QStringLiteral("RUIZ SOTO ANA"));
}

TEST_P(JustiSEPTest, AfterAHalfFirstTheSecondIsProposedThenNothingIsLeft) {
    sinLineas();
    frmjustisep w;
    justificar(w, kAna, w.opcingles, QStringLiteral("PRIMERO"));
    // Looking the same student up again after the first half has been justified selects the second
    // instalment and locks both the first instalment and the whole fee.
    buscar(w, kAna);
    EXPECT_TRUE(w.opc2->isChecked());
    EXPECT_FALSE(w.opc1->isEnabled());
    EXPECT_FALSE(w.opccosto1->isEnabled());
    w.txtconcep->setPlainText(QStringLiteral("SEGUNDO"));
    ui.script.queueAnswer(ui::Answer::Yes);
    w.btnaceptar_Click();
    // The second instalment's label keeps its blank: two before "PAGO".
    EXPECT_EQ(hoja()[5], fila(6, 0, QStringLiteral("JUST. 2o.  PAGO ARANCEL S.E.P. (ing)")));
    // bdnuco records the instalment number; here the second instalment was saved under folio 2.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT bdnuco FROM justificasep WHERE bdfoli = 2")).toInt(), 2);

    // Both instalments justified: every option locked and Aceptar refuses.
    buscar(w, kAna);
    // Once both instalments are justified, all four options are locked for that area. Aceptar then
    // refuses with a message and writes nothing.
    EXPECT_FALSE(w.opc1->isEnabled() || w.opc2->isEnabled() || w.opccosto1->isEnabled() || w.opccosto2->isEnabled());
    w.txtconcep->setPlainText(QStringLiteral("TERCERO"));
    ui.script.messages.clear();
    w.btnaceptar_Click();
    ASSERT_EQ(ui.script.texts().size(), 1);
    EXPECT_TRUE(ui.script.texts()[0].startsWith(QStringLiteral("El alumno ya no tiene cobros")));
    EXPECT_EQ(filas(), 2);
    // Another area is still open.
    w.opcEst->click();
    EXPECT_TRUE(w.opc1->isEnabled());
    EXPECT_TRUE(w.opc1->isChecked());
}

TEST_P(JustiSEPTest, AHalfPaidInTheCashierLocksTheFirstToo) {
    // A half payment made at the cashier counts like a justified half. The look-up then proposes
    // the second instalment exactly as it does after a justification.
    pagoPrevio(kAna, 1, 400);  // est, instalment 1, the half
    frmjustisep w;
    w.opcEst->setChecked(true);
    buscar(w, kAna);
    EXPECT_TRUE(w.opc2->isChecked());
    EXPECT_FALSE(w.opc1->isEnabled());
}

TEST_P(JustiSEPTest, AnOddFeesHalfIsRecordedAndThenLocksTheFirst) {
    // The saved half shows the rounding: 801 / 2 = 400.5 becomes 400, and 803 / 2 = 401.5 becomes
    // 402. Halves round to the even peso.
    for (const auto& [fee, half] : {std::pair{801, 400}, std::pair{803, 402}}) {
        SCOPED_TRACE(fee);
        // Empties the table so each fee starts with the first instalment open.
        fixture().exec(QStringLiteral("DELETE FROM justificasep"));
        cuota(fee);
        frmjustisep w;
        justificar(w, kAna, w.opccomputacion, QStringLiteral("BECA"));
        EXPECT_EQ(conn().scalar(QStringLiteral("SELECT bdimp FROM justificasep")).toString().toDouble(), half);
        buscar(w, kAna);
        EXPECT_FALSE(w.opc1->isEnabled());
        EXPECT_TRUE(w.opc2->isChecked());
    }
}

// The fee changed after the window showed its half: the half shown is no
// longer half the fee, so it is refused by the save and nothing is written.
TEST_P(JustiSEPTest, AHalfOfAFeeChangedSinceTheWindowOpenedIsRefused) {
    // The window is created while the fee is still 800, so it shows a half of 400. The fee becomes
    // 900 only afterwards.
    frmjustisep w;
    cuota(900);
    justificar(w, kAna, w.opccomputacion, QStringLiteral("BECA"));
    // The save checks the half against the fee as it is now: 900 gives a half of 450, and 400
    // matches neither 450 nor 900.
    EXPECT_EQ(ui.script.texts().last(),
              QStringLiteral("Importe: $400.00 no es la mitad ($450.00) ni el total ($900.00) de la cuota de la SEP del "
                             "plantel. No se grabó nada."));
    EXPECT_EQ(filas(), 0);
    EXPECT_EQ(impresora->count(), 0);
}

TEST_P(JustiSEPTest, ADatabaseErrorRollsBackPrintsNothingAndSaysSo) {
    // A second connection takes the write lock on justificasep and holds an uncommitted insert, so
    // the window's save has to wait for that lock.
    auto otra = openAnother();
    otra->begin();
    for (const db::Statement& s : otra->writeLockStatements({QStringLiteral("justificasep")})) otra->exec(s.sql, s.params);
    otra->exec(QStringLiteral("INSERT INTO justificasep (bdfoli, bdfjus, bdfant, bdconc, bdarea, bdnuco, bdimp, bdcred, "
                              "bdplan) VALUES (50, '2025-01-02', '2025-01-02', 'X', 'com', 1, 400, 'X', 2)"));
    // Shortens the lock wait so the save gives up quickly instead of blocking the test.
    shortLockWait(500);
    frmjustisep w;
    justificar(w, kAna, w.opcEst, QStringLiteral("BECA"));
    // The layer's words, which say that nothing was recorded, said once as they stand.
    ASSERT_EQ(ui.script.texts().size(), 2);
    EXPECT_EQ(ui.script.texts()[1], db::kBusyMessage);
    EXPECT_EQ(impresora->count(), 0);
    // The window keeps what was typed for another try.
    EXPECT_EQ(w.txtconcep->toPlainText(), QStringLiteral("BECA"));
    // Rolling back the other connection removes its insert too. A count of zero then proves the
    // window committed nothing.
    otra->rollback();
    EXPECT_EQ(filas(), 0);
}

TEST_P(JustiSEPTest, APrinterFailureAfterTheCommitSaysTheRowWasRecorded) {
    // The printer fails only after the row is committed, so the row stays and the message names
    // its folio.
    impresora->notReady = true;
    frmjustisep w;
    justificar(w, kAna, w.opcEst, QStringLiteral("BECA"));
    EXPECT_EQ(filas(), 1);
    ASSERT_EQ(ui.script.texts().size(), 2);
    EXPECT_TRUE(ui.script.texts()[1].startsWith(QStringLiteral("Se grabó la justificación con el folio 1, pero no se "
                                                               "imprimió el recibo")));
}

TEST_P(JustiSEPTest, TheSaveChecksTheRoleInTheAction) {
    // Each case gives a role number, a user number and whether the save must pass. Only the role,
    // not the window, decides whether a row is written.
    for (const auto& [puesto, usuario, pasa] :
         {std::tuple{900, 27, true}, std::tuple{800, 450, true}, std::tuple{800, 100, false}, std::tuple{600, 450, false}}) {
        // Combines the two numbers into one trace value; for example, 800 and 450 give 8000450.
        SCOPED_TRACE(puesto * 10000 + usuario);
        sesion().intPuesto = test::rolNumero(puesto);
        sesion().lngUsuario = usuario;
        frmjustisep w;
        ui.script.messages.clear();
        const int antes = filas();
        justificar(w, kAna, w.opccomputacion, QStringLiteral("BECA"));
        // Marks the rows with bdcanc = 1 so that the next case can justify the same instalment
        // again.
        fixture().exec(QStringLiteral("UPDATE justificasep SET bdcanc = 1"));
        EXPECT_EQ(filas() - antes, pasa ? 1 : 0);
        if (!pasa) {
            // A refused role gets only the permission message, before any question is asked.
            EXPECT_EQ(ui.script.texts(), QStringList{kSinPermisoArancel});
        }
    }
}
