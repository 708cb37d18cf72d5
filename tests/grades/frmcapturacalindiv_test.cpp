// The individual grade capture driven as its operator drives it: the
// credential, the lists, the grade box typed key by key, the save with its
// refusals, the card, a repeated save, a printer that fails, the roles.
#include "calificaciones_fixture.h"
#include "cashier/envio.h"
#include "grades/boleta.h"
#include "grades/captura.h"
#include "grades/frmcapturacalindiv.h"
#include "support/rol.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>
#include <memory>

using namespace kelba;
using namespace kelba::grades;

class FrmCapturaTest : public test::CalificacionesBase {
protected:
    // Enters the credential through the key handler with 13 (Enter), as the operator does.
    void credencial(CapturaIndividual& w, const QString& cred) {
        w.Text1->setText(cred);
        int enter = 13;
        w.Text1_KeyPress(enter);
    }
    // Keys typed into the grade box of a shown window, then the focus leaves it.
    void teclear(CapturaIndividual& w, const QString& teclas) {
        w.Text3->setFocus();
        QTest::keyClicks(w.Text3, teclas);
        w.Text3_LostFocus();
    }
    // Sets the grade box text directly, skipping the key filter, and then formats it on lost
    // focus.
    void calificar(CapturaIndividual& w, const QString& texto) {
        w.Text3->setText(texto);
        w.Text3_LostFocus();
    }
    // Counts Ana's rows in califica, the computing grades table.
    int filasAna() {
        return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM califica WHERE bdcred = ?"), {kAna}).toInt();
    }
    print::ScopedRecorder impresora;
};
KELBA_DB_TEST_SUITE(FrmCapturaTest);

TEST_P(FrmCapturaTest, ACredentialOpensTheGradeFieldsWithTheCampusLists) {
    frmcapturacalindiv w;
    // A new window has save and grade closed, and pickers running from 30 days before kHoy to
    // kHoy.
    EXPECT_FALSE(w.Command2->isEnabled());
    EXPECT_FALSE(w.Text3->isEnabled());
    EXPECT_EQ(w.label12->date(), kHoy.addDays(-30));
    EXPECT_EQ(w.label13->date(), kHoy);
    // An unknown credential is refused under KELBA; the credential box stays open and the grade
    // box stays closed.
    credencial(w, QStringLiteral("999999Z99"));
    EXPECT_EQ(ui.script.texts(), QStringList{kCredencialIncorrecta});
    EXPECT_EQ(ui.script.messages.value(0).title, QStringLiteral("KELBA"));
    EXPECT_TRUE(w.Text1->isEnabled());
    EXPECT_FALSE(w.Text3->isEnabled());

    // A lowercase credential is accepted: name and career fill in, the credential box locks, and
    // every capture control opens.
    credencial(w, QStringLiteral("120601a01"));
    EXPECT_EQ(w.lblnomb->text(), QStringLiteral("RUIZ SOTO ANA"));
    EXPECT_EQ(w.lblcarr->text(), QStringLiteral("COMPUTACION ADMINISTRATIVA"));
    EXPECT_FALSE(w.Text1->isEnabled());
    for (QWidget* c : std::initializer_list<QWidget*>{w.modulos, w.Text3, w.claseexamen, w.horarios, w.profesores,
                                                      w.label12, w.label13, w.Command2})
        EXPECT_TRUE(c->isEnabled()) << c->objectName().toStdString();
    // Active computing teachers of the campus only; the first entry shown.
    ASSERT_EQ(w.profesores->count(), 1);
    EXPECT_EQ(w.profesores->currentText(), QStringLiteral("ROBERTO DIAZ"));
    EXPECT_EQ(w.modulos->currentText(), QStringLiteral("WINDOWS"));
    EXPECT_EQ(w.horarios->currentText(), QStringLiteral("LUN-VIE 08:00-10:00"));
    // The exam class list has two entries and starts on the ordinary one.
    EXPECT_EQ(w.claseexamen->count(), 2);
    EXPECT_EQ(w.claseexamen->currentText(), kOrdinario);
    // Keys other than the code page's are refused with the bell.
    int tecla = 300;
    // Checked on a fresh window; an out-of-range key is rewritten to 7 in place.
    frmcapturacalindiv otra;
    otra.Text1_KeyPress(tecla);
    EXPECT_EQ(tecla, 7);

    // The English window fills its lists with levels and English teachers for Luis.
    frmcapturaindiving i;
    credencial(i, kLuis);
    EXPECT_EQ(i.profesores->currentText(), QStringLiteral("MARY SMITH"));
    EXPECT_EQ(i.modulos->currentText(), QStringLiteral("BASICO 3"));
}

TEST_P(FrmCapturaTest, TheComputingWindowIsSizableAndInTheTaskbarTheEnglishOneAFixedDialog) {
    frmcapturacalindiv c;
    // The computing window is a resizable top-level window with a close button only; the English
    // one is a fixed-size dialog.
    EXPECT_EQ(c.windowType(), Qt::Window);  // listed in the taskbar
    EXPECT_NE(c.minimumSize(), c.maximumSize());
    EXPECT_FALSE(c.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(c.windowFlags() & Qt::WindowCloseButtonHint);
    frmcapturaindiving i;
    EXPECT_EQ(i.windowType(), Qt::Dialog);
    EXPECT_EQ(i.minimumSize(), i.maximumSize());
}

TEST_P(FrmCapturaTest, TheGradeBoxAsTyped) {
    frmcapturacalindiv w;
    // The window must be shown and active so that keyClicks reach the grade box.
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    credencial(w, kAna);
    // A comma is turned into a point as it is typed; a letter is dropped; an empty box becomes
    // 0.0; a leading point gains a 0; and 8.25 is rounded to one decimal as 8.3.
    teclear(w, QStringLiteral("8,5"));
    EXPECT_EQ(w.Text3->text(), QStringLiteral("8.5"));
    w.Text3->clear();
    teclear(w, QStringLiteral("9a"));
    EXPECT_EQ(w.Text3->text(), QStringLiteral("9.0"));
    w.Text3->clear();
    teclear(w, QString());
    EXPECT_EQ(w.Text3->text(), QStringLiteral("0.0"));
    w.Text3->clear();
    teclear(w, QStringLiteral(".5"));
    EXPECT_EQ(w.Text3->text(), QStringLiteral("0.5"));
    w.Text3->clear();
    teclear(w, QStringLiteral("8.25"));
    EXPECT_EQ(w.Text3->text(), QStringLiteral("8.3"));
    EXPECT_TRUE(ui.script.messages.isEmpty());
    // 10.5: the warning comes as the 5 is typed, once; the box keeps it.
    w.Text3->clear();
    w.Text3->setFocus();
    // Typing 10. raises nothing; the warning appears on the key that takes the value over 10, and
    // the box keeps 10.5 after losing focus.
    QTest::keyClicks(w.Text3, QStringLiteral("10."));
    EXPECT_TRUE(ui.script.messages.isEmpty());
    QTest::keyClicks(w.Text3, QStringLiteral("5"));
    EXPECT_EQ(ui.script.texts(), QStringList{kRangoCalificacion});
    EXPECT_EQ(ui.script.messages.value(0).title, QStringLiteral("Atención"));
    EXPECT_EQ(ui.script.messages.value(0).icon, ui::Icon::Exclamation);
    w.Text3_LostFocus();
    EXPECT_EQ(w.Text3->text(), QStringLiteral("10.5"));
    // ... and the save refuses it: nothing stored, nothing printed.
    ui.script.clear();
    // The save refuses 10.5 with the range message, storing and printing nothing.
    w.Command2_Click();
    EXPECT_EQ(ui.script.texts(), QStringList{kRangoCalificacion});
    EXPECT_EQ(filasAna(), 0);
    EXPECT_EQ(impresora->count(), 0);
}

TEST_P(FrmCapturaTest, TheSaveRefusesAMissingOrMeaninglessGrade) {
    frmcapturacalindiv w;
    credencial(w, kAna);
    // An empty grade is refused with kFaltaCalificacion under the Atención title with an
    // exclamation icon.
    w.Command2_Click();
    EXPECT_EQ(ui.script.texts(), QStringList{kFaltaCalificacion});
    EXPECT_EQ(ui.script.messages.value(0).title, QStringLiteral("Atención"));
    EXPECT_EQ(ui.script.messages.value(0).icon, ui::Icon::Exclamation);
    for (const char* t : {".", "1.2.", "11"}) {
        // The script is cleared again after setText, because setting 11 already raises a warning;
        // only the save's own message is then checked.
        ui.script.clear();
        w.Text3->setText(QString::fromLatin1(t));
        ui.script.clear();
        w.Command2_Click();
        EXPECT_EQ(ui.script.texts(), QStringList{kRangoCalificacion}) << t;
    }
    EXPECT_EQ(filasAna(), 0);
    EXPECT_EQ(impresora->count(), 0);
    EXPECT_FALSE(w.Text1->isEnabled());  // still her grade to enter
}

TEST_P(FrmCapturaTest, TheListsStartOnTheStudentsOwnGroup) {
    // Ana takes Excel on Saturdays with Roberto Diaz; Luis, Intermedio 1 on
    // Saturdays with Mary Smith.
    conn().exec(QStringLiteral("UPDATE academia SET bdhcom = 6, bdmodu = 12, bdpcom = ? WHERE bdcred = ?"),
                {kProfesorCompu, kAna});
    conn().exec(QStringLiteral("UPDATE academia SET bdhing = 6, bdnivi = 4, bdping = 12 WHERE bdcred = ?"), {kLuis});
    frmcapturacalindiv w;
    credencial(w, kAna);
    EXPECT_EQ(w.horarios->currentText(), QStringLiteral("SABADO 09:00-14:00"));
    EXPECT_EQ(w.modulos->currentText(), QStringLiteral("EXCEL"));
    EXPECT_EQ(w.profesores->currentText(), QStringLiteral("ROBERTO DIAZ"));
    // The save records the group's numbers, and the card shows its schedule.
    calificar(w, QStringLiteral("9"));
    w.Command2_Click();
    const db::Recordset r =
        conn().query(QStringLiteral("SELECT bdhcom, bdmodu, bdpcom FROM califica WHERE bdcred = ?"), {kAna});
    ASSERT_EQ(r.recordCount(), 1);
    EXPECT_EQ(r.toInt(QStringLiteral("bdhcom")), 6);
    EXPECT_EQ(r.toInt(QStringLiteral("bdmodu")), 12);
    EXPECT_EQ(r.toInt(QStringLiteral("bdpcom")), kProfesorCompu);
    EXPECT_TRUE(textos(impresora->lastPage(), 21590).filter(QStringLiteral("SABADO 09:00-14:00")).size());

    frmcapturaindiving i;
    credencial(i, kLuis);
    EXPECT_EQ(i.horarios->currentText(), QStringLiteral("SABADO 09:00-14:00"));
    EXPECT_EQ(i.modulos->currentText(), QStringLiteral("INTERMEDIO 1"));
    EXPECT_EQ(i.profesores->currentText(), QStringLiteral("MARY SMITH"));

    // A schedule the catalogue lacks and a teacher who left are not in the
    // lists: their first entries, the module still his own.
    conn().exec(QStringLiteral("UPDATE academia SET bdhcom = 99, bdpcom = 13 WHERE bdcred = ?"), {kAna});
    credencial(w, kAna);
    EXPECT_EQ(w.horarios->currentText(), QStringLiteral("LUN-VIE 08:00-10:00"));
    EXPECT_EQ(w.profesores->currentText(), QStringLiteral("ROBERTO DIAZ"));
    EXPECT_EQ(w.modulos->currentText(), QStringLiteral("EXCEL"));
}

TEST_P(FrmCapturaTest, SaveRecordsThenPrintsTheCardAndClearsForTheNextStudent) {
    frmcapturacalindiv w;
    credencial(w, kAna);
    calificar(w, QStringLiteral("7"));
    w.label12->setDate(QDate(2012, 11, 5));
    w.label13->setDate(QDate(2012, 12, 14));
    // The lookup has closed the connection; the save reopens it, and the round trips are counted
    // from that reopening.
    ASSERT_FALSE(cnConexion.isOpen());  // the lookup closed it
    w.Command2_Click();
    if (isPg()) {
        // Counted from its opening by the save: the start-up and the save.
        EXPECT_LE(cnConexion.roundTrips(), 4);
    }
    EXPECT_EQ(ui.script.texts(), QStringList{kSeRegistroCalificacion});
    EXPECT_EQ(ui.script.messages.value(0).title, QStringLiteral("KELBA"));
    // Reads back every column the save writes, including the session's user and workstation
    // fields.
    const db::Recordset r = conn().query(
        QStringLiteral("SELECT bdhcom, bdpcom, bdfini, bdffin, bdcali, bdclas, bdmodu, bdusua, bdpc, bdip FROM califica "
                       "WHERE bdcred = ?"),
        {kAna});
    ASSERT_EQ(r.recordCount(), 1);
    EXPECT_EQ(r.toInt(QStringLiteral("bdhcom")), kHorario);
    EXPECT_EQ(r.toInt(QStringLiteral("bdpcom")), kProfesorCompu);
    EXPECT_EQ(r.date(QStringLiteral("bdfini")), QDate(2012, 11, 5));
    EXPECT_EQ(r.date(QStringLiteral("bdffin")), QDate(2012, 12, 14));
    EXPECT_EQ(CalificacionDeValor(r.field(QStringLiteral("bdcali")))->texto(), QStringLiteral("7.0"));
    EXPECT_EQ(r.text(QStringLiteral("bdclas")), kOrdinario);
    EXPECT_EQ(r.toInt(QStringLiteral("bdmodu")), kModulo);
    EXPECT_EQ(r.toInt(QStringLiteral("bdusua")), 500);
    EXPECT_EQ(r.text(QStringLiteral("bdpc")), QStringLiteral("CAJA-1"));
    EXPECT_EQ(r.text(QStringLiteral("bdip")), QStringLiteral("10.0.0.7"));

    // The capture's card: the campus on the first line, no second line, the
    // teacher's title trimmed, the director's as stored, " 7 " under CLAVE.
    ASSERT_EQ(impresora->count(), 1);
    const QStringList t = textos(impresora->lastPage(), 21590);
    EXPECT_EQ(t.value(0), QStringLiteral("c|0|COURIER 11|INSTITUTO VELMORA PLANTEL CENTRO"));
    EXPECT_EQ(t.value(1), QStringLiteral("c|1000|ARIAL 10|Boleta de Calificaciones"));
    // No text sits at height 400, so the card has no second heading line.
    EXPECT_TRUE(t.filter(QStringLiteral("|400|")).isEmpty());
    EXPECT_TRUE(t.contains(QStringLiteral("4100|1700|ARIAL 10|120601A01")));
    EXPECT_TRUE(t.contains(QStringLiteral("4100|2100|ARIAL 10|RUIZ SOTO ANA")));
    EXPECT_TRUE(t.contains(QStringLiteral("4100|2500|ARIAL 10|COMPUTACION ADMINISTRATIVA")));
    EXPECT_TRUE(t.contains(QStringLiteral("15700|2500|ARIAL 10|28/01/2013")));
    // The module key, 7 for WINDOWS, is printed with one space on each side; the teacher's stored
    // title ' Ing. ' is trimmed and followed by two spaces.
    EXPECT_TRUE(t.contains(QStringLiteral("1200|4300|ARIAL 10| 7 ")));
    EXPECT_TRUE(t.contains(QStringLiteral("12600|4300|ARIAL 10|7.0")));
    EXPECT_TRUE(t.contains(QStringLiteral("11200|4800|ARIAL 10|SIETE PUNTO CERO")));
    EXPECT_TRUE(t.contains(QStringLiteral("1700|7200|ARIAL 10|Ing.  ROBERTO DIAZ")));
    EXPECT_TRUE(t.contains(QStringLiteral("10700|7200|ARIAL 10| Lic.   LAURA MENDEZ")));

    // Ready for the next student.
    EXPECT_TRUE(w.Text1->isEnabled());
    EXPECT_TRUE(w.Text1->text().isEmpty());
    EXPECT_TRUE(w.Text3->text().isEmpty());
    EXPECT_TRUE(w.lblnomb->text().isEmpty());
    EXPECT_FALSE(w.Command2->isEnabled());
    EXPECT_TRUE(w.credencialAceptada().isEmpty());
    // The pickers keep their period for the next grade of the group.
    EXPECT_EQ(w.label12->date(), QDate(2012, 11, 5));

    // The same grade again: one row, a second card, a second message.
    credencial(w, kAna);
    calificar(w, QStringLiteral("7.0"));
    w.Command2_Click();
    EXPECT_EQ(filasAna(), 1);
    EXPECT_EQ(impresora->count(), 2);
    EXPECT_EQ(ui.script.texts(), (QStringList{kSeRegistroCalificacion, kSeRegistroCalificacion}));
    // A make-up exam of the same group is a grade of its own.
    credencial(w, kAna);
    calificar(w, QStringLiteral("7"));
    w.claseexamen->setCurrentText(kExtraordinario);
    w.Command2_Click();
    EXPECT_EQ(filasAna(), 2);
}

TEST_P(FrmCapturaTest, TheChosenEntrysNumbersAreRecordedAndTheDirectorIsReadAtEverySave) {
    // A second computing teacher of this campus who shares the name of
    // another campus's teacher: the entry chosen is the one recorded.
    conn().exec(QStringLiteral("UPDATE personal SET bdplan = 1 WHERE bdno = ?"), {kHomonimo});
    frmcapturacalindiv w;
    credencial(w, kAna);
    ASSERT_EQ(w.profesores->count(), 2);
    w.profesores->setCurrentIndex(1);
    ASSERT_EQ(w.profesores->currentText(), QStringLiteral("ROBERTO DIAZ"));
    w.modulos->setCurrentIndex(w.modulos->findText(QStringLiteral("EXCEL")));
    calificar(w, QStringLiteral("6"));
    w.Command2_Click();
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT bdpcom FROM califica WHERE bdcred = ?"), {kAna}).toInt(), kHomonimo);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT bdmodu FROM califica WHERE bdcred = ?"), {kAna}).toInt(), 12);
    QStringList t = textos(impresora->lastPage(), 21590);
    EXPECT_TRUE(t.contains(QStringLiteral("1700|7200|ARIAL 10|Prof.  ROBERTO DIAZ")));
    // The card prints this teacher's own title and the EXCEL key, 12.
    EXPECT_TRUE(t.contains(QStringLiteral("1200|4300|ARIAL 10| 12 ")));

    // The director left meanwhile: the next card signs with two blanks.
    conn().exec(QStringLiteral("UPDATE personal SET bdstat = 0 WHERE bdno = 20"));
    credencial(w, kLuis);
    calificar(w, QStringLiteral("6"));
    w.Command2_Click();
    t = textos(impresora->lastPage(), 21590);
    EXPECT_TRUE(t.contains(QStringLiteral("10700|7200|ARIAL 10|  ")));
    EXPECT_FALSE(t.filter(QStringLiteral("LAURA")).size());

    // An empty teacher list records nothing.
    conn().exec(QStringLiteral("UPDATE personal SET bdstat = 0 WHERE bdpues = 7"));
    credencial(w, kSinFicha);
    calificar(w, QStringLiteral("6"));
    ui.script.clear();
    w.Command2_Click();
    EXPECT_EQ(ui.script.texts(), QStringList{kFaltaGrupoCaptura});
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM califica WHERE bdcred = ?"), {kSinFicha}).toInt(), 0);
}

TEST_P(FrmCapturaTest, AModuleScheduleOrTeacherDeletedAfterTheListsFilledIsRefusedAndNothingStored) {
    // Deleted at another workstation after the credential filled the lists;
    // the list whose entry went, and that entry's number.
    struct Caso {
        Programa programa;
        QStringList borrar;
        QStringList reponer;
        QString mensaje;
        QComboBox* CapturaIndividual::*lista;
        int numero;
    };
    const QString tras = QStringLiteral(" en el catálogo; no se grabó la calificación. Elige de nuevo en las listas.");
    const QString horario = QStringLiteral("INSERT INTO horarios (bdno, bdhora) VALUES (5, 'LUN-VIE 08:00-10:00')");
    const QList<Caso> casos{
        {Programa::Computacion, {QStringLiteral("DELETE FROM modulos WHERE bdno = 7")},
         {QStringLiteral("INSERT INTO modulos (bdno, bdmodu) VALUES (7, 'WINDOWS')")},
         QStringLiteral("El módulo elegido ya no existe") + tras, &CapturaIndividual::modulos, kModulo},
        {Programa::Computacion, {QStringLiteral("DELETE FROM horarios WHERE bdno = 5")}, {horario},
         QStringLiteral("El horario elegido ya no existe") + tras, &CapturaIndividual::horarios, kHorario},
        {Programa::Computacion, {QStringLiteral("DELETE FROM personal WHERE bdno = 11")},
         {QStringLiteral("INSERT INTO personal (bdno, bdnomb, bdpues, bdplan, bdstat, bdtitu) VALUES "
                         "(11, 'ROBERTO DIAZ', 7, 1, 1, ' Ing. ')")},
         QStringLiteral("El profesor elegido ya no existe") + tras, &CapturaIndividual::profesores, kProfesorCompu},
        {Programa::Ingles, {QStringLiteral("DELETE FROM niving WHERE bdno = 3")},
         {QStringLiteral("INSERT INTO niving (bdno, bdnivi) VALUES (3, 'BASICO 3')")},
         QStringLiteral("El nivel elegido ya no existe") + tras, &CapturaIndividual::modulos, kNivel},
        {Programa::Ingles,
         {QStringLiteral("DELETE FROM horarios WHERE bdno = 5"), QStringLiteral("DELETE FROM personal WHERE bdno = 12")},
         {horario, QStringLiteral("INSERT INTO personal (bdno, bdnomb, bdpues, bdplan, bdstat, bdtitu) VALUES "
                                  "(12, 'MARY SMITH', 6, 1, 1, 'Teacher')")},
         QStringLiteral("El horario y el profesor elegidos ya no existen") + tras, &CapturaIndividual::horarios, kHorario},
    };
    for (const Caso& c : casos) {
        const bool ingles = c.programa == Programa::Ingles;
        // Each case builds a fresh window of its program behind the shared CapturaIndividual base.
        std::unique_ptr<CapturaIndividual> w;
        if (ingles) w = std::make_unique<frmcapturaindiving>();
        else w = std::make_unique<frmcapturacalindiv>();
        const QString cred = ingles ? kLuis : kAna;
        credencial(*w, cred);
        calificar(*w, QStringLiteral("8"));
        // The deletions run after the lists are filled, as a change made at another workstation
        // would.
        for (const QString& sql : c.borrar) conn().exec(sql);
        ui.script.clear();
        w->Command2_Click();
        EXPECT_EQ(ui.script.texts(), QStringList{c.mensaje});
        EXPECT_EQ(ui.script.messages.value(0).title, QStringLiteral("Atención"));
        // filas counts the rows in the grade table of the case's program.
        EXPECT_EQ(filas(TablaDe(c.programa)), 0) << c.mensaje.toStdString();
        EXPECT_EQ(impresora->count(), 0);
        // The student stays; the lists offer only what the catalogues hold now.
        EXPECT_EQ(w->credencialAceptada(), cred);
        EXPECT_TRUE(w->Command2->isEnabled());
        // The member pointer reaches the affected combo; its missing data shows the lists were
        // refilled from the catalogues after the refusal.
        const QComboBox* lista = (*w).*c.lista;
        EXPECT_EQ(lista->findData(c.numero), -1) << c.mensaje.toStdString();
        // Restoring the deleted rows lets the next case start from full catalogues.
        for (const QString& sql : c.reponer) conn().exec(sql);
    }
}

TEST_P(FrmCapturaTest, AFailedPrintSaysTheGradeIsRecordedAndLetsItPrintAgain) {
    frmcapturaindiving w;
    credencial(w, kLuis);
    calificar(w, QStringLiteral("9.5"));
    // With the printer not ready, the grade is still stored, nothing is printed, and a single
    // message joins the recorded grade, the print error and the resend offer.
    impresora->notReady = true;
    ui.script.queueAnswer(ui::Answer::Cancel);  // not sent again at the message
    w.Command2_Click();
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM calificaing")).toInt(), 1);
    EXPECT_EQ(impresora->count(), 0);
    ASSERT_EQ(ui.script.messages.size(), 1);
    EXPECT_EQ(ui.script.texts()[0],
              cashier::TextoNoSeImprimio(kCalificacionRegistrada, QStringLiteral("la boleta"),
                                         print::PrinterNotReady(QStringLiteral("impresora fuera de línea")).mensaje()) +
                  cashier::kOfrecerReenvio);
    EXPECT_FALSE(ui.script.texts().contains(kSeRegistroCalificacion));
    // The window stays: the same button prints the card, recording nothing twice.
    EXPECT_FALSE(w.Text1->isEnabled());
    ui.script.clear();
    w.Command2_Click();
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM calificaing")).toInt(), 1);
    ASSERT_EQ(impresora->count(), 1);
    EXPECT_EQ(ui.script.texts(), QStringList{kSeRegistroCalificacion});
    const QStringList t = textos(impresora->lastPage(), 21590);
    // The English card uses its own heading and level label, the level key padded as " 3 ", and
    // the teacher's title as stored.
    EXPECT_TRUE(t.contains(QStringLiteral("c|1000|ARIAL 10|Boleta de Calificaciones de Ingles")));
    EXPECT_TRUE(t.contains(QStringLiteral("4700|3600|ARIAL 10|NIVEL DE INGLES")));
    EXPECT_TRUE(t.contains(QStringLiteral("1200|4300|ARIAL 10| 3 ")));
    EXPECT_TRUE(t.contains(QStringLiteral("1700|7200|ARIAL 10|Teacher  MARY SMITH")));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT bdnivi FROM calificaing")).toInt(), kNivel);
}

TEST_P(FrmCapturaTest, OnlyTheRolesTheMenuGivesMayRecord) {
    // User 27 as cashier, and user 500 as coordinator or as products, are each refused before
    // anything is written.
    for (const auto& [usuario, puesto] :
         std::initializer_list<std::pair<int, Rol>>{{27, rol::kCajero}, {500, rol::kCoordinador}, {500, rol::kProductos}}) {
        sesion().lngUsuario = usuario;
        sesion().intPuesto = puesto;
        frmcapturacalindiv w;
        credencial(w, kAna);
        calificar(w, QStringLiteral("8"));
        ui.script.clear();
        w.Command2_Click();
        EXPECT_EQ(ui.script.texts(), QStringList{kSinPermisoCaptura}) << usuario << "/" << puesto;
    }
    EXPECT_EQ(filasAna(), 0);
    EXPECT_EQ(impresora->count(), 0);
    // Permission depends on the user and role together: the cashier role is refused for user 27
    // above but allowed for user 500.
    EXPECT_TRUE(PuedeCapturarCalificaciones({.usuario = 27, .puesto = rol::kAdministrador}));
    EXPECT_TRUE(PuedeCapturarCalificaciones({.usuario = 500, .puesto = rol::kCajero}));
}
