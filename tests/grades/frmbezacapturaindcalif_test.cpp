// The beauty single-grade capture driven as its operator drives it: the
// campus and career refusals, the lists, the grade box, the six checks in
// their order, the save with its refusals and its duplicate, the card after
// a stored or recorded grade only, and the save's round trips.
#include "belleza_fixture.h"
#include "grades/alumnos_belleza.h"
#include "grades/boleta_belleza.h"
#include "grades/ventana_belleza.h"
#include "grades/captura.h"
#include "grades/frmbezacapturaindcalif.h"
#include "grades/frmcapturacalindiv.h"
#include "session/roles.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace kelba;
using namespace kelba::grades;

class FrmBezaCapturaTest : public test::BellezaBase {
protected:
    // Sets the credential box and calls the key handler with 13, the Enter code, so the lookup
    // runs as if the operator pressed Enter; the handler takes the key by reference, so it needs
    // an int variable rather than a literal.
    void credencial(frmBezaCapturaIndCalif& w, const QString& cred) {
        w.txtNumCred->setText(cred);
        int enter = 13;
        w.txtNumCred_KeyPress(enter);
    }
    // Puts the text in the grade box and calls the lost-focus handler directly, so formatting and
    // the range warning run without a shown window or typed keys.
    void calificar(frmBezaCapturaIndCalif& w, const QString& texto) {
        w.txtCalificacion->setText(texto);
        w.txtCalificacion_LostFocus();
    }
    // Selects by visible text; a text missing from the list makes findText give -1, which leaves
    // the combo with nothing selected.
    static void elegir(QComboBox* c, const QString& texto) { c->setCurrentIndex(c->findText(texto)); }
    // A complete capture of Rosa's CORTE BASICO grade.
    void completa(frmBezaCapturaIndCalif& w, const QString& nota = QStringLiteral("8.5")) {
        credencial(w, kBella);
        elegir(w.cbbModulo, QStringLiteral("CORTE BASICO"));
        calificar(w, nota);
        elegir(w.cbbHorario, QStringLiteral("MAR-JUE 16:00-18:00"));
        elegir(w.cbbProfesor, QStringLiteral("SOFIA BELTRAN"));
        // The start date is before the end date, so the date check passes; setting both dates here
        // also overrides the window's default of the last 30 days.
        w.dtpFechaIni->setDate(QDate(2012, 12, 3));
        w.dtpFechaFin->setDate(QDate(2013, 1, 18));
    }
    // The recorder captures each page the window sends to print for the test's lifetime: count()
    // and lastPage() read what was printed, and notReady makes the next print fail.
    print::ScopedRecorder impresora;
};
KELBA_DB_TEST_SUITE(FrmBezaCapturaTest);

TEST_P(FrmBezaCapturaTest, OnlyABeautyStudentOfTheCampusIsShown) {
    // Ana studies computing only; a campus-2 beauty student is refused by the campus rule.
    bella(QStringLiteral("140201A01"), 2, QStringLiteral("OTRA"), QStringLiteral("X"), QStringLiteral("Y"), 2);
    bella(QStringLiteral("140101E01"), 2, QStringLiteral("SIN"), QStringLiteral("X"), QStringLiteral("Y"), 1, 77);
    frmBezaCapturaIndCalif w;
    // A new window has its grade frame closed, a period running from 30 days before kHoy to kHoy,
    // and no module selected.
    EXPECT_FALSE(w.fraCalif->isEnabled());
    EXPECT_EQ(w.dtpFechaIni->date(), kHoy.addDays(-30));
    EXPECT_EQ(w.dtpFechaFin->date(), kHoy);
    EXPECT_EQ(w.cbbModulo->currentIndex(), -1);
    // Each of these three credentials is refused with the same single message titled KELBA; the
    // typed credential stays in the box and the grade frame stays closed.
    for (const QString& cred : {kAna, QStringLiteral("140101E01"), QStringLiteral("999999Z99")}) {
        ui.script.clear();
        credencial(w, cred);
        EXPECT_EQ(ui.script.texts(), QStringList{kNoAsignadoBelleza}) << cred.toStdString();
        EXPECT_EQ(ui.script.messages.value(0).title, QStringLiteral("KELBA"));
        EXPECT_FALSE(w.fraCalif->isEnabled());
        EXPECT_EQ(w.txtNumCred->text(), cred);
    }
    ui.script.clear();
    // The campus-2 beauty student gets exactly one message, and it is a different one from the
    // no-beauty refusal.
    credencial(w, QStringLiteral("140201A01"));
    ASSERT_EQ(ui.script.messages.size(), 1);
    EXPECT_NE(ui.script.texts().value(0), kNoAsignadoBelleza);
    EXPECT_FALSE(w.fraCalif->isEnabled());

    ui.script.clear();
    // The lowercase credential is accepted with no message; the name and career fill in, the
    // credential box locks, the frame opens and the exam class starts on kOrdinario.
    credencial(w, QStringLiteral("140101a01"));
    EXPECT_TRUE(ui.script.texts().isEmpty());
    EXPECT_EQ(w.lblnomb->text(), QStringLiteral("LUNA MAR ROSA"));
    EXPECT_EQ(w.lblcarr->text(), QStringLiteral("ESTILISMO PROFESIONAL"));
    EXPECT_TRUE(w.fraCalif->isEnabled());
    EXPECT_FALSE(w.txtNumCred->isEnabled());
    EXPECT_EQ(w.claseexamen->currentText(), kOrdinario);
}

TEST_P(FrmBezaCapturaTest, TheGradeBoxFormatsWarnsAndRefusesWhatIsNoNumber) {
    frmBezaCapturaIndCalif w;
    credencial(w, kBella);
    // Pairs of the text written into the box and the text it holds after losing focus: one decimal
    // place is always shown, an empty or blank box becomes 0.0, and 12 is formatted here rather
    // than cleared.
    const struct {
        const char* escrito;
        const char* queda;
    } casos[] = {{".5", "0.5"}, {"9", "9.0"}, {"10", "10.0"}, {"", "0.0"}, {"  ", "0.0"}, {"12", "12.0"}};
    for (const auto& c : casos) {
        calificar(w, QString::fromLatin1(c.escrito));
        EXPECT_EQ(w.txtCalificacion->text(), QString::fromLatin1(c.queda)) << c.escrito;
    }
    // A text that is not a number raises a message naming what the box held, and the box is
    // emptied.
    for (const char* malo : {".", "1.2.3"}) {
        ui.script.clear();
        calificar(w, QString::fromLatin1(malo));
        // The box holds four characters: "1.2.3" is "1.2." in it.
        EXPECT_EQ(ui.script.texts(), QStringList{CalificacionNoNumerica(QString::fromLatin1(malo).left(4))}) << malo;
        EXPECT_TRUE(w.txtCalificacion->text().isEmpty()) << malo;
    }
    ui.script.clear();
    // A plain setText of 12, with no focus change, already raises the range warning, so the
    // warning is tied to the text changing.
    w.txtCalificacion->setText(QStringLiteral("12"));
    EXPECT_EQ(ui.script.texts(), QStringList{kRangoCalificacion});
    // A comma is a point; letters are no keys of the grade.
    int coma = ',', letra = 'a';
    // The key handler rewrites the key in place: a comma becomes '.', and a letter becomes 0,
    // which swallows it.
    w.txtCalificacion_KeyPress(coma);
    w.txtCalificacion_KeyPress(letra);
    EXPECT_EQ(coma, '.');
    EXPECT_EQ(letra, 0);
}

TEST_P(FrmBezaCapturaTest, TheSixChecksInTheirOrder) {
    frmBezaCapturaIndCalif w;
    credencial(w, kBella);
    // The exam class is blanked and both dates are made equal, so the third and sixth checks will
    // fail when their turn comes.
    w.claseexamen->setEditText(QString());
    w.dtpFechaIni->setDate(QDate(2013, 1, 18));
    w.dtpFechaFin->setDate(QDate(2013, 1, 18));
    struct Paso {
        QString mensaje;
        QString titulo;
        std::function<void()> arreglar;
    };
    // The steps are listed in the order the checks run; each fix only repairs the field its own
    // message names.
    const QList<Paso> pasos{
        {kSeleccioneMateria, QStringLiteral("Faltan Datos..."), [&] { elegir(w.cbbModulo, QStringLiteral("CORTE BASICO")); }},
        {kEscribaCalificacion, QStringLiteral("Faltan Datos..."), [&] { calificar(w, QStringLiteral("9")); }},
        {kSeleccioneClase, QStringLiteral("Faltan Datos..."), [&] { w.claseexamen->setEditText(kExtraordinario); }},
        {kSeleccioneHorario, QStringLiteral("Faltan Datos..."),
         [&] { elegir(w.cbbHorario, QStringLiteral("MAR-JUE 16:00-18:00")); }},
        {kSeleccioneCatedratico, QStringLiteral("Faltan Datos..."),
         [&] { elegir(w.cbbProfesor, QStringLiteral("NO ASIGNADO")); }},
        // Equal dates are refused too.
        {kFechasIncorrectas, QStringLiteral("Fechas incorrectas"), [&] { w.dtpFechaIni->setDate(QDate(2013, 1, 17)); }},
    };
    // On each pass the validation fails with exactly that step's message and title, the save is
    // clicked to show it writes nothing, and then only that field is fixed, so the next check
    // becomes the first to fail.
    for (const Paso& p : pasos) {
        ui.script.clear();
        EXPECT_FALSE(w.ValidarCaptura());
        EXPECT_EQ(ui.script.texts(), QStringList{p.mensaje});
        EXPECT_EQ(ui.script.messages.value(0).title, p.titulo);
        w.cmdGuardar_Click();
        p.arreglar();
    }
    // None of the six refused saves stored a row.
    EXPECT_EQ(filasBelleza(), 0);
    ui.script.clear();
    // With all six fields fixed, the validation passes without showing any message.
    EXPECT_TRUE(w.ValidarCaptura());
    EXPECT_TRUE(ui.script.texts().isEmpty());
}

TEST_P(FrmBezaCapturaTest, TheSaveStoresOnceRefusesTwelveAndReadsTheDirectorEachTime) {
    frmBezaCapturaIndCalif w;
    completa(w, QStringLiteral("12"));
    ui.script.clear();
    // The print button saves first; because the save refuses 12, nothing is printed and the
    // capture stays open for correction.
    w.cmdImprimir_Click();
    // Refused at the save: nothing written, nothing printed, the capture stays.
    EXPECT_EQ(ui.script.texts(), QStringList{kRangoCalificacion});
    EXPECT_EQ(filasBelleza(), 0);
    EXPECT_EQ(impresora->count(), 0);
    EXPECT_TRUE(w.fraCalif->isEnabled());

    calificar(w, QStringLiteral(".5"));
    // The surrounding spaces show that the exam class is trimmed before it is stored.
    w.claseexamen->setEditText(QStringLiteral(" ORDINARIO "));
    ui.script.clear();
    // The round-trip counter is read before the save so that the save's own queries can be
    // measured; the bound is asserted only on PostgreSQL.
    const qint64 antes = conn().roundTrips();
    EXPECT_EQ(w.GuardarCalificacion(), frmBezaCapturaIndCalif::Guardado::Grabada);
    if (isPg()) {
        EXPECT_LE(conn().roundTrips() - antes, 4);
    }
    EXPECT_EQ(ui.script.texts(), QStringList{kSeRegistroCalificacion});
    // Reads back every column the save writes, including the session's user and workstation
    // fields.
    const db::Recordset r = conn().query(QStringLiteral(
        "SELECT bdcred, bdHBeza, bdProfBeza, bdFini, bdFfin, bdCali, bdClas, bdModBeza, bdusua, bdpc, bdip FROM CalifBeza"));
    ASSERT_EQ(r.recordCount(), 1);
    EXPECT_EQ(r.value(0, 0).toString(), kBella);
    EXPECT_EQ(r.value(0, 1).toInt(), kHorarioBelleza);
    EXPECT_EQ(r.value(0, 2).toInt(), kEstilista);
    EXPECT_EQ(r.value(0, 3).toDate(), QDate(2012, 12, 3));
    EXPECT_EQ(r.value(0, 4).toDate(), QDate(2013, 1, 18));
    EXPECT_EQ(CalificacionDeValor(r.value(0, 5))->texto(), QStringLiteral("0.5"));
    EXPECT_EQ(r.value(0, 6).toString(), QStringLiteral("ORDINARIO"));  // stored trimmed
    EXPECT_EQ(r.value(0, 7).toInt(), kCorte);
    EXPECT_EQ(r.value(0, 8).toInt(), 500);
    EXPECT_EQ(r.value(0, 9).toString(), QStringLiteral("CAJA-1"));

    // The same grade again: the duplicate message, one row.
    ui.script.clear();
    // Saving the same data again returns YaExistia, shows the duplicate message under its own
    // title, and adds no row.
    EXPECT_EQ(w.GuardarCalificacion(), frmBezaCapturaIndCalif::Guardado::YaExistia);
    EXPECT_EQ(ui.script.texts(), QStringList{kCalificacionYaExiste});
    EXPECT_EQ(ui.script.messages.value(0).title, QStringLiteral("No se registro la calificación"));
    EXPECT_EQ(filasBelleza(), 1);

    // The director left: the next card signs with nobody, not with her.
    conn().exec(QStringLiteral("UPDATE personal SET bdstat = 0 WHERE bdno = 20"));
    ui.script.clear();
    // The print button meets the duplicate, says so, and still prints the grade already stored;
    // the director is read again at this print, so the now-inactive one is left out and her place
    // holds two blanks.
    w.cmdImprimir_Click();
    ASSERT_EQ(impresora->count(), 1);
    // Each text on the page comes back as x|y|font|text, with c in place of x for a centred line.
    const QStringList t = CalificacionesBase::textos(impresora->lastPage(), 21590);
    EXPECT_TRUE(t.contains(QStringLiteral("10700|7200|ARIAL 10|  "))) << t.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("1700|7200|ARIAL 10|Est.  SOFIA BELTRAN")));
    EXPECT_TRUE(t.contains(QStringLiteral("1200|4300|ARIAL 10| 3")));
    EXPECT_TRUE(t.contains(QStringLiteral("12600|4300|ARIAL 10|0.5")));
    // The grade is written out in words on the card as well as in figures.
    EXPECT_TRUE(t.contains(QStringLiteral("11200|4800|ARIAL 10|CERO PUNTO CINCO")));
    EXPECT_EQ(ui.script.texts(), (QStringList{kCalificacionYaExiste, kPrepareImpresora, kSeImprimioCalificacion}));
    // Back to waiting, the credential kept for the next subject.
    EXPECT_FALSE(w.fraCalif->isEnabled());
    EXPECT_EQ(w.txtNumCred->text(), kBella);
    EXPECT_TRUE(w.credencialMostrada().isEmpty());
}

TEST_P(FrmBezaCapturaTest, SaveAndPrintPrintsTheStoredGradeWithTheCampusDirector) {
    frmBezaCapturaIndCalif w;
    completa(w);
    ui.script.clear();
    w.cmdImprimir_Click();
    EXPECT_EQ(filasBelleza(), 1);
    ASSERT_EQ(impresora->count(), 1);
    const QStringList t = CalificacionesBase::textos(impresora->lastPage(), 21590);
    // The third text on the page is the beauty card's heading.
    EXPECT_EQ(t.value(2), QStringLiteral("c|1000|ARIAL 10|Boleta de Calificaciones de Alumnos de Belleza"));
    EXPECT_TRUE(t.contains(QStringLiteral("4100|1700|ARIAL 10|140101A01")));
    EXPECT_TRUE(t.contains(QStringLiteral("4100|2100|ARIAL 10|LUNA MAR ROSA")));
    // With the campus director active, the card signs with her title and name.
    EXPECT_TRUE(t.contains(QStringLiteral("10700|7200|ARIAL 10| Lic.   LAURA MENDEZ")));
    // A successful print shows three messages in order: recorded, prepare the printer, printed.
    EXPECT_EQ(ui.script.texts(), (QStringList{kSeRegistroCalificacion, kPrepareImpresora, kSeImprimioCalificacion}));

    // A printer that fails: the grade stays recorded, the failure is said.
    completa(w, QStringLiteral("9"));
    impresora->notReady = true;
    ui.script.clear();
    w.cmdImprimir_Click();
    EXPECT_EQ(filasBelleza(), 2);
    EXPECT_EQ(ui.script.texts(), (QStringList{kSeRegistroCalificacion, kPrepareImpresora, print::kImpresoraNoLista}));

    // A role the menu does not give the capture records and prints nothing.
    sesion().intPuesto = rol::kProductos;
    impresora->notReady = false;
    completa(w, QStringLiteral("7"));
    ui.script.clear();
    w.cmdImprimir_Click();
    EXPECT_EQ(ui.script.texts(), QStringList{kSinPermisoCaptura});
    EXPECT_EQ(filasBelleza(), 2);
    EXPECT_EQ(impresora->count(), 1);
}
