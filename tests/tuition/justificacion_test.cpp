// The justification window: the lookup with its standing, the justified
// weeks with their questions, the one transaction, and the movement slip.
#include "cajero_fixture.h"
#include "tuition/Form9.h"
#include "cashier/grabar_obra.h"
#include "platform/db/messages.h"
#include "support/buscar.h"
#include "support/corte_conexion.h"
#include "session/dudas_propias.h"
#include "support/dicho.h"
#include "support/duda_en_ventana.h"
#include "support/escuela.h"
#include "support/grabar.h"
#include "support/respuesta_perdida.h"
#include "support/teclas.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <functional>

using namespace kelba;
using namespace kelba::tuition;
using test::buscar;

class JustificacionTest : public test::CajeroBase {
protected:
    void SetUp() override {
        CajeroBase::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The Monday-to-Friday table: vacation weeks from week 40 on; the
        // student's vacation weeks are 51 and 52.
        vacaciones(2025, 51, 52, 14, 40);
        sesion().intSemanaActual = 45;
    }
    int justificar(Form9& w, const QString& semanas, const QString& descripcion = QStringLiteral("ENFERMEDAD")) {
        w.txtdesc->setPlainText(descripcion);
        w.txtsema->setText(semanas);
        int k = 13;
        w.txtsema_KeyPress(k);
        return k;
    }
    void estatus(const QString& cred, int scom, int sing) {
        AbrirConexion();
        conn().exec(QStringLiteral("UPDATE academia SET bdscom = ?, bdsing = ? WHERE bdcred = ?"), {scom, sing, cred});
    }
    std::pair<int, int> estatusDe(const QString& cred) {
        AbrirConexion();
        const db::Recordset r =
            conn().query(QStringLiteral("SELECT bdscom, bdsing FROM academia WHERE bdcred = ?"), {cred});
        return {r.value(0, 0).toInt(), r.value(0, 1).toInt()};
    }
    int justificadas() { return filasDe(QStringLiteral("bdcome = 'JUSTIF'")); }
    // A justification saved as the program saves it: what it recorded.
    Justificacion grabarJustificacion(const Justificacion& j) {
        return test::grabar(conn(), [&](db::SaveTx& t) { return GrabarJustificacion(t, j); });
    }
};
KELBA_DB_TEST_SUITE(JustificacionTest);

TEST_P(JustificacionTest, TheCredentialBoxTakesTheNinePositionsOfItsMask) {
    // Six digits, one free character (the credential's letter), two digits:
    // whatever else is typed is refused key by key.
    Form9 w;
    test::teclear(w.txtcred, QStringLiteral("ab25x0301A01Z7"));
    EXPECT_EQ(w.txtcred->text(), QStringLiteral("250301A01"));
    EXPECT_EQ(w.txtcred->maxLength(), 9);
}

// The standing with vacation weeks, 52-week calendars, vacation weeks 51 and
// 52 unregistered, last registered week 43: in week 45 the bound is 50 and 2
// weeks are owed; in week 52, 50 + 2 - 43 = 9.
TEST_P(JustificacionTest, StandingWithVacationWeeks) {
    alumno(QStringLiteral("250101A01"));
    pagadas(QStringLiteral("250101A01"), 30, 43);
    Form9 w;
    buscar(w, QStringLiteral("250101A01"));
    EXPECT_TRUE(ui.script.messages.isEmpty()) << ui.script.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(w.Label23->text(), QStringLiteral("RUIZ SOTO ANA"));
    EXPECT_EQ(w.Label24->text(), QStringLiteral("43"));
    EXPECT_EQ(w.Label25->text(), QStringLiteral("2"));
    EXPECT_EQ(w.Label29->text(), QStringLiteral("14"));
    EXPECT_EQ(w.Label26->text(), QStringLiteral("400"));
    EXPECT_EQ(w.Label27->text(), QStringLiteral("LUN-VIE 08-10"));
    EXPECT_EQ(w.intUltimaSemana, 50);
    EXPECT_TRUE(w.vacpag1);
    EXPECT_TRUE(w.vacpag2);
    EXPECT_EQ(w.textoAviso(), QStringLiteral("<H 1>A V I S O<H 2> El alumno debe vacaciones (51) y la (52)"));

    sesion().intSemanaActual = 52;
    buscar(w, QStringLiteral("250101A01"));
    EXPECT_EQ(w.Label25->text(), QStringLiteral("9"));
}

// Before week 40 the standing leaves the vacation weeks out; justified weeks
// count as registered, not as paid.
TEST_P(JustificacionTest, StandingWithoutVacationWeeksCountsJustifiedWeeks) {
    sesion().intSemanaActual = 25;
    alumno(QStringLiteral("250101A01"));
    pagadas(QStringLiteral("250101A01"), 1, 18);
    fila(QStringLiteral("250101A01"), 19, 2025, QStringLiteral("JUSTIF"));
    fila(QStringLiteral("250101A01"), 20, 2025, QStringLiteral("CANCEL"));
    Form9 w;
    buscar(w, QStringLiteral("250101A01"));
    EXPECT_EQ(w.Label24->text(), QStringLiteral("19"));  // the cancelled week is not registered
    EXPECT_EQ(w.Label25->text(), QStringLiteral("6"));
    EXPECT_EQ(w.Label29->text(), QStringLiteral("18"));   // "C" and "CRA" rows only
}

// The date of the last registered week reads day first whether the standing
// counts the vacation weeks (week 45) or not (week 25).
TEST_P(JustificacionTest, TheDateOfTheLastRegisteredWeekReadsAlikeOnEitherPath) {
    alumno(QStringLiteral("250101A01"));
    pagadas(QStringLiteral("250101A01"), 1, 20);
    for (const int semana : {45, 25}) {
        sesion().intSemanaActual = semana;
        Form9 w;
        buscar(w, QStringLiteral("250101A01"));
        EXPECT_EQ(w.Label24->text(), QStringLiteral("20")) << semana;
        EXPECT_EQ(w.Label28->text(), QStringLiteral("09/06/2025")) << semana;
    }
}

// With vacation weeks 51 and 52 owed and the last registered week 49,
// answering No to the first vacation week leaves the second unasked, and the
// two weeks go to week 50 and to week 1 of the next year.
TEST_P(JustificacionTest, NoToTheFirstVacationWeekHidesTheSecond) {
    sesion().intSemanaActual = 50;
    alumno(QStringLiteral("250101A01"));
    pagadas(QStringLiteral("250101A01"), 40, 49);
    estatus(QStringLiteral("250101A01"), 4, 2);
    Form9 w;
    buscar(w, QStringLiteral("250101A01"));
    ASSERT_EQ(w.Label25->text(), QStringLiteral("1"));
    ui.script.clear();
    ui.script.queueAnswer(ui::Answer::No);
    justificar(w, QStringLiteral("2"), QStringLiteral("Incapacidad médica de d'Artagnan; 'reposo'"));
    EXPECT_EQ(ui.script.texts(),
              (QStringList{QStringLiteral("¿Deseas pagar la primera semana de vacaciones?"), QStringLiteral("¿Imprimir recibo?"),
                           QStringLiteral("¿estás seguro?; verifica datos ya que no podras deshacer la operacion"),
                           QStringLiteral("ya se grabo el movimiento")}));
    EXPECT_EQ(titulos(), (QStringList{QStringLiteral("KELBA"), QStringLiteral("aviso"), QStringLiteral("advertencia"),
                                      QStringLiteral("KELBA")}));
    AbrirConexion();
    const db::Recordset r = conn().query(QStringLiteral(
        "SELECT bdspag, bdavig, bdimpc, bddesc, bdplan, bdfoli, bdtipo, bdfact, bdturn, bdusua, bdcred, bdserie "
        "FROM cobros WHERE bdcome = 'JUSTIF' ORDER BY bdavig, bdspag"));
    ASSERT_EQ(r.recordCount(), 2);
    EXPECT_EQ(r.value(0, 0).toInt(), 50);
    EXPECT_EQ(r.value(0, 1).toInt(), 2025);
    EXPECT_EQ(r.value(1, 0).toInt(), 1);
    EXPECT_EQ(r.value(1, 1).toInt(), 2026);
    EXPECT_EQ(db::centavosFromVariant(r.value(0, 2)), 40000);
    EXPECT_EQ(r.value(0, 3).toString(), QStringLiteral("Incapacidad médica de d'Artagnan; 'reposo'"));
    EXPECT_EQ(r.value(0, 4).toInt(), 1);
    EXPECT_TRUE(r.value(0, 5).isNull());  // no folio, no folio type, no invoice mark, no series
    EXPECT_TRUE(r.value(0, 6).isNull());
    EXPECT_TRUE(r.value(0, 7).isNull());
    EXPECT_TRUE(r.value(0, 11).isNull());
    EXPECT_EQ(r.value(0, 8).toInt(), 0);
    EXPECT_EQ(r.value(0, 9).toInt(), 27);
    EXPECT_EQ(r.value(0, 10).toString(), QStringLiteral("250101A01"));
    // Active again in both statuses.
    EXPECT_EQ(estatusDe(QStringLiteral("250101A01")), std::make_pair(2, 2));
    // The slip, after the commit.
    ASSERT_EQ(impresora->count(), 1);
    const print::Page& hoja = impresora->lastPage();
    EXPECT_NE(hoja.find(QStringLiteral("Concepto: JUSTIFICACIONES")), nullptr);
    EXPECT_NE(hoja.find(QStringLiteral("No. Semana(s) justificada(s): 2")), nullptr);
    EXPECT_NE(hoja.find(QStringLiteral("(2025) - 50 -  (2026) - 1")), nullptr);
    // The window waits for the next student.
    EXPECT_TRUE(w.txtcred->text().isEmpty());
    EXPECT_TRUE(w.Label25->text().isEmpty());
}

// The first vacation week justified in doubt with the server out of reach,
// recorded there, the window still showing it owed. The next week asked for:
// what a lost answer left is settled before the question of the vacation week
// reads what the window showed, so the verdict is said (its slip printed), the
// question is not asked, nothing is written and he is shown again; asked
// again, the week goes without the question, the vacation week written once.
TEST_P(JustificacionTest, AVacationWeekInDoubtIsSettledBeforeItsQuestionIsAsked) {
    sesion().intSemanaActual = 50;
    const QString cred = QStringLiteral("250101A01");
    alumno(cred);
    pagadas(cred, 40, 49);
    estatus(cred, 4, 2);
    const QString pregunta = QStringLiteral("¿Deseas pagar la primera semana de vacaciones?");
    const QString que = QStringLiteral("la justificación de la semana 51 del 2025 del alumno 250101A01");
    Form9 w;
    buscar(w, cred);
    test::GuardarSinSaber(conn(), ui.script,
                          {[&] {
                               ui.script.queueAnswer(ui::Answer::Yes);
                               justificar(w, QStringLiteral("1"));
                           },
                           [&] { return justificadas(); }, que, {QStringLiteral("el formato")}},
                          true);
    ASSERT_EQ(w.txtcred->text(), cred);

    ui.script.clear();
    justificar(w, QStringLiteral("1"));
    EXPECT_EQ(ui.script.texts(),
              QStringList{yNoSeGrabo(test::Dicho(dudas::TextoGrabada(que, QString(), {QStringLiteral("el formato")})),
                                     QStringLiteral("la justificación de colegiatura del alumno 250101A01 (1 semana)"))});
    EXPECT_EQ(justificadas(), 1);
    EXPECT_EQ(impresora->count(), 1);
    EXPECT_EQ(w.txtcred->text(), cred);

    ui.script.clear();
    justificar(w, QStringLiteral("1"));
    EXPECT_FALSE(ui.script.texts().contains(pregunta));
    EXPECT_EQ(ui.script.texts().last(), QStringLiteral("ya se grabo el movimiento"));
    EXPECT_EQ(filasDe(QStringLiteral("bdcome = 'JUSTIF' AND bdspag = 51")), 1);
    EXPECT_EQ(justificadas(), 2);
}

// Each programme's student: the window and its slip show his own
// programme's schedule and teacher, never the computing group he does not
// take (or finished), and "NO ASIGNADO" for a group without a teacher.
TEST_P(JustificacionTest, TheWindowAndItsSlipShowTheGroupOfTheStudentsOwnProgramme) {
    AbrirConexion();
    for (const test::AlumnoDePrograma& a : test::escuelaDeProgramas(conn())) {
        SCOPED_TRACE(a.cred.toStdString());
        AbrirConexion();  // the window closes it after each student
        pagadas(a.cred, 30, 43);
        Form9 w;
        buscar(w, a.cred);
        EXPECT_EQ(w.Label27->text(), a.horario);
        justificar(w, QStringLiteral("1"));
        ASSERT_GT(impresora->count(), 0);
        const print::Page& hoja = impresora->lastPage();
        EXPECT_NE(hoja.find(QStringLiteral("Credencial: ") + a.cred), nullptr);
        EXPECT_NE(hoja.find(QStringLiteral("Horario: ") + a.horario), nullptr) << hoja.allTexts().join(QLatin1Char('\n')).toStdString();
        EXPECT_NE(hoja.find(QStringLiteral("Carrera: ") + a.carrera), nullptr);
        EXPECT_NE(hoja.find(QStringLiteral("Prof.(a): ") + a.profesor), nullptr) << hoja.allTexts().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(hoja.find(QStringLiteral("Prof.(a): ADMINISTRADOR DEMO")), nullptr);
    }
}

TEST_P(JustificacionTest, VacationWeeksTakenFirst) {
    sesion().intSemanaActual = 50;
    alumno(QStringLiteral("250101A01"));
    pagadas(QStringLiteral("250101A01"), 40, 49);
    Form9 w;
    buscar(w, QStringLiteral("250101A01"));
    justificar(w, QStringLiteral("3"));
    EXPECT_EQ(ui.script.texts().mid(0, 2), (QStringList{QStringLiteral("¿Deseas pagar la primera semana de vacaciones?"),
                                                        QStringLiteral("deseas pagar la vacacion 2??")}));
    AbrirConexion();
    const db::Recordset r =
        conn().query(QStringLiteral("SELECT bdspag, bdavig FROM cobros WHERE bdcome = 'JUSTIF' ORDER BY id"));
    ASSERT_EQ(r.recordCount(), 3);
    EXPECT_EQ(r.value(0, 0).toInt(), 51);
    EXPECT_EQ(r.value(1, 0).toInt(), 52);
    EXPECT_EQ(r.value(2, 0).toInt(), 50);
    EXPECT_NE(impresora->lastPage().findStartingWith(QStringLiteral("Vacaciones 1ra(51) y la (52) (2025) - 50")), nullptr);
}

// Cancelled at either confirmation, or refused for a description the screen
// cannot show (in the save's words, before either is asked): nothing is
// written or printed, and the standing goes.
TEST_P(JustificacionTest, CancelAtEitherConfirmationLeavesNothing) {
    const QString cancelada = QStringLiteral("operacion cancelada, no se grabara ningun registro");
    const struct {
        const char* que;
        QList<ui::Answer> respuestas;  // after the two vacation weeks'
        QString descripcion;
        QString ultimo;
        bool confirmaciones;  // whether "¿Imprimir recibo?" was asked
    } casos[] = {
        {"cancelled at the first", {ui::Answer::Cancel}, QStringLiteral("ENFERMEDAD"), cancelada, true},
        {"cancelled at the second", {ui::Answer::Ok, ui::Answer::Cancel}, QStringLiteral("ENFERMEDAD"), cancelada, true},
        {"a description the screen cannot show", {}, QString::fromUcs4(U"CITA\nMEDICA\u2060"),
         QStringLiteral("Descripción: tiene el carácter invisible U+2060 (de control o de formato), que la pantalla no "
                        "muestra y que cambiaría lo que se imprime: bórrelo. No se grabó nada."),
         false},
    };
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        ui.script.clear();
        const QString cred = QStringLiteral("25010%1A01").arg(n++);
        alumno(cred);
        pagadas(cred, 40, 43);
        estatus(cred, 4, 2);
        Form9 w;
        buscar(w, cred);
        ASSERT_FALSE(w.Label25->text().isEmpty());
        ui.script.clear();
        ui.script.queueAnswer(ui::Answer::Yes);  // vacation week 1
        ui.script.queueAnswer(ui::Answer::Yes);  // vacation week 2
        for (const ui::Answer a : c.respuestas) ui.script.queueAnswer(a);
        justificar(w, QStringLiteral("3"), c.descripcion);
        ASSERT_FALSE(ui.script.texts().isEmpty());
        EXPECT_EQ(ui.script.texts().last(), c.ultimo);
        EXPECT_EQ(ui.script.texts().contains(QStringLiteral("¿Imprimir recibo?")), c.confirmaciones);
        EXPECT_EQ(justificadas(), 0);
        EXPECT_EQ(estatusDe(cred), std::make_pair(4, 2));
        EXPECT_EQ(impresora->count(), 0);
        EXPECT_FALSE(cnConexion.inTransaction());
        EXPECT_TRUE(w.Label25->text().isEmpty());
    }
}

TEST_P(JustificacionTest, WeeksOneTo55) {
    alumno(QStringLiteral("250101A01"));
    pagadas(QStringLiteral("250101A01"), 40, 43);
    Form9 w;
    for (const char* n : {"0", "56"}) {
        buscar(w, QStringLiteral("250101A01"));
        ui.script.clear();
        EXPECT_EQ(justificar(w, QString::fromLatin1(n)), 7);
        EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("Debes capturar una cantidad mayor a 0 (cero) y menor a 55")});
        EXPECT_EQ(titulos(), QStringList{QStringLiteral("Aviso")});
    }
    EXPECT_EQ(justificadas(), 0);
    buscar(w, QStringLiteral("250101A01"));
    ui.script.clear();
    ui.script.queueAnswer(ui::Answer::No);
    justificar(w, QStringLiteral("55"));
    EXPECT_EQ(ui.script.texts().last(), QStringLiteral("ya se grabo el movimiento"));
    EXPECT_EQ(justificadas(), 55);
}

// A refused lookup leaves no standing on which a justification could be written.
TEST_P(JustificacionTest, ARefusedLookupClearsTheStanding) {
    alumno(QStringLiteral("250101A01"));
    pagadas(QStringLiteral("250101A01"), 40, 43);
    alumno(QStringLiteral("250101A02"));
    pagadas(QStringLiteral("250101A02"), 40, 43);
    fila(QStringLiteral("250101A02"), 44, 2025, QStringLiteral("ABOC"), 100);
    alumno(QStringLiteral("250101A03"));
    pagadas(QStringLiteral("250101A03"), 40, 43);
    estatus(QStringLiteral("250101A03"), 7, 7);
    struct Caso {
        QString cred;
        QString mensaje;
    } casos[] = {
        {QStringLiteral("250101A02"), QStringLiteral("El Alumno cuenta con ABONO pendiente, No se realizará la justificación")},
        {QStringLiteral("250101A03"), QStringLiteral("El alumno Egresó o está dado de Baja Difinitiva, Verifica su Reingreso")},
        {QStringLiteral("999999Z99"), QStringLiteral("no existe clave en la bd, verifícalo")},
    };
    for (const Caso& c : casos) {
        Form9 w;
        buscar(w, QStringLiteral("250101A01"));
        ASSERT_EQ(w.Label25->text(), QStringLiteral("2"));
        ui.script.clear();
        buscar(w, c.cred);
        EXPECT_EQ(ui.script.texts(), QStringList{c.mensaje}) << c.cred.toStdString();
        EXPECT_TRUE(w.Label25->text().isEmpty());
        EXPECT_TRUE(w.Label24->text().isEmpty());
        ui.script.clear();
        w.txtcred->setText(c.cred);
        justificar(w, QStringLiteral("1"));
        EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("CAPTURA UN NUMERO DE CREDENCIAL VALIDO")});
    }
    EXPECT_EQ(justificadas(), 0);
    // Nor for a credential typed over the one looked up.
    Form9 w;
    buscar(w, QStringLiteral("250101A01"));
    ui.script.clear();
    w.txtcred->setText(QStringLiteral("250101A02"));
    justificar(w, QStringLiteral("1"));
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("CAPTURA UN NUMERO DE CREDENCIAL VALIDO")});
    EXPECT_EQ(justificadas(), 0);
}

// A student whose statuses reached a refused pair after the lookup is not
// made active again, and no row of his justification is written.
TEST_P(JustificacionTest, StatusesChangeOnlyFromTheStatesTheLookupLetsThrough) {
    alumno(QStringLiteral("250101A01"));
    pagadas(QStringLiteral("250101A01"), 40, 43);
    estatus(QStringLiteral("250101A01"), 4, 2);
    Form9 w;
    buscar(w, QStringLiteral("250101A01"));
    ASSERT_FALSE(w.Label25->text().isEmpty());
    estatus(QStringLiteral("250101A01"), 4, 4);  // another workstation, meanwhile
    ui.script.clear();
    ui.script.queueAnswer(ui::Answer::No);
    justificar(w, QStringLiteral("1"));
    EXPECT_EQ(ui.script.texts().last(), QStringLiteral("El alumno Egresó o está dado de Baja Difinitiva, Verifica su Reingreso"));
    EXPECT_EQ(justificadas(), 0);
    EXPECT_EQ(estatusDe(QStringLiteral("250101A01")), std::make_pair(4, 4));
    EXPECT_EQ(impresora->count(), 0);
}

TEST_P(JustificacionTest, ADatabaseErrorRollsBackAndSaysSo) {
    alumno(QStringLiteral("250101A01"));
    pagadas(QStringLiteral("250101A01"), 40, 43);
    estatus(QStringLiteral("250101A01"), 4, 2);
    Form9 w;
    buscar(w, QStringLiteral("250101A01"));
    ASSERT_FALSE(w.Label25->text().isEmpty());
    // The database refuses every write on this connection.
    AbrirConexion();
    conn().exec(isPg() ? QStringLiteral("SET default_transaction_read_only = on") : QStringLiteral("PRAGMA query_only = 1"));
    ui.script.clear();
    ui.script.queueAnswer(ui::Answer::No);
    justificar(w, QStringLiteral("2"));
    const QStringList t = ui.script.texts();
    // One box: the window's words that nothing was recorded, then the reason.
    const QString noSeGrabo = QStringLiteral("Se produjo un error, no se grabo ningun registro, intente nuevamente, si "
                                             "el error persiste reportelo...\n");
    ASSERT_FALSE(t.isEmpty());
    EXPECT_TRUE(t.last().startsWith(noSeGrabo)) << t.join(QLatin1Char('|')).toStdString();
    EXPECT_GT(t.last().size(), noSeGrabo.size()) << "the reason is said";
    EXPECT_EQ(titulos().last(), QStringLiteral("Error"));
    EXPECT_EQ(t.filter(QStringLiteral("no se grabo ningun registro")).size(), 1);
    EXPECT_FALSE(cnConexion.inTransaction());
    CerrarConexion();
    EXPECT_EQ(justificadas(), 0);
    EXPECT_EQ(estatusDe(QStringLiteral("250101A01")), std::make_pair(4, 2));
    EXPECT_EQ(impresora->count(), 0);
}

TEST_P(JustificacionTest, AStudentOfAnotherCampusFollowsTheCampusRule) {
    alumno(QStringLiteral("250102A01"));
    pagadas(QStringLiteral("250102A01"), 40, 43);
    conn().exec(QStringLiteral("UPDATE academia SET bdplan = 2"));
    {
        Form9 w;
        buscar(w, QStringLiteral("250102A01"));
        ASSERT_EQ(ui.script.messages.size(), 1);
        EXPECT_EQ(ui.script.messages[0].title, QStringLiteral("Plantel no seleccionado..."));
        EXPECT_TRUE(w.Label25->text().isEmpty());
    }
    ui.script.clear();
    sesion().intPlantelLibre = 1;
    Form9 w;
    buscar(w, QStringLiteral("250102A01"));
    EXPECT_TRUE(ui.script.messages.isEmpty());
    EXPECT_EQ(w.Label25->text(), QStringLiteral("2"));
    // The rows carry the operator's campus.
    ui.script.queueAnswer(ui::Answer::No);
    justificar(w, QStringLiteral("1"));
    EXPECT_EQ(filasDe(QStringLiteral("bdcome = 'JUSTIF' AND bdplan = 1 AND bdspag = 44")), 1);
}

// The justified weeks start after the last week the standing found
// registered, whatever the label shows: labels are never read back.
TEST_P(JustificacionTest, TheWeeksFollowTheStandingNotALabel) {
    sesion().intSemanaActual = 25;
    alumno(QStringLiteral("250101A01"));
    pagadas(QStringLiteral("250101A01"), 1, 18);
    Form9 w;
    buscar(w, QStringLiteral("250101A01"));
    ASSERT_EQ(w.Label24->text(), QStringLiteral("18"));
    w.Label24->setText(QStringLiteral("30"));
    justificar(w, QStringLiteral("2"));
    EXPECT_EQ(filasDe(QStringLiteral("bdcome = 'JUSTIF' AND bdspag IN (19, 20)")), 2);
    EXPECT_EQ(justificadas(), 2);
}

// Two windows looked the student up; the same weeks justified at the second
// one are refused by the save, with nothing written and the window cleared.
TEST_P(JustificacionTest, TheSameWeeksJustifiedAtTwoWindowsAreWrittenOnce) {
    alumno(QStringLiteral("250101A01"));
    pagadas(QStringLiteral("250101A01"), 40, 43);
    Form9 a, b;
    buscar(a, QStringLiteral("250101A01"));
    buscar(b, QStringLiteral("250101A01"));
    ui.script.queueAnswer(ui::Answer::No);  // not the vacation weeks
    justificar(a, QStringLiteral("2"));
    ASSERT_EQ(ui.script.texts().last(), QStringLiteral("ya se grabo el movimiento"));
    const int impresos = impresora->count();
    ui.script.clear();
    ui.script.queueAnswer(ui::Answer::No);
    justificar(b, QStringLiteral("2"));
    EXPECT_EQ(ui.script.texts().last(), QStringLiteral("La semana 44 del 2025 ya está pagada; no se grabó nada."));
    EXPECT_EQ(justificadas(), 2);
    EXPECT_EQ(impresora->count(), impresos);
    EXPECT_TRUE(b.Label25->text().isEmpty());
}

// The save refuses what the columns cannot hold, naming the field, before the
// database sees it: the same answer on both backends, nothing written.
TEST_P(JustificacionTest, TheSaveRefusesTextsAndAmountsItsColumnsCannotHold) {
    alumno(QStringLiteral("250101A01"));
    pagadas(QStringLiteral("250101A01"), 40, 43);
    AbrirConexion();
    const struct {
        const char* que;
        std::function<void(Justificacion&)> cambia;
        QString mensaje;
    } casos[] = {
        {"SQL text", [](Justificacion& j) { j.credencial = QStringLiteral("%' OR '1'='1"); },
         QStringLiteral("Credencial: admite a lo más 9 caracteres y tiene 12. No se grabó nada.")},
        {"a description of 256", [](Justificacion& j) { j.descripcion = QString(256, QLatin1Char('d')); },
         QStringLiteral("Descripción: admite a lo más 255 caracteres y tiene 256. No se grabó nada.")},
        {"a NUL in the description", [](Justificacion& j) { j.descripcion = QStringLiteral("BECA") + QChar(0); },
         QStringLiteral("Descripción: contiene un carácter nulo, que no puede grabarse. No se grabó nada.")},
        {"an amount below nothing", [](Justificacion& j) { j.importe = Money::pesos(-400); },
         QStringLiteral("Importe: no puede ser negativo. No se grabó nada.")},
    };
    for (const auto& k : casos) {
        Justificacion j;
        j.credencial = QStringLiteral("250101A01");
        j.descripcion = QStringLiteral("ENFERMEDAD");
        j.estacion = {.usuario = 27, .plantel = 1, .fecha = kHoy, .hora = kHora};
        j.importe = Money::pesos(400);
        j.semanas = {{44, 2025, false}};
        k.cambia(j);
        try {
            grabarJustificacion(j);
            ADD_FAILURE() << k.que << ": justified";
        } catch (const JustificacionRechazada& e) {
            EXPECT_EQ(e.texto(), k.mensaje) << k.que;
        }
        EXPECT_FALSE(conn().inTransaction()) << k.que;
    }
    EXPECT_EQ(justificadas(), 0);
}

// The link cut at the justification's commit: recorded, the slip is printed
// as after any justification; not recorded, the lost answer's words that
// nothing was, once.
TEST_P(JustificacionTest, AJustificationWhoseAnswerWasLostSaysWhatTheServerHolds) {
    sesion().intSemanaActual = 25;
    alumno(QStringLiteral("250101A01"));
    pagadas(QStringLiteral("250101A01"), 1, 20);
    const QString noSeGrabo =
        QStringLiteral("Se produjo un error, no se grabo ningun registro, intente nuevamente, si el error persiste reportelo...");
    {
        test::CorteAlGrabar corte(settings());
        Form9 w;
        buscar(w, QStringLiteral("250101A01"));
        ui.script.clear();
        corte.cortar(test::CorteAlGrabar::Momento::AntesDelCommit, "INSERT INTO cobros");
        justificar(w, QStringLiteral("1"));
        EXPECT_TRUE(corte.cortado());
        const QStringList t = ui.script.texts();
        ASSERT_FALSE(t.isEmpty());
        // Said once: the lost answer's words say already that nothing was recorded.
        EXPECT_EQ(t.last(), db::notRecordedAfterLostAnswer(
                                QStringLiteral("la justificación de la semana 21 del 2025 del alumno 250101A01")));
        EXPECT_TRUE(t.filter(noSeGrabo).isEmpty());
        EXPECT_EQ(justificadas(), 0);
        EXPECT_EQ(impresora->count(), 0);
    }
    test::CorteAlGrabar corte(settings());
    Form9 w;
    buscar(w, QStringLiteral("250101A01"));
    ui.script.clear();
    corte.cortar(test::CorteAlGrabar::Momento::TrasElCommit, "INSERT INTO cobros");
    justificar(w, QStringLiteral("1"));
    EXPECT_TRUE(corte.cortado());
    EXPECT_EQ(ui.script.texts().last(), QStringLiteral("ya se grabo el movimiento"));
    EXPECT_TRUE(ui.script.texts().filter(noSeGrabo).isEmpty());
    EXPECT_EQ(justificadas(), 1);
    EXPECT_EQ(impresora->count(), 1);
}

// A justification whose answer was lost with the server out of reach: the
// window says that nobody knows and keeps it, with the slip it drew before the
// commit (not printed); its next justification looks again before anything is
// written. Found, the window goes on as after that justification: its kept
// slip printed then, and a cleared form; not there, it is written once and
// its slip printed.
TEST_P(JustificacionTest, AJustificationInDoubtIsLookedForAgainBeforeTheNextOne) {
    sesion().intSemanaActual = 25;
    alumno(QStringLiteral("250101A01"));
    pagadas(QStringLiteral("250101A01"), 1, 20);
    Form9 w;
    int impresos = 0;
    const auto preparar = [&] {
        AbrirConexion();
        fixture().exec(QStringLiteral("DELETE FROM cobros WHERE bdcome = 'JUSTIF'"));
        buscar(w, QStringLiteral("250101A01"));
        impresos = impresora->count();
    };
    const test::GuardadoDeVentana g{[&] { justificar(w, QStringLiteral("1")); }, [&] { return justificadas(); },
                                    QStringLiteral("la justificación de la semana 21 del 2025 del alumno 250101A01"),
                                    {QStringLiteral("el formato")}};
    for (const bool grabada : {true, false}) {
        SCOPED_TRACE(grabada ? "recorded" : "not recorded");
        preparar();
        test::GuardarSinSaber(conn(), ui.script, g, grabada);
        // Its two questions and the doubt, said once: no second box for the same event.
        const QStringList preguntas{QStringLiteral("¿Imprimir recibo?"),
                                    QStringLiteral("¿estás seguro?; verifica datos ya que no podras deshacer la operacion")};
        EXPECT_EQ(ui.script.texts(), preguntas + QStringList{test::Dicho(dudas::TextoEnDuda(g.que, g.folio, g.papeles))});
        EXPECT_EQ(impresora->count(), impresos) << "no slip for a justification not known recorded";
        EXPECT_EQ(w.txtcred->text(), QStringLiteral("250101A01")) << "the student stays for another try";
        // With the server still away nothing is asked: the refusal alone.
        test::GuardarConLaDudaSinServidor(ui.script, g);
        EXPECT_EQ(ui.script.texts(), QStringList{test::Dicho(dudas::TextoSinServidor(g.que))});
        EXPECT_EQ(impresora->count(), impresos);
        test::GuardarTrasLaDuda(ui.script, g, grabada, grabada ? 1 : 0);
        EXPECT_EQ(filasDe(QStringLiteral("bdcome = 'JUSTIF' AND bdspag = 21")), 1);
        // Its one slip, of week 21, and the form cleared.
        ASSERT_EQ(impresora->count(), impresos + 1);
        EXPECT_NE(impresora->lastPage().find(QStringLiteral("Credencial: 250101A01")), nullptr);
        EXPECT_NE(impresora->lastPage().find(QStringLiteral("No. Semana(s) justificada(s): 1")), nullptr);
        EXPECT_NE(impresora->lastPage().findStartingWith(QStringLiteral("(2025) - 21")), nullptr)
            << impresora->lastPage().allTexts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(w.txtcred->text().isEmpty());
        EXPECT_TRUE(w.Label25->text().isEmpty());
        // Said once: found recorded, the window adds no success of its own.
        EXPECT_EQ(ui.script.texts().count(QStringLiteral("ya se grabo el movimiento")), grabada ? 0 : 1);
    }
}

// Week 21 of a student justified in doubt, recorded on the server; then two
// weeks of his at the same window, which still shows him as it read him:
// another justification, never taken for that one. While the server is away
// nothing is asked (neither confirmation) and nothing written; once it
// answers, the verdict is said once (its slip printed), nothing of the two
// weeks is written or asked, and he is shown again with what he has now.
TEST_P(JustificacionTest, AnotherJustificationOfTheSameStudentIsNeverTakenForTheOneInDoubt) {
    sesion().intSemanaActual = 25;
    const QString cred = QStringLiteral("250101A01");
    alumno(cred);
    pagadas(cred, 1, 20);
    Form9 w;
    buscar(w, cred);
    const test::GuardadoDeVentana g{[&] { justificar(w, QStringLiteral("1")); }, [&] { return justificadas(); },
                                    QStringLiteral("la justificación de la semana 21 del 2025 del alumno 250101A01"),
                                    {QStringLiteral("el formato")}};
    test::GuardarSinSaber(conn(), ui.script, g, true);
    const QString otra = QStringLiteral("la justificación de colegiatura del alumno 250101A01");

    ui.script.clear();
    db::lookOutOfReachForTests(1);
    justificar(w, QStringLiteral("2"));
    db::lookOutOfReachForTests(0);
    EXPECT_EQ(ui.script.texts(), QStringList{test::Dicho(dudas::TextoSinServidor(g.que, otra))});
    EXPECT_EQ(justificadas(), 1);
    EXPECT_EQ(impresora->count(), 0);

    ui.script.clear();
    justificar(w, QStringLiteral("2"));
    EXPECT_EQ(ui.script.texts(), QStringList{yNoSeGrabo(test::Dicho(dudas::TextoGrabada(g.que, g.folio, g.papeles)),
                                                        otra + QStringLiteral(" (las semanas 21 y 22 del 2025)"))});
    EXPECT_EQ(justificadas(), 1) << "the two weeks were written";
    ASSERT_EQ(impresora->count(), 1);
    EXPECT_NE(impresora->lastPage().findStartingWith(QStringLiteral("(2025) - 21")), nullptr);
    EXPECT_EQ(w.txtcred->text(), cred);
    EXPECT_EQ(w.Label24->text(), QStringLiteral("21"));
    EXPECT_TRUE(dudas::EnElDiario().isEmpty());
}

// Ana's justification in doubt, then Eva's at the same window: Eva's is never
// swallowed by Ana's. While the server is away it is refused, naming both;
// once it answers, Ana's verdict is said in its own words, her slip (never
// Eva's) printed where hers stands, and Eva is justified with her own slip.
TEST_P(JustificacionTest, AnotherStudentsJustificationHearsTheEarlierVerdictAndIsRecorded) {
    sesion().intSemanaActual = 25;
    const QString ana = QStringLiteral("250101A01");
    const QString eva = QStringLiteral("250101A02");
    for (const QString& cred : {ana, eva}) {
        alumno(cred);
        pagadas(cred, 1, 20);
    }
    const auto de = [&](const QString& cred) { return filasDe(QStringLiteral("bdcome = 'JUSTIF' AND bdcred = '%1'").arg(cred)); };
    for (const bool grabada : {true, false}) {
        AbrirConexion();
        fixture().exec(QStringLiteral("DELETE FROM cobros WHERE bdcome = 'JUSTIF'"));
        impresora->clear();
        Form9 w;
        buscar(w, ana);
        const test::GuardadoDeVentana primera{
            [&] { justificar(w, QStringLiteral("1"), QStringLiteral("CITA MEDICA")); }, [&] { return de(ana); },
            QStringLiteral("la justificación de la semana 21 del 2025 del alumno 250101A01"),
            {QStringLiteral("el formato")}};
        const test::OtroSujeto otra{{[&] { justificar(w, QStringLiteral("1"), QStringLiteral("VIAJE")); },
                                     [&] { return de(eva); }, QString()},
                                    QStringLiteral("la justificación de colegiatura del alumno 250101A02"),
                                    QStringLiteral("justifícala de nuevo"),
                                    [&] { buscar(w, eva); }};
        test::OtroSujetoTrasLaDuda(cnConexion, ui.script, primera, otra, grabada);
        // Eva's week is hers, and the window is done with her.
        EXPECT_EQ(filasDe(QStringLiteral("bdcome = 'JUSTIF' AND bdcred = '250101A02' AND bdspag = 21")), 1);
        EXPECT_EQ(ui.script.texts().last(), QStringLiteral("ya se grabo el movimiento"));
        EXPECT_TRUE(w.txtcred->text().isEmpty());
        // Ana's kept slip where hers stands, then Eva's: each of its own student.
        ASSERT_EQ(impresora->count(), grabada ? 2 : 1);
        const auto hoja = [&](int i) { return impresora->documents.at(i).pages.value(0); };
        if (grabada) {
            EXPECT_NE(hoja(0).find(QStringLiteral("Credencial: 250101A01")), nullptr);
            EXPECT_NE(hoja(0).find(QStringLiteral("Descripción: CITA MEDICA")), nullptr)
                << hoja(0).allTexts().join(QLatin1Char('|')).toStdString();
        }
        EXPECT_NE(impresora->lastPage().find(QStringLiteral("Credencial: 250101A02")), nullptr);
        EXPECT_NE(impresora->lastPage().find(QStringLiteral("Descripción: VIAJE")), nullptr);
    }
}

// A justification through the one call, with nothing kept on the station:
// the save's two flights (his rows and the campus's receipt lines, then the
// rows with the commit), no round trip of the call's own.
TEST_P(JustificacionTest, AJustificationThroughTheOneCallTakesTwoRoundTrips) {
    alumno(QStringLiteral("250101A01"));
    pagadas(QStringLiteral("250101A01"), 1, 20);
    AbrirConexion();
    Justificacion j;
    j.credencial = QStringLiteral("250101A01");
    j.descripcion = QStringLiteral("ENFERMEDAD");
    j.estacion = {.usuario = 27, .plantel = 1, .fecha = kHoy, .hora = kHora};
    j.importe = Money::pesos(400);
    j.semanas = {{21, 2025, false}, {22, 2025, false}};
    bool razon = false;
    const qint64 antes = conn().roundTrips();
    const cashier::Desenlace<Justificacion> d = cashier::GrabarObra(
        conn(), j.estacion, {.tipo = kObraJustificacion, .sujeto = cashier::SujetoAlumno(j.credencial)},
        [&](db::SaveTx& t) {
            return GrabarJustificacion(t, j, [&](const std::optional<LineasRazon>& r) { razon = r.has_value(); });
        });
    ASSERT_TRUE(d.grabada()) << cashier::TextoDeFalla(d).toStdString();
    if (isPg()) {
        EXPECT_EQ(conn().roundTrips() - antes, 2);
    }
    EXPECT_TRUE(razon) << "the receipt lines ride the first flight";
    EXPECT_EQ(d.valor->semanas.size(), 2);
    EXPECT_EQ(justificadas(), 2);
}

// Two justifications alike, of one student at one station in one second (the
// next week, the same description): the second, its answer lost before its
// commit, is not recorded while the first's row stands; lost after it, it is
// recorded; and out of reach, its doubt gives back what it recorded, which
// its slip is printed from.
TEST_P(JustificacionTest, AJustificationInDoubtIsToldFromAnotherAlikeOfTheSameSecond) {
    alumno(QStringLiteral("250101A01"));
    pagadas(QStringLiteral("250101A01"), 1, 20);
    const auto semana = [](int s) {
        Justificacion j;
        j.credencial = QStringLiteral("250101A01");
        j.descripcion = QStringLiteral("ENFERMEDAD");
        j.estacion = {.usuario = 27, .plantel = 1, .fecha = kHoy, .hora = kHora};
        j.importe = Money::pesos(400);
        j.semanas = {{s, 2025, false}};
        j.detalle = QStringLiteral("(2025) - %1").arg(s);
        return j;
    };
    EXPECT_EQ(grabarJustificacion(semana(21)).semanas.size(), 1);
    test::NoGrabadaConRespuestaPerdida(
        conn(), [&] { grabarJustificacion(semana(22)); },
        QStringLiteral("la justificación de la semana 22 del 2025 del alumno 250101A01"));
    EXPECT_EQ(filasDe(QStringLiteral("bdcome = 'JUSTIF' AND bdspag = 21")), 1);
    EXPECT_EQ(justificadas(), 1);
    EXPECT_EQ(test::GrabadaConRespuestaPerdida(conn(), [&] { return grabarJustificacion(semana(22)); })
                  .semanas.value(0)
                  .semana,
              22);
    EXPECT_EQ(filasDe(QStringLiteral("bdcome = 'JUSTIF' AND bdspag = 22")), 1);
    const std::any r = test::ResultadoDeLaDuda(conn(), [&] { grabarJustificacion(semana(23)); });
    const auto* j = std::any_cast<Justificacion>(&r);
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->credencial, QStringLiteral("250101A01"));
    ASSERT_EQ(j->semanas.size(), 1);
    EXPECT_EQ(j->semanas[0].semana, 23);
    EXPECT_EQ(j->detalle, QStringLiteral("(2025) - 23"));
    EXPECT_EQ(justificadas(), 3);
}
