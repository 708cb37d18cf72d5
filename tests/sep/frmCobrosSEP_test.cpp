// The SEP cashier window driven through its controls and handlers, with its
// receipts checked on what they draw.
#include "sep_fixture.h"

#include "platform/print/recorder.h"
#include "sep/frmCobrosSEP.h"
#include "sep/recibo_sep.h"
#include "sep/registro.h"
#include "consoles/menu_principal.h"
#include "widgets/ventanas.h"
#include "server/folios.h"
#include "session/dataaccess.h"
#include "support/buscar.h"
#include "support/conducida.h"
#include "support/eleccion_alumno.h"
#include "support/servidor_caido.h"
#include "support/teclas.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>

using namespace kelba;
using namespace kelba::sep;
using test::buscar;

namespace {

// A scripted service that runs `alPreguntar` when the payment's question is
// shown: what another workstation does while the cashier reads it.
class GuionConPregunta : public ui::ScriptedService {
public:
    // Hook run while the save question is on screen; while it is left empty, the question is
    // answered from the script as usual.
    std::function<void()> alPreguntar;
    ui::Answer message(const QString& text, const QString& title, ui::Buttons b, ui::Icon i,
                       ui::DefaultButton d, ui::Escape e) override {
        // Only the save question, recognised by its opening words, triggers the hook; the call
        // then falls through to the scripted service, so queued answers still decide the reply.
        if (alPreguntar && text.startsWith(QStringLiteral("¿Deseas grabar"))) alPreguntar();
        return ScriptedService::message(text, title, b, i, d, e);
    }
};

}  // namespace

// Tests of the cashier window. Each one drives the real handlers and reads the outcome from the
// database, the scripted messages and the recorded print jobs.
class CajeroSEPTest : public test::SepBase {
protected:
    // Enter on the cash box is what starts the payment step. Both boxes must be filled before that
    // key press, or the step reads a stale amount or stale cash.
    void cobrar(frmCobrosSEP& w, const QString& importe, const QString& efectivo) {
        w.txtAbono->setText(importe);
        w.txtefec->setText(efectivo);
        // Key code 13 is Enter. The handler is called directly with that key rather than through a
        // real key event.
        test::pulsar(w, &frmCobrosSEP::txtefec_KeyPress, 13);
    }

    // Captures every document the window prints. Setting notReady makes printing fail, so tests
    // can simulate a printer that is not ready.
    print::ScopedRecorder impresora;
};
KELBA_DB_TEST_SUITE(CajeroSEPTest);

TEST_P(CajeroSEPTest, ReceiptDrawsEveryRowOfAPaymentOfTheSecondInstalmentAlone) {
    // The full header and footer lines are set up, and the first instalment is recorded as already
    // paid with 800. That leaves 700 owing on the second instalment.
    lineasCompletas();
    pagoPrevio(kAna, 1, 800, {}, 5);
    // The first instalment's series stands elsewhere: the folio printed is the second's.
    conn().exec(QStringLiteral("INSERT INTO folios (bdplan, FolioSep1Estilista) VALUES (1, 40)"));
    // The counter row is inserted before the window is opened, so any folio the window takes is
    // drawn from the table as it stands after the insert.
    frmCobrosSEP w;
    buscar(w, kAna);
    ASSERT_EQ(w.Label23->text(), QStringLiteral("ANA RUIZ SOTO"));
    // Amount 123 paid with 200 in cash: the change is 200 - 123 = 77, and the second instalment's
    // debt falls from 700 to 700 - 123 = 577. Both figures appear on the receipt below.
    cobrar(w, QStringLiteral("123"), QStringLiteral("200"));
    // Exactly two messages are shown: the save question, then the confirmation. Any extra warning
    // on the way would change this list.
    EXPECT_EQ(ui.script.texts(), (QStringList{QStringLiteral("¿Deseas grabar el movimiento e Imprimir el recibo?"),
                                              QStringLiteral("Se grabo el movimiento")}));
    ASSERT_EQ(impresora->count(), 1);
    // The job name carries folio 1 and the credential. The first instalment's counter stands at
    // 40, so 1 shows the folio came from the second instalment's series.
    EXPECT_EQ(impresora->last().name, QStringLiteral("recibo SEP folio 1 ") + kAna);
    const print::Page& hoja = impresora->lastPage();
    // Each drawn item is compared as "row|text", all joined into one string, so a mismatch shows
    // the whole receipt at once. Header rows step by 0.70 and body rows by 1.00. The amount in
    // words sits 1.70 below the change.
    EXPECT_EQ(print::cellLines(hoja).join(QLatin1Char('\n')).toStdString(),
              QStringList({
                  QStringLiteral("0.00|  LINEA 1"),
                  QStringLiteral("1.00|              LINEA 2"),
                  QStringLiteral("1.70|              LINEA 3"),
                  QStringLiteral("2.40|              LINEA 4"),
                  QStringLiteral("3.10|              LINEA 5"),
                  QStringLiteral("3.80|              LINEA 6"),
                  QStringLiteral("4.50|            RFC IVE0101"),
                  QStringLiteral("5.20|              LINEA 8"),
                  QStringLiteral("5.90|              LINEA 9"),
                  QStringLiteral("6.60|============================="),
                  QStringLiteral("7.30|                       Folio: 1"),
                  QStringLiteral("8.30|Credencial:  250301A01"),
                  QStringLiteral("9.30|ANA RUIZ SOTO"),
                  QStringLiteral("10.30|Colegiatura: 550"),
                  QStringLiteral("11.30|Detalle del Pago:"),
                  QStringLiteral("12.30|PagoSEP#1 Estilista--$0--"),
                  QStringLiteral("13.30|PagoSEP#2 Estilista--$123--"),
                  QStringLiteral("14.30|       SUBTOTAL --->  $123.00"),
                  QStringLiteral("15.30|         I.V.A. --->    $0.00"),
                  QStringLiteral("16.30|          TOTAL --->  $123.00"),
                  QStringLiteral("17.30|-----------------------------"),
                  QStringLiteral("18.30|       Efectivo --->  $200.00"),
                  QStringLiteral("19.30|         Cambio --->   $77.00"),
                  QStringLiteral("21.00|(CIENTO VEINTITRES PESOS 00/100 M.N.)"),
                  QStringLiteral("22.00|============================="),
                  QStringLiteral("23.00|DETALLE DE ADEUDO:"),
                  QStringLiteral("24.00|PagoSEP#1 Estilista Adeudas--$0--"),
                  QStringLiteral("25.00|PagoSEP#2 Estilista Adeudas--$577--"),
                  QStringLiteral("26.00|============================="),
                  QStringLiteral("26.70|        lunes, 10-marzo-2025"),
                  QStringLiteral("27.40|LINEA 13"),
                  QStringLiteral("28.10|              LINEA 14"),
                  QStringLiteral("28.80|            LINEA 15"),
                  QStringLiteral("29.50|             LINEA 16"),
                  QStringLiteral("30.20|       Atendio: MARTA CAJERA"),
                  QStringLiteral("30.90|             LINEA 18"),
                  QStringLiteral("31.60|             LINEA 19"),
                  QStringLiteral("32.30|             LINEA 20"),
              })
                  .join(QLatin1Char('\n'))
                  .toStdString());
    // "$123.00" from column 22 to 28: the figure ends where every receipt's does.
    const print::TextItem* total = hoja.find(QStringLiteral("$123.00"));
    // The address is checked before it is dereferenced below.
    ASSERT_NE(total, nullptr);
    // "$123.00" has 7 characters: starting at column 22 it ends at 22 + 7 - 1 = 28. "$0.00" has 5
    // characters, so it starts at 24 and ends at 28 too. The figures are right-aligned.
    EXPECT_DOUBLE_EQ(total->cells.x(), 22);
    EXPECT_DOUBLE_EQ(hoja.find(QStringLiteral("$0.00"))->cells.x(), 24);
    // ln07 of even length starts on a half column.
    EXPECT_DOUBLE_EQ(hoja.find(QStringLiteral("RFC IVE0101"))->cells.x(), 12);
    // Header lines are centred on column 17.5. "RFC IVE0101" has 11 characters, so it starts at
    // 17.5 - 5.5 = 12, and "LINEA 8" has 7, so it starts at 17.5 - 3.5 = 14.
    EXPECT_DOUBLE_EQ(hoja.find(QStringLiteral("LINEA 8"))->cells.x(), 14);
    // The first header line is drawn at size 10 and the lines after it at size 8.
    EXPECT_DOUBLE_EQ(hoja.find(QStringLiteral("LINEA 1"))->size, 10);
    EXPECT_DOUBLE_EQ(hoja.find(QStringLiteral("LINEA 2"))->size, 8);
    // The window is ready for the next student.
    EXPECT_TRUE(w.txtcred->text().isEmpty());
    EXPECT_TRUE(w.Label23->text().isEmpty());
    EXPECT_EQ(w.grdVacacionesvsPagos->rowCount(), 0);
}

TEST_P(CajeroSEPTest, HeaderWithoutLn01StaysAtSizeNineAndPaymentLinesFollowTheAmount) {
    // With no first header line, ln02 ("PLANTEL 1" in this data) is the first line drawn. ln07
    // becomes a four-character text, giving an even-length case to test centring.
    conn().exec(QStringLiteral("UPDATE razon SET ln01 = NULL, ln07 = 'ABCD' WHERE bdplan = 1"));
    frmCobrosSEP w;
    buscar(w, kAna);
    // 800 settles the first instalment in full. Paid with 1000 in cash, it leaves 1000 - 800 = 200
    // in change.
    cobrar(w, QStringLiteral("800"), QStringLiteral("1000"));
    ASSERT_EQ(impresora->count(), 1);
    const print::Page& hoja = impresora->lastPage();
    const print::TextItem* ln02 = hoja.find(QStringLiteral("PLANTEL 1"));
    ASSERT_NE(ln02, nullptr);
    // ln02 stays on row 1: the empty ln01 still takes up row 0.
    EXPECT_DOUBLE_EQ(ln02->cells.y(), 1);
    // Without ln01, ln02 is drawn at size 9 instead of the size 8 used when ln01 is present.
    EXPECT_DOUBLE_EQ(ln02->size, 9);
    // "ABCD" has 4 characters: 17.5 - 2 = 15.5, a half column.
    EXPECT_DOUBLE_EQ(hoja.find(QStringLiteral("ABCD"))->cells.x(), 15.5);
    EXPECT_NE(hoja.find(QStringLiteral("Folio: 1")), nullptr);
    // The whole 800 went to the first instalment, so the second shows $0 paid and still owes its
    // full 700.
    EXPECT_NE(hoja.find(QStringLiteral("PagoSEP#2 Estilista--$0--")), nullptr);
    EXPECT_NE(hoja.find(QStringLiteral("PagoSEP#2 Estilista Adeudas--$700--")), nullptr);
    EXPECT_NE(hoja.find(QStringLiteral("$200.00")), nullptr);  // the change
}

TEST_P(CajeroSEPTest, ASettingsLineOfBlanksKeepsItsRowOnTheReceiptAndTheReprint) {
    lineasCompletas();
    // ln04 and ln14 hold only spaces (three and two), which print as nothing but could otherwise
    // be taken for absent lines.
    conn().exec(QStringLiteral("UPDATE razon SET ln04 = '   ', ln14 = '  ' WHERE bdplan = 1"));
    pagoPrevio(kAna, 1, 800, {}, 11);
    frmCobrosSEP w;
    buscar(w, kAna);
    // A history row is selected and reprinted first, so documents[0] is the reprint and
    // documents[1] is the new receipt.
    w.grdHistoricoPagos->selectRow(0);
    w.Command2_Click();
    // With 800 already paid on the first instalment, 700 settles the second exactly, paid with the
    // same cash amount.
    cobrar(w, QStringLiteral("700"), QStringLiteral("700"));
    ASSERT_EQ(impresora->count(), 2);
    // The reprint, then the receipt: ln04 and ln14 hold their rows, empty to the eye.
    for (const auto& [documento, ln15] : {std::pair{0, 19.1}, std::pair{1, 28.8}}) {
        const print::Page& hoja = impresora->documents[documento].pages.first();
        const print::TextItem* ln05 = hoja.find(QStringLiteral("LINEA 5"));
        ASSERT_NE(ln05, nullptr) << documento;
        // LINEA 5 sits at 3.1 on both documents, the same row as on a receipt with every line
        // filled. So the blank ln04 kept its row at 2.4.
        EXPECT_DOUBLE_EQ(ln05->cells.y(), 3.1) << documento;
        // On the receipt, 28.8 matches the fully filled receipt, so the blank ln14 kept its row at
        // 28.1. The rows are sums of fractional steps, hence the tolerance.
        EXPECT_NEAR(hoja.find(QStringLiteral("LINEA 15"))->cells.y(), ln15, 1e-9) << documento;
    }
}

TEST_P(CajeroSEPTest, ReprintPlacesThePaymentsDateWhereTheWorkingDateWouldStand) {
    struct Caso {
        QDate trabajo;
        QDate pago;
        QString impresa;
        double columna;  // Int((35 - length of the working date's text) / 2) + 1
    };
    // Each case prints a payment date other than the working date. This shows the column is
    // computed from the working date's text, not from the text that is printed.
    const QList<Caso> casos{
        {QDate(2025, 9, 24), QDate(2025, 3, 10), QStringLiteral("lunes, 10-marzo-2025"), 4},
        {QDate(2025, 3, 10), QDate(2025, 9, 24), QStringLiteral("miércoles, 24-septiembre-2025"), 8},
    };
    // Case 1: the working date's text "miércoles, 24-septiembre-2025" has 29 characters, so Int(6
    // / 2) + 1 = 4. Case 2: "lunes, 10-marzo-2025" has 20 characters, so Int(15 / 2) + 1 = 8.
    for (const Caso& c : casos) {
        // Emptying the payments and the recorder makes each case reprint only its own payment, so
        // count() is 1 in every case.
        fixture().exec(QStringLiteral("DELETE FROM sep"));
        impresora->clear();
        pagoPrevio(kAna, 1, 800, {{QStringLiteral("bdfcob"), c.pago}}, 11);
        // The session's working date is set before the window is built and the reprint is run.
        sesion().datFechaActual = c.trabajo;
        frmCobrosSEP w;
        buscar(w, kAna);
        w.grdHistoricoPagos->selectRow(0);
        w.Command2_Click();
        ASSERT_EQ(impresora->count(), 1);
        const print::TextItem* fecha = impresora->lastPage().find(c.impresa);
        ASSERT_NE(fecha, nullptr) << c.impresa.toStdString();
        EXPECT_DOUBLE_EQ(fecha->cells.x(), c.columna) << c.impresa.toStdString();
    }
}

TEST_P(CajeroSEPTest, ANegativeAmountIsTypedAndRefusedByThePaymentStep) {
    frmCobrosSEP w;
    buscar(w, kAna);
    // The characters are typed one by one through the box, which accepts the leading minus sign.
    test::teclear(w.txtAbono, QStringLiteral("-50"));
    EXPECT_EQ(w.txtAbono->text(), QStringLiteral("-50"));
    // Enter on the amount box lets -50 through with no message and moves focus to the cash box.
    // The refusal only comes at the payment step.
    test::pulsar(w, &frmCobrosSEP::txtAbono_KeyPress, 13);
    EXPECT_TRUE(ui.script.messages.isEmpty());
    EXPECT_EQ(w.focusWidget(), w.txtefec);
    w.txtefec->setText(QStringLiteral("100"));
    // The payment step refuses -50 with the general capture message. Nothing is saved and nothing
    // is printed.
    test::pulsar(w, &frmCobrosSEP::txtefec_KeyPress, 13);
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("Captura todos los datos correspondientes")});
    EXPECT_EQ(filasSep(), 0);
    EXPECT_EQ(impresora->count(), 0);
    // A sign alone, or a sign on zero, is an amount of 0.
    for (const QString& cero : {QStringLiteral("-"), QStringLiteral("-0")}) {
        ui.script.clear();
        w.txtAbono->setText(cero);
        test::pulsar(w, &frmCobrosSEP::txtAbono_KeyPress, 13);
        EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("Escribe una cantidad mayor a cero...")}) << cero.toStdString();
    }
}

TEST_P(CajeroSEPTest, ChangeFollowsAmountAndCash) {
    frmCobrosSEP w;
    buscar(w, kAna);
    // The change and the amount in words refresh on every edit, with no Enter needed: 1000 - 800 =
    // 200.00, and then 1000 - 900 = 100.00.
    w.txtefec->setText(QStringLiteral("1000"));
    w.txtAbono->setText(QStringLiteral("800"));
    EXPECT_EQ(w.lblCambio->text(), QStringLiteral("200.00"));
    w.txtAbono->setText(QStringLiteral("900"));
    EXPECT_EQ(w.lblCambio->text(), QStringLiteral("100.00"));
    EXPECT_EQ(w.Label31->text(), QStringLiteral("(NOVECIENTOS PESOS 00/100 M.N.)"));
    // Cash of 500 against 900 shows 0.00 rather than a negative change.
    w.txtefec->setText(QStringLiteral("500"));
    EXPECT_EQ(w.lblCambio->text(), QStringLiteral("0.00"));
    // Only Enter checks the cash against the amount. The refusal saves no row.
    test::pulsar(w, &frmCobrosSEP::txtefec_KeyPress, 13);
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("Debes recibir una cantidad mayor o igual que el Total a Pagar")});
    EXPECT_EQ(filasSep(), 0);

    ui.script.clear();
    // The first Enter on an empty amount box writes "0" and shows nothing. Only the second Enter,
    // on that "0", gives the refusal, which is why the list holds exactly one message.
    w.txtAbono->clear();
    test::pulsar(w, &frmCobrosSEP::txtAbono_KeyPress, 13);
    EXPECT_EQ(w.txtAbono->text(), QStringLiteral("0"));
    test::pulsar(w, &frmCobrosSEP::txtAbono_KeyPress, 13);
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("Escribe una cantidad mayor a cero...")});
}

TEST_P(CajeroSEPTest, CancelAtTheQuestionChangesNothing) {
    frmCobrosSEP w;
    buscar(w, kAna);
    // The queued Cancel answers the save question.
    ui.script.queueAnswer(ui::Answer::Cancel);
    cobrar(w, QStringLiteral("800"), QStringLiteral("800"));
    EXPECT_EQ(ui.script.texts(), (QStringList{QStringLiteral("¿Deseas grabar el movimiento e Imprimir el recibo?"),
                                              QStringLiteral("Operacion cancelada, no se grabará ningún registro")}));
    EXPECT_EQ(filasSep(), 0);
    // No folio counter row is created, so cancelling consumes no folio.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM folios")).toInt(), 0);
    EXPECT_EQ(impresora->count(), 0);
    // A cancel also clears the window for the next student.
    EXPECT_TRUE(w.txtcred->text().isEmpty());
}

TEST_P(CajeroSEPTest, AnotherWorkstationTakesAFolioDuringTheQuestion) {
    GuionConPregunta guion;
    // install returns the service that was in place, which is put back once the window is gone.
    ui::Service* antes = ui::install(&guion);
    // A second connection stands in for the other workstation.
    auto otra = openAnother();
    guion.alPreguntar = [&] {
        // The question holds no counter: the other cashier is not kept waiting.
        db::Transaction tx(*otra);
        // The other workstation's transaction gets folio 1 and commits while the cashier is still
        // reading the question.
        EXPECT_EQ(server::siguienteFolio(*otra, 1, QStringLiteral("FolioSep1Estilista")), 1);
        tx.commit();
    };
    {
        frmCobrosSEP w;
        buscar(w, kAna);
        cobrar(w, QStringLiteral("800"), QStringLiteral("800"));
        ASSERT_TRUE(w.ultimoPago());
        // The payment takes the next free folio, 2, rather than reusing 1, which was taken during
        // the question.
        EXPECT_EQ(w.ultimoPago()->folio1, 2);
    }
    ui::install(antes);
    // The saved row agrees with ultimoPago: folio 2.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT bdfoli FROM sep")).toInt(), 2);
}

TEST_P(CajeroSEPTest, PrinterFailureAfterTheCommitSaysRecordedNotPrinted) {
    impresora->notReady = true;
    frmCobrosSEP w;
    buscar(w, kAna);
    // The Ok answers the save question, so the payment is committed before the print is tried.
    ui.script.queueAnswer(ui::Answer::Ok);
    ui.script.queueAnswer(ui::Answer::Cancel);  // not sent again at the message
    cobrar(w, QStringLiteral("800"), QStringLiteral("800"));
    // The printer failure does not undo the saved payment.
    EXPECT_EQ(filasSep(), 1);
    ASSERT_EQ(ui.script.messages.size(), 2);
    EXPECT_TRUE(ui.script.messages[1].text.startsWith(
        QStringLiteral("Se grabó el movimiento con el folio 1, pero no se imprimió el recibo")))
        << ui.script.messages[1].text.toStdString();
    EXPECT_TRUE(w.txtcred->text().isEmpty());  // Enter again charges nobody twice
}

// Sent again at the message, the same receipt goes: one payment, one folio.
TEST_P(CajeroSEPTest, AReceiptThatDidNotPrintIsSentAgainWithoutASecondPayment) {
    impresora->notReady = true;
    frmCobrosSEP w;
    buscar(w, kAna);
    ui.script.queueAnswer(ui::Answer::Ok);
    // Retry is the answer to the failure message, which offers Retry and Cancel.
    ui.script.queueAnswer(ui::Answer::Retry);
    cobrar(w, QStringLiteral("800"), QStringLiteral("800"));
    EXPECT_EQ(filasSep(), 1);
    // The three messages are the save question, the failure message and, after the retry, the
    // usual confirmation.
    ASSERT_EQ(ui.script.messages.size(), 3);
    EXPECT_EQ(ui.script.messages[1].buttons, ui::Buttons::RetryCancel);
    EXPECT_TRUE(ui.script.messages[1].text.startsWith(
        QStringLiteral("Se grabó el movimiento con el folio 1, pero no se imprimió el recibo: ")));
    EXPECT_EQ(ui.script.messages[2].text, QStringLiteral("Se grabo el movimiento"));
    // One payment, one document, folio 1: the retry took no new folio.
    ASSERT_EQ(impresora->count(), 1);
    EXPECT_EQ(impresora->last().name, QStringLiteral("recibo SEP folio 1 ") + kAna);
}

TEST_P(CajeroSEPTest, RefusedPaymentsKeepTheCapture) {
    frmCobrosSEP w;
    buscar(w, kAna);
    // The first instalment costs 800, so 500 is refused.
    cobrar(w, QStringLiteral("500"), QStringLiteral("500"));
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("Debes liquidar el importe total del 1er pago")});
    ui.script.clear();
    // The whole debt is 800 + 700 = 1500, so 2000 is refused, and the message names the debt.
    cobrar(w, QStringLiteral("2000"), QStringLiteral("2000"));
    EXPECT_EQ(ui.script.texts(),
              QStringList{QStringLiteral("El importe es mayor que el adeudo de la especialidad ($1500): escribe a lo más el adeudo.")});
    EXPECT_EQ(filasSep(), 0);
    // A refused payment leaves the typed amount in place for correction.
    EXPECT_EQ(w.txtAbono->text(), QStringLiteral("2000"));

    // The second tab needs the name, and still the debt of a look-up.
    ui.script.clear();
    // A new window that has looked no one up.
    frmCobrosSEP vacia;
    vacia.TabData->setCurrentIndex(1);
    // Tab 1 takes a free name. Without a name, the payment is refused before anything else is
    // checked.
    cobrar(vacia, QStringLiteral("800"), QStringLiteral("800"));
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("Captura el Nombre de la persona")});
    ui.script.clear();
    vacia.txtinombre->setText(QStringLiteral("PEDRO"));
    cobrar(vacia, QStringLiteral("800"), QStringLiteral("800"));
    // Even with a name, no debt was ever loaded, so the payment is refused as having no debts.
    EXPECT_EQ(ui.script.texts(), QStringList{TextoRechazoPago(RechazoPago::SinAdeudos)});
    EXPECT_EQ(filasSep(), 0);
}

TEST_P(CajeroSEPTest, LookUpAppliesTheCampusRuleAndClearsWhatWasShown) {
    frmCobrosSEP w;
    buscar(w, kAna);
    ASSERT_EQ(w.grdVacacionesvsPagos->rowCount(), 2);
    // kLuis belongs to another campus. Its look-up is refused with a message and empties
    // everything the earlier look-up showed.
    buscar(w, kLuis);
    ASSERT_EQ(ui.script.messages.size(), 1);
    EXPECT_EQ(ui.script.messages[0].title, QStringLiteral("Plantel no seleccionado..."));
    EXPECT_TRUE(w.Label23->text().isEmpty());
    EXPECT_EQ(w.grdVacacionesvsPagos->rowCount(), 0);
    EXPECT_EQ(w.grdHistoricoPagos->rowCount(), 0);

    ui.script.clear();
    // Setting intPlantelLibre to 1 lets the same credential through, with no message.
    sesion().intPlantelLibre = 1;
    buscar(w, kLuis);
    EXPECT_TRUE(ui.script.messages.isEmpty());
    EXPECT_EQ(w.Label23->text(), QStringLiteral("ANA RUIZ SOTO"));
    EXPECT_EQ(w.grdVacacionesvsPagos->item(0, 4)->text(), QStringLiteral("900.00"));

    ui.script.clear();
    // An empty credential is refused as not existing, and the debt grid stays empty.
    buscar(w, QString());
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("No existe la credencial o no es Válida, verifícalo")});
    EXPECT_EQ(w.grdVacacionesvsPagos->rowCount(), 0);
}

TEST_P(CajeroSEPTest, ANulInTheCredentialIsRefusedAndClearsTheEarlierStudent) {
    frmCobrosSEP w;
    buscar(w, kAna);
    ASSERT_EQ(w.grdVacacionesvsPagos->rowCount(), 2);
    ui.script.clear();
    // The first eight characters of the credential followed by a NUL character.
    buscar(w, kAna.left(8) + QChar(0));
    // The NUL is caught and named, and the student shown before is cleared along with the grids.
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("Credencial: contiene un carácter nulo, que no puede grabarse. No se grabó nada.")});
    EXPECT_TRUE(w.Label23->text().isEmpty());
    EXPECT_EQ(w.grdVacacionesvsPagos->rowCount(), 0);
    EXPECT_EQ(w.grdHistoricoPagos->rowCount(), 0);
}

TEST_P(CajeroSEPTest, EveryAreaOptionAndModeRerunsTheLookUp) {
    // An earlier payment of 800 recorded on area "com".
    pagoPrevio(kAna, 1, 800, {{QStringLiteral("bdarea"), QStringLiteral("com")}});
    frmCobrosSEP w;
    buscar(w, kAna);
    EXPECT_EQ(w.grdVacacionesvsPagos->item(0, 4)->text(), QStringLiteral("800.00"));
    // The option of the other tab loads the rows of its area too.
    w.Option10->click();
    EXPECT_EQ(QString::fromLatin1(w.cobro().area().codigo), QStringLiteral("com"));
    EXPECT_TRUE(w.Option1->isChecked());
    EXPECT_EQ(w.grdVacacionesvsPagos->item(0, 0)->text(), QStringLiteral("com"));
    EXPECT_EQ(w.grdVacacionesvsPagos->item(0, 4)->text(), QStringLiteral("0.00"));
    // Mode 1 is Modo2. Changing the mode reruns the look-up, and column 4 changes from 0.00 to
    // 600.00.
    w.Modo2->click();
    EXPECT_EQ(w.cobro().modo(), 1);
    EXPECT_EQ(w.grdVacacionesvsPagos->item(0, 4)->text(), QStringLiteral("600.00"));
    // A payment now goes to area "com", mode 1: not Ana's own area, so once
    // the operator says so.
    ui.script.clear();
    // The Yes answers the question the window asks because the area differs from the student's
    // own.
    ui.script.queueAnswer(ui::Answer::Yes);
    cobrar(w, QStringLiteral("600"), QStringLiteral("600"));
    EXPECT_EQ(ui.script.texts().value(0),
              PreguntaAreaAjena(*AreaDeCodigo(QStringLiteral("est")), *AreaDeCodigo(QStringLiteral("com"))));
    // The row saved for folio 1 keeps the area and mode chosen on screen.
    auto r = conn().query(QStringLiteral("SELECT bdarea, modo FROM sep WHERE bdfoli = 1"));
    ASSERT_EQ(r.recordCount(), 1);
    EXPECT_EQ(r.text(QStringLiteral("bdarea")), QStringLiteral("com"));
    EXPECT_EQ(r.toInt(QStringLiteral("modo")), 1);
    // A save leaves no one on the screen, so no fee is offered to anyone: the
    // window is cleared for the next student, area "est" and mode 0.
    EXPECT_TRUE(w.txtcred->text().isEmpty());
    EXPECT_FALSE(w.cobro().alumno());
    EXPECT_EQ(w.grdVacacionesvsPagos->rowCount(), 0);
    EXPECT_TRUE(w.Option3->isChecked());
    EXPECT_TRUE(w.Modo1->isChecked());
    // Backspace clears everything and goes back to mode 0, area "est".
    buscar(w, kAna);
    w.Option1->click();
    w.Modo2->click();
    ASSERT_EQ(w.grdVacacionesvsPagos->rowCount(), 2);
    // Key code 8 is Backspace on the credential box. It resets the area to "est", the mode to 0
    // and the grids.
    test::pulsar(w, &frmCobrosSEP::txtcred_KeyPress, 8);
    EXPECT_EQ(QLatin1String(w.cobro().area().codigo), QStringLiteral("est"));
    EXPECT_EQ(w.cobro().modo(), 0);
    EXPECT_TRUE(w.Option3->isChecked());
    EXPECT_TRUE(w.Modo1->isChecked());
    EXPECT_EQ(w.grdVacacionesvsPagos->rowCount(), 0);
}

TEST_P(CajeroSEPTest, ReprintPrintsOneDocumentPerSelectedPayment) {
    // Three payments with folios 11, 12 and 13, in date order. The second is on instalment 2 in
    // mode 1.
    pagoPrevio(kAna, 1, 800, {{QStringLiteral("bdfcob"), QDate(2025, 1, 6)}}, 11);
    pagoPrevio(kAna, 2, 800, {{QStringLiteral("bdfcob"), QDate(2025, 2, 6)}, {QStringLiteral("modo"), 1}}, 12);
    pagoPrevio(kAna, 2, 300, {{QStringLiteral("bdfcob"), QDate(2025, 3, 6)}}, 13);
    frmCobrosSEP w;
    buscar(w, kAna);
    ASSERT_EQ(w.grdHistoricoPagos->rowCount(), 3);
    // Key 0 is refused by the credential box and changes nothing on screen.
    test::pulsar(w, &frmCobrosSEP::txtcred_KeyPress, 0);  // refused key: nothing else
    // With no history row selected, the reprint prints nothing and says nothing.
    w.Command2_Click();
    EXPECT_EQ(impresora->count(), 0);  // nothing selected
    EXPECT_TRUE(ui.script.messages.isEmpty());
    for (int i = 0; i < 3; ++i) w.grdHistoricoPagos->selectRow(i);
    w.Command2_Click();
    // One document and one confirmation for each selected row.
    ASSERT_EQ(impresora->count(), 3);
    EXPECT_EQ(ui.script.texts(), QStringList(3, QStringLiteral("Se Imprimio el movimiento seleccionado")));
    // The second document belongs to folio 12, paid on 6 February 2025, a Thursday, which is the
    // date it prints.
    const print::Page& p = impresora->documents[1].pages.first();
    EXPECT_NE(p.find(QStringLiteral("Folio: 12")), nullptr);
    EXPECT_NE(p.find(QStringLiteral("Detalle del Pago Reimpreso: ")), nullptr);
    EXPECT_NE(p.find(QStringLiteral("PagoSEP#2 est--$800--")), nullptr);
    EXPECT_NE(p.find(QStringLiteral("Colegiatura: 550.00")), nullptr);
    EXPECT_NE(p.find(QStringLiteral("jueves, 06-febrero-2025")), nullptr);
    // Every copy shows the student's current debt line.
    for (const auto& d : impresora->documents)
        EXPECT_NE(d.pages.first().find(QStringLiteral("PagoSEP#2 est--$400--")), nullptr);

    // A failure aborts that document and stops.
    impresora->clear();
    ui.script.clear();
    impresora->notReady = true;
    w.Command2_Click();
    EXPECT_EQ(impresora->count(), 0);
    ASSERT_EQ(ui.script.messages.size(), 1);
    EXPECT_TRUE(ui.script.messages[0].text.startsWith(QStringLiteral("Ha ocurrido un error ")));
}

TEST_P(CajeroSEPTest, ReprintReadsTheCampusHeaderOnceForEveryCopy) {
    // Each payment's folio matches its day in January: 11, 12 and 13.
    for (int folio : {11, 12, 13}) pagoPrevio(kAna, 1, 100, {{QStringLiteral("bdfcob"), QDate(2025, 1, folio)}}, folio);
    frmCobrosSEP w;
    buscar(w, kAna);
    for (int i = 0; i < 3; ++i) w.grdHistoricoPagos->selectRow(i);
    // The round-trip count taken before the reprint is set against the count afterwards.
    const qint64 antes = cnConexion.roundTrips();
    w.Command2_Click();
    EXPECT_EQ(impresora->count(), 3);
    // Three copies cost a single round trip in all.
    EXPECT_EQ(cnConexion.roundTrips() - antes, 1);
}

TEST_P(CajeroSEPTest, JustificationIsForRole900AndWritesTheSelectedOpenRows) {
    {
        // The default session role is 100, and for that role the justify button starts disabled.
        frmCobrosSEP w;  // role 100
        EXPECT_FALSE(w.Command3->isEnabled());
        buscar(w, kAna);
        w.grdVacacionesvsPagos->selectRow(0);
        // Calling the handler directly, bypassing the disabled button, is still refused with a
        // message, and nothing is written.
        w.Command3_Click();
        EXPECT_EQ(ui.script.texts().last(), QStringLiteral("Solo el administrador puede justificar pagos de la SEP."));
        EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM OtrosIngresos")).toInt(), 0);
    }
    ui.script.clear();
    // From here on the session role is administrator.
    sesion().intPuesto = rol::kAdministrador;
    // A payment of 100 on instalment 2 leaves that row unable to be justified, which gives the
    // second message.
    pagoPrevio(kAna, 2, 100);
    frmCobrosSEP w;
    EXPECT_TRUE(w.Command3->isEnabled());
    buscar(w, kAna);
    w.grdVacacionesvsPagos->selectRow(0);
    w.grdVacacionesvsPagos->selectRow(1);
    // One queued reason answers the question for the single row that can be justified.
    ui.script.queueInput(QStringLiteral("BECA"));
    w.Command3_Click();
    EXPECT_EQ(ui.script.texts(), (QStringList{QStringLiteral("Seleccion Justificada"),
                                              QStringLiteral("No es posible justificar la opcion seleccionada")}));
    auto r = conn().query(QStringLiteral("SELECT * FROM OtrosIngresos"));
    ASSERT_EQ(r.recordCount(), 1);
    // The description joins the area code and the reason typed.
    EXPECT_EQ(r.text(QStringLiteral("DescripcionTexto")), QStringLiteral("est BECA"));
    EXPECT_EQ(r.text(QStringLiteral("Credencial")), kAna);
    EXPECT_TRUE(w.txtcred->text().isEmpty());  // one reset, at the end

    // Cancel at the question skips the row.
    ui.script.clear();
    buscar(w, kAna);
    w.grdVacacionesvsPagos->selectRow(0);
    // A null input means the reason question was cancelled.
    ui.script.queueInput(std::nullopt);
    w.Command3_Click();
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM OtrosIngresos")).toInt(), 1);
    // Nothing was justified, so the window is not reset.
    EXPECT_FALSE(w.txtcred->text().isEmpty());
}

TEST_P(CajeroSEPTest, WithTheServerOutOfReachEveryActionSaysSoOnce) {
    sesion().intPuesto = rol::kAdministrador;
    pagoPrevio(kAna, 1, 800, {{QStringLiteral("bdfcob"), QDate(2025, 1, 6)}}, 11);
    frmCobrosSEP w;
    buscar(w, kAna);
    ASSERT_EQ(w.grdHistoricoPagos->rowCount(), 1);
    w.grdHistoricoPagos->selectRow(0);
    // The selections are made before the server goes down, so each action has rows to work on.
    w.grdVacacionesvsPagos->selectRow(1);
    {
        // The server is unreachable only while this object lives, that is, until the block closes.
        test::ServidorCaido caido(settings());
        const struct {
            const char* accion;
            std::function<void()> hacer;
            QStringList dicho;
        } casos[] = {
            {"abrir", [] { frmCobrosSEP otra; }, {test::kSinServidor}},
            // Said before its question, which is then not asked.
            {"cobrar", [&] { cobrar(w, QStringLiteral("400"), QStringLiteral("400")); }, {test::kSinServidor}},
            {"reimprimir", [&] { w.Command2_Click(); }, {test::kSinServidor}},
            {"justificar",
             [&] {
                 ui.script.queueInput(QStringLiteral("BECA"));
                 w.Command3_Click();
             },
             {test::kSinServidor}},
            {"buscar", [&] { buscar(w, kAna); }, {test::kSinServidor}},
        };
        // Each action is run on a freshly cleared script, so the single message counted belongs to
        // that action alone.
        for (const auto& c : casos) {
            ui.script.clear();
            c.hacer();
            EXPECT_EQ(ui.script.texts(), c.dicho) << c.accion;
            EXPECT_TRUE(ui.script.prompts.isEmpty()) << c.accion;  // no reason asked
        }
    }
    // Only the payment recorded beforehand exists. No action wrote a row, a justification or a
    // receipt.
    EXPECT_EQ(filasSep(), 1);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM OtrosIngresos")).toInt(), 0);
    EXPECT_EQ(impresora->count(), 0);
}

TEST_P(CajeroSEPTest, FolioLoaderFillsEachBoxFromItsOwnColumn) {
    test::insertar(conn(), QStringLiteral("OtrosIngresos"),
                   {{QStringLiteral("Folio"), 31}, {QStringLiteral("Credencial"), QStringLiteral("0")},
                    {QStringLiteral("Importe"), QStringLiteral("250.00")},
                    {QStringLiteral("DescripcionTexto"), QStringLiteral("CURSO")}, {QStringLiteral("PlantelId"), 1},
                    {QStringLiteral("NombreLibre"), QStringLiteral("PEDRO")},
                    {QStringLiteral("DireccionLibre"), QStringLiteral("CALLE 1")},
                    {QStringLiteral("TelefonoLibre"), QStringLiteral("3312345678")},
                    {QStringLiteral("RFCLibre"), QStringLiteral("PEPE800101")},
                    {QStringLiteral("CiudadyEstadoLibre"), QStringLiteral("ZAPOPAN")}, {QStringLiteral("FechaCobro"), kHoy}});
    // The folio box is hidden on a new window, but its handler still runs when called directly.
    frmCobrosSEP w;
    EXPECT_FALSE(w.txtFolio->isVisibleTo(&w));
    w.txtFolio->setText(QStringLiteral("abc"));
    // Text that is not a number is refused as a folio that does not exist.
    test::pulsar(w, &frmCobrosSEP::txtFolio_KeyPress, 13);
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("No existe el folio para este plantel, verifícalo")});
    w.txtFolio->setText(QStringLiteral("31"));
    test::pulsar(w, &frmCobrosSEP::txtFolio_KeyPress, 13);
    EXPECT_EQ(w.txtinombre->text(), QStringLiteral("PEDRO"));
    EXPECT_EQ(w.txtidomicilio->text(), QStringLiteral("CALLE 1"));
    EXPECT_EQ(w.txticiudad->text(), QStringLiteral("ZAPOPAN"));
    EXPECT_EQ(w.txtiTelefono->text(), QStringLiteral("3312345678"));
    EXPECT_EQ(w.txtirfc->text(), QStringLiteral("PEPE800101"));
    // The stored "250.00" is shown as 250 in both the amount and the cash.
    EXPECT_EQ(w.txtAbono->text(), QStringLiteral("250"));
    EXPECT_EQ(w.txtefec->text(), QStringLiteral("250"));
    EXPECT_EQ(w.txtcred->text(), QStringLiteral("0"));
    // A loaded folio locks the amount box and the tabs.
    EXPECT_FALSE(w.txtAbono->isEnabled());
    EXPECT_FALSE(w.TabData->isEnabled());
    // Backspace on the folio box unlocks the amount box again.
    test::pulsar(w, &frmCobrosSEP::txtFolio_KeyPress, 8);
    EXPECT_TRUE(w.txtAbono->isEnabled());
}

TEST_P(CajeroSEPTest, ACredentialTypedAfterTheLookUpUnloadsTheStudentAndChargesNobody) {
    pagoPrevio(kAna, 1, 800, {}, 11);
    frmCobrosSEP w;
    buscar(w, kAna);
    ASSERT_EQ(w.grdHistoricoPagos->rowCount(), 1);
    // Another credential typed over the box, without Enter.
    w.txtcred->selectAll();
    // The typing replaces the selected text character by character, just as a cashier would.
    test::teclear(w.txtcred, kLuis);
    EXPECT_EQ(w.txtcred->text(), kLuis);
    // Editing the box by typing unloads the student and empties the grids, with no Enter pressed.
    EXPECT_FALSE(w.cobro().alumno());
    EXPECT_TRUE(w.Label23->text().isEmpty());
    EXPECT_EQ(w.Label26->text(), QStringLiteral("0.00"));
    EXPECT_EQ(w.grdHistoricoPagos->rowCount(), 0);
    EXPECT_EQ(w.grdVacacionesvsPagos->rowCount(), 0);
    // With nobody loaded, the payment is refused, and only the earlier row remains.
    cobrar(w, QStringLiteral("700"), QStringLiteral("700"));
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("Captura todos los datos correspondientes")});
    EXPECT_EQ(filasSep(), 1);
    EXPECT_EQ(impresora->count(), 0);
    // The history grid is empty, so the reprint has no rows and prints nothing.
    w.Command2_Click();
    EXPECT_EQ(impresora->count(), 0);
}

// "?": the search's answer replaces the box and unloads the student shown; a
// search closed without a choice leaves both.
TEST_P(CajeroSEPTest, TheSearchsAnswerGoesIntoTheBoxAndACancelLeavesTheStudent) {
    pagoPrevio(kAna, 1, 800, {}, 11);
    frmCobrosSEP w;
    buscar(w, kAna);
    ASSERT_TRUE(w.cobro().alumno());
    // The dialog is closed with result 0, without a choice being made.
    ui.script.queueModal([](QDialog*) { return 0; });
    w.Command1->click();
    // The box and the loaded student stay as they were.
    EXPECT_EQ(w.txtcred->text(), kAna);
    EXPECT_TRUE(w.cobro().alumno());
    EXPECT_EQ(w.Label23->text(), QStringLiteral("ANA RUIZ SOTO"));
    // This time the dialog picks kLuis.
    ui.script.queueModal([this](QDialog* d) { return test::elegirAlumno(d, kLuis); });
    w.Command1->click();
    EXPECT_EQ(w.txtcred->text(), kLuis);
    // The chosen credential replaces the box and unloads the student, but runs no look-up: no
    // message appears.
    EXPECT_FALSE(w.cobro().alumno());
    EXPECT_TRUE(w.Label23->text().isEmpty());
    EXPECT_EQ(ui.script.modalShown, (QList<QString>{QStringLiteral("frmbuskeda"), QStringLiteral("frmbuskeda")}));
    EXPECT_TRUE(ui.script.messages.isEmpty());
}

TEST_P(CajeroSEPTest, TheReceiptAndTheReprintNameTheStudentChargedNotTheBox) {
    pagoPrevio(kAna, 1, 800, {}, 11);
    frmCobrosSEP w;
    buscar(w, kAna);
    // Text put in the box without typing (a search, another window) is not a look-up.
    w.txtcred->setText(kLuis);
    w.grdHistoricoPagos->selectRow(0);
    w.Command2_Click();
    ASSERT_EQ(impresora->count(), 1);
    // The reprint names the student that was loaded, not the credential now in the box.
    EXPECT_NE(impresora->lastPage().find(QStringLiteral("Credencial:  ") + kAna), nullptr);
    EXPECT_EQ(impresora->lastPage().find(QStringLiteral("Credencial:  ") + kLuis), nullptr);
    EXPECT_NE(impresora->lastPage().find(QStringLiteral("ANA RUIZ SOTO")), nullptr);
    EXPECT_NE(impresora->lastPage().find(QStringLiteral("Colegiatura: 550.00")), nullptr);

    // 700 settles the second instalment after the 800 already paid.
    cobrar(w, QStringLiteral("700"), QStringLiteral("700"));
    ASSERT_EQ(impresora->count(), 2);
    EXPECT_NE(impresora->lastPage().find(QStringLiteral("Credencial:  ") + kAna), nullptr);
    // The new payment row is credited to the loaded student.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT bdcred FROM sep WHERE bdnuco = 2")).toString(), kAna);
}

TEST_P(CajeroSEPTest, AFolioThatDoesNotExistClearsTheFolioLoadedBefore) {
    // Folio 1520 belongs to a student credential, so loading it also loads that student and the
    // payment history.
    test::insertar(conn(), QStringLiteral("OtrosIngresos"),
                   {{QStringLiteral("Folio"), 1520}, {QStringLiteral("Credencial"), kAna},
                    {QStringLiteral("Importe"), QStringLiteral("250.00")},
                    {QStringLiteral("DescripcionTexto"), QStringLiteral("CURSO")}, {QStringLiteral("PlantelId"), 1},
                    {QStringLiteral("NombreLibre"), QStringLiteral("PEDRO")},
                    {QStringLiteral("TelefonoLibre"), QStringLiteral("3312345678")},
                    {QStringLiteral("RFCLibre"), QStringLiteral("PEPE800101")},
                    {QStringLiteral("CiudadyEstadoLibre"), QStringLiteral("ZAPOPAN")}, {QStringLiteral("FechaCobro"), kHoy}});
    pagoPrevio(kAna, 1, 800, {}, 11);
    frmCobrosSEP w;
    w.txtFolio->setText(QStringLiteral("1520"));
    test::pulsar(w, &frmCobrosSEP::txtFolio_KeyPress, 13);
    ASSERT_EQ(w.Label23->text(), QStringLiteral("ANA RUIZ SOTO"));
    ASSERT_EQ(w.txtinombre->text(), QStringLiteral("PEDRO"));
    ASSERT_FALSE(w.TabData->isEnabled());
    ASSERT_EQ(w.grdHistoricoPagos->rowCount(), 1);

    // A folio number that is absent from the table.
    w.txtFolio->setText(QStringLiteral("1521"));
    test::pulsar(w, &frmCobrosSEP::txtFolio_KeyPress, 13);
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("No existe el folio para este plantel, verifícalo")});
    EXPECT_FALSE(w.cobro().alumno());
    // The refusal clears every label, box and grid filled by the earlier folio.
    for (QLabel* l : {w.Label23, w.Label40, w.Label24, w.Label28}) EXPECT_TRUE(l->text().isEmpty()) << l->objectName().toStdString();
    for (QLineEdit* e : {w.txtcred, w.txtinombre, w.txtidomicilio, w.txticiudad, w.txtirfc, w.txtiTelefono, w.txtAbono, w.txtefec})
        EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
    EXPECT_TRUE(w.txtdesc->toPlainText().isEmpty());
    EXPECT_EQ(w.grdHistoricoPagos->rowCount(), 0);
    // It also re-enables the controls the earlier folio had locked.
    for (QWidget* c : std::initializer_list<QWidget*>{w.TabData, w.txtdesc, w.txtAbono, w.txtefec}) EXPECT_TRUE(c->isEnabled());
}

TEST_P(CajeroSEPTest, TheMenuItemOpensTheWindowByName) {
    // Registration must run before the menu and the window name can be resolved.
    sep::Registrar();
    const auto& menu = consolas::MenuPrincipal();
    const auto fila = std::find_if(menu.begin(), menu.end(), [](const auto& m) {
        return m.destino == frmCobrosSEP::kNombreVentana;
    });
    ASSERT_NE(fila, menu.end());
    // The window opens modally under its name, which the script records.
    EXPECT_TRUE(AbrirVentana(frmCobrosSEP::kNombreVentana, nullptr));
    EXPECT_EQ(ui.script.modalShown, QList<QString>{frmCobrosSEP::kNombreVentana});
}

// Enter typed in the credential box and the entry point the group cashier
// console drives run the same look-up: the same screen, messages and windows,
// whether the student is found, unknown or of another campus, and with an
// area and mode chosen before (he is read on his own area, in that mode).
TEST_P(CajeroSEPTest, EnterInTheBoxAndTheDrivenLookUpEndAlike) {
    pagoPrevio(kAna, 1, 800, {{QStringLiteral("bdarea"), QStringLiteral("com")}});
    // The snapshot holds the credential, five labels and every grid cell, with missing cells taken
    // as empty. Index 1 is Label23, the student's name.
    const std::function<QStringList(frmCobrosSEP&)> pantalla = [](frmCobrosSEP& w) {
        QStringList p{w.txtcred->text()};
        for (const QLabel* l : {w.Label23, w.Label40, w.Label26, w.Label24, w.Label28}) p << l->text();
        for (const QTableWidget* g : {w.grdHistoricoPagos, w.grdVacacionesvsPagos})
            for (int r = 0; r < g->rowCount(); ++r)
                for (int c = 0; c < g->columnCount(); ++c) p << (g->item(r, c) ? g->item(r, c)->text() : QString());
        return p;
    };
    const struct {
        const char* nombre;
        QString cred;
        bool areaCom;
        int mensajes;
    } casos[] = {
        {"found", kAna, false, 0},
        {"found, on area com in mode 1", kAna, true, 0},
        {"of another campus", kLuis, false, 1},
        {"unknown", QStringLiteral("999999Z99"), false, 1},
    };
    for (const auto& caso : casos) {
        // For the area case, area "com" and mode 1 are chosen before the look-up on both paths.
        const std::function<void(frmCobrosSEP&)> antes = [&](frmCobrosSEP& w) {
            if (!caso.areaCom) return;
            w.Option1->click();
            w.Modo2->click();
        };
        const test::Desenlace tecleado = test::BuscarTecleando<frmCobrosSEP>(ui.script, caso.cred, pantalla, antes);
        const test::Desenlace conducido = test::BuscarConducida<frmCobrosSEP>(ui.script, caso.cred, pantalla, antes);
        // Both paths must leave the same screen, messages and windows.
        EXPECT_EQ(conducido, tecleado) << caso.nombre;
        EXPECT_EQ(tecleado.mensajes.size(), caso.mensajes) << caso.nombre;
        // The name is empty exactly when a message was shown, that is, for the refused
        // credentials.
        EXPECT_EQ(tecleado.pantalla.value(1).isEmpty(), caso.mensajes != 0) << caso.nombre;
    }
}
