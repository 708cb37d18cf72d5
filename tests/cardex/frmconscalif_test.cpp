// The cardex window driven through its controls: the load, the lookup and
// what it leaves behind, the print grid the operator composes, the
// supervised correction with its refusals, the title pickers, the card of
// the correction and the printed cardex with the printer's failures.
#include "cardex/cardex_impreso.h"
#include "cardex/frmconscalif.h"
#include "cardex_fixture.h"
#include "grades/boleta.h"
#include "platform/print/recorder.h"
#include "widgets/frmpassword.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace kelba;
using namespace kelba::cardex;

namespace {
// A device that fails with an error other than the printer's.
class Averiada : public print::Device {
public:
    // Every send throws a plain std::runtime_error, so the window's handling of a driver failure
    // is exercised apart from the not-ready printer that the recorder simulates; the tests below
    // expect its text inside the shown message.
    void send(const print::Document&) override { throw std::runtime_error("fallo del controlador"); }
};

// Returns a cell's text, or an empty string when the grid holds no item there, so cells never
// filled compare equal to cells that were cleared.
QString celda(const QTableWidget* g, int fila, int col) {
    const QTableWidgetItem* i = g->item(fila, col);
    return i ? i->text() : QString();
}
// Reads a whole row left to right over every column through celda, so missing items come back as
// empty strings and a row compares against a full list such as eight blanks.
QStringList fila(const QTableWidget* g, int f) {
    QStringList out;
    for (int c = 0; c < g->columnCount(); ++c) out << celda(g, f, c);
    return out;
}
// Reads one column top to bottom over every row; on the 20-row print grid this always yields 20
// entries, blanks included.
QStringList columna(const QTableWidget* g, int c) {
    QStringList out;
    for (int f = 0; f < g->rowCount(); ++f) out << celda(g, f, c);
    return out;
}
}  // namespace

// Shared fixture: the base supplies the students, the catalogues and the ui script, and this class
// adds the helpers that drive the window's controls the way an operator would.
class FrmConsCalifTest : public test::CardexBase {
protected:
    void SetUp() override {
        CardexBase::SetUp();
        // When the base skipped the run (no database) or failed its own setup, nothing else is
        // prepared, and the reset below is not attempted.
        if (IsSkipped() || HasFatalFailure()) return;
        // The title counter is static and shared by both pickers and by every window; without this
        // reset one test's arrow keys would shift the next test's starting title.
        frmconscalif::intTitulo = 0;
    }

    static void escribir(frmconscalif& w, const QString& cred) {
        w.Text1->setText(cred);
        int enter = 13;
        // Enter (code 13) is what starts the lookup; any other key only clears the window, as the
        // keystroke test shows.
        w.Text1_KeyPress(enter);
    }
    // The supervisor dialog answered with these passwords in turn (the
    // fourth wrong one refuses), or cancelled when none is given.
    void supervisor(const QStringList& claves) {
        // Queues the answer to the next modal dialog: each password is typed and Accept pressed,
        // stopping once the dialog accepts or has counted four failures. When the list runs out,
        // Cancel is pressed. For example, {x,y,z,w} stops at the fourth failure without
        // cancelling, and an empty list cancels at once.
        ui.script.queueModal([claves](QDialog* d) {
            auto* f = static_cast<widgets::frmpassword*>(d);
            for (const QString& c : claves) {
                f->txtpassword->setText(c);
                f->btnaceptar->click();
                // The dialog's result is returned as what the modal call reports back to the
                // window.
                if (f->result() == QDialog::Accepted || f->fallos() >= 4) return f->result();
            }
            f->btncancelar->click();
            return f->result();
        });
    }
    // A double click on the grade cell of a module-grid row.
    static void corregir(frmconscalif& w, int filaGrid) {
        // Column 2 is the grade column (header " CALIF."), and only there does the double click
        // ask for a password; the other columns ask nothing.
        w.MSFlexGrid1->setCurrentCell(filaGrid, 2);
        w.MSFlexGrid1_DblClick();
    }
    // Ana with three grades: WORD XP 9 (June), WINDOWS 7 (November) and its
    // make-up exam 6 (December); Luis with WINDOWS 7 of the same period.
    void tresModulos() {
        // Grades are stored as strings and read back in tenths by todas(). Ordered by credential,
        // then start date, this data reads {90, 70, 60, 70}: the fixture's kAna rows first, then
        // kLuis's.
        modulo(kAna, kModuloWord, QStringLiteral("9"), QDate(2012, 6, 4), QDate(2012, 7, 13));
        modulo(kAna, kModulo, QStringLiteral("7"), QDate(2012, 11, 5), QDate(2012, 12, 14));
        modulo(kAna, kModulo, QStringLiteral("6"), QDate(2012, 12, 17), QDate(2012, 12, 21),
               QStringLiteral("EXTRAORDINARIO"));
        modulo(kLuis, kModulo, QStringLiteral("7"), QDate(2012, 11, 5), QDate(2012, 12, 14));
    }
    QList<int> todas() {
        // Every stored grade, ordered by credential, start date and grade, converted to tenths via
        // decimas(), so 7 becomes 70 and 9.5 becomes 95. The tests compare the whole table, so a
        // write to any wrong row shows up.
        db::Recordset r = conn().query(QStringLiteral("SELECT bdcali FROM califica ORDER BY bdcred, bdfini, bdcali"));
        QList<int> out;
        for (r.moveFirst(); !r.eof(); r.moveNext()) out << grades::CalificacionDeValor(r.field(QStringLiteral("bdcali")))->decimas();
        return out;
    }
    // Recording printer for each test: count(), lastPage() and last() report the jobs sent, and
    // notReady makes the next print fail as a printer not ready.
    print::ScopedRecorder impresora;
};
// Instantiates the parameterised tests below; the round-trip counts are checked only in the runs
// where isPg() holds.
KELBA_DB_TEST_SUITE(FrmConsCalifTest);

TEST_P(FrmConsCalifTest, TheLoadListsTheDirectorTheTeachersAndThePrintRowsOfTheCatalogue) {
    frmconscalif w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Cardex y consulta de calificaciones"));
    EXPECT_EQ(w.lbldirector->text(), QStringLiteral("LAURA MENDEZ"));
    // The teacher box lists the campus's staff but selects no one until a lookup picks the
    // student's teacher (ROBERTO DIAZ later).
    ASSERT_EQ(w.label6->count(), 1);  // the campus's staff of role 6
    EXPECT_EQ(w.label6->itemText(0), QStringLiteral("MARY SMITH"));
    EXPECT_EQ(w.label6->currentText(), QString());
    // Text5 and Text7 are the two title pickers, for the teacher and the director; they stay empty
    // and disabled until the correction card opens.
    for (QComboBox* c : {w.Text5, w.Text7}) {
        EXPECT_EQ(c->count(), 11);
        EXPECT_EQ(c->itemText(4), QStringLiteral("L.A.E."));
        EXPECT_EQ(c->currentIndex(), -1);
        EXPECT_FALSE(c->isEnabled());
    }
    EXPECT_FALSE(w.Command4->isEnabled());
    EXPECT_TRUE(w.panelBoleta->isHidden());

    EXPECT_EQ(w.MSFlexGrid1->rowCount(), 0);
    ASSERT_EQ(w.MSFlexGrid1->columnCount(), 10);
    EXPECT_EQ(w.MSFlexGrid1->horizontalHeaderItem(2)->text(), QStringLiteral(" CALIF."));
    EXPECT_EQ(w.MSFlexGrid1->horizontalHeaderItem(9)->text(), QStringLiteral("                 CARRERA"));
    // The print grid is fixed at 20 rows by 8 columns; column 0 holds the module name and column 6
    // the grade copied into it.
    ASSERT_EQ(w.MSFlexGrid2->rowCount(), 20);
    ASSERT_EQ(w.MSFlexGrid2->columnCount(), 8);
    EXPECT_EQ(w.MSFlexGrid2->horizontalHeaderItem(3)->text(), QStringLiteral(" FECHA FINALIZO"));
    // The catalogue's four modules by number; the other rows stay blank.
    QStringList nombres{QStringLiteral("WORD XP"), QStringLiteral("WINDOWS"), QStringLiteral("POWER POINT"),
                        QStringLiteral("EXCEL")};
    while (nombres.size() < 20) nombres << QString();
    // The computing modules fill column 0 in catalogue-number order, and the rows past them stay
    // blank.
    EXPECT_EQ(columna(w.MSFlexGrid2, 0), nombres);
    EXPECT_TRUE(ui.script.messages.isEmpty());
}

// The print rows are the computing list's modules: a fourth programme's
// module is no row of the computing cardex, whatever campus names it, and a
// module given to computing by hand in the start file's spelling is one.
TEST_P(FrmConsCalifTest, ThePrintRowsAreTheComputingListsModulesAlone) {
    // Modules 3, 4 and 6 belong to other programmes and are left out. 'computacion' and
    // 'Computacion' are both accepted as computing, so REDES (8) and ACCESS (10) take their places
    // by number among the original four.
    conn().exec(QStringLiteral("INSERT INTO modulos (bdno, bdmodu, programa) VALUES (3, 'COCINA BASICA', 'Chef'), "
                               "(4, 'PANADERIA', 'Barberia'), (6, 'BOCETO', 'Diseño'), (8, 'REDES', 'computacion'), "
                               "(10, 'ACCESS', 'Computacion')"));
    frmconscalif w;
    QStringList nombres{QStringLiteral("WORD XP"), QStringLiteral("WINDOWS"), QStringLiteral("REDES"),
                        QStringLiteral("POWER POINT"), QStringLiteral("ACCESS"), QStringLiteral("EXCEL")};
    while (nombres.size() < 20) nombres << QString();
    EXPECT_EQ(columna(w.MSFlexGrid2, 0), nombres);
}

TEST_P(FrmConsCalifTest, TheLookupShowsTheStudentHisSummaryAndEveryGradeWithItsNames) {
    tresModulos();
    // Start week 23 of 2012, ten regular payments, a justified week 2 of 2013 and a cancelled week
    // 3. The expected last paid week is 2, so the cancel never counts as the latest week.
    cobro(kAna, QStringLiteral("CPCI"), 23, 2012);
    for (int s = 24; s < 34; ++s) cobro(kAna, QStringLiteral("C"), s, 2012);
    cobro(kAna, QStringLiteral("JUSTIF"), 2, 2013);
    cobro(kAna, QStringLiteral("CANCEL"), 3, 2013);
    primerPago(kAna, true);
    frmconscalif w;
    escribir(w, kAna);
    EXPECT_TRUE(ui.script.messages.isEmpty());
    EXPECT_EQ(w.Label2->text(), QStringLiteral("RUIZ SOTO ANA"));
    const struct {
        QLabel* label;
        const char* texto;
    } esperados[] = {
        {w.lblstatus, "ALTA"},           {w.lbldomicilio, "AV. VALLARTA 10"}, {w.lbltelefono, "33-1111-2222"},
        {w.lbltutor, "LUZ SOTO"},        {w.lblciudad, "ZAPOPAN"},            {w.lblcarrera, "COMPUTACION ADMINISTRATIVA"},
        {w.lblasesor, "MARTA ASESORA"},  {w.lblprofesor, "ROBERTO DIAZ"},     {w.lblhorario, "LUN-VIE 08:00-1"},
        {w.lblfecini, "04/06/2012"},     {w.lblcoleg, "$1,350.00"},           {w.lblsemini, "23"},
        {w.lblultsempag, "2"},           {w.lblsempag, "12"},                 {w.lblsemjus, "1"},
    };
    // The object name tags each failure. lblhorario keeps only the schedule's first 15 characters,
    // while the grade grid below shows it whole.
    for (const auto& e : esperados)
        EXPECT_EQ(e.label->text(), QString::fromUtf8(e.texto)) << e.label->objectName().toStdString();
    EXPECT_EQ(w.label6->currentText(), QStringLiteral("ROBERTO DIAZ"));
    // Label4 counts the grade rows listed: three here, "0" for a student with none.
    EXPECT_EQ(w.Label4->text(), QStringLiteral("3"));
    ASSERT_EQ(w.MSFlexGrid1->rowCount(), 3);
    // Columns run: module number, name, grade with one decimal (stored "9" shows "9.0"), start,
    // end, teacher, exam type, ORIGINAL, schedule, career.
    EXPECT_EQ(fila(w.MSFlexGrid1, 0),
              (QStringList{QStringLiteral("5"), QStringLiteral("WORD XP"), QStringLiteral("9.0"),
                           QStringLiteral("04/06/2012"), QStringLiteral("13/07/2012"), QStringLiteral("ROBERTO DIAZ"),
                           QStringLiteral("ORDINARIO"), QStringLiteral("ORIGINAL"), QStringLiteral("LUN-VIE 08:00-10:00"),
                           QStringLiteral("COMPUTACION ADMINISTRATIVA")}));
    EXPECT_EQ(celda(w.MSFlexGrid1, 2, 6), QStringLiteral("EXTRAORDINARIO"));
    // The print grid copies the last row filled until another is picked.
    EXPECT_EQ(w.MSFlexGrid1->currentRow(), 2);
}

TEST_P(FrmConsCalifTest, TheLookupOfFortyGradesTakesAtMostFiveRoundTrips) {
    for (int i = 0; i < 40; ++i)
        modulo(kAna, kModulo, QStringLiteral("8"), QDate(2010, 1, 4).addDays(7 * i), QDate(2010, 1, 8).addDays(7 * i));
    frmconscalif w;
    // Because the load leaves the connection closed, the count read afterwards starts from the
    // lookup's own reopening.
    ASSERT_FALSE(cnConexion.isOpen());  // the load closed it
    escribir(w, kAna);
    EXPECT_EQ(w.MSFlexGrid1->rowCount(), 40);
    // Counted from its opening by the lookup: the start-up and one flight.
    if (isPg()) {
        // The upper bound states the budget, and the exact count pins the single batched flight; a
        // query per grade would break both.
        EXPECT_LE(cnConexion.roundTrips(), 5);
        EXPECT_EQ(cnConexion.roundTrips(), 2);
    }
}

TEST_P(FrmConsCalifTest, AKeystrokeAndEveryLookupLeaveNothingOfThePreviousStudent) {
    tresModulos();
    frmconscalif w;
    escribir(w, kAna);
    // A row copied into the print grid, and the words of a corrected grade.
    w.MSFlexGrid1->setCurrentCell(0, 0);
    w.MSFlexGrid2->setCurrentCell(5, 0);
    w.MSFlexGrid2_Click();
    ASSERT_EQ(celda(w.MSFlexGrid2, 5, 6), QStringLiteral("9.0"));
    w.Label11->setText(QStringLiteral("NUEVE PUNTO CERO"));

    // A keystroke: the labels, the grids' rows and the copied cells go.
    int tecla = '1';
    // Any key other than Enter clears the loaded student before the credential changes.
    w.Text1_KeyPress(tecla);
    for (QLabel* l : {w.Label2, w.lblstatus, w.lbldomicilio, w.lblcarrera, w.lblasesor, w.lblprofesor, w.lblsempag,
                      w.lblsemjus, w.Label11})
        EXPECT_EQ(l->text(), QString()) << l->objectName().toStdString();
    EXPECT_EQ(w.MSFlexGrid1->rowCount(), 0);
    // The composed print row 5 is blanked in all eight columns, yet untouched rows keep their
    // catalogue names (row 1 still WINDOWS).
    EXPECT_EQ(fila(w.MSFlexGrid2, 5), QStringList(8, QString()));
    EXPECT_EQ(celda(w.MSFlexGrid2, 1, 0), QStringLiteral("WINDOWS"));
    EXPECT_FALSE(w.alumno());

    // A student without enrolment, payments or grades shows them empty,
    // never Ana's.
    escribir(w, kAna);
    escribir(w, kSinFicha);
    EXPECT_EQ(ui.script.texts(), QStringList{kSinCalificaciones});
    EXPECT_EQ(ui.script.messages.value(0).title, QStringLiteral("Atención."));
    EXPECT_EQ(ui.script.messages.value(0).icon, ui::Icon::Exclamation);
    EXPECT_EQ(w.Label2->text(), QStringLiteral("GOMEZ RIOS EVA"));
    for (QLabel* l : {w.lbldomicilio, w.lblcarrera, w.lblasesor, w.lblprofesor, w.lblhorario, w.lblfecini, w.lblcoleg,
                      w.lblsemini, w.lblultsempag})
        EXPECT_EQ(l->text(), QString()) << l->objectName().toStdString();
    // For a known student without payments or grades, the paid-weeks and grade-count labels read
    // "0", not empty like the other labels.
    EXPECT_EQ(w.lblsempag->text(), QStringLiteral("0"));
    EXPECT_EQ(w.Label4->text(), QStringLiteral("0"));

    // A credential nobody has: the message, and nothing of Eva stays.
    ui.script.clear();
    // An unknown credential clears even the name and paid-weeks labels, leaving no student loaded.
    escribir(w, QStringLiteral("999999Z99"));
    EXPECT_EQ(ui.script.texts(), QStringList{kSinCredencial});
    EXPECT_EQ(ui.script.messages.value(0).title, QStringLiteral("Atención."));
    EXPECT_EQ(w.Label2->text(), QString());
    EXPECT_EQ(w.lblsempag->text(), QString());
    EXPECT_FALSE(w.alumno());
}

TEST_P(FrmConsCalifTest, APrintRowTakesTheCurrentGradeRowAndADoubleClickGivesItsFixedNameBack) {
    tresModulos();
    frmconscalif w;
    escribir(w, kAna);
    // Right after the lookup the current row is the last one filled.
    w.MSFlexGrid2->setCurrentCell(1, 3);
    w.MSFlexGrid2_Click();
    EXPECT_EQ(fila(w.MSFlexGrid2, 1),
              (QStringList{QStringLiteral("WINDOWS"), QStringLiteral("ROBERTO DIAZ"), QStringLiteral("17/12/2012"),
                           QStringLiteral("21/12/2012"), QString(), QStringLiteral("LUN-VIE 08:00-10:00"),
                           QStringLiteral("6.0"), QString()}));
    // Only the current row matters: with column 4 current, row 0 (WORD XP, 9.0) is still what gets
    // copied.
    w.MSFlexGrid1->setCurrentCell(0, 4);
    w.MSFlexGrid2->setCurrentCell(7, 0);
    w.MSFlexGrid2_Click();
    EXPECT_EQ(celda(w.MSFlexGrid2, 7, 0), QStringLiteral("WORD XP"));
    EXPECT_EQ(celda(w.MSFlexGrid2, 7, 6), QStringLiteral("9.0"));

    // A double click empties its row; the rows nobody composed take their
    // fixed names, whatever the catalogue gave them, and a composed row
    // keeps the name of the module it shows.
    w.MSFlexGrid2->setCurrentCell(1, 0);
    // The double click empties the row and puts back its fixed name, WINDOWS XP, not the
    // catalogue's WINDOWS; rows 0 and 19 show fixed names too.
    w.MSFlexGrid2_DblClick();
    EXPECT_EQ(fila(w.MSFlexGrid2, 1), QStringList{QStringLiteral("WINDOWS XP")} + QStringList(7, QString()));
    EXPECT_EQ(celda(w.MSFlexGrid2, 0, 0), QStringLiteral("INTERNET BASICO"));
    EXPECT_EQ(celda(w.MSFlexGrid2, 19, 0), QStringLiteral("JAVA"));
    EXPECT_EQ(celda(w.MSFlexGrid2, 7, 0), QStringLiteral("WORD XP"));
    EXPECT_EQ(celda(w.MSFlexGrid2, 7, 6), QStringLiteral("9.0"));
    EXPECT_TRUE(ui.script.messages.isEmpty());
}

TEST_P(FrmConsCalifTest, ADoubleClickOffTheGradeColumnAsksNothing) {
    tresModulos();
    frmconscalif w;
    escribir(w, kAna);
    // None of these is column 2, so no password dialog and no input box appear, and the table
    // stays {90, 70, 60, 70}.
    for (int col : {0, 1, 3, 5, 9}) {
        w.MSFlexGrid1->setCurrentCell(1, col);
        w.MSFlexGrid1_DblClick();
    }
    EXPECT_TRUE(ui.script.modalShown.isEmpty());
    EXPECT_TRUE(ui.script.prompts.isEmpty());
    EXPECT_EQ(todas(), (QList<int>{90, 70, 60, 70}));
}

TEST_P(FrmConsCalifTest, AWrongCancelledOrInjectedPasswordChangesNothing) {
    tresModulos();
    frmconscalif w;
    escribir(w, kAna);
    const QStringList casos[] = {
        {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z"), QStringLiteral("w")},  // the fourth refuses
        {},                                                                                   // cancelled
        {QStringLiteral("' or '1'='1"), QStringLiteral("super' --")},                          // then cancelled
        {QStringLiteral("SUPER"), QStringLiteral(" super")},                                   // as typed
    };
    // The script is cleared after each case, so modalShown must hold exactly one password dialog
    // per attempt.
    for (const QStringList& claves : casos) {
        supervisor(claves);
        corregir(w, 1);
        EXPECT_EQ(ui.script.modalShown, QList<QString>{widgets::frmpassword::kNombreVentana});
        // An empty prompt list means the grade input box never opened. SQL-looking text, "SUPER"
        // and " super" are all refused, while "super" is accepted elsewhere: the password is
        // compared exactly as typed.
        EXPECT_TRUE(ui.script.prompts.isEmpty()) << claves.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(celda(w.MSFlexGrid1, 1, 2), QStringLiteral("7.0"));
        EXPECT_EQ(todas(), (QList<int>{90, 70, 60, 70}));
        ui.script.clear();
    }
}

TEST_P(FrmConsCalifTest, NinePointFiveUpdatesExactlyTheRowShown) {
    tresModulos();
    frmconscalif w;
    escribir(w, kAna);
    // Answered with an accepted password; after it come the new grade and No to the print
    // question.
    supervisor({QStringLiteral("super")});
    ui.script.queueInput(QStringLiteral("9.5"));
    ui.script.queueAnswer(ui::Answer::No);
    corregir(w, 1);
    EXPECT_EQ(ui.script.prompts, QStringList{QStringLiteral("Inserta la nueva calificación.")});
    ASSERT_EQ(ui.script.texts(), QStringList{kImprimirBoletaCambio});
    EXPECT_EQ(ui.script.messages[0].title, QStringLiteral("Imprimir"));
    EXPECT_EQ(ui.script.messages[0].buttons, ui::Buttons::YesNo);
    EXPECT_EQ(ui.script.messages[0].icon, ui::Icon::Question);
    // The make-up exam of the same module and Luis's same grade stay.
    EXPECT_EQ(todas(), (QList<int>{90, 95, 60, 70}));
    EXPECT_EQ(celda(w.MSFlexGrid1, 1, 2), QStringLiteral("9.5"));
    // After the correction the grade cell is current again, and no transaction is left open.
    EXPECT_EQ(w.MSFlexGrid1->currentColumn(), 2);
    EXPECT_TRUE(w.panelBoleta->isHidden());  // No: no card
    EXPECT_FALSE(cnConexion.inTransaction());
}

TEST_P(FrmConsCalifTest, AGradeOutsideTheScaleIsRefusedAndZeroOrNoNumberEndsIt) {
    tresModulos();
    frmconscalif w;
    escribir(w, kAna);
    const struct {
        std::optional<QString> respuesta;
        QStringList mensajes;
    } casos[] = {
        {QStringLiteral("12"), {grades::kRangoCalificacion}},
        {QStringLiteral("-1"), {grades::kRangoCalificacion}},
        {QStringLiteral("0"), {}},
        {QStringLiteral("0.0"), {}},
        {QStringLiteral("ocho"), {}},
        {QStringLiteral(""), {}},
        {std::nullopt, {}},
    };
    // 12 and -1 fall outside the scale and get the range message. 0, 0.0, a word, an empty answer
    // and a cancelled box end silently. In every case the cell and the table keep 7.
    for (const auto& c : casos) {
        supervisor({QStringLiteral("director")});
        ui.script.queueInput(c.respuesta);
        corregir(w, 1);
        // A cancelled input has no text, so the failure output names it "(cancel)".
        const std::string que = c.respuesta.value_or(QStringLiteral("(cancel)")).toStdString();
        EXPECT_EQ(ui.script.texts(), c.mensajes) << que;
        EXPECT_EQ(celda(w.MSFlexGrid1, 1, 2), QStringLiteral("7.0")) << que;
        EXPECT_EQ(todas(), (QList<int>{90, 70, 60, 70})) << que;
        ui.script.clear();
    }
}

TEST_P(FrmConsCalifTest, ACorrectionDuplicatingAnotherRowOrOfARowChangedMeanwhileIsRefused) {
    // WINDOWS 7 and 8 of the same period, teacher and class.
    modulo(kAna, kModulo, QStringLiteral("7"), QDate(2012, 11, 5), QDate(2012, 12, 14));
    // Two rows that differ only in grade: raising the 7 to 8 would duplicate the other row, so it
    // is refused and both stay.
    modulo(kAna, kModulo, QStringLiteral("8"), QDate(2012, 11, 5), QDate(2012, 12, 14));
    frmconscalif w;
    escribir(w, kAna);
    ASSERT_EQ(celda(w.MSFlexGrid1, 0, 2), QStringLiteral("7.0"));
    supervisor({QStringLiteral("admin1")});
    ui.script.queueInput(QStringLiteral("8"));
    corregir(w, 0);
    EXPECT_EQ(ui.script.texts(), QStringList{kCorreccionDuplicada});
    EXPECT_EQ(celda(w.MSFlexGrid1, 0, 2), QStringLiteral("7.0"));
    EXPECT_EQ(todas(), (QList<int>{70, 80}));

    // Another workstation changed the 7 meanwhile: nothing is written.
    ui.script.clear();
    // Behind the window the stored 7 becomes 6.5 while the grid still shows 7.0. The correction to
    // 9 is then refused and 65 stays, so the write checks the value the window last read.
    conn().exec(QStringLiteral("UPDATE califica SET bdcali = 6.5 WHERE bdcali = 7"));
    supervisor({QStringLiteral("admin1")});
    ui.script.queueInput(QStringLiteral("9"));
    corregir(w, 0);
    EXPECT_EQ(ui.script.texts(), QStringList{kCorreccionCambiada});
    EXPECT_EQ(celda(w.MSFlexGrid1, 0, 2), QStringLiteral("7.0"));
    EXPECT_EQ(todas(), (QList<int>{65, 80}));
}

TEST_P(FrmConsCalifTest, TheTitlePickersShareOneCounterThatWrapsAndOutlivesTheWindow) {
    const QStringList t = frmconscalif::TitulosPicker();
    {
        frmconscalif w;
        // Ten Downs show the ten titles in the pickers' order.
        for (int i = 0; i < 10; ++i) {
            // Key code 40 is Down and 38 is Up. Starting from 0, ten Downs move the counter 1 to
            // 10 and show t[0] to t[9].
            w.Text5_KeyUp(40);
            EXPECT_EQ(w.Text5->currentText(), t[i]) << i;
        }
        EXPECT_EQ(w.Text5->currentText(), QStringLiteral("Maestro(a)"));
        // The eleventh leaves the box as the key left it; the twelfth shows the second.
        w.Text5_KeyUp(40);
        EXPECT_EQ(w.Text5->currentText(), QStringLiteral("Maestro(a)"));
        EXPECT_EQ(frmconscalif::intTitulo, 1);
        w.Text5_KeyUp(40);
        EXPECT_EQ(w.Text5->currentText(), QStringLiteral("I.S.C."));
        // The director's box goes on from the same counter.
        w.Text7_KeyUp(40);
        EXPECT_EQ(w.Text7->currentText(), QStringLiteral("Ing."));
        // Up: back one, and below the first it wraps to the tenth.
        w.Text7_KeyUp(38);
        w.Text7_KeyUp(38);
        EXPECT_EQ(w.Text7->currentText(), QStringLiteral("L.I."));
        // The third Up goes below the first title and wraps the counter to 10, while the box keeps
        // L.I.
        w.Text7_KeyUp(38);
        EXPECT_EQ(frmconscalif::intTitulo, 10);
        EXPECT_EQ(w.Text7->currentText(), QStringLiteral("L.I."));
        // Other keys do nothing.
        w.Text7_KeyUp(65);
        EXPECT_EQ(frmconscalif::intTitulo, 10);
    }
    // A window opened again starts where the last one left the counter.
    frmconscalif w;
    // The new window starts from the static counter at 10: Up gives 9 and L.L.E.
    w.Text5_KeyUp(38);
    EXPECT_EQ(frmconscalif::intTitulo, 9);
    EXPECT_EQ(w.Text5->currentText(), QStringLiteral("L.L.E."));
    // The real key, released in the enabled box.
    w.Text5->setEnabled(true);
    w.show();
    QTest::keyRelease(w.Text5, Qt::Key_Down);
    EXPECT_EQ(frmconscalif::intTitulo, 10);
    EXPECT_EQ(w.Text5->currentText(), QStringLiteral("Maestro(a)"));
}

TEST_P(FrmConsCalifTest, TheCardOfTheCorrectionPrintsTheRowsOwnModuleAndTheNewGrade) {
    tresModulos();
    // A catalogue name given to two numbers: found again by name, the card
    // could print the other one.
    conn().exec(QStringLiteral("INSERT INTO modulos (bdno, bdmodu) VALUES (3, 'WORD XP')"));
    frmconscalif w;
    escribir(w, kAna);
    supervisor({QStringLiteral("super")});
    ui.script.queueInput(QStringLiteral("8"));
    // Yes to the print question opens the card panel: the cardex button is disabled, and the
    // pickers and Command4 are enabled.
    ui.script.queueAnswer(ui::Answer::Yes);
    corregir(w, 0);
    EXPECT_FALSE(w.panelBoleta->isHidden());
    EXPECT_FALSE(w.Command5->isEnabled());
    EXPECT_TRUE(w.Text5->isEnabled());
    EXPECT_TRUE(w.Text7->isEnabled());
    EXPECT_TRUE(w.Command4->isEnabled());
    EXPECT_EQ(todas(), (QList<int>{80, 70, 60, 70}));

    ui.script.clear();
    // The teacher's title is chosen and prints as "Ing.  ROBERTO DIAZ"; the director's box is left
    // unset, so his line has only the blank prefix.
    w.Text5->setCurrentIndex(w.Text5->findText(QStringLiteral("Ing.")));
    w.Command4_Click();
    // After printing, Label11 holds the grade spelled out, and the same words appear on the card
    // under the 8.0.
    EXPECT_EQ(w.Label11->text(), QStringLiteral("OCHO PUNTO CERO"));
    EXPECT_TRUE(ui.script.messages.isEmpty());  // no message after the card
    ASSERT_EQ(impresora->count(), 1);
    EXPECT_EQ(textos(impresora->lastPage(), 21590),
              (QStringList{
                  QStringLiteral("c|0|COURIER 11|Z   O   R   V"),
                  QStringLiteral("c|400|ARIAL 10|Computación e Inglés"),
                  QStringLiteral("c|1000|ARIAL 10|Boleta de Calificaciones"),
                  QStringLiteral("500|1700|ARIAL 10|Núm. de Credencial :"),
                  QStringLiteral("4100|1700|ARIAL 10|120601A01"),
                  QStringLiteral("500|2100|ARIAL 10|Nombre del Alumno :"),
                  QStringLiteral("4100|2100|ARIAL 10|RUIZ SOTO ANA"),
                  QStringLiteral("500|2500|ARIAL 10|Carrera                    :"),
                  QStringLiteral("4100|2500|ARIAL 10|COMPUTACION ADMINISTRATIVA"),
                  QStringLiteral("14200|2100|ARIAL 10|Horario :"),
                  QStringLiteral("15700|2100|ARIAL 10|LUN-VIE 08:00-10:00"),
                  QStringLiteral("14200|2500|ARIAL 10|Fecha   :"),
                  QStringLiteral("15700|2500|ARIAL 10|28/01/2013"),
                  QStringLiteral("1200|3600|ARIAL 10|CLAVE"),
                  QStringLiteral("4700|3600|ARIAL 10|NOMBRE DE LA MATERIA"),
                  QStringLiteral("11800|3600|ARIAL 10|CALIFICACIÓN"),
                  QStringLiteral("15900|3600|ARIAL 10|CLASE DE EXAMEN"),
                  QStringLiteral("1200|4300|ARIAL 10| 5 "),
                  QStringLiteral("4700|4300|ARIAL 10|WORD XP"),
                  QStringLiteral("12600|4300|ARIAL 10|8.0"),
                  QStringLiteral("11200|4800|ARIAL 10|OCHO PUNTO CERO"),
                  QStringLiteral("16500|4300|ARIAL 10|ORDINARIO"),
                  QStringLiteral("5000|5500|ARIAL 10|Profesor"),
                  QStringLiteral("1700|7200|ARIAL 10|Ing.  ROBERTO DIAZ"),
                  QStringLiteral("13200|5500|ARIAL 10|Director"),
                  QStringLiteral("10700|7200|ARIAL 10|  LAURA MENDEZ"),
              }));
    EXPECT_EQ(impresora->last().printQuality, 0);  // the device's own
    // The panel closes; the cardex button and Label5 are back.
    EXPECT_TRUE(w.panelBoleta->isHidden());
    EXPECT_FALSE(w.Command4->isEnabled());
    EXPECT_TRUE(w.Command5->isEnabled());
    // Closing the panel restores the cardex button and resets Label5 to "0".
    EXPECT_EQ(w.Label5->text(), QStringLiteral("0"));
}

TEST_P(FrmConsCalifTest, ACardThatDidNotPrintIsSaidAndThePanelClosesAsAfterAPrint) {
    tresModulos();
    frmconscalif w;
    escribir(w, kAna);
    // Runs a full correction answered Yes so the panel is open, then clears the script so only the
    // print's own messages are counted.
    const auto abrirPanel = [&] {
        supervisor({QStringLiteral("super")});
        ui.script.queueInput(QStringLiteral("7.5"));
        ui.script.queueAnswer(ui::Answer::Yes);
        corregir(w, 1);
        ui.script.clear();
    };
    abrirPanel();
    // With the printer not ready nothing is recorded, a critical "Atención" message is shown and
    // the panel still closes; the 7.5 written before printing stays as 75.
    impresora->notReady = true;
    w.Command4_Click();
    EXPECT_EQ(impresora->count(), 0);
    EXPECT_EQ(ui.script.texts(), QStringList{print::kImpresoraNoLista});
    EXPECT_EQ(ui.script.messages.value(0).title, QStringLiteral("Atención"));
    EXPECT_EQ(ui.script.messages.value(0).icon, ui::Icon::Critical);
    EXPECT_TRUE(w.panelBoleta->isHidden());
    EXPECT_EQ(todas(), (QList<int>{90, 75, 60, 70}));  // the grade stays recorded

    impresora->notReady = false;
    abrirPanel();
    // The failing device factory is swapped in and the previous one kept, then restored right
    // after the click so later prints reach the recorder again.
    const auto antes = print::setDeviceFactory([] { return std::make_shared<Averiada>(); });
    w.Command4_Click();
    print::setDeviceFactory(antes);
    ASSERT_EQ(ui.script.messages.size(), 1);
    // The shown message carries the driver exception's own text.
    EXPECT_TRUE(ui.script.texts()[0].contains(QStringLiteral("fallo del controlador")));
    EXPECT_TRUE(w.panelBoleta->isHidden());
}

TEST_P(FrmConsCalifTest, ThePrintedCardexTakesTheWindowAsItStands) {
    tresModulos();
    frmconscalif w;
    // An empty credential box never prints.
    w.Command5_Click();
    EXPECT_EQ(ui.script.texts(), QStringList{kIngreseCredencial});
    EXPECT_EQ(ui.script.messages.value(0).title, QStringLiteral("Atención"));
    EXPECT_EQ(ui.script.messages.value(0).icon, ui::Icon::Information);
    EXPECT_EQ(impresora->count(), 0);
    ui.script.clear();

    escribir(w, kAna);
    // Grade row 0 is copied into print row 0, so the printout shows that composed row next to the
    // untouched catalogue rows.
    w.MSFlexGrid1->setCurrentCell(0, 0);
    w.MSFlexGrid2->setCurrentCell(0, 0);
    w.MSFlexGrid2_Click();
    w.Command5_Click();
    EXPECT_TRUE(ui.script.messages.isEmpty());
    ASSERT_EQ(impresora->count(), 1);
    const QStringList t = textos(impresora->lastPage(), 21590);
    // The last paid week prints blank because this data has no payments. Row 0 prints WORD XP and
    // 9.0, and row 1 keeps the catalogue's WINDOWS rather than the fixed WINDOWS XP.
    EXPECT_TRUE(t.contains(QStringLiteral("2|2000|ARIAL 8|Número de Credencial: 120601A01")));
    EXPECT_TRUE(t.contains(QStringLiteral("5000|2000|ARIAL 8|Alumno: RUIZ SOTO ANA")));
    EXPECT_TRUE(t.contains(QStringLiteral("2|4000|ARIAL 8|Ult. Sem. Pagada: ")));
    EXPECT_TRUE(t.contains(QStringLiteral("202|6000|ARIAL 8|WORD XP")));
    EXPECT_TRUE(t.contains(QStringLiteral("16900|6000|ARIAL 8|9.0")));
    EXPECT_TRUE(t.contains(QStringLiteral("202|7000|ARIAL 8|WINDOWS")));  // the catalogue's name only
    // The print job is named after the credential.
    EXPECT_EQ(impresora->last().name, QStringLiteral("cardex de calificaciones 120601A01"));
    // The printout leaves the print grid on its last cell: row 20, column 7.
    EXPECT_EQ(w.MSFlexGrid2->currentRow(), kFilasImpresion - 1);
    EXPECT_EQ(w.MSFlexGrid2->currentColumn(), 7);
}

TEST_P(FrmConsCalifTest, APrinterErrorAbortsTheCardexWithItsMessage) {
    // The credential is typed but Enter never pressed, so printing is tried with no student looked
    // up.
    frmconscalif w;
    w.Text1->setText(kAna);
    w.MSFlexGrid2->setCurrentCell(3, 1);
    impresora->notReady = true;
    w.Command5_Click();
    EXPECT_EQ(impresora->count(), 0);
    // Nothing was printed: the print grid's current cell stays.
    EXPECT_EQ(w.MSFlexGrid2->currentRow(), 3);
    EXPECT_EQ(w.MSFlexGrid2->currentColumn(), 1);
    // The cardex's not-ready message differs from the card's: it carries the program title and a
    // single Ok button.
    EXPECT_EQ(ui.script.texts(), QStringList{kImpresoraNoListaCardex});
    EXPECT_EQ(ui.script.messages.value(0).title, ui::kProgramTitle);
    EXPECT_EQ(ui.script.messages.value(0).buttons, ui::Buttons::Ok);

    impresora->notReady = false;
    ui.script.clear();
    const auto antes = print::setDeviceFactory([] { return std::make_shared<Averiada>(); });
    w.Command5_Click();
    print::setDeviceFactory(antes);
    ASSERT_EQ(ui.script.messages.size(), 1);
    // A driver failure gets its own message, beginning with the cardex-specific text and carrying
    // the exception's text; nothing is recorded.
    EXPECT_TRUE(ui.script.texts()[0].startsWith(QStringLiteral("No se pudo imprimir el cardex")));
    EXPECT_TRUE(ui.script.texts()[0].contains(QStringLiteral("fallo del controlador")));
    EXPECT_EQ(impresora->count(), 0);
    // Even after a failed print, the connection is left closed.
    EXPECT_FALSE(cnConexion.isOpen());
}
