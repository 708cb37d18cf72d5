// The re-enrolment window driven through its controls and handlers: the
// look-up checks, the proposals, the checks before recording, the question,
// the receipt, what the window leaves for the next student, and a
// re-enrolment in doubt settled before the next and asked about after it.
#include "ciclo_fixture.h"
#include "core/caracteres.h"
#include "lifecycle/frmreingreso.h"
#include "platform/db/messages.h"
#include "platform/print/recorder.h"
#include "server/candado.h"
#include "session/dataaccess.h"
#include "widgets/marquesina.h"
#include "support/buscar.h"
#include "session/dudas_propias.h"
#include "support/dicho.h"
#include "support/duda_en_ventana.h"
#include "support/pregunta_repetir.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace kelba;
using namespace kelba::lifecycle;
using test::buscar;

class FrmReingresoTest : public test::CicloBase {
protected:
    static inline const QString kCred = QStringLiteral("110601A01");

    void SetUp() override {
        CicloBase::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        alumno(kCred);
        fila(kCred, 2012, 44);
        fila(kCred, 2012, 45);
        fila(kCred, 2012, 46, QStringLiteral("ABOC"), QDate(2012, 11, 20), QStringLiteral("FOLIO FINAL 9"));
    }

    // Year, week, and the button.
    void reingresar(frmreingreso& w, const QString& anio, const QString& semana) {
        w.cbianyo->setCurrentText(anio);
        w.txtisemana->setText(semana);
        w.btnreingreso_Click();
    }

    // His re-enrolment in week 6 of 2013, its answer lost with the server out
    // of reach and recorded there, the window still showing what it read.
    void reingresoEnDuda(frmreingreso& w) {
        test::GuardarSinSaber(conn(), ui.script,
                              {[&] { reingresar(w, QStringLiteral("2013"), QStringLiteral("6")); },
                               [&] { return cuenta(QStringLiteral("reingresos")); }, kReingresoEnDuda,
                               {QStringLiteral("el recibo")}, QStringLiteral("1")},
                              true);
    }
    static inline const QString kReingresoEnDuda = QStringLiteral("el reingreso de $500.00 del alumno 110601A01");

    print::ScopedRecorder impresora;
};
KELBA_DB_TEST_SUITE(FrmReingresoTest);

TEST_P(FrmReingresoTest, LookUpShowsTheStudentAndProposesTuitionYearAndNotice) {
    frmreingreso w;
    EXPECT_FALSE(w.btnreingreso->isEnabled());
    buscar(w, kCred);
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("El Alumno que reingresas tiene estatus BAJA DEFINITIVA")});
    EXPECT_EQ(ui.script.messages.value(0).title, QStringLiteral("KELBA"));
    EXPECT_EQ(w.lblnombre->text(), QStringLiteral("RUIZ SOTO ANA"));
    // A closed instalment (ABOC with its description) is no paid week.
    EXPECT_EQ(w.Label5->text(), QStringLiteral("2012-45"));
    EXPECT_EQ(w.txticoleg->text(), QStringLiteral("500"));
    ASSERT_EQ(w.cbianyo->count(), 3);
    EXPECT_EQ(w.cbianyo->itemText(0), QStringLiteral("2012"));
    EXPECT_EQ(w.cbianyo->itemText(2), QStringLiteral("2014"));
    EXPECT_EQ(w.cbianyo->currentText(), QStringLiteral("2013"));
    EXPECT_EQ(w.maraviso->texto(), QStringLiteral("<H 1>A V I S O<H 2> DEBE LAS 2 SEMANAS DE VACACIONES"));
    EXPECT_FALSE(w.cred->isEnabled());
    EXPECT_TRUE(w.btnreingreso->isEnabled());
}

TEST_P(FrmReingresoTest, RefusedLookUpsLeaveNothingToRecord) {
    // An open instalment is refused before the status is looked at.
    alumno(QStringLiteral("110601A02"));
    fila(QStringLiteral("110601A02"), 2012, 45);
    fila(QStringLiteral("110601A02"), 2012, 46, QStringLiteral("ABOC"));
    frmreingreso w;
    buscar(w, QStringLiteral("110601A02"));
    EXPECT_EQ(ui.script.texts(),
              QStringList{QStringLiteral("El Alumno cuenta con ABONO pendiente, No se realizará el reingreso")});
    EXPECT_TRUE(w.lblnombre->text().isEmpty());
    EXPECT_TRUE(w.cred->isEnabled());
    EXPECT_FALSE(w.btnreingreso->isEnabled());

    // A student found, then the window cleared: the button goes off with it.
    ui.script.clear();
    buscar(w, kCred);
    ASSERT_TRUE(w.btnreingreso->isEnabled());
    w.limpiar();
    EXPECT_FALSE(w.btnreingreso->isEnabled());
    EXPECT_TRUE(w.cred->isEnabled());
    EXPECT_TRUE(w.cred->text().isEmpty());
    EXPECT_EQ(w.Label5->text(), QStringLiteral("2012-45"));  // kept until the next look-up
    w.btnreingreso_Click();
    EXPECT_EQ(cuenta(QStringLiteral("cobros"), QStringLiteral("bdfcob = ?"), {kHoy}), 0);

    // An unknown credential clears what the last look-up showed.
    ui.script.clear();
    buscar(w, QStringLiteral("999999Z99"));
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("No se localizó la credencial")});
    EXPECT_EQ(ui.script.messages.value(0).title, QStringLiteral("Atención"));
    EXPECT_EQ(ui.script.messages.value(0).icon, ui::Icon::Information);
    EXPECT_TRUE(w.Label5->text().isEmpty());
    EXPECT_TRUE(w.maraviso->texto().isEmpty());
    EXPECT_FALSE(w.btnreingreso->isEnabled());

    // A student of another campus.
    ui.script.clear();
    alumno({QStringLiteral("110602A01"), 2});
    fila(QStringLiteral("110602A01"), 2012, 45);
    buscar(w, QStringLiteral("110602A01"));
    ASSERT_EQ(ui.script.messages.size(), 1);
    EXPECT_TRUE(ui.script.messages[0].text.startsWith(QStringLiteral("El alumno no pertenece al plantel actual")));
    EXPECT_FALSE(w.btnreingreso->isEnabled());

    // A student who never paid a counted week cannot come back this way.
    ui.script.clear();
    alumno(QStringLiteral("110601A03"));
    buscar(w, QStringLiteral("110601A03"));
    EXPECT_EQ(ui.script.texts().value(1),
              QStringLiteral("El alumno no tiene ninguna colegiatura pagada; no se puede hacer su reingreso."));
    EXPECT_FALSE(w.btnreingreso->isEnabled());
    EXPECT_TRUE(w.cred->isEnabled());
}

TEST_P(FrmReingresoTest, ACampusThatWorksWithEveryCampusFindsTheStudent) {
    sesion().intPlantelLibre = 1;
    alumno({QStringLiteral("110602A01"), 2});
    fila(QStringLiteral("110602A01"), 2012, 45);
    frmreingreso w;
    buscar(w, QStringLiteral("110602A01"));
    EXPECT_TRUE(w.btnreingreso->isEnabled());
}

TEST_P(FrmReingresoTest, RecordingPrintsTheReceiptAfterTheCommitAndClearsTheWindow) {
    conn().exec(QStringLiteral("UPDATE folios SET bdfoli0 = 1530 WHERE bdplan = 1"));
    frmreingreso w;
    buscar(w, kCred);
    ui.script.clear();
    w.Text2->setText(QStringLiteral("REGRESA O'HARA"));
    reingresar(w, QStringLiteral("2013"), QStringLiteral("6"));
    EXPECT_EQ(ui.script.texts(), (QStringList{QStringLiteral("¿Desea Reingresar al alumno?"),
                                              QStringLiteral("El alumno fue REINGRESADO correctamente")}));
    EXPECT_EQ(ui.script.messages.value(0).title, QStringLiteral("Reingresar"));
    EXPECT_EQ(ui.script.messages.value(0).buttons, ui::Buttons::YesNo);
    EXPECT_EQ(ui.script.messages.value(0).icon, ui::Icon::Question);

    ASSERT_EQ(impresora->count(), 1);
    const print::Page& p = impresora->lastPage();
    const print::TextItem* folio = p.find(QStringLiteral("Folio: 1531"));
    ASSERT_NE(folio, nullptr);
    EXPECT_DOUBLE_EQ(folio->cells.x(), 20);
    EXPECT_NE(p.find(QStringLiteral("Credencial: 110601A01")), nullptr);
    EXPECT_NE(p.find(QStringLiteral("RUIZ SOTO ANA")), nullptr);
    EXPECT_NE(p.find(QStringLiteral("$431.03")), nullptr);
    EXPECT_NE(p.find(QStringLiteral("Le atendio: ANA CAJERA")), nullptr);

    EXPECT_EQ(cuenta(QStringLiteral("cobros"), QStringLiteral("bdfoli = 1531 AND bdcome = 'C' AND bdspag = 6 AND bdavig = 2013 "
                                                              "AND bddesc = ?"),
                     {QStringLiteral("REGRESA O'HARA")}),
              1);
    EXPECT_EQ(cuenta(QStringLiteral("reingresos"), QStringLiteral("bdsant = '2012-45' AND bddesc = ?"),
                     {QStringLiteral("REGRESA O'HARA")}),
              1);
    EXPECT_EQ(cuenta(QStringLiteral("academia"), QStringLiteral("bdcred = ? AND bdfrin = ?"), {kCred, inicioSemana(2013, 6)}), 1);
    EXPECT_EQ(candado(), 1);

    // Ready for the next student.
    EXPECT_TRUE(w.cred->isEnabled());
    EXPECT_TRUE(w.cred->text().isEmpty());
    EXPECT_TRUE(w.lblnombre->text().isEmpty());
    EXPECT_TRUE(w.txticoleg->text().isEmpty());
    EXPECT_TRUE(w.txtisemana->text().isEmpty());
    EXPECT_FALSE(w.btnreingreso->isEnabled());
}

TEST_P(FrmReingresoTest, AdviserAndPartialPayment) {
    frmreingreso w;
    buscar(w, kCred);
    w.Option2->click();
    EXPECT_FALSE(w.Text1->isHidden());
    w.Text1->setText(QStringLiteral("LIC. MARIA O'HARA"));
    w.optAbono->click();
    EXPECT_FALSE(w.txtiAbono->parentWidget()->isHidden());
    // An ABONO needs its amount.
    reingresar(w, QStringLiteral("2013"), QStringLiteral("6"));
    EXPECT_EQ(ui.script.texts().last(), QStringLiteral("El importe del ABONO no debes dejarlo en blanco o con Cero(0)"));
    EXPECT_EQ(cuenta(QStringLiteral("cobros"), QStringLiteral("bdcome = 'ABOC' AND bddesc IS NULL")), 0);
    w.txtiAbono->setText(QStringLiteral("200"));
    w.btnreingreso_Click();
    EXPECT_EQ(cuenta(QStringLiteral("cobros"),
                     QStringLiteral("bdcome = 'ABOC' AND bdimpc = 200 AND bdfoli = 1 AND bdserie = 'folioIns'")),
              1);
    EXPECT_EQ(contador(QStringLiteral("folioIns")), 1);
    EXPECT_EQ(cuenta(QStringLiteral("reingresos"), QStringLiteral("bdtipo = 1 AND bdases = ? AND bdimpc = 500"),
                     {QStringLiteral("LIC. MARIA O'HARA")}),
              1);
    ASSERT_EQ(impresora->count(), 1);
    EXPECT_NE(impresora->lastPage().find(QStringLiteral("$172.41")), nullptr);

    // MARKETING hides the adviser field and sets it.
    w.Option3->click();
    EXPECT_TRUE(w.Text1->isHidden());
    EXPECT_EQ(w.Text1->text(), QStringLiteral("RECUPERACION"));
    w.Option1->click();
    EXPECT_EQ(w.Text1->text(), QStringLiteral("ESCUELA"));
    w.OptJus->click();
    EXPECT_TRUE(w.txtiAbono->parentWidget()->isHidden());
    EXPECT_EQ(w.txtiAbono->text(), QStringLiteral("200"));
}

TEST_P(FrmReingresoTest, AJustificationPrintsNothing) {
    frmreingreso w;
    buscar(w, kCred);
    ui.script.clear();
    w.OptJus->click();
    reingresar(w, QStringLiteral("2013"), QStringLiteral("6"));
    EXPECT_EQ(ui.script.texts().last(), QStringLiteral("Se realizó el reingreso satisfactoriamente de tipo Justificacion"));
    EXPECT_EQ(ui.script.messages.last().title, QStringLiteral("KELBA"));
    EXPECT_EQ(impresora->count(), 0);
    EXPECT_EQ(cuenta(QStringLiteral("cobros"), QStringLiteral("bdcome = 'JUSTIF' AND bdfoli = 0")), 1);
    EXPECT_EQ(cuenta(QStringLiteral("reingresos")), 0);
    EXPECT_EQ(contador(QStringLiteral("bdfoli0")), 0);
}

TEST_P(FrmReingresoTest, NoWritesNothingAndLeavesTheCampusFree) {
    frmreingreso w;
    buscar(w, kCred);
    ui.script.clear();
    ui.script.queueAnswer(ui::Answer::No);
    reingresar(w, QStringLiteral("2013"), QStringLiteral("6"));
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("¿Desea Reingresar al alumno?")});
    EXPECT_EQ(cuenta(QStringLiteral("cobros"), QStringLiteral("bdfcob = ?"), {kHoy}), 0);
    EXPECT_EQ(cuenta(QStringLiteral("reingresos")), 0);
    EXPECT_EQ(cuenta(QStringLiteral("academia"), QStringLiteral("bdscom = 4")), 1);
    EXPECT_EQ(contador(QStringLiteral("bdfoli0")), 0);
    EXPECT_EQ(candado(), 1);
    EXPECT_EQ(impresora->count(), 0);
    EXPECT_TRUE(w.cred->isEnabled());
    EXPECT_FALSE(w.btnreingreso->isEnabled());
}

// What was typed and the screen cannot show (the description, the adviser) is
// refused in the save's words before the question: nothing asked, locked or
// written, the student and the capture kept.
TEST_P(FrmReingresoTest, TextsTheScreenCannotShowAreRefusedBeforeTheQuestion) {
    const struct {
        const char* que;
        bool asesor;
        QString texto;
        QString negativa;
    } casos[] = {
        {"a direction mark in the description", false, QString::fromUcs4(U"REGRESA\u200E"),
         QStringLiteral("Descripción: tiene el carácter invisible U+200E (de control o de formato), que la pantalla no "
                        "muestra y que cambiaría lo que se imprime: bórrelo. No se grabó nada.")},
        {"a code the tables do not know in the adviser", true, QString::fromUcs4(U"LIC. MARIA \U0001FAF9"),
         QStringLiteral("Asesor: tiene el carácter U+1FAF9, que no conocen las tablas de caracteres de este programa "
                        "(Unicode %1): puede ser de una versión de Unicode más nueva o un código que aún no tiene "
                        "carácter, y el programa no puede saber cómo se ve ni cómo se imprimiría: bórrelo. No se grabó "
                        "nada.")
             .arg(VersionUnicode())},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        frmreingreso w;
        buscar(w, kCred);
        ui.script.clear();
        if (c.asesor) {
            w.Option2->click();
            w.Text1->setText(c.texto);
        } else {
            w.Text2->setText(c.texto);
        }
        reingresar(w, QStringLiteral("2013"), QStringLiteral("6"));
        EXPECT_EQ(ui.script.texts(), QStringList{c.negativa});
        EXPECT_EQ(ui.script.messages.value(0).title, QStringLiteral("¡Error!"));
        EXPECT_EQ(cuenta(QStringLiteral("cobros"), QStringLiteral("bdfcob = ?"), {kHoy}), 0);
        EXPECT_EQ(cuenta(QStringLiteral("reingresos")), 0);
        EXPECT_EQ(candado(), 1);
        EXPECT_EQ(impresora->count(), 0);
        EXPECT_EQ(w.lblnombre->text(), QStringLiteral("RUIZ SOTO ANA"));
        EXPECT_EQ((c.asesor ? w.Text1 : w.Text2)->text(), c.texto);
    }
}

TEST_P(FrmReingresoTest, TheWeekIsCheckedBeforeTheQuestion) {
    frmreingreso w;
    buscar(w, kCred);
    struct Caso {
        const char* anio;
        const char* semana;
        const char* mensaje;
        bool vaciaLaSemana;  // a week refused against the calendar or the order is erased
    };
    const Caso casos[] = {
        {"2013", "", "La Colegiatura y Semana no debes dejarla en blanco o con Cero(0)", true},
        {"2013", "0", "La Colegiatura y Semana no debes dejarla en blanco o con Cero(0)", false},
        {"2013", "53", "No es valido el numero de semana con el año verificalo", true},
        {"2012", "45", "La ultima semana que pago no puede ser Mayor a la semana de Reingreso", true},
        {"2012", "30", "La ultima semana que pago no puede ser Mayor a la semana de Reingreso", true},
    };
    for (const Caso& c : casos) {
        ui.script.clear();
        reingresar(w, QString::fromLatin1(c.anio), QString::fromLatin1(c.semana));
        EXPECT_EQ(ui.script.texts(), QStringList{QString::fromUtf8(c.mensaje)}) << c.anio << "-" << c.semana;
        EXPECT_EQ(w.txtisemana->text().isEmpty(), c.vaciaLaSemana) << c.anio << "-" << c.semana;
    }
    ui.script.clear();
    w.txticoleg->clear();
    reingresar(w, QStringLiteral("2013"), QStringLiteral("6"));
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("La Colegiatura y Semana no debes dejarla en blanco o con Cero(0)")});
    EXPECT_EQ(cuenta(QStringLiteral("cobros"), QStringLiteral("bdfcob = ?"), {kHoy}), 0);
    // Week 46 of the last paid year passes.
    ui.script.clear();
    w.txticoleg->setText(QStringLiteral("450"));
    reingresar(w, QStringLiteral("2012"), QStringLiteral("46"));
    EXPECT_EQ(ui.script.texts().last(), QStringLiteral("El alumno fue REINGRESADO correctamente"));
}

TEST_P(FrmReingresoTest, TheCalendarDecidesTheWeek) {
    // Week 53 of 2005 is refused even where the calendar has it; a year
    // without calendar has no valid week.
    test::semanas(conn(), 2005, inicioAnio(2005), 53);
    EXPECT_FALSE(InicioSemanaReingreso(conn(), {2005, 53}).has_value());
    EXPECT_EQ(InicioSemanaReingreso(conn(), {2005, 52}), inicioSemana(2005, 52));
    EXPECT_FALSE(InicioSemanaReingreso(conn(), {2020, 3}).has_value());
    QList<db::StatementResult> junto;
    EXPECT_FALSE(InicioSemanaReingreso(conn(), {2020, 3}, {{QStringLiteral("SELECT 7"), {}}}, &junto).has_value());
    ASSERT_EQ(junto.size(), 1);
    EXPECT_EQ(junto[0].rows.value(0, 0).toInt(), 7);
}

TEST_P(FrmReingresoTest, ThePressOfTheButtonTakesAtMostFourRoundTrips) {
    frmreingreso w;
    buscar(w, kCred);
    w.cbianyo->setCurrentText(QStringLiteral("2013"));
    w.txtisemana->setText(QStringLiteral("6"));
    const qint64 antes = cnConexion.roundTrips();
    w.btnreingreso_Click();
    ASSERT_EQ(cuenta(QStringLiteral("cobros"), QStringLiteral("bdfcob = ?"), {kHoy}), 1);
    // PostgreSQL: the week with the folio types, then the recording with the
    // campus lock in one flight and its commit.
    if (isPg()) {
        EXPECT_LE(cnConexion.roundTrips() - antes, 4);
    }
}

TEST_P(FrmReingresoTest, APrinterFailureAfterTheCommitSaysTheStudentWasReEnrolled) {
    impresora->notReady = true;
    frmreingreso w;
    buscar(w, kCred);
    ui.script.clear();
    ui.script.queueAnswer(ui::Answer::Yes);
    ui.script.queueAnswer(ui::Answer::Cancel);  // not sent again at the message
    reingresar(w, QStringLiteral("2013"), QStringLiteral("6"));
    ASSERT_EQ(ui.script.messages.size(), 2);
    EXPECT_TRUE(ui.script.messages[1].text.startsWith(
        QStringLiteral("El alumno fue REINGRESADO correctamente con el folio 1, pero no se imprimió el recibo")))
        << ui.script.messages[1].text.toStdString();
    EXPECT_EQ(cuenta(QStringLiteral("cobros"), QStringLiteral("bdfcob = ?"), {kHoy}), 1);
    EXPECT_FALSE(w.btnreingreso->isEnabled());
}

TEST_P(FrmReingresoTest, ABusyCampusIsRefusedWithNothingWritten) {
    auto otra = openAnother();
    ASSERT_TRUE(otra);
    server::tomarCandado(*otra, 1, QStringLiteral("9@CAJA-9"), 1000);
    frmreingreso w;
    buscar(w, kCred);
    shortLockWait(600);
    AbrirConexion();
    ui.script.clear();
    reingresar(w, QStringLiteral("2013"), QStringLiteral("6"));
    ASSERT_EQ(ui.script.messages.size(), 2);
    EXPECT_TRUE(ui.script.messages[1].text.endsWith(QStringLiteral("No se grabó nada."))) << ui.script.messages[1].text.toStdString();
    EXPECT_EQ(cuenta(QStringLiteral("cobros"), QStringLiteral("bdfcob = ?"), {kHoy}), 0);
    EXPECT_EQ(impresora->count(), 0);
    // The capture stays for another try.
    EXPECT_TRUE(w.btnreingreso->isEnabled());
}

// The rows of a cancelled receipt paid nothing: the last paid week steps over them.
TEST_P(FrmReingresoTest, ACancelledReceiptIsNoPaidWeek) {
    fila(kCred, 2012, 47, QStringLiteral("CANCEL"), QDate(2012, 11, 26));
    frmreingreso w;
    buscar(w, kCred);
    EXPECT_EQ(w.Label5->text(), QStringLiteral("2012-45"));
    AbrirConexion();
    const std::optional<AlumnoReingreso> a = LeerAlumnoReingreso(cnConexion, kCred);
    ASSERT_TRUE(a);
    ASSERT_FALSE(a->ultimas.isEmpty());
    EXPECT_EQ(a->ultimas.last(), (SemanaAnio{2012, 45}));
}

// Three windows looked the student up; the first re-enrols him in week 6.
// The same week at the second is refused as paid, another week at the third
// as a standing that moved: nothing written, the campus free, the windows
// cleared for a new look-up.
TEST_P(FrmReingresoTest, TwoReEnrolmentsOfOneStudentFromStaleLookUps) {
    frmreingreso a, b, c;
    for (frmreingreso* w : {&a, &b, &c}) buscar(*w, kCred);
    reingresar(a, QStringLiteral("2013"), QStringLiteral("6"));
    ASSERT_EQ(ui.script.texts().last(), QStringLiteral("El alumno fue REINGRESADO correctamente"));
    const struct {
        frmreingreso* w;
        const char* semana;
        QString mensaje;
    } tardios[] = {{&b, "6", QStringLiteral("La semana 6 del 2013 ya está pagada; no se grabó nada.")},
                   {&c, "8", QStringLiteral("El alumno tuvo un movimiento en otra caja o en el mantenimiento semanal; búscalo de nuevo.")}};
    for (const auto& t : tardios) {
        ui.script.clear();
        reingresar(*t.w, QStringLiteral("2013"), QString::fromLatin1(t.semana));
        EXPECT_EQ(ui.script.texts(), (QStringList{QStringLiteral("¿Desea Reingresar al alumno?"), t.mensaje}));
        EXPECT_TRUE(t.w->cred->isEnabled());
        EXPECT_FALSE(t.w->btnreingreso->isEnabled());
    }
    EXPECT_EQ(cuenta(QStringLiteral("cobros"), QStringLiteral("bdfcob = ?"), {kHoy}), 1);
    EXPECT_EQ(cuenta(QStringLiteral("reingresos")), 1);
    EXPECT_EQ(contador(QStringLiteral("bdfoli0")), 1);
    EXPECT_EQ(candado(), 1);
    EXPECT_EQ(impresora->count(), 1);
}

// A re-enrolment whose answer was lost with the server out of reach: the
// window says that nobody knows and keeps it with its receipt (not printed);
// its next "Reingresar" looks again before its rule, its question and the
// campus: found, its kept receipt is printed and the window goes on as
// after it (ready for the next student), writing nothing; not there, the
// student is re-enrolled once.
TEST_P(FrmReingresoTest, AReEnrolmentInDoubtIsLookedForAgainBeforeTheNextOne) {
    frmreingreso w;
    int impresos = 0;
    const auto preparar = [&] {
        AbrirConexion();
        for (const char* tabla : {"cobros", "reingresos", "academia", "alumnos"})
            fixture().exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabla)));
        conn().exec(QStringLiteral("UPDATE folios SET bdfoli0 = NULL WHERE bdplan = 1"));
        alumno(kCred);
        fila(kCred, 2012, 44);
        fila(kCred, 2012, 45);
        buscar(w, kCred);
        ASSERT_TRUE(w.btnreingreso->isEnabled());
        impresos = impresora->count();
    };
    const test::GuardadoDeVentana g{[&] { reingresar(w, QStringLiteral("2013"), QStringLiteral("6")); },
                                    [&] { return cuenta(QStringLiteral("reingresos")); },
                                    QStringLiteral("el reingreso de $500.00 del alumno 110601A01"),
                                    {QStringLiteral("el recibo")}, QStringLiteral("1")};
    for (const bool grabada : {true, false}) {
        SCOPED_TRACE(grabada ? "recorded" : "not recorded");
        preparar();
        test::GuardarSinSaber(conn(), ui.script, g, grabada);
        // Its question and the doubt, said once: no second box for the same event.
        const QString pregunta = QStringLiteral("¿Desea Reingresar al alumno?");
        EXPECT_EQ(ui.script.texts(), (QStringList{pregunta, test::Dicho(dudas::TextoEnDuda(g.que, g.folio, g.papeles, true))}));
        EXPECT_EQ(candado(), 1) << "the campus is not left held";
        EXPECT_TRUE(w.btnreingreso->isEnabled()) << "the student stays for another try";
        EXPECT_EQ(impresora->count(), impresos);
        test::GuardarConLaDudaSinServidor(ui.script, g);
        // The doubt is settled before the window's own rule and question:
        // nothing is asked, taken or written.
        EXPECT_EQ(ui.script.texts(), (QStringList{test::Dicho(dudas::TextoSinServidor(g.que))}));
        EXPECT_EQ(candado(), 1);
        test::GuardarTrasLaDuda(ui.script, g, grabada, grabada ? 1 : 0);
        EXPECT_EQ(cuenta(QStringLiteral("cobros"), QStringLiteral("bdspag = 6 AND bdavig = 2013")), 1);
        EXPECT_EQ(candado(), 1);
        // Printed once either way: the kept receipt, or the new re-enrolment's.
        ASSERT_EQ(impresora->count(), impresos + 1);
        EXPECT_NE(impresora->lastPage().find(QStringLiteral("Folio: 1")), nullptr);
        EXPECT_EQ(ui.script.texts().count(QStringLiteral("El alumno fue REINGRESADO correctamente")), grabada ? 0 : 1);
        EXPECT_TRUE(w.cred->isEnabled());
        EXPECT_FALSE(w.btnreingreso->isEnabled());
    }
}

// Ana's re-enrolment in doubt, then Eva's at the same window: Eva's is never
// swallowed by Ana's. While the server is away it is refused, naming both;
// once it answers, Ana's verdict is said in its own words (her receipt
// printed where hers stands), and Eva is re-enrolled with her own folio and
// receipt.
TEST_P(FrmReingresoTest, AnotherStudentsReEnrolmentHearsTheEarlierVerdictAndIsRecorded) {
    const QString eva = QStringLiteral("110601A02");
    for (const bool grabada : {true, false}) {
        AbrirConexion();
        for (const char* tabla : {"cobros", "reingresos", "academia", "alumnos"})
            fixture().exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabla)));
        conn().exec(QStringLiteral("UPDATE folios SET bdfoli0 = NULL WHERE bdplan = 1"));
        for (const QString& cred : {kCred, eva}) {
            alumno(cred);
            fila(cred, 2012, 44);
            fila(cred, 2012, 45);
        }
        impresora->clear();
        frmreingreso w;
        buscar(w, kCred);
        const auto de = [&](const QString& cred) {
            return cuenta(QStringLiteral("reingresos"), QStringLiteral("bdcred = ?"), {cred});
        };
        const test::GuardadoDeVentana ana{[&] { reingresar(w, QStringLiteral("2013"), QStringLiteral("6")); },
                                          [&] { return de(kCred); },
                                          QStringLiteral("el reingreso de $500.00 del alumno 110601A01"),
                                          {QStringLiteral("el recibo")}, QStringLiteral("1")};
        const test::OtroSujeto otra{{[&] { reingresar(w, QStringLiteral("2013"), QStringLiteral("6")); },
                                     [&] { return de(eva); }, QString()},
                                    QStringLiteral("el reingreso del alumno 110601A02"),
                                    QStringLiteral("vuelve a reingresarlo"),
                                    [&] { buscar(w, eva); }};
        test::OtroSujetoTrasLaDuda(cnConexion, ui.script, ana, otra, grabada);
        // Eva's re-enrolment is hers: its folio follows Ana's only where Ana's stands.
        const int folioEva = grabada ? 2 : 1;
        EXPECT_EQ(cuenta(QStringLiteral("cobros"), QStringLiteral("bdcred = ? AND bdfoli = ? AND bdspag = 6"), {eva, folioEva}), 1);
        EXPECT_EQ(ui.script.texts().last(), QStringLiteral("El alumno fue REINGRESADO correctamente"));
        EXPECT_EQ(candado(), 1);
        EXPECT_FALSE(w.btnreingreso->isEnabled());
        // Ana's kept receipt where hers stands, then Eva's.
        ASSERT_EQ(impresora->count(), grabada ? 2 : 1);
        if (grabada) {
            EXPECT_NE(impresora->documents.first().pages.value(0).find(QStringLiteral("Credencial: 110601A01")), nullptr);
        }
        EXPECT_NE(impresora->lastPage().find(QStringLiteral("Credencial: 110601A02")), nullptr);
        EXPECT_NE(impresora->lastPage().find(QStringLiteral("Folio: %1").arg(folioEva)), nullptr);
    }
}

// The answer to the re-enrolment's commit lost before it reached the server,
// looked for and not found there: the layer's words that nothing was recorded
// are said once, alone, after the question, never with the window's own
// beside them; nothing is written, the campus is free and the student stays
// for another try, which records him once.
TEST_P(FrmReingresoTest, AReEnrolmentLostBeforeItsCommitSaysOnceThatNothingWasRecorded) {
    frmreingreso w;
    buscar(w, kCred);
    ui.script.clear();
    conn().loseNextCommitAnswer(db::Connection::LostAnswer::BeforeCommit);
    reingresar(w, QStringLiteral("2013"), QStringLiteral("6"));
    EXPECT_FALSE(conn().losesNextCommitAnswer()) << "the save left nothing to look for";
    conn().loseNextCommitAnswer(std::nullopt);
    EXPECT_EQ(ui.script.texts(),
              (QStringList{QStringLiteral("¿Desea Reingresar al alumno?"),
                           db::notRecordedAfterLostAnswer(QStringLiteral("el reingreso de $500.00 del alumno 110601A01"))}));
    EXPECT_EQ(ui.script.texts().join(QLatin1Char(' ')).count(QStringLiteral("No se grabó nada")), 1);
    EXPECT_EQ(cuenta(QStringLiteral("cobros"), QStringLiteral("bdfcob = ?"), {kHoy}), 0);
    EXPECT_EQ(cuenta(QStringLiteral("reingresos")), 0);
    EXPECT_EQ(candado(), 1);
    EXPECT_EQ(impresora->count(), 0);
    ASSERT_TRUE(w.btnreingreso->isEnabled());
    EXPECT_TRUE(dudas::EnElDiario().isEmpty()) << "nothing left in doubt";

    ui.script.clear();
    reingresar(w, QStringLiteral("2013"), QStringLiteral("6"));
    EXPECT_EQ(ui.script.texts().last(), QStringLiteral("El alumno fue REINGRESADO correctamente"));
    EXPECT_EQ(cuenta(QStringLiteral("reingresos")), 1);
    EXPECT_EQ(impresora->count(), 1);
}

// Ana's re-enrolment in week 6 in doubt with the server out of reach,
// recorded there; then, at the same window, hers in week 8 (another work of
// hers): the first's verdict is said once (its receipt printed), nothing of
// the second is written, and the window reads her again, her last paid week
// now the one the first recorded.
TEST_P(FrmReingresoTest, AnotherReEnrolmentOfTheSameStudentFoundRecordedReadsHimAgain) {
    frmreingreso w;
    buscar(w, kCred);
    const auto reingresos = [&] { return cuenta(QStringLiteral("reingresos")); };
    const QString que = kReingresoEnDuda;
    reingresoEnDuda(w);
    ASSERT_EQ(reingresos(), 1);
    ASSERT_TRUE(w.btnreingreso->isEnabled());

    ui.script.clear();
    reingresar(w, QStringLiteral("2013"), QStringLiteral("8"));
    const QString veredicto =
        dudas::ConAparte(test::Dicho(dudas::TextoGrabada(que, QStringLiteral("1"), {QStringLiteral("el recibo")})),
                         dudas::TextoNoSeGraboAhora(
                             QStringLiteral("el reingreso del alumno 110601A01 (la semana 8 del 2013 por $500.00)"), true));
    EXPECT_EQ(ui.script.texts().count(veredicto), 1) << ui.script.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(reingresos(), 1);
    EXPECT_EQ(cuenta(QStringLiteral("cobros"), QStringLiteral("bdspag = 8 AND bdavig = 2013")), 0);
    EXPECT_EQ(candado(), 1);
    EXPECT_EQ(impresora->count(), 1);
    EXPECT_FALSE(ui.script.texts().contains(QStringLiteral("El alumno fue REINGRESADO correctamente")));
    // Read again: what the server holds now.
    EXPECT_EQ(ui.script.texts().last(), QStringLiteral("El Alumno que reingresas tiene estatus ALTA"));
    EXPECT_EQ(w.Label5->text(), QStringLiteral("2013-6"));
    EXPECT_FALSE(w.cred->isEnabled());
}

// The same doubt, then a re-enrolment in week 40 of 2012, before the last
// week the window read him paid (2012-45): the doubt is settled before the
// window's rule of the last paid week reads it, so its verdict is said (its
// receipt printed), the rule refuses nothing on what the window showed,
// nothing is asked or written, and he is read again.
TEST_P(FrmReingresoTest, AReEnrolmentInDoubtIsSettledBeforeTheRuleOfTheLastPaidWeek) {
    frmreingreso w;
    buscar(w, kCred);
    const auto reingresos = [&] { return cuenta(QStringLiteral("reingresos")); };
    const QString que = kReingresoEnDuda;
    reingresoEnDuda(w);
    ASSERT_EQ(w.Label5->text(), QStringLiteral("2012-45"));

    ui.script.clear();
    reingresar(w, QStringLiteral("2012"), QStringLiteral("40"));
    EXPECT_EQ(ui.script.texts(),
              (QStringList{dudas::ConAparte(
                               test::Dicho(dudas::TextoGrabada(que, QStringLiteral("1"), {QStringLiteral("el recibo")})),
                               dudas::TextoNoSeGraboAhora(
                                   QStringLiteral("el reingreso del alumno 110601A01 (la semana 40 del 2012 por $500.00)"),
                                   true)),
                           QStringLiteral("El Alumno que reingresas tiene estatus ALTA")}));
    EXPECT_EQ(reingresos(), 1);
    EXPECT_EQ(cuenta(QStringLiteral("cobros"), QStringLiteral("bdspag = 40 AND bdavig = 2012")), 0);
    EXPECT_EQ(candado(), 1);
    EXPECT_EQ(impresora->count(), 1);
    EXPECT_EQ(w.Label5->text(), QStringLiteral("2013-6"));
}

// Ana's re-enrolment in week 6 in doubt, recorded, and said so at the same
// press again (its receipt printed). Her next re-enrolment at this station
// asks whether to charge it besides the one recorded, after the window's rule
// of the last paid week (a week that rule refuses is refused in its words
// alone: a yes is never refused after it) and before the window's own
// question: Enter and "No" record nothing, ask nothing more, print nothing
// and keep her for another try; "Sí" records it once.
TEST_P(FrmReingresoTest, AReEnrolmentSaidRecordedAsksAfterTheRuleBeforeTheNextIsRecorded) {
    frmreingreso w;
    buscar(w, kCred);
    reingresoEnDuda(w);
    ui.script.clear();
    reingresar(w, QStringLiteral("2013"), QStringLiteral("6"));
    ASSERT_EQ(ui.script.texts(),
              QStringList{test::Dicho(dudas::TextoGrabada(kReingresoEnDuda, QStringLiteral("1"), {QStringLiteral("el recibo")}))});
    ASSERT_EQ(impresora->count(), 1);
    buscar(w, kCred);
    ASSERT_EQ(w.Label5->text(), QStringLiteral("2013-6"));
    const auto semana8 = [&] { return cuenta(QStringLiteral("cobros"), QStringLiteral("bdspag = 8 AND bdavig = 2013")); };
    const QString grabada = QStringLiteral("el reingreso del alumno 110601A01 (la semana 6 del 2013 por $500.00)");
    const QString ahora = QStringLiteral("la semana 8 del 2013 por $500.00");

    ui.script.clear();
    reingresar(w, QStringLiteral("2013"), QStringLiteral("5"));
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("La ultima semana que pago no puede ser Mayor a la semana de Reingreso")});

    for (const bool enter : {true, false}) {
        SCOPED_TRACE(enter ? "Enter" : "No");
        ui.script.clear();
        if (!enter) ui.script.queueAnswer(ui::Answer::No);
        reingresar(w, QStringLiteral("2013"), QStringLiteral("8"));
        test::NoSeCobroAlRepetir(ui.script, grabada, QStringLiteral("1"), ahora);
        EXPECT_EQ(semana8(), 0);
        EXPECT_EQ(cuenta(QStringLiteral("cobros"), QStringLiteral("bdfcob = ?"), {kHoy}), 1);
        EXPECT_EQ(candado(), 1);
        EXPECT_EQ(impresora->count(), 1);
        EXPECT_TRUE(w.btnreingreso->isEnabled()) << "the student stays for another try";
    }

    ui.script.clear();
    ui.script.queueAnswer(ui::Answer::Yes);
    reingresar(w, QStringLiteral("2013"), QStringLiteral("8"));
    test::SiSeCobraAlRepetir(ui.script, grabada, QStringLiteral("1"), ahora,
                             {QStringLiteral("¿Desea Reingresar al alumno?"), QStringLiteral("El alumno fue REINGRESADO correctamente")});
    EXPECT_EQ(semana8(), 1);
    EXPECT_EQ(cuenta(QStringLiteral("cobros"), QStringLiteral("bdfcob = ?"), {kHoy}), 2);
    EXPECT_EQ(candado(), 1);
    ASSERT_EQ(impresora->count(), 2);
    EXPECT_NE(impresora->lastPage().find(QStringLiteral("Folio: 2")), nullptr);
}
