// Receipt cancellation: the window driven through its controls, and the
// rules of the cancellation on their own where the window adds nothing.
#include "recibos_fixture.h"
#include "receipts/cancelacion.h"
#include "receipts/frmcancelaciones.h"
#include "session/dataaccess.h"
#include "support/rol.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

using namespace kelba;
using namespace kelba::receipts;

namespace {
// Credentials of the two students SetUp registers; most tests put rows under kAna and use kLuis
// for a second student whose rows must stay as they are, or for an already cancelled folio.
const QString kAna = QStringLiteral("210101A01");
const QString kLuis = QStringLiteral("210101A02");
// The message a cancellation ends with when it is written; in the tests that cancel through the
// window it follows kPregunta in ui.script.texts().
const QString kExito = QStringLiteral("Se ha generado la cancelación satisfactoriamente");
// The question asked before any cancellation is written; it is answered by the ui::Answer queued
// before the click, so a test that expects a save queues Ok first.
const QString kPregunta = QStringLiteral("estas bien seguro, porque cuando des clic no podrás deshacer la operación");
}  // namespace

// Fixture that drives frmcancelaciones through its widgets the way a user would, with helpers for
// looking a folio up and confirming it.
class CancelacionTest : public test::RecibosBase {
protected:
    void SetUp() override {
        RecibosBase::SetUp();
        // When the base skips the backend or has already failed, the students are not registered,
        // so no insert runs against a database that is not there.
        if (IsSkipped() || HasFatalFailure()) return;
        alumno(kAna);
        alumno(kLuis);
    }

    // Types the folio and sends Enter (13) to the box's key handler, the same path as pressing
    // Enter; k is a variable because the handler takes the key by reference and may rewrite it.
    static void buscar(frmcancelaciones& w, const QString& folio) {
        w.txtfoli->setText(folio);
        int k = 13;
        w.txtfoli_KeyPress(k);
    }
    // Looks the folio up and confirms the cancellation with OK.
    void cancelar(frmcancelaciones& w, const QString& folio, const QString& comentario = {}) {
        buscar(w, folio);
        w.Text1->setText(comentario);
        // Queued before the click because the question is asked inside it; the answer is consumed
        // by that question.
        ui.script.queueAnswer(ui::Answer::Ok);
        w.Command1->click();
    }
    // Two tuition weeks of Ana at folio 40 (the receipt), an earlier week at
    // folio 39, so that the receipt is not her only income.
    void reciboDeAna(int tipo = 0) {
        // Week 9 at folio 39 is a second income row, so the only-income rule does not refuse folio
        // 40.
        cobro({kAna, 39, QStringLiteral("C"), 9});
        // Both weeks carry 350, so the receipt shows 700.00 and 2 weeks; tipo is the folio type
        // these rows are recorded under.
        cobro({kAna, 40, QStringLiteral("C"), 10, 2021, 350, tipo});
        cobro({kAna, 40, QStringLiteral("C"), 11, 2021, 350, tipo});
    }
};
KELBA_DB_TEST_SUITE(CancelacionTest);

// Covers in one window a missing folio and a cancelled one, then in a fresh window a lookup and
// cancellation of folio 40.
TEST_P(CancelacionTest, TuitionReceiptNotFoundAlreadyCancelledAndCancelled) {
    reciboDeAna();
    cobro({kLuis, 41, QStringLiteral("CANCEL"), 10});
    {
        frmcancelaciones w;
        // No row has folio 77: the window shows kFolioNoExiste, empties the box and leaves the
        // cancel button disabled.
        buscar(w, QStringLiteral("77"));
        EXPECT_EQ(ui.script.texts(), QStringList{mensaje::kFolioNoExiste});
        EXPECT_TRUE(w.txtfoli->text().isEmpty());
        EXPECT_FALSE(w.Command1->isEnabled());

        ui.script.clear();
        // Luis's only row at folio 41 is already CANCEL, so a tuition lookup reports kYaCancelado,
        // not that the folio is missing.
        buscar(w, QStringLiteral("41"));
        EXPECT_EQ(ui.script.texts(), QStringList{mensaje::kYaCancelado});
        EXPECT_FALSE(w.Command1->isEnabled());
    }
    ui.script.clear();
    frmcancelaciones w;
    buscar(w, QStringLiteral("40"));
    // No message at all means the lookup found the receipt.
    EXPECT_TRUE(ui.script.texts().isEmpty());
    EXPECT_EQ(w.Label10->text(), kAna);
    EXPECT_EQ(w.Label11->text(), QStringLiteral("15/marzo/2021"));
    EXPECT_EQ(w.Label12->text(), QStringLiteral("RUIZ SOTO ANA"));
    // 700.00 is the sum of folio 40's two rows, 350 + 350; Label14 below counts those rows as
    // weeks.
    EXPECT_EQ(w.Label13->text(), QStringLiteral("700.00"));
    EXPECT_EQ(w.Label14->text(), QStringLiteral("2"));
    // After a find the folio box locks and the description box opens, so the folio cannot change
    // between lookup and cancel.
    EXPECT_FALSE(w.txtfoli->isEnabled());
    EXPECT_TRUE(w.Text1->isEnabled());

    w.Text1->setText(QStringLiteral("pago duplicado"));
    ui.script.queueAnswer(ui::Answer::Ok);
    w.Command1->click();
    EXPECT_EQ(ui.script.texts(), (QStringList{kPregunta, kExito}));
    EXPECT_EQ(w.result(), QDialog::Accepted);
    // Both rows of folio 40 turn CANCEL, while folio 39's row stays C: only the receipt's rows are
    // touched.
    EXPECT_EQ(contar(QStringLiteral("cobros"), QStringLiteral("bdfoli = 40 AND bdcome = 'CANCEL'")), 2);
    EXPECT_EQ(come(39, kAna), QStringLiteral("C"));
    auto log = conn().query(QStringLiteral("SELECT * FROM cancelaciones"));
    ASSERT_EQ(log.recordCount(), 1);
    EXPECT_EQ(log.toInt(QStringLiteral("bdfoli")), 40);
    // The log keeps the acting user, the date and time, the description, the folio type used for
    // the lookup and the campus.
    EXPECT_EQ(log.toInt(QStringLiteral("bdusua")), 27);
    EXPECT_EQ(log.date(QStringLiteral("bdfcan")), kHoy);
    EXPECT_EQ(log.text(QStringLiteral("bdhcan")), QStringLiteral("10:30"));
    EXPECT_EQ(log.text(QStringLiteral("bdcomen")), QStringLiteral("pago duplicado"));
    EXPECT_EQ(log.toInt(QStringLiteral("bdtipo")), 0);
    EXPECT_EQ(log.toInt(QStringLiteral("bdplan")), 1);
    // The concept the receipt printed, for the week's cancellations report.
    EXPECT_EQ(log.text(QStringLiteral("bdconcepto")), QStringLiteral("COLEGIATURA"));
}

// In first-payment mode, a missing folio and a cancelled one are both reported as
// kPrimerPagoNoExiste; the cancellation marks the receipt's rows and reopens its campus's
// obligation.
TEST_P(CancelacionTest, FirstPaymentNotFoundAlreadyCancelledAndCancelledOfItsOwnFolioType) {
    // The first payment was recorded under folio type 3; the session's type is 0.
    cobro({kAna, 60, QStringLiteral("CPCI"), 2, 2021, 300, 3, 1, kHoy, {}, 2});
    // The second part of folio 60: 300 + 550 gives the 850.00 shown below.
    cobro({kAna, 60, QStringLiteral("CPCI"), 2, 2021, 550, 3});
    cobro({kLuis, 61, QStringLiteral("CANCCPCI"), 2});
    // Campus 1 holds the obligation this cancellation reopens.
    primerPago(kAna, 1, 1);
    primerPago(kAna, 2, 1);  // another campus's obligation stays as it is
    {
        frmcancelaciones w;
        // Parametros with a title sets lblTitulo to it; the true argument selects first-payment
        // mode, which hides lblSemPags.
        w.Parametros(QStringLiteral("CANCELAR INSCRIPCIÓN/1er. COLEG."), true);
        EXPECT_EQ(w.lblTitulo->text(), QStringLiteral("CANCELAR INSCRIPCIÓN/1er. COLEG."));
        EXPECT_TRUE(w.lblSemPags->isHidden());
        buscar(w, QStringLiteral("8"));
        // Folio 61's only row is already CANCCPCI, yet this mode gives the same message as for the
        // missing folio 8.
        buscar(w, QStringLiteral("61"));
        EXPECT_EQ(ui.script.texts(), (QStringList{mensaje::kPrimerPagoNoExiste, mensaje::kPrimerPagoNoExiste}));
    }
    ui.script.clear();
    frmcancelaciones w;
    // An empty title makes the window use its default "CANCELACION DE RECIBOS".
    w.Parametros(QString(), true);
    EXPECT_EQ(w.lblTitulo->text(), QStringLiteral("CANCELACION DE RECIBOS"));
    w.chkOtrosIngresos->setChecked(true);  // has no effect in this mode
    buscar(w, QStringLiteral("60"));
    EXPECT_EQ(w.Label10->text(), kAna);
    // Rows stored before the rows named their series: both parts are one
    // receipt, and the total shown is what the cancellation marks, both rows.
    EXPECT_EQ(w.Label13->text(), QStringLiteral("850.00"));
    // The surrounding spaces are trimmed before logging, as comenta shows below.
    w.Text1->setText(QStringLiteral("  alta equivocada  "));
    ui.script.queueAnswer(ui::Answer::Ok);
    w.Command1->click();
    EXPECT_EQ(ui.script.texts(), (QStringList{kPregunta, kExito}));
    EXPECT_EQ(contar(QStringLiteral("cobros"), QStringLiteral("bdfoli = 60 AND bdcome = 'CANCCPCI'")), 2);
    // No CPCI row is left: both parts of folio 60 now read CANCCPCI.
    EXPECT_EQ(contar(QStringLiteral("cobros"), QStringLiteral("bdcome = 'CPCI'")), 0);
    auto log = conn().query(QStringLiteral("SELECT * FROM cancelaAbono"));
    ASSERT_EQ(log.recordCount(), 1);
    EXPECT_EQ(log.toInt(QStringLiteral("NoFolio")), 60);
    EXPECT_EQ(log.toInt(QStringLiteral("TipoFolio")), 0);
    EXPECT_EQ(log.text(QStringLiteral("TipoCanc")), QStringLiteral("CANCCPCI"));
    EXPECT_EQ(log.text(QStringLiteral("comenta")), QStringLiteral("alta equivocada"));
    EXPECT_EQ(log.toInt(QStringLiteral("plantel")), 1);
    // The id of Ana's campus-1 obligation, which the log must point at through IdPrimerPag.
    const qint64 id = conn()
                          .scalar(QStringLiteral("SELECT IdPrimerPago FROM PrimerPago WHERE ClvPlan = 1 AND CredAlum = ?"),
                                  {kAna})
                          .toLongLong();
    EXPECT_EQ(log.toInt(QStringLiteral("IdPrimerPag")), id);
    // When it was cancelled and what the receipt printed (its latest row's
    // paper), for the week's cancellations report.
    EXPECT_EQ(log.date(QStringLiteral("FechaCanc")), kHoy);
    EXPECT_EQ(log.text(QStringLiteral("HoraCanc")), QStringLiteral("10:30"));
    EXPECT_EQ(log.text(QStringLiteral("Concepto")), QStringLiteral("Inscrip. y/o 1er. Coleg."));
    // Campus 1's obligation is reopened (bolPagado 0); campus 2's stays paid.
    EXPECT_EQ(contar(QStringLiteral("PrimerPago"), QStringLiteral("bolPagado = 0 AND ClvPlan = 1")), 1);
    EXPECT_EQ(contar(QStringLiteral("PrimerPago"), QStringLiteral("bolPagado = 1 AND ClvPlan = 2")), 1);
}

// Without an obligation at the receipt's campus, the cancellation stops after the question with
// kSinPrimerPago and undoes what it had done.
TEST_P(CancelacionTest, FirstPaymentWithoutObligationRollsEverythingBack) {
    cobro({kAna, 60, QStringLiteral("CPCI"), 2, 2021, 850});
    primerPago(kAna, 2, 1);  // at another campus only
    frmcancelaciones w;
    w.Parametros(QString(), true);
    cancelar(w, QStringLiteral("60"));
    EXPECT_EQ(ui.script.texts(), (QStringList{kPregunta, mensaje::kSinPrimerPago}));
    EXPECT_NE(w.result(), QDialog::Accepted);
    // The receipt's row keeps CPCI and no log row exists, so nothing written before the refusal
    // survived.
    EXPECT_EQ(come(60, kAna), QStringLiteral("CPCI"));
    EXPECT_EQ(contar(QStringLiteral("cancelaAbono")), 0);
    // The failed save also leaves no transaction open on the connection the window uses.
    EXPECT_FALSE(conn().inTransaction());
}

// Other-income mode works on OtrosIngresos by campus and folio and writes only its Estatus.
TEST_P(CancelacionTest, OtherIncomeNotFoundAlreadyCancelledAndCancelled) {
    otroIngreso(1, 5, kAna, 350, QTime(9, 0));
    otroIngreso(1, 6, QStringLiteral("0"), 80, QTime(9, 5), {}, QStringLiteral("CANCEL"));
    otroIngreso(2, 7, kAna, 90);  // another campus
    {
        frmcancelaciones w;
        w.chkOtrosIngresos->setChecked(true);
        buscar(w, QStringLiteral("6"));
        // Folio 6 is already CANCEL and folio 7 is at campus 2; both read as not found here,
        // unlike tuition's kYaCancelado.
        buscar(w, QStringLiteral("7"));
        EXPECT_EQ(ui.script.texts(), (QStringList{mensaje::kFolioNoExiste, mensaje::kFolioNoExiste}));
    }
    ui.script.clear();
    frmcancelaciones w;
    w.chkOtrosIngresos->setChecked(true);
    buscar(w, QStringLiteral("5"));
    EXPECT_EQ(w.Label13->text(), QStringLiteral("350.00"));
    // Other income has no weeks, so the count reads N/A.
    EXPECT_EQ(w.Label14->text(), QStringLiteral("N/A"));
    EXPECT_EQ(w.Label12->text(), QStringLiteral("RUIZ SOTO ANA"));
    ui.script.queueAnswer(ui::Answer::Ok);
    w.Command1->click();
    EXPECT_EQ(ui.script.texts(), (QStringList{kPregunta, kExito}));
    EXPECT_EQ(contar(QStringLiteral("OtrosIngresos"), QStringLiteral("Folio = 5 AND Estatus = 'CANCEL'")), 1);
    EXPECT_EQ(contar(QStringLiteral("OtrosIngresos"), QStringLiteral("Folio = 7 AND Estatus = 'C'")), 1);
    // An other-income cancellation writes no cancelaciones row; the campus-2 sale keeps C.
    EXPECT_EQ(contar(QStringLiteral("cancelaciones")), 0);
}

// With one folio reaching two series, the shown sale and the cancelled one are the same rows.
TEST_P(CancelacionTest, OtherIncomeCancelsOnlyTheSaleShown) {
    // Two studio sales of different folio series reached folio 9: the later
    // one is shown (empty name: no student "N/A") and only it is cancelled.
    otroIngreso(1, 9, QStringLiteral("N/A"), 500, QTime(9, 0), 2);
    // The two 16:40 rows of series 3 make up the later sale: 120 + 80 = 200.00, shown instead of
    // the 500 of series 2 at 9:00.
    otroIngreso(1, 9, QStringLiteral("N/A"), 120, QTime(16, 40), 3);
    otroIngreso(1, 9, QStringLiteral("N/A"), 80, QTime(16, 40), 3);
    frmcancelaciones w;
    w.chkOtrosIngresos->setChecked(true);
    buscar(w, QStringLiteral("9"));
    // A sale recorded with "N/A" as its student shows an empty name.
    EXPECT_TRUE(w.Label12->text().isEmpty());
    EXPECT_EQ(w.Label13->text(), QStringLiteral("200.00"));
    ui.script.queueAnswer(ui::Answer::Ok);
    w.Command1->click();
    // Both series-3 rows turn CANCEL; the series-2 row keeps C.
    EXPECT_EQ(contar(QStringLiteral("OtrosIngresos"), QStringLiteral("Estatus = 'CANCEL' AND Tipo = 3")), 2);
    EXPECT_EQ(contar(QStringLiteral("OtrosIngresos"), QStringLiteral("Estatus = 'C' AND Tipo = 2")), 1);
}

// An instalment row still open can be cancelled; one that carries a FOLIO FINAL marker is refused
// as already cancelled.
TEST_P(CancelacionTest, InstalmentReceiptsOpenOnesCancelAppliedOnesRefuse) {
    // Folios 29 and 30 give Ana other income, so the only-income rule does not block folio 31.
    cobro({kAna, 29, QStringLiteral("C"), 8});
    cobro({kAna, 30, QStringLiteral("C"), 9});
    cobro({kAna, 31, QStringLiteral("ABOC"), 10, 2021, 100});
    // Folio 32 is an ABOC row already closed by folio 33, and folio 33 is an AVAC row closed by
    // folio 34; both lookups read kYaCancelado.
    cobro({kAna, 32, QStringLiteral("ABOC"), 10, 2021, 100, 0, 1, kHoy, QStringLiteral("FOLIO FINAL 33")});
    cobro({kAna, 33, QStringLiteral("AVAC"), 11, 2021, 100, 0, 1, kHoy, QStringLiteral("FOLIO FINAL 34")});
    frmcancelaciones w;
    buscar(w, QStringLiteral("32"));
    buscar(w, QStringLiteral("33"));
    EXPECT_EQ(ui.script.texts(), (QStringList{mensaje::kYaCancelado, mensaje::kYaCancelado}));
    ui.script.clear();
    cancelar(w, QStringLiteral("31"));
    EXPECT_EQ(ui.script.texts(), (QStringList{kPregunta, kExito}));
    EXPECT_EQ(come(31, kAna), QStringLiteral("CANCEL"));
}

// The receipt at folio 50 is refused only when Ana has exactly one other counting row, whatever
// its campus; none or two proceed.
TEST_P(CancelacionTest, OnlyIncomeRuleCountsTuitionAndFirstPaymentRowsAtEveryCampus) {
    struct Caso {
        const char* nombre;
        QList<Fila> otras;  // Ana's rows besides the receipt (folio 50, an instalment)
        bool cancela;
    };
    // Case by case: zero others proceeds; one C or one CPCI at campus 2 refuses; C plus CRA
    // proceeds; C plus CANCEL plus JUSTIF refuses, since only the C row counts.
    const QList<Caso> casos{
        {"no income row: proceeds", {}, true},
        {"one C row: refused", {{kAna, 20, QStringLiteral("C"), 3}}, false},
        {"one CPCI row at another campus: refused", {{kAna, 21, QStringLiteral("CPCI"), 1, 2021, 850, 0, 2}}, false},
        {"two rows: proceeds",
         {{kAna, 20, QStringLiteral("C"), 3}, {kAna, 22, QStringLiteral("CRA"), 4}},
         true},
        {"cancelled and justified rows do not count",
         {{kAna, 20, QStringLiteral("C"), 3}, {kAna, 23, QStringLiteral("CANCEL"), 4},
          {kAna, 0, QStringLiteral("JUSTIF"), 5}},
         false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Rows are emptied for each case so one case's rows do not count in the next.
        fixture().exec(QStringLiteral("DELETE FROM cobros"));
        ui.script.clear();
        cobro({kAna, 50, QStringLiteral("ABOC"), 6, 2021, 100});
        for (const Fila& f : c.otras) cobro(f);
        frmcancelaciones w;
        buscar(w, QStringLiteral("50"));
        if (c.cancela) {
            EXPECT_TRUE(ui.script.texts().isEmpty());
            EXPECT_TRUE(w.Command1->isEnabled());
        } else {
            // A refused lookup shows kUnicoIngreso, leaves no receipt on screen and keeps the
            // folio box open.
            EXPECT_EQ(ui.script.texts(), QStringList{mensaje::kUnicoIngreso});
            EXPECT_FALSE(w.Command1->isEnabled());
            EXPECT_TRUE(w.Label10->text().isEmpty());
            EXPECT_TRUE(w.txtfoli->isEnabled());
        }
    }
}

// Cancelling the folio that completed instalments clears their FOLIO FINAL marker, so they read as
// open again.
TEST_P(CancelacionTest, CancellingTheCompletingReceiptReopensItsInstalments) {
    // A QVariant so the same value serves both as a row field and as a bound parameter in contar.
    const QVariant marca57 = QStringLiteral("FOLIO FINAL 57");
    cobro({kAna, 50, QStringLiteral("C"), 8});
    cobro({kAna, 51, QStringLiteral("ABOC"), 9, 2021, 100, 0, 1, kHoy, marca57});
    cobro({kAna, 52, QStringLiteral("ABOC"), 9, 2021, 150, 2, 1, kHoy, marca57});  // paid under another folio type
    cobro({kAna, 57, QStringLiteral("C"), 9, 2021, 150});
    // Luis's instalments closed by his own folio 57 stay closed.
    cobro({kLuis, 53, QStringLiteral("ABOC"), 9, 2021, 100, 0, 1, kHoy, marca57});
    frmcancelaciones w;
    cancelar(w, QStringLiteral("57"));
    EXPECT_EQ(ui.script.texts().last(), kExito);
    EXPECT_EQ(come(57, kAna), QStringLiteral("CANCEL"));
    // Ana keeps no row with bddesc set: both 51 and 52 were reopened, 52 although it was paid
    // under folio type 2.
    EXPECT_EQ(contar(QStringLiteral("cobros"), QStringLiteral("bdcred = ? AND bddesc IS NOT NULL"), {kAna}), 0);
    // Luis's instalment carries the same marker but belongs to another student, so it stays
    // closed.
    EXPECT_EQ(contar(QStringLiteral("cobros"), QStringLiteral("bdcred = ? AND bddesc = ?"), {kLuis, marca57}), 1);
}

TEST_P(CancelacionTest, ReopeningKeepsToTheReceiptsCampusAndTypeWhenTheFolioRepeats) {
    // Ana holds two receipts numbered 57: type 0 here (being cancelled) and
    // type 1, which closed instalments of its own.
    const QVariant marca57 = QStringLiteral("FOLIO FINAL 57");
    cobro({kAna, 50, QStringLiteral("C"), 8});
    cobro({kAna, 51, QStringLiteral("ABOC"), 9, 2021, 100, 0, 1, kHoy, marca57});
    cobro({kAna, 57, QStringLiteral("C"), 9, 2021, 250});
    // Instalment 58 was closed by the type-1 receipt 57 at week 20, not by the one being
    // cancelled.
    cobro({kAna, 58, QStringLiteral("ABOC"), 20, 2021, 100, 1, 1, kHoy, marca57});
    cobro({kAna, 57, QStringLiteral("C"), 20, 2021, 250, 1});
    frmcancelaciones w;
    cancelar(w, QStringLiteral("57"));
    EXPECT_EQ(ui.script.texts().last(), kExito);
    // Only instalment 51 is reopened; 58 keeps its marker and the type-1 folio 57 keeps C.
    EXPECT_TRUE(conn().scalar(QStringLiteral("SELECT bddesc FROM cobros WHERE bdfoli = 51")).isNull());
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT bddesc FROM cobros WHERE bdfoli = 58")).toString(),
              marca57.toString());
    EXPECT_EQ(contar(QStringLiteral("cobros"), QStringLiteral("bdfoli = 57 AND bdtipo = 1 AND bdcome = 'C'")), 1);
}

// Ticking chkTipo makes the lookup use folio type 1; the type found then is what the cancellation
// marks and logs, whatever the boxes say later.
TEST_P(CancelacionTest, FolioTypeOfTheLookupIsTheOneCancelledAndLogged) {
    reciboDeAna(1);
    frmcancelaciones w;
    buscar(w, QStringLiteral("40"));
    // Unticked, the lookup uses type 0, and folio 40 exists only under type 1.
    EXPECT_EQ(ui.script.texts(), QStringList{mensaje::kFolioNoExiste});
    ui.script.clear();
    w.chkTipo->setChecked(true);
    buscar(w, QStringLiteral("40"));
    ASSERT_TRUE(w.Command1->isEnabled());
    w.chkTipo->setChecked(false);
    w.chkOtrosIngresos->setChecked(true);  // changing the boxes now changes nothing
    ui.script.queueAnswer(ui::Answer::Ok);
    w.Command1->click();
    EXPECT_EQ(contar(QStringLiteral("cobros"), QStringLiteral("bdfoli = 40 AND bdtipo = 1 AND bdcome = 'CANCEL'")), 2);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT bdtipo FROM cancelaciones")).toInt(), 1);
}

TEST_P(CancelacionTest, CommentAndCredentialTravelAsValues) {
    // A credential with a quote in it, used both as a row value and as a bound parameter.
    const QString raro = QStringLiteral("21010'A03");
    alumno(raro);
    cobro({raro, 70, QStringLiteral("C"), 3});
    cobro({raro, 71, QStringLiteral("C"), 4});
    frmcancelaciones w;
    // A comment with a quote, a semicolon and two dashes is stored exactly as typed.
    cancelar(w, QStringLiteral("71"), QStringLiteral("O'Brien pagó dos veces; -- revisar"));
    EXPECT_EQ(ui.script.texts().last(), kExito);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT bdcomen FROM cancelaciones")).toString(),
              QStringLiteral("O'Brien pagó dos veces; -- revisar"));
    EXPECT_EQ(come(71, raro), QStringLiteral("CANCEL"));
    // Only folio 71's row changes; folio 70 keeps C.
    EXPECT_EQ(come(70, raro), QStringLiteral("C"));
}

// The log keeps 250 characters: a longer description, or one holding a NUL
// or a character the screen does not show, is refused whole with its reason
// before the question, and nothing is cancelled.
TEST_P(CancelacionTest, ADescriptionTheLogCannotHoldIsRefusedNeverCut) {
    reciboDeAna();
    // Each case pairs a description with the single message the window must show for it.
    const struct {
        QString comentario;
        QString mensaje;
    } casos[] = {
        {QString(10000, QLatin1Char('x')),
         QStringLiteral("Descripción de la cancelación: admite a lo más 250 caracteres y tiene 10000. No se grabó nada.")},
        {QStringLiteral("pago") + QChar(0) + QStringLiteral("doble"),
         QStringLiteral("Descripción de la cancelación: contiene un carácter nulo, que no puede grabarse. No se grabó nada.")},
        {QString::fromUcs4(U"pago\uFEFFdoble"),
         QStringLiteral("Descripción de la cancelación: tiene el carácter invisible U+FEFF (de control o de formato), que "
                        "la pantalla no muestra y que cambiaría lo que se imprime: bórrelo. No se grabó nada.")},
    };
    for (const auto& c : casos) {
        ui.script.clear();
        frmcancelaciones w;
        cancelar(w, QStringLiteral("40"), c.comentario);
        EXPECT_EQ(w.Text1->text().size(), c.comentario.size());  // the box cuts nothing either
        EXPECT_EQ(ui.script.texts(), QStringList{c.mensaje});
        EXPECT_EQ(contar(QStringLiteral("cobros"), QStringLiteral("bdcome = 'CANCEL'")), 0);
        // The condition 1 = 1 counts every row of the log.
        EXPECT_EQ(contar(QStringLiteral("cancelaciones"), QStringLiteral("1 = 1")), 0);
    }
    // 250 characters are kept whole.
    ui.script.clear();
    frmcancelaciones w;
    // Exactly 250 characters are accepted and stored without a cut.
    cancelar(w, QStringLiteral("40"), QString(250, QLatin1Char('y')));
    EXPECT_EQ(ui.script.texts().last(), kExito);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT bdcomen FROM cancelaciones")).toString(), QString(250, QLatin1Char('y')));
}

// Who may not cancel: every role the console does not give its two
// cancellation items, the supervisor below employee 400, and a station that
// was never filled.
struct Refusado {
    // Label for SCOPED_TRACE, so a failing role is named in the output.
    const char* quien;
    // Role number, turned into the session's role type by test::rolNumero.
    int puesto;
    // Employee number; 0 marks a station with no user.
    qint32 usuario;
};
// Shared by the window test and the save test, so both refuse the same stations.
const Refusado kRefusados[] = {
    {"no teacher (0)", 0, 27},          {"director", 2, 27},
    {"English teacher", 6, 27},         {"computing teacher", 7, 27},
    {"RP attendance", 8, 27},           {"products", 14, 27},
    {"beauty teacher", 15, 27},         {"fourth programme's teacher", 16, 27},
    {"cashier", 100, 450},              {"personalised options", 650, 450},
    {"coordinator", 700, 450},          {"supervisor below 400", 800, 27},
    {"supervisor at 399", 800, 399},    {"a role the program does not name", 500, 450},
    {"a station never filled", 0, 0},   {"an administrator without a number", 900, 0},
};

// Checks the rule directly: administrator (900) and role 600 may; supervisor (800) from employee
// 400 up; user 0 is refused even as administrator.
TEST_P(CancelacionTest, OnlyTheRolesOfTheConsolesCancellationItemsMayCancel) {
    struct Caso {
        int puesto;
        qint32 usuario;
        bool puede;
    };
    for (const Caso& c : {Caso{900, 27, true}, Caso{600, 27, true}, Caso{800, 450, true}, Caso{800, 400, true},
                          Caso{800, 27, false}, Caso{700, 450, false}, Caso{100, 450, false}, Caso{900, 0, false}}) {
        SCOPED_TRACE(testing::Message() << "puesto " << c.puesto << ", usuario " << c.usuario);
        EXPECT_EQ(PuedeCancelarRecibos({.usuario = c.usuario, .puesto = test::rolNumero(c.puesto)}), c.puede);
    }
}

// The window refuses each of them before it asks, and writes nothing.
TEST_P(CancelacionTest, TheWindowRefusesEveryRoleThatMayNotCancel) {
    reciboDeAna();
    cobro({kLuis, 60, QStringLiteral("CPCI"), 2, 2021, 850, 3});
    primerPago(kLuis, 1, 1);
    for (const Refusado& r : kRefusados) {
        SCOPED_TRACE(r.quien);
        // The session is changed before each window is built, so the window sees the role under
        // test.
        sesion().intPuesto = test::rolNumero(r.puesto);
        sesion().lngUsuario = r.usuario;
        for (const bool primerPago : {false, true}) {
            ui.script.clear();
            frmcancelaciones w;
            w.Parametros(QString(), primerPago);
            buscar(w, primerPago ? QStringLiteral("60") : QStringLiteral("40"));
            // The lookup still succeeds, so the refusal below comes from the click, not the
            // search.
            ASSERT_TRUE(w.Command1->isEnabled());
            w.Command1->click();
            // kSinPermiso is the only message: the window refuses before it asks the question.
            EXPECT_EQ(ui.script.texts(), QStringList{mensaje::kSinPermiso});
            EXPECT_NE(w.result(), QDialog::Accepted);
        }
        EXPECT_EQ(come(40, kAna), QStringLiteral("C"));
        EXPECT_EQ(come(60, kLuis), QStringLiteral("CPCI"));
        EXPECT_EQ(contar(QStringLiteral("cancelaciones")), 0);
        EXPECT_EQ(contar(QStringLiteral("cancelaAbono")), 0);
        // Luis's campus-1 obligation is still the one paid row, so no first-payment cancellation
        // got through.
        EXPECT_EQ(contar(QStringLiteral("PrimerPago"), QStringLiteral("bolPagado = 1")), 1);
    }
}

// The save asks it of the station it is given, whatever calls it: each of
// them is refused with the window's message and nothing written, for each
// kind of receipt; the same receipts are then cancelled by a role that may.
TEST_P(CancelacionTest, TheSaveRefusesEveryRoleThatMayNotCancel) {
    reciboDeAna();
    cobro({kLuis, 60, QStringLiteral("CPCI"), 2, 2021, 850, 3});
    primerPago(kLuis, 1, 1);
    otroIngreso(1, 5, kAna, 350);
    // Looked up once with the test's connection and reused for each role, then for the allowed
    // cancellation at the end.
    const QList<ReciboACancelar> recibos{BuscarCobro(conn(), 1, 40, 0), BuscarPrimerPago(conn(), 1, 60, 0),
                                         BuscarOtroIngreso(conn(), 1, 5)};
    for (const Refusado& r : kRefusados) {
        SCOPED_TRACE(r.quien);
        const DatosCancelacion d{
            {.usuario = r.usuario, .puesto = test::rolNumero(r.puesto), .fecha = kHoy, .hora = kHora},
            QStringLiteral("sin permiso")};
        for (const ReciboACancelar& recibo : recibos) {
            try {
                // Must throw CancelacionRechazada; if it returns, the cancellation went through
                // and the test fails.
                grabarCancelacion(conn(), recibo, d);
                ADD_FAILURE() << "cancelled by a role that may not cancel, receipt kind " << int(recibo.clase);
            } catch (const CancelacionRechazada& e) {
                EXPECT_EQ(e.texto(), mensaje::kSinPermiso);
            }
        }
        EXPECT_EQ(come(40, kAna), QStringLiteral("C"));
        EXPECT_EQ(come(60, kLuis), QStringLiteral("CPCI"));
        EXPECT_EQ(contar(QStringLiteral("OtrosIngresos"), QStringLiteral("Estatus = 'CANCEL'")), 0);
        EXPECT_EQ(contar(QStringLiteral("cancelaciones")), 0);
        EXPECT_EQ(contar(QStringLiteral("cancelaAbono")), 0);
        EXPECT_EQ(contar(QStringLiteral("PrimerPago"), QStringLiteral("bolPagado = 1")), 1);
        // Each refusal leaves no transaction open on the connection.
        EXPECT_FALSE(conn().inTransaction());
    }
    // The supervisor from employee 400 on may.
    const DatosCancelacion puede{{.usuario = 400, .puesto = rol::kSupervisor, .fecha = kHoy, .hora = kHora},
                                 QStringLiteral("con permiso")};
    // The same three receipts are then cancelled by supervisor 400, which shows they were
    // cancellable and the refusal came from the role.
    for (const ReciboACancelar& recibo : recibos) grabarCancelacion(conn(), recibo, puede);
    EXPECT_EQ(come(40, kAna), QStringLiteral("CANCEL"));
    EXPECT_EQ(come(60, kLuis), QStringLiteral("CANCCPCI"));
    EXPECT_EQ(contar(QStringLiteral("OtrosIngresos"), QStringLiteral("Estatus = 'CANCEL'")), 1);
}

// Any answer other than Ok writes nothing and clears the found receipt, but keeps the typed
// description.
TEST_P(CancelacionTest, AnswerOtherThanOkWritesNothingAndResetsTheWindow) {
    reciboDeAna();
    frmcancelaciones w;
    buscar(w, QStringLiteral("40"));
    w.Text1->setText(QStringLiteral("sin confirmar"));
    ui.script.queueAnswer(ui::Answer::Cancel);
    w.Command1->click();
    EXPECT_EQ(come(40, kAna), QStringLiteral("C"));
    EXPECT_TRUE(w.Label10->text().isEmpty());
    EXPECT_TRUE(w.txtfoli->isEnabled());
    EXPECT_FALSE(w.Command1->isEnabled());
    EXPECT_EQ(w.Text1->text(), QStringLiteral("sin confirmar"));
}

TEST_P(CancelacionTest, ReceiptCancelledElsewhereAfterTheLookupIsNotCancelledTwice) {
    reciboDeAna();
    frmcancelaciones w;
    buscar(w, QStringLiteral("40"));
    // recibo() holds what the lookup found; it is handed to the other connection's save.
    ASSERT_TRUE(w.recibo().has_value());
    // Another workstation cancels it meanwhile.
    auto otra = openAnother();
    // A separate connection stands for the other workstation, cancelling through grabarCancelacion
    // directly.
    grabarCancelacion(*otra, *w.recibo(), {{.usuario = 99, .puesto = rol::kAdministrador, .fecha = kHoy, .hora = kHora}, QStringLiteral("otra caja")});
    ui.script.queueAnswer(ui::Answer::Ok);
    w.Command1->click();
    // The click re-reads the receipt and, finding it cancelled, reports kYaCancelado after the
    // question; the log keeps one row.
    EXPECT_EQ(ui.script.texts(), (QStringList{kPregunta, mensaje::kYaCancelado}));
    EXPECT_EQ(contar(QStringLiteral("cancelaciones")), 1);
    EXPECT_NE(w.result(), QDialog::Accepted);
}

TEST_P(CancelacionTest, FolioBoxTakesDigitsEnterAndBackspaceOnly) {
    frmcancelaciones w;
    // '7' and backspace (8) pass through unchanged.
    for (int k : {int('7'), 8}) {
        int key = k;
        w.txtfoli_KeyPress(key);
        EXPECT_EQ(key, k);
    }
    // Letters, dashes and spaces are rewritten to 7 by the handler.
    for (int k : {int('A'), int('-'), int(' ')}) {
        int key = k;
        w.txtfoli_KeyPress(key);
        EXPECT_EQ(key, 7);
    }
    EXPECT_EQ(w.txtfoli->maxLength(), 10);
    // Enter on an empty box shows a message asking for a folio, with its title.
    int enter = 13;
    w.txtfoli_KeyPress(enter);
    ASSERT_EQ(ui.script.messages.size(), 1);
    EXPECT_EQ(ui.script.messages[0].text, QStringLiteral("Escribe un número de folio..."));
    EXPECT_EQ(ui.script.messages[0].title, QStringLiteral("Necesitas escribir un Número de Folio..."));
}

TEST_P(CancelacionTest, LookupsAndCancellationsTakeAHandfulOfRoundTrips) {
    // Round trips are counted only on the server backend.
    if (!isPg()) GTEST_SKIP() << "round trips are counted against the server";
    reciboDeAna();
    cobro({kLuis, 60, QStringLiteral("CPCI"), 2, 2021, 850, 3});
    primerPago(kLuis, 1, 1);
    otroIngreso(1, 5, kAna, 350);
    db::Connection& c = conn();
    // Counts the round trips the given call spends, from the connection's counter before and
    // after.
    const auto viajes = [&c](const std::function<void()>& f) {
        const qint64 antes = c.roundTrips();
        f();
        return c.roundTrips() - antes;
    };
    const DatosCancelacion d{{.usuario = 27, .puesto = rol::kAdministrador, .fecha = kHoy, .hora = kHora}, QStringLiteral("prueba")};
    ReciboACancelar r;
    // Each cancellation through the one call that settles what a lost answer
    // left: with nothing kept on the station it costs no round trip of its own.
    const auto cancelar = [&] { EXPECT_TRUE(CancelarRecibo(c, r, d).grabada()); };
    // A tuition lookup takes at most 2 round trips; first payment and other income take 1.
    EXPECT_LE(viajes([&] { r = BuscarCobro(c, 1, 40, 0); }), 2);
    // The locked re-read with the writes, then the commit.
    EXPECT_LE(viajes(cancelar), 2);
    EXPECT_LE(viajes([&] { r = BuscarPrimerPago(c, 1, 60, 0); }), 1);
    // The first-payment cancellation is allowed 3, one more than the other two kinds.
    EXPECT_LE(viajes(cancelar), 3);
    EXPECT_LE(viajes([&] { r = BuscarOtroIngreso(c, 1, 5); }), 1);
    EXPECT_LE(viajes(cancelar), 2);
    EXPECT_EQ(come(40, kAna), QStringLiteral("CANCEL"));
    EXPECT_EQ(come(60, kLuis), QStringLiteral("CANCCPCI"));
}

// A folio beyond what a folio column holds is found nowhere, and each look-up
// says so in its own words on both backends, without asking the database: a
// look-up never says that nothing was recorded.
TEST_P(CancelacionTest, AFolioBeyondTheColumnIsNotFoundOnEitherBackend) {
    // Taken before the lookups, to show below that none of them reached the database.
    const qint64 antes = conn().roundTrips();
    const struct {
        const char* que;
        std::function<void()> buscar;
        QString mensaje;
    } casos[] = {
        {"tuition", [&] { BuscarCobro(conn(), 1, 9223372036854775807LL, 0); }, mensaje::kFolioNoExiste},
        {"first payment", [&] { BuscarPrimerPago(conn(), 1, 9223372036854775807LL, 0); }, mensaje::kPrimerPagoNoExiste},
        {"other income", [&] { BuscarOtroIngreso(conn(), 1, 2147483648LL); }, mensaje::kFolioNoExiste},
    };
    for (const auto& k : casos) {
        try {
            k.buscar();
            ADD_FAILURE() << k.que << ": found";
        } catch (const CancelacionRechazada& e) {
            EXPECT_EQ(e.texto(), k.mensaje) << k.que;
            // A lookup message never carries "No se grabó nada", which belongs to refused saves.
            EXPECT_FALSE(e.texto().contains(QStringLiteral("No se grabó nada"))) << k.que;
        }
    }
    EXPECT_EQ(conn().roundTrips(), antes);
    // The window, with the largest folio its box takes.
    frmcancelaciones w;
    // The same folio through the window's Enter path ends with kFolioNoExiste as well.
    buscar(w, QStringLiteral("999999999999999999"));
    EXPECT_EQ(ui.script.texts(), QStringList{mensaje::kFolioNoExiste});
}
