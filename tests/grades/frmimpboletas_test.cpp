// The group report cards driven through the window: the search with and
// without its start date, the questions, the slots and pages, what is
// skipped, and the printer that stops the run.
#include "calificaciones_fixture.h"
#include "grades/boleta.h"
#include "grades/frmimpboletas.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

using namespace kelba;
using namespace kelba::grades;

class FrmImpBoletasTest : public test::CalificacionesBase {
protected:
    // `n` students of the group, credentials 120601B01 on, graded 6, 7, 8 ...
    void grupo(int n, const QDate& inicio = QDate(2012, 11, 5)) {
        // Credentials are the index padded to two digits: i = 1 gives 120601B01 and i = 10 gives
        // 120601B10, so they sort in creation order.
        for (int i = 1; i <= n; ++i) {
            const QString cred = QStringLiteral("120601B%1").arg(i, 2, 10, QLatin1Char('0'));
            alumno(cred, QStringLiteral("ALUMNO %1").arg(i), QStringLiteral("APELLIDO"), QStringLiteral("OTRO"), 1);
            // The grade is 5 + i % 5, so i = 1 to 4 give 6 to 9, i = 5 wraps to 5 and i = 7 gives
            // 7; every student shares the one start date.
            compu(cred, QString::number(5 + i % 5), inicio);
        }
    }
    // The picked date filters the search: as the first test shows, 31 December lists every start
    // date, 5 November only the rows starting that day, and 6 November none.
    void buscar(frmimpboletas& w, const QDate& dia = QDate(2012, 12, 31)) {
        w.DTPicker1->setDate(dia);
        w.btnbuscar_Click();
    }
    // Prints with the answers given (Y / N, one per question).
    void imprimir(frmimpboletas& w, const QString& respuestas) {
        // Answers are queued before the click so that each question the print run asks takes the
        // next one in order; any character but 'Y' answers No, and answers left over are never
        // asked for.
        for (const QChar r : respuestas) ui.script.queueAnswer(r == QLatin1Char('Y') ? ui::Answer::Yes : ui::Answer::No);
        w.btnimprime_Click();
    }
    // Finds each card on the first page by its credential label and turns the label's height into
    // the card's offset, so three cards on one page read 0, 9.3 and 18.6.
    static QList<double> origenes(const print::Document& d) {
        QList<double> out;
        for (const print::TextItem& t : d.pages.value(0).texts)
            if (t.text == QStringLiteral("Núm. de Credencial  :")) out << std::round((t.at.y() - 1.7) * 100) / 100 + 0.0;  // never -0
        return out;
    }
    // The tests read its count of sent documents and their pages, set notReady to make sending
    // fail, and clear it between runs.
    print::ScopedRecorder impresora;
};
KELBA_DB_TEST_SUITE(FrmImpBoletasTest);

TEST_P(FrmImpBoletasTest, SearchListsTheGroupWithTheStartDateOrAny) {
    grupo(2);
    // Ana's extraordinary row starts on 3 September, earlier than the group's 5 November, and her
    // credential sorts before the B series, so she is row 0.
    compu(kAna, QStringLiteral("9.5"), QDate(2012, 9, 3), QDate(2012, 10, 26), kExtraordinario);
    frmimpboletas w;
    EXPECT_EQ(w.DTPicker1->date(), QDate(2004, 9, 27));
    EXPECT_EQ(w.profesores->count(), 1);  // active computing teachers of the campus
    EXPECT_FALSE(w.btnimprime->isEnabled());
    // With the connection closed here, the round trips counted below start from the search's own
    // opening.
    ASSERT_FALSE(cnConexion.isOpen());  // the load closed it
    buscar(w);  // 31 December: every start date
    if (isPg()) {
        // Counted from its opening: the connection's start-up and the search.
        EXPECT_EQ(cnConexion.roundTrips(), 2);
    }
    ASSERT_EQ(w.MSFlexGrid1->rowCount(), 3);
    EXPECT_EQ(w.lbltotreg->text(), QStringLiteral("3"));
    EXPECT_EQ(w.MSFlexGrid1->columnCount(), 6);
    EXPECT_EQ(w.MSFlexGrid1->horizontalHeaderItem(1)->text(), QStringLiteral("                       Alumno(a)"));
    EXPECT_EQ(w.MSFlexGrid1->item(0, 0)->text(), kAna);
    EXPECT_EQ(w.MSFlexGrid1->item(0, 1)->text(), QStringLiteral("RUIZ SOTO ANA"));
    EXPECT_EQ(w.MSFlexGrid1->item(0, 2)->text(), QStringLiteral("9.5"));
    EXPECT_EQ(w.MSFlexGrid1->item(0, 3)->text(), QStringLiteral("03/09/2012"));
    EXPECT_EQ(w.MSFlexGrid1->item(0, 4)->text(), QStringLiteral("26/10/2012"));
    EXPECT_EQ(w.MSFlexGrid1->item(0, 5)->text(), kExtraordinario);
    // Row 2 is 120601B02, graded 5 + 2 = 7 and shown with one decimal as 7.0.
    EXPECT_EQ(w.MSFlexGrid1->item(2, 2)->text(), QStringLiteral("7.0"));
    EXPECT_TRUE(w.btnimprime->isEnabled());
    // The teacher's and director's titles come with a blank on each side, and their names fill the
    // labels beside them.
    EXPECT_EQ(w.Label10->text(), QStringLiteral(" Ing. "));
    EXPECT_EQ(w.Label5->text(), QStringLiteral("ROBERTO DIAZ"));
    EXPECT_EQ(w.Label11->text(), QStringLiteral(" Lic. "));
    EXPECT_EQ(w.Label6->text(), QStringLiteral("LAURA MENDEZ"));

    buscar(w, QDate(2012, 11, 5));
    EXPECT_EQ(w.lbltotreg->text(), QStringLiteral("2"));
    // A date that no row starts on warns once, empties the grid and the total, and turns printing
    // off again.
    buscar(w, QDate(2012, 11, 6));
    EXPECT_EQ(ui.script.texts(), QStringList{kSinAlumnosGrupo});
    EXPECT_EQ(ui.script.messages.value(0).title, QStringLiteral("Atención"));
    EXPECT_EQ(w.lbltotreg->text(), QStringLiteral("0"));
    EXPECT_EQ(w.MSFlexGrid1->rowCount(), 0);
    EXPECT_FALSE(w.btnimprime->isEnabled());
}

// Five rows answered NYYYY: the first card is declined and the other four are printed.
TEST_P(FrmImpBoletasTest, QuestionsCountGridRowsAndAcceptedCardsFillTheSlots) {
    grupo(5);
    frmimpboletas w;
    buscar(w);
    imprimir(w, QStringLiteral("NYYYY"));
    // Questions number the grid row from 1 over the row total, so the second question names row 2
    // of 5.
    EXPECT_EQ(ui.script.texts().value(1), QStringLiteral("¿ Imprimir 2 de 5 ?"));
    EXPECT_EQ(ui.script.messages.value(1).title, QStringLiteral("Boletas."));
    EXPECT_EQ(ui.script.messages.value(1).icon, ui::Icon::Question);
    EXPECT_EQ(ui.script.messages.value(1).buttons, ui::Buttons::YesNo);
    // Four accepted: 0, 9.3, 18.6 on the first page, then 0 on the second.
    ASSERT_EQ(impresora->count(), 2);
    EXPECT_EQ(origenes(impresora->documents[0]), (QList<double>{0, 9.3, 18.6}));
    EXPECT_EQ(origenes(impresora->documents[1]), QList<double>{0});
    EXPECT_TRUE(impresora->documents[0].pages[0].find(QStringLiteral("120601B02")));
    EXPECT_FALSE(impresora->documents[0].pages[0].find(QStringLiteral("120601B01")));
    EXPECT_FALSE(w.btnimprime->isEnabled());  // till the next search
}

// Declined cards leave no gap: the next accepted card takes the free slot, so rows 1, 3 and 4 fill
// a single page.
TEST_P(FrmImpBoletasTest, DeclinedRowsTakeNoSlotAndAllNoSendsNothing) {
    grupo(4);
    frmimpboletas w;
    buscar(w);
    imprimir(w, QStringLiteral("YNYY"));
    ASSERT_EQ(impresora->count(), 1);
    EXPECT_EQ(origenes(impresora->documents[0]), (QList<double>{0, 9.3, 18.6}));
    // Printing turned the button off, so each run needs a fresh search first.
    buscar(w);
    imprimir(w, QStringLiteral("NNNN"));
    // With every answer No nothing is sent, and the count stays at the earlier 1.
    EXPECT_EQ(impresora->count(), 1);
    buscar(w);
    impresora->clear();
    imprimir(w, QStringLiteral("YYYYYYY"));  // 4 rows: 2 pages
    EXPECT_EQ(impresora->count(), 2);
}

// Seven cards fill three pages as 3 + 3 + 1, the third page holding the seventh card alone in the
// first slot.
TEST_P(FrmImpBoletasTest, SevenCardsMakeThreePagesWithNoRoundTripPerCard) {
    grupo(7);
    frmimpboletas w;
    buscar(w);
    // The search left the connection closed; the cards need none.
    ASSERT_FALSE(cnConexion.isOpen());
    // The cards are drawn from the rows already in the grid, so the count taken here must not move
    // while they print.
    const qint64 antes = cnConexion.roundTrips();
    imprimir(w, QStringLiteral("YYYYYYY"));
    EXPECT_FALSE(cnConexion.isOpen());
    EXPECT_EQ(cnConexion.roundTrips(), antes);
    ASSERT_EQ(impresora->count(), 3);
    EXPECT_EQ(origenes(impresora->documents[2]), QList<double>{0});
    // Each card carries its own row's career and grade.
    const print::Page& p = impresora->documents[0].pages[0];
    // The first page carries the row's career, its grade in words, and the titles and names shown
    // in the window's labels.
    EXPECT_TRUE(p.find(QStringLiteral("COMPUTACION ADMINISTRATIVA")));
    EXPECT_TRUE(p.find(QStringLiteral("SIETE PUNTO CERO")));  // 120601B02: 5 + 2
    EXPECT_TRUE(p.find(QStringLiteral(" Ing.   ROBERTO DIAZ")));
    EXPECT_TRUE(p.find(QStringLiteral(" Lic.   LAURA MENDEZ")));
    EXPECT_TRUE(p.find(QStringLiteral(" 7 ")));
}

// A row whose grade is null is listed with an empty grade cell and skipped without being asked
// about, so only rows 2 and 3 get questions.
TEST_P(FrmImpBoletasTest, ARowWithoutAGradeIsPassedWithoutAQuestion) {
    grupo(2);
    compu(kSinFicha, QVariant());
    frmimpboletas w;
    buscar(w);
    ASSERT_EQ(w.MSFlexGrid1->rowCount(), 3);
    EXPECT_TRUE(w.MSFlexGrid1->item(0, 2)->text().isEmpty());  // 120601A03 comes first
    imprimir(w, QStringLiteral("YY"));
    EXPECT_EQ(ui.script.texts(), (QStringList{QStringLiteral("¿ Imprimir 2 de 3 ?"), QStringLiteral("¿ Imprimir 3 de 3 ?")}));
    ASSERT_EQ(impresora->count(), 1);
    EXPECT_EQ(origenes(impresora->documents[0]), (QList<double>{0, 9.3}));
    // The row without a grade printed no card.
    EXPECT_FALSE(impresora->documents[0].pages[0].find(QStringLiteral("120601A03")));
}

// With seven rows the first page fills after three Yes answers; sending it fails, so no fourth
// question follows.
TEST_P(FrmImpBoletasTest, ThePrintersErrorStopsTheRun) {
    grupo(7);
    frmimpboletas w;
    buscar(w);
    // notReady makes the recorded printer refuse the page, so nothing is counted and printing
    // stays off until the next search.
    impresora->notReady = true;
    imprimir(w, QStringLiteral("YYYYYYY"));
    // The first page failed as it was sent: no further question.
    const QStringList t = ui.script.texts();
    ASSERT_EQ(t.size(), 4);
    EXPECT_EQ(t.value(2), QStringLiteral("¿ Imprimir 3 de 7 ?"));
    EXPECT_EQ(t.value(3), QStringLiteral("La impresora no esta lista."));
    EXPECT_EQ(ui.script.messages.value(3).title, QStringLiteral("KELBA"));
    EXPECT_EQ(ui.script.messages.value(3).icon, ui::Icon::None);
    EXPECT_EQ(impresora->count(), 0);
    EXPECT_FALSE(w.btnimprime->isEnabled());

    // Any other failure is said in words of its own, and stops the run too.
    struct Averiada : print::Device {
        // For an exception other than the printer's not-ready error, its what() text is appended
        // to the window's own failure message.
        void send(const print::Document&) override { throw std::runtime_error("fallo del controlador"); }
    };
    buscar(w);
    ui.script.clear();
    // setDeviceFactory returns the factory it replaced, which is put back right after the run so
    // later tests print to the recorder again.
    const auto antes = print::setDeviceFactory([] { return std::make_shared<Averiada>(); });
    imprimir(w, QStringLiteral("YYYYYYY"));
    print::setDeviceFactory(antes);
    ASSERT_EQ(ui.script.texts().size(), 4);
    EXPECT_EQ(ui.script.texts()[3], QStringLiteral("No se pudieron imprimir las boletas: fallo del controlador"));
}

// Print stays enabled only while the listed rows match the chosen teacher, schedule and module.
TEST_P(FrmImpBoletasTest, AnotherChoiceAsksForANewSearchAndMissingChoicesAreSaid) {
    grupo(1);
    frmimpboletas w;
    buscar(w);
    ASSERT_TRUE(w.btnimprime->isEnabled());
    w.modulos->setCurrentIndex(w.modulos->findText(QStringLiteral("EXCEL")));
    EXPECT_FALSE(w.btnimprime->isEnabled());
    // Changing only the date keeps the rows listed.
    w.modulos->setCurrentIndex(w.modulos->findText(QStringLiteral("WINDOWS")));
    buscar(w);
    // A new date alone leaves the button on, so the listed rows can still be printed.
    w.DTPicker1->setDate(QDate(2001, 1, 1));
    EXPECT_TRUE(w.btnimprime->isEnabled());

    // With no schedule chosen, both buttons refuse with the same message, titled Error, and
    // nothing is printed.
    w.horarios->setCurrentIndex(-1);
    ui.script.clear();
    w.btnimprime_Click();
    EXPECT_EQ(ui.script.texts(), QStringList{kFaltanDatosGrupo});
    EXPECT_EQ(ui.script.messages.value(0).title, QStringLiteral("Error"));
    ui.script.clear();
    w.btnbuscar_Click();
    EXPECT_EQ(ui.script.texts(), QStringList{kFaltanDatosGrupo});
    EXPECT_EQ(impresora->count(), 0);
    EXPECT_EQ(PreguntaImprimir(2, 5), QStringLiteral("¿ Imprimir 2 de 5 ?"));
}
