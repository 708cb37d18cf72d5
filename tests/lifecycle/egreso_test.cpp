// Graduation: the weeks paid against the career's, the refused status pairs,
// "Aceptar" after every kind of look-up, the question before the write, and
// the role and campus checks inside the action.
#include "ciclo_fixture.h"
#include "lifecycle/egreso.h"
#include "lifecycle/frmegreso.h"
#include "session/dataaccess.h"
#include "support/buscar.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace kelba;
using namespace kelba::lifecycle;
using test::buscar;

// SemanasPagadasEgreso adds one week only when the first payment is paid (46 becomes 47, or stays
// 46). EgresoPermitido passes when the paid weeks reach the career's weeks: 47 against 47 passes,
// 47 against 48 does not.
TEST(EgresoReglas, WeeksPaidAgainstTheCareerAndTheStatusPairs) {
    EXPECT_EQ(SemanasPagadasEgreso(46, true), 47);
    EXPECT_EQ(SemanasPagadasEgreso(46, false), 46);
    EXPECT_TRUE(EgresoPermitido(47, 47));
    EXPECT_FALSE(EgresoPermitido(47, 48));
    struct Par {
        int scom, sing;
        bool impide;
    };
    // Only the equal pairs 7/7 and 4/4 block graduation here; 3/3, 2/2 and the mixed pairs pass,
    // so the rule is not simply "either status is 7 or 4".
    for (const Par& p : {Par{7, 7, true}, Par{4, 4, true}, Par{4, 2, false}, Par{7, 2, false}, Par{3, 3, false},
                         Par{2, 2, false}, Par{7, 4, false}})
        EXPECT_EQ(EstatusImpideEgreso(p.scom, p.sing), p.impide) << p.scom << "/" << p.sing;
}

class EgresoTest : public test::CicloBase {
protected:
    // Shared by the tests that use a single student; the multi-student tests build their own
    // numbered credentials so their rows never collide.
    static inline const QString kCred = QStringLiteral("110601A01");

    // 46 weekly rows coded "C" or "CRA", with rows of other codes around them.
    void pagos(const QString& cred) {
        // k 1..40 become weeks 1..40 of 2011 and k 41..46 become weeks 1..6 of 2012, alternating
        // "C" on odd k and "CRA" on even k. That gives the 46 counted rows, all dated 1 Feb 2012.
        for (int k = 1; k <= 46; ++k)
            fila(cred, k <= 40 ? 2011 : 2012, k <= 40 ? k : k - 40, k % 2 ? QStringLiteral("C") : QStringLiteral("CRA"),
                 QDate(2012, 2, 1));
        // These codes sit at week 7 of 2012, inside the counted range, so they must not add weeks.
        // The CPCI row at week 8 dated 20/02/2012 matches the "8" and "20/02/2012" the windows are
        // expected to show.
        for (const char* otro : {"CPCI", "JUSTIF", "ABOC", "AVAC"}) fila(cred, 2012, 7, QString::fromLatin1(otro));
        fila(cred, 2012, 8, QStringLiteral("CPCI"), QDate(2012, 2, 20));
        // Cancelled rows are neither counted nor the last week.
        fila(cred, 2012, 30, QStringLiteral("CANCEL"));
        // Year 2013 is later than every other row, so if this row were taken it would wrongly
        // become the last week.
        fila(cred, 2013, 1, QStringLiteral("CANCCPCI"));
    }
    // Inserts one first-payment row of 500 on plan 1. pagado 1 or 0 decides whether
    // SemanasPagadasEgreso adds its extra week.
    void primerPago(const QString& cred, int pagado) {
        conn().exec(QStringLiteral("INSERT INTO PrimerPago (CredAlum, ClvPlan, cantPagar, bolPagado) VALUES (?, 1, 500, ?)"),
                    {cred, pagado});
    }
    // The column name is spliced into the SQL text because a placeholder can only bind values;
    // callers pass fixed literal names.
    int estatus(const QString& cred, const char* col) {
        return conn().scalar(QStringLiteral("SELECT %1 FROM academia WHERE bdcred = ?").arg(QLatin1String(col)), {cred})
            .toInt();
    }
};
KELBA_DB_TEST_SUITE(EgresoTest);

// 46 rows plus a paid first payment make 47. That reaches career 1 (47 weeks) but not career 2
// (48). Without the first payment 46 falls short even of 47.
TEST_P(EgresoTest, FortySixPlusTheFirstPaymentAgainstCareersOf47And48) {
    struct Caso {
        int carrera;  // 1: 47 weeks, 2: 48
        bool primerPago;
        bool habilitado;
    };
    const Caso casos[] = {{1, true, true}, {2, true, false}, {1, false, false}};
    int n = 0;
    for (const Caso& c : casos) {
        // ++n with width 2 and '0' padding yields 110601B01, B02 and B03, one fresh student per
        // case.
        const QString cred = QStringLiteral("110601B%1").arg(++n, 2, 10, QLatin1Char('0'));
        alumno({cred, 1, 2, 2, 2, 2, c.carrera});
        pagos(cred);
        primerPago(cred, c.primerPago ? 1 : 0);
        frmegreso w;
        buscar(w, cred);
        // No dialog appears even when the button ends up disabled: falling short of the weeks only
        // disables Aceptar.
        EXPECT_TRUE(ui.script.texts().isEmpty());
        EXPECT_EQ(w.Label23->text(), QStringLiteral("RUIZ SOTO ANA"));
        EXPECT_EQ(w.Label29->text(), QString::number(c.primerPago ? 47 : 46));
        EXPECT_EQ(w.Label10->text(), c.carrera == 1 ? QStringLiteral("47") : QStringLiteral("48"));
        EXPECT_EQ(w.Label2->text(), c.carrera == 1 ? QStringLiteral("COMPUTACION") : QStringLiteral("INGLES"));
        EXPECT_EQ(w.Label24->text(), QStringLiteral("8"));
        EXPECT_EQ(w.Label28->text(), QStringLiteral("20/02/2012"));
        EXPECT_EQ(w.Label26->text(), QStringLiteral("450.00"));
        EXPECT_EQ(w.Label27->text(), QStringLiteral("LUN-VIE 08:00-10:00 LV"));
        // On failure the stream prints which career and first-payment case broke.
        EXPECT_EQ(w.Command1->isEnabled(), c.habilitado) << c.carrera << " " << c.primerPago;
    }
}

TEST_P(EgresoTest, GraduationWritesAfterOkAndNothingAfterCancel) {
    alumno({kCred, 1, 2, 2, 2, 2});
    pagos(kCred);
    primerPago(kCred, 1);
    frmegreso w;

    buscar(w, kCred);
    ASSERT_TRUE(w.Command1->isEnabled());
    // The answer must be queued before the click, because the confirmation is asked inside
    // Command1_Click.
    ui.script.queueAnswer(ui::Answer::Cancel);
    w.Command1_Click();
    // The question comes first, then the notice that nothing was done; nothing is written in
    // between.
    EXPECT_EQ(ui.script.texts(),
              (QStringList{QStringLiteral("¿Estás seguro?, ya que no se podrá deshacer la operación y tampoco podrás "
                                          "cancelarla"),
                           QStringLiteral("No se relizó ninguna operación")}));
    EXPECT_EQ(ui.script.messages.value(0).title, QStringLiteral("Aviso"));
    EXPECT_EQ(ui.script.messages.value(0).buttons, ui::Buttons::OkCancel);
    // A cancelled question leaves the status at 2 and still disables Aceptar, so a fresh look-up
    // is needed before retrying.
    EXPECT_EQ(estatus(kCred, "bdscom"), 2);
    EXPECT_FALSE(w.Command1->isEnabled());

    buscar(w, kCred);
    // No answer is queued this time. The test relies on the script's default answer letting the
    // write go ahead, with the success notice as the second message after the question.
    ui.script.clear();
    w.Command1_Click();
    EXPECT_EQ(ui.script.texts().value(1), QStringLiteral("Se realizó el egreso satisfactoriamente"));
    // Three status columns become 7 while bdStatChef keeps its 2, so the graduation touches only
    // those three.
    for (const char* col : {"bdscom", "bdsing", "bdStatBeza"}) EXPECT_EQ(estatus(kCred, col), 7) << col;
    EXPECT_EQ(estatus(kCred, "bdStatChef"), 2);
    // Exactly one academia row must carry bdeusr 27 and today's date in bdfegr.
    EXPECT_EQ(cuenta(QStringLiteral("academia"), QStringLiteral("bdeusr = 27 AND bdfegr = ?"), {kHoy}), 1);
    EXPECT_FALSE(w.Command1->isEnabled());
    // After a successful write the form is cleared and Aceptar is disabled, so the same student
    // cannot be graduated twice from it.
    EXPECT_TRUE(w.Label23->text().isEmpty());
}

// The window shows each programme's student with his own programme's
// schedule, the English career's student who finished computing included.
TEST_P(EgresoTest, TheWindowShowsTheScheduleOfTheStudentsOwnProgramme) {
    // SCOPED_TRACE adds the credential to every failure message inside the loop, so a failing
    // programme can be identified.
    for (const test::AlumnoDePrograma& a : test::escuelaDeProgramas(conn())) {
        SCOPED_TRACE(a.cred.toStdString());
        frmegreso w;
        buscar(w, a.cred);
        EXPECT_TRUE(ui.script.texts().isEmpty()) << ui.script.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(w.Label27->text(), a.horario);
        EXPECT_EQ(w.Label2->text(), a.carrera);
    }
}

TEST_P(EgresoTest, RefusedStatusPairsAndShownOnes) {
    struct Caso {
        int scom, sing;
        bool rechazado;
    };
    const Caso casos[] = {{7, 7, true}, {4, 4, true}, {4, 2, false}, {7, 2, false}, {3, 3, false}};
    int n = 0;
    for (const Caso& c : casos) {
        const QString cred = QStringLiteral("110601C%1").arg(++n, 2, 10, QLatin1Char('0'));
        alumno({cred, 1, c.scom, c.sing, 2, 2});
        pagos(cred);
        primerPago(cred, 1);
        ui.script.clear();
        frmegreso w;
        buscar(w, cred);
        if (c.rechazado) {
            // A refused pair shows exactly one message and leaves the student's data unshown.
            EXPECT_EQ(ui.script.texts(), QStringList{kTextoEstatusEgreso}) << c.scom << "/" << c.sing;
            EXPECT_TRUE(w.Label23->text().isEmpty());
            EXPECT_FALSE(w.Command1->isEnabled());
            // The recording refuses him too.
            EXPECT_EQ(GrabarEgreso(conn(), cred, estacionOperador(kHoy)), ResultadoEgreso::Estatus);
        } else {
            EXPECT_TRUE(ui.script.texts().isEmpty()) << c.scom << "/" << c.sing;
            EXPECT_TRUE(w.Command1->isEnabled()) << c.scom << "/" << c.sing;
            // With no answer queued the click goes through to the write, so every pair that is not
            // refused must reach status 7.
            w.Command1_Click();
            EXPECT_EQ(estatus(cred, "bdscom"), 7) << c.scom << "/" << c.sing;
        }
    }
}

// Each case starts from the valid student with Aceptar enabled, so a failing look-up is shown to
// disable the button rather than find it already off.
TEST_P(EgresoTest, AceptarIsDisabledAfterEveryLookUpThatFails) {
    alumno({kCred, 1, 2, 2, 2, 2});
    pagos(kCred);
    primerPago(kCred, 1);
    alumno({QStringLiteral("110601A02"), 1, 7, 7, 2, 2});
    alumno({QStringLiteral("110601A03"), 1, 2, 2, 2, 2});  // no payments
    alumno({QStringLiteral("110601A04"), 2, 2, 2, 2, 2});  // another campus
    pagos(QStringLiteral("110601A04"));
    primerPago(QStringLiteral("110601A04"), 1);
    struct Caso {
        const char* cred;
        QString mensaje;
    };
    // These cover a credential that does not exist, a refused status pair, a student without
    // payments (silent, hence the empty message) and one from another campus.
    const Caso casos[] = {
        {"110601A99", kTextoNoExisteEgreso},
        {"110601A02", kTextoEstatusEgreso},
        {"110601A03", {}},
        {"110601A04", QStringLiteral("El alumno no pertenece al plantel actual")},
    };
    frmegreso w;
    for (const Caso& c : casos) {
        buscar(w, kCred);
        ASSERT_TRUE(w.Command1->isEnabled());
        // The script is cleared only after the valid look-up, so just the failing look-up's
        // messages are checked.
        ui.script.clear();
        buscar(w, QString::fromLatin1(c.cred));
        EXPECT_FALSE(w.Command1->isEnabled()) << c.cred;
        if (c.mensaje.isEmpty())
            EXPECT_TRUE(ui.script.texts().isEmpty()) << c.cred;
        else
            EXPECT_TRUE(ui.script.texts().value(0).startsWith(c.mensaje)) << c.cred;
        // Nothing can be graduated now.
        w.Command1_Click();
        // kCred still at 2 proves the click did not graduate the student loaded before the failing
        // look-up.
        EXPECT_EQ(estatus(kCred, "bdscom"), 2);
    }
    // Backspace and an edited credential forget the student too.
    buscar(w, kCred);
    // 8 is the backspace character code.
    int atras = 8;
    w.txtcred_KeyPress(atras);
    EXPECT_FALSE(w.Command1->isEnabled());
    // The amount falls back to "0.00", so the whole student display is reset, not only the button.
    EXPECT_EQ(w.Label26->text(), QStringLiteral("0.00"));
    buscar(w, kCred);
    w.txtcred->setText(QStringLiteral("110601A03"));
    // QLineEdit::setText does not emit textEdited, which Qt emits only for user edits, so the
    // signal is emitted by hand to simulate typing.
    emit w.txtcred->textEdited(w.txtcred->text());
    EXPECT_FALSE(w.Command1->isEnabled());
}

TEST_P(EgresoTest, OnlyTheAdministratorGraduatesAndTheRuleIsReadAgain) {
    alumno({kCred, 1, 2, 2, 2, 2});
    pagos(kCred);
    primerPago(kCred, 1);
    // The role is changed before the look-up, and the look-up still enables Aceptar. The role
    // check therefore happens inside the click.
    sesion().intPuesto = rol::kSupervisor;
    frmegreso w;
    buscar(w, kCred);
    ASSERT_TRUE(w.Command1->isEnabled());
    ui.script.clear();
    w.Command1_Click();
    // A single message means the role refusal comes before the confirmation question is ever
    // asked.
    ASSERT_EQ(ui.script.texts().size(), 1);
    EXPECT_TRUE(ui.script.texts().at(0).startsWith(QStringLiteral("Solo el administrador")));
    EXPECT_EQ(estatus(kCred, "bdscom"), 2);

    // A weekly row cancelled meanwhile: the recording counts again.
    fixture().exec(QStringLiteral("UPDATE cobros SET bdcome = 'CANCEL' WHERE bdcred = ? AND bdavig = 2011 AND bdspag = 1"),
                   {kCred});
    EXPECT_EQ(GrabarEgreso(conn(), kCred, estacionOperador(kHoy)), ResultadoEgreso::Semanas);
    EXPECT_EQ(GrabarEgreso(conn(), QStringLiteral("110601A99"), estacionOperador(kHoy)), ResultadoEgreso::NoExiste);
    // Neither direct call wrote anything.
    EXPECT_EQ(estatus(kCred, "bdscom"), 2);
}
