// The individual report-card windows driven through their controls: the
// lookup found and not found, what a lookup leaves when it fails, a changed
// choice, the missing data, the card and the printer's failures.
#include "calificaciones_fixture.h"
#include "grades/boleta.h"
#include "grades/frmimpcali.h"
#include "support/buscar.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace kelba;
using namespace kelba::grades;
using test::buscar;

namespace {
// A device that fails with an error other than the printer's.
class Averiada : public print::Device {
public:
    // Throws an error unlike the printer's not-ready one, so the window's general failure path and
    // its message can be checked.
    void send(const print::Document&) override { throw std::runtime_error("fallo del controlador"); }
};
}  // namespace

// Adds a recorder of printed pages and a helper that picks a list entry by its text.
class FrmImpCaliTest : public test::CalificacionesBase {
protected:
    static void elegir(QComboBox* c, const QString& texto) {
        const int i = c->findText(texto);
        // A missing entry fails here; a failed ASSERT returns only from this helper, so the test
        // goes on with the choice unchanged.
        ASSERT_GE(i, 0) << texto.toStdString();
        c->setCurrentIndex(i);
    }
    print::ScopedRecorder impresora;
};
KELBA_DB_TEST_SUITE(FrmImpCaliTest);

TEST_P(FrmImpCaliTest, LoadListsEveryTeacherOfTheCampusAndTheDirector) {
    // The load fills every list, the director's name and eleven titles with none chosen, and
    // leaves printing off until a lookup succeeds.
    frmimpcali w;
    // Active or not, of this campus and role only, by employee number.
    ASSERT_EQ(w.profesores->count(), 2);
    EXPECT_EQ(w.profesores->itemText(0), QStringLiteral("ROBERTO DIAZ"));
    // Each teacher entry carries the employee number as its item data.
    EXPECT_EQ(w.profesores->itemData(0).toInt(), kProfesorCompu);
    EXPECT_EQ(w.profesores->itemText(1), QStringLiteral("JUAN BAJA"));
    EXPECT_EQ(w.horarios->count(), 2);
    EXPECT_EQ(w.modulos->itemText(0), QStringLiteral("WINDOWS"));
    EXPECT_EQ(w.lbldirector->text(), QStringLiteral("LAURA MENDEZ"));
    EXPECT_EQ(w.Combo1->count(), 11);
    EXPECT_EQ(w.Combo1->currentIndex(), -1);
    EXPECT_FALSE(w.btnimprimir->isEnabled());
    // The English window has its own teachers and levels; its lists are reached by their object
    // names.
    frmimpinding i;
    EXPECT_EQ(i.findChild<QComboBox*>(QStringLiteral("profesoresi"))->itemText(0), QStringLiteral("MARY SMITH"));
    EXPECT_EQ(i.findChild<QComboBox*>(QStringLiteral("modulosi"))->itemText(0), QStringLiteral("BASICO 3"));
    EXPECT_TRUE(ui.script.messages.isEmpty());
}

TEST_P(FrmImpCaliTest, LoadReadsTheListsAndTheDirectorInOneFlight) {
    // Counts from now when the connection is already open, and from zero, so including the
    // opening, when it is not.
    const qint64 antes = cnConexion.isOpen() ? cnConexion.roundTrips() : 0;
    frmimpcali w;
    // SQLite counts every statement; on a server the load is one flight, or
    // the start-up and that flight where the load opened the connection.
    if (isPg()) {
        EXPECT_EQ(cnConexion.roundTrips() - antes, antes ? 1 : 2);
    }
    EXPECT_EQ(w.profesores->count(), 2);
    EXPECT_EQ(w.lbldirector->text(), QStringLiteral("LAURA MENDEZ"));
}

TEST_P(FrmImpCaliTest, FoundGradePrintsItsCard) {
    // Ana's grade 10 is shown with one decimal as 10.0 and written in words on the card.
    compu(kAna, QStringLiteral("10"));
    frmimpcali w;
    buscar(w, kAna);
    EXPECT_TRUE(ui.script.messages.isEmpty());
    EXPECT_EQ(w.lblalumno->text(), QStringLiteral("RUIZ SOTO ANA"));
    EXPECT_EQ(w.lblcali->text(), QStringLiteral("10.0"));
    EXPECT_EQ(w.lblexamen->text(), QStringLiteral("ORDINARIO"));
    EXPECT_EQ(w.lblprofesor->text(), QStringLiteral("ROBERTO DIAZ"));
    EXPECT_EQ(w.strCarrera(), QStringLiteral("COMPUTACION ADMINISTRATIVA"));
    EXPECT_EQ(w.intModulo(), kModulo);
    ASSERT_TRUE(w.btnimprimir->isEnabled());
    // The chosen teacher title precedes the name with two blanks, as in "Ing.  ROBERTO DIAZ".
    w.Combo1->setCurrentText(QStringLiteral("Ing."));
    w.btnimprimir_Click();
    ASSERT_EQ(impresora->count(), 1);
    // Each text of the last page comes as x|y|font|text, with c in place of x for a centred text,
    // as on the English card below.
    const QStringList t = textos(impresora->lastPage(), 21590);
    EXPECT_TRUE(t.contains(QStringLiteral("12600|4300|ARIAL 10|10.0")));
    EXPECT_TRUE(t.contains(QStringLiteral("11200|4800|ARIAL 10|DIEZ PUNTO CERO")));
    EXPECT_TRUE(t.contains(QStringLiteral("1700|7200|ARIAL 10|Ing.  ROBERTO DIAZ")));
    // No director's title chosen: two blanks and the name.
    EXPECT_TRUE(t.contains(QStringLiteral("10700|7200|ARIAL 10|  LAURA MENDEZ")));
    EXPECT_TRUE(t.contains(QStringLiteral("4100|1700|ARIAL 10|120601A01")));
    EXPECT_EQ(w.lblcalif->text(), QStringLiteral("DIEZ PUNTO CERO"));
    // The notice titled AVISO appears only once the page has been sent.
    EXPECT_EQ(ui.script.texts(), QStringList{kSeMandoImpresion});
    EXPECT_EQ(ui.script.messages.value(0).title, QStringLiteral("AVISO"));
    // Printing again prints another page.
    w.btnimprimir_Click();
    EXPECT_EQ(impresora->count(), 2);
}

TEST_P(FrmImpCaliTest, NotFoundClearsWhatTheLastLookupShowed) {
    // After a successful lookup, a credential without a grade must empty the labels and the career
    // and turn printing off.
    compu(kAna, QStringLiteral("8.5"));
    frmimpcali w;
    buscar(w, kAna);
    ASSERT_TRUE(w.btnimprimir->isEnabled());
    buscar(w, kLuis);
    EXPECT_EQ(ui.script.texts(), QStringList{kSinCalificacion});
    EXPECT_EQ(ui.script.messages.value(0).title, QStringLiteral("Atención"));
    EXPECT_EQ(ui.script.messages.value(0).icon, ui::Icon::Information);
    for (QLabel* l : {w.lblalumno, w.lblcali, w.lblexamen}) EXPECT_TRUE(l->text().isEmpty());
    EXPECT_TRUE(w.strCarrera().isEmpty());
    EXPECT_FALSE(w.btnimprimir->isEnabled());
    // An empty box looks nothing up.
    ui.script.clear();
    // An empty credential neither searches nor warns, whether through the box's search or on
    // losing focus.
    buscar(w, QString());
    w.txtalumno_LostFocus();
    EXPECT_TRUE(ui.script.messages.isEmpty());
    // A student without an academia row prints no career of an earlier one.
    compu(kSinFicha, QStringLiteral("7"));
    buscar(w, kAna);
    buscar(w, kSinFicha);
    EXPECT_EQ(w.lblalumno->text(), QStringLiteral("GOMEZ RIOS EVA"));
    EXPECT_TRUE(w.strCarrera().isEmpty());
}

TEST_P(FrmImpCaliTest, AChangedChoiceAsksForANewLookupAndMissingDataIsSaid) {
    compu(kAna, QStringLiteral("8.5"));
    frmimpcali w;
    buscar(w, kAna);
    ASSERT_TRUE(w.btnimprimir->isEnabled());
    // Any change of schedule turns printing off until the next lookup, and that lookup then uses
    // the new schedule.
    elegir(w.horarios, QStringLiteral("SABADO 09:00-14:00"));
    EXPECT_FALSE(w.btnimprimir->isEnabled());
    buscar(w, kAna);  // that schedule has no grade of hers
    EXPECT_EQ(ui.script.texts(), QStringList{kSinCalificacion});
    elegir(w.horarios, QStringLiteral("LUN-VIE 08:00-10:00"));
    buscar(w, kAna);
    ASSERT_TRUE(w.btnimprimir->isEnabled());
    // Focusing the credential box also turns printing off.
    w.txtalumno_GotFocus();
    EXPECT_FALSE(w.btnimprimir->isEnabled());

    // The print button, reached with a box emptied: nothing prints.
    buscar(w, kAna);
    ui.script.clear();
    // Emptying the module and pressing print anyway is refused with the missing-data message, a
    // critical icon and nothing printed.
    w.modulos->setCurrentIndex(-1);
    w.btnimprimir_Click();
    EXPECT_EQ(ui.script.texts(), QStringList{kFaltanDatosImpresion});
    EXPECT_EQ(ui.script.messages.value(0).title, QStringLiteral("Error"));
    EXPECT_EQ(ui.script.messages.value(0).icon, ui::Icon::Critical);
    EXPECT_EQ(impresora->count(), 0);
}

TEST_P(FrmImpCaliTest, LatestPeriodShowsAndEnglishReadsItsOwnTable) {
    // Two November rows (ordinary 5, extraordinary 8) and a September 9: the lookup shows 8.0
    // extraordinary, not the higher September grade.
    compu(kAna, QStringLiteral("5"), QDate(2012, 11, 5), QDate(2012, 12, 14));
    compu(kAna, QStringLiteral("8"), QDate(2012, 11, 5), QDate(2012, 12, 14), QStringLiteral("EXTRAORDINARIO"));
    compu(kAna, QStringLiteral("9"), QDate(2012, 9, 3), QDate(2012, 10, 26));
    frmimpcali w;
    buscar(w, kAna);
    EXPECT_EQ(w.lblcali->text(), QStringLiteral("8.0"));
    EXPECT_EQ(w.lblexamen->text(), QStringLiteral("EXTRAORDINARIO"));

    // The English grade goes only to the English table, so each window finds only its own table's
    // rows.
    calificacion(TablaCalificaciones::ingles(), kLuis, kProfesorIngles, kHorario, kNivel, QDate(2012, 11, 5),
                 QDate(2012, 12, 14), QStringLiteral("9.5"));
    frmimpinding i;
    buscar(i, kAna);  // her computing grade is no English grade
    EXPECT_EQ(ui.script.texts(), QStringList{kSinCalificacion});
    buscar(i, kLuis);
    ASSERT_TRUE(i.btnimprimir->isEnabled());
    i.btnimprimir_Click();
    const QStringList t = textos(impresora->lastPage(), 21590);
    // The English card is titled in the centre and shows " 3 " and the level's name beside the
    // grade in words.
    EXPECT_TRUE(t.contains(QStringLiteral("c|1000|ARIAL 10|Boleta de Calificaciones de Ingles")));
    EXPECT_TRUE(t.contains(QStringLiteral("1200|4300|ARIAL 10| 3 ")));
    EXPECT_TRUE(t.contains(QStringLiteral("4700|4300|ARIAL 10|BASICO 3")));
    EXPECT_TRUE(t.contains(QStringLiteral("11200|4800|ARIAL 10|NUEVE PUNTO CINCO")));
}

TEST_P(FrmImpCaliTest, APrinterFailureIsSaidAndNeverTheSuccess) {
    compu(kAna, QStringLiteral("8.5"));
    frmimpcali w;
    buscar(w, kAna);
    // notReady makes the send fail: no page is counted, the not-ready text is shown under
    // Atención, and printing stays on.
    impresora->notReady = true;
    w.btnimprimir_Click();
    EXPECT_EQ(impresora->count(), 0);
    EXPECT_EQ(ui.script.texts(), QStringList{print::kImpresoraNoLista});
    EXPECT_EQ(ui.script.messages.value(0).title, QStringLiteral("Atención"));
    EXPECT_EQ(ui.script.messages.value(0).icon, ui::Icon::Critical);
    EXPECT_TRUE(w.btnimprimir->isEnabled());  // to print again

    ui.script.clear();
    // The replaced factory is restored right after the click, so no later test prints to the
    // failing device.
    const auto antes = print::setDeviceFactory([] { return std::make_shared<Averiada>(); });
    w.btnimprimir_Click();
    print::setDeviceFactory(antes);
    // Only one message appears: the failure's, with the exception's text, and never the AVISO
    // notice.
    ASSERT_EQ(ui.script.messages.size(), 1);
    EXPECT_TRUE(ui.script.texts()[0].startsWith(QStringLiteral("No se pudo imprimir la boleta")));
    EXPECT_TRUE(ui.script.texts()[0].contains(QStringLiteral("fallo del controlador")));
}
