// Two receipts of one student under the same folio number and folio type:
// his first payment (folio 8 of `folioIns`) and a tuition receipt (folio 8
// of the shift's series). Each window that finds a receipt by its folio
// (cancellation, reprint, invoice) acts on one receipt's rows alone.
#include "recibos_fixture.h"
#include "eleccion.h"
#include "cashier/recibo_cobros.h"
#include "receipts/frmFacturaRecibos.h"
#include "receipts/frmReimprimeRecibo.h"
#include "receipts/frmcancelaciones.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace kelba;
using namespace kelba::receipts;

namespace {
// Credential of the student who owns every row the fixture and the tests write.
const QString kAnaDosRecibos = QStringLiteral("210101A01");
const QString kCancelada = QStringLiteral("Se ha generado la cancelación satisfactoriamente");
// Enrolment day and date of the first payment, one week before the tuition receipt, whose label
// reads 15/marzo/2021.
const QDate kAltaDosRecibos{2021, 3, 8};
}  // namespace

// Checks the code-to-kind mapping case by case. CPCI and its cancelled form CANCCPCI are first
// payments, matched after trimming and ignoring case (" cpci "). Every other code listed falls to
// Colegiatura, including the cancelled CANCEL and the empty string.
TEST(ClaseRecibo, EveryCodeBelongsToOneKindInCppAsInSql) {
    using cashier::ClaseRecibo;
    struct Caso {
        QString codigo;
        ClaseRecibo clase;
    };
    // The streamed code names the failing case, since every case shares one EXPECT.
    for (const Caso& c : {Caso{QStringLiteral("CPCI"), ClaseRecibo::PrimerPago},
                          Caso{QStringLiteral("CANCCPCI"), ClaseRecibo::PrimerPago},
                          Caso{QStringLiteral(" cpci "), ClaseRecibo::PrimerPago},
                          Caso{QStringLiteral("C"), ClaseRecibo::Colegiatura},
                          Caso{QStringLiteral("CRA"), ClaseRecibo::Colegiatura},
                          Caso{QStringLiteral("ABOC"), ClaseRecibo::Colegiatura},
                          Caso{QStringLiteral("AVAC"), ClaseRecibo::Colegiatura},
                          Caso{QStringLiteral("JUSTIF"), ClaseRecibo::Colegiatura},
                          Caso{QStringLiteral("CANCEL"), ClaseRecibo::Colegiatura},
                          Caso{QString(), ClaseRecibo::Colegiatura}})
        EXPECT_EQ(cashier::ClaseDeCodigo(c.codigo), c.clase) << c.codigo.toStdString();
}

// Seeds one student with two receipts numbered folio 8, told apart only by their code and week:
// the first payment at week 10 and tuition at week 11. The helpers run the cancellation lookup and
// read a receipt's code back by its week.
class FolioCompartidoTest : public test::RecibosBase {
protected:
    void SetUp() override {
        RecibosBase::SetUp();
        // When the base setup skipped or failed fatally, seeding is left out, since the tests will
        // not run.
        if (IsSkipped() || HasFatalFailure()) return;
        alumno(kAnaDosRecibos, 1, kAltaDosRecibos);
        // The student's rfc row, in place for the invoice test below.
        conn().exec(QStringLiteral("INSERT INTO rfc (bdcred, bdnomb, bddomi, bdciud, bdrfc) "
                                   "VALUES (?, 'LUZ SOTO', 'AV. VALLARTA 10', 'GUADALAJARA', 'SOLL-800101-XY1')"),
                    {kAnaDosRecibos});
        // The first payment: 850.00 under folio 8 of folioIns, folio type 0,
        // a week earlier; the obligation it settled.
        cobro({kAnaDosRecibos, 8, QStringLiteral("CPCI"), 10, 2021, 850, 0, 1, kAltaDosRecibos});
        primerPago(kAnaDosRecibos, 1, 1);
        // Tuition: an earlier receipt, then receipt 8 of the shift's series, today.
        cobro({kAnaDosRecibos, 3, QStringLiteral("C"), 10, 2021, 350, 0, 1, kAltaDosRecibos});
        // With the defaults this row is dated today. It shares number 8 and folio type with the
        // first payment, so a lookup by number alone meets both.
        cobro({kAnaDosRecibos, 8, QStringLiteral("C"), 11, 2021, 350});
    }
    // Types the folio and sends key code 13 (Enter) to the field's key handler, which runs the
    // lookup.
    void buscar(frmcancelaciones& w, const QString& folio) {
        w.txtfoli->setText(folio);
        int enter = 13;
        w.txtfoli_KeyPress(enter);
    }
    // The week picks the receipt, because each receipt has one folio-8 row, at week 10 or 11. The
    // result is an empty string when no row matches.
    QString codigoDe(int semana) {
        return conn()
            .scalar(QStringLiteral("SELECT bdcome FROM cobros WHERE bdfoli = 8 AND bdcred = ? AND bdspag = ?"),
                    {kAnaDosRecibos, semana})
            .toString();
    }
    // Weeks that tell the two folio-8 receipts apart in codigoDe.
    static constexpr int kSemanaPrimerPago = 10;
    static constexpr int kSemanaRecibo = 11;
};
// Instantiates the parameterised suite, which the TEST_P cases below need in order to run.
KELBA_DB_TEST_SUITE(FolioCompartidoTest);

// Without Parametros the window finds the 350.00 one-week tuition receipt of 15 March. Once that
// is cancelled, the first-payment mode still finds the 850.00 first payment under the same number.
// Cancelling it then clears the PrimerPago paid flag.
TEST_P(FolioCompartidoTest, CancellingTheTuitionReceiptLeavesTheFirstPaymentWhichThenCancelsOnItsOwn) {
    {
        // Scoped so that this window is destroyed before the second lookup opens its own.
        frmcancelaciones w;
        buscar(w, QStringLiteral("8"));
        // An empty script means the lookup asked nothing: only one receipt qualified, so no choice
        // was offered.
        ASSERT_TRUE(ui.script.texts().isEmpty()) << ui.script.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(w.Label13->text(), QStringLiteral("350.00"));
        EXPECT_EQ(w.Label14->text(), QStringLiteral("1"));
        EXPECT_EQ(w.Label11->text(), QStringLiteral("15/marzo/2021"));
        // Queues the OK for the confirmation that Command1 asks for before it cancels.
        ui.script.queueAnswer(ui::Answer::Ok);
        w.Command1->click();
        EXPECT_EQ(ui.script.texts().last(), kCancelada);
    }
    EXPECT_EQ(codigoDe(kSemanaRecibo), QStringLiteral("CANCEL"));
    EXPECT_EQ(codigoDe(kSemanaPrimerPago), QStringLiteral("CPCI"));
    EXPECT_EQ(contar(QStringLiteral("PrimerPago"), QStringLiteral("bolPagado = 1")), 1);

    // The first payment is still there to cancel, with its own amount.
    ui.script.clear();
    frmcancelaciones w;
    // Passing true switches the window to first payments, the mode in which the CPCI receipt is
    // found.
    w.Parametros(QString(), true);
    buscar(w, QStringLiteral("8"));
    ASSERT_TRUE(ui.script.texts().isEmpty()) << ui.script.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(w.Label13->text(), QStringLiteral("850.00"));
    ui.script.queueAnswer(ui::Answer::Ok);
    w.Command1->click();
    EXPECT_EQ(ui.script.texts().last(), kCancelada);
    EXPECT_EQ(codigoDe(kSemanaPrimerPago), QStringLiteral("CANCCPCI"));
    EXPECT_EQ(codigoDe(kSemanaRecibo), QStringLiteral("CANCEL"));
    // Cancelling the first payment also resets bolPagado on the obligation that primerPago wrote.
    EXPECT_EQ(contar(QStringLiteral("PrimerPago"), QStringLiteral("bolPagado = 0")), 1);
}

// The reverse order: the first-payment cancellation touches only the week-10 row, and the tuition
// row keeps its live code C.
TEST_P(FolioCompartidoTest, CancellingTheFirstPaymentLeavesTheTuitionReceipt) {
    frmcancelaciones w;
    w.Parametros(QString(), true);
    buscar(w, QStringLiteral("8"));
    ui.script.queueAnswer(ui::Answer::Ok);
    w.Command1->click();
    EXPECT_EQ(ui.script.texts().last(), kCancelada);
    EXPECT_EQ(codigoDe(kSemanaPrimerPago), QStringLiteral("CANCCPCI"));
    EXPECT_EQ(codigoDe(kSemanaRecibo), QStringLiteral("C"));
}

TEST_P(FolioCompartidoTest, AnInstalmentClosedByTheTuitionReceiptReopensDespiteTheFirstPaymentsNumber) {
    // The receipt at folio type 1 closed an instalment paid under type 0; the
    // first payment of the same number sits under type 0 too, and is no
    // receipt that closes instalments.
    fixture().exec(QStringLiteral("DELETE FROM cobros WHERE bdfoli = 8 AND bdcome = 'C'"));
    // An instalment marked as closed by folio 8. Cancelling the closing receipt should clear that
    // mark in bddesc and so reopen the instalment.
    cobro({kAnaDosRecibos, 5, QStringLiteral("ABOC"), 11, 2021, 100, 0, 1, kHoy, QStringLiteral("FOLIO FINAL 8")});
    // The tuition receipt, now at folio type 1 with 250.00, replaces the deleted type-0 one.
    cobro({kAnaDosRecibos, 8, QStringLiteral("C"), 11, 2021, 250, 1});
    frmcancelaciones w;
    // chkTipo makes the lookup search folio type 1, where only the tuition receipt lives.
    w.chkTipo->setChecked(true);
    buscar(w, QStringLiteral("8"));
    ui.script.queueAnswer(ui::Answer::Ok);
    w.Command1->click();
    EXPECT_EQ(ui.script.texts().last(), kCancelada);
    // A null bddesc is the reopened instalment, while the type-0 first payment at the same number
    // keeps CPCI.
    EXPECT_TRUE(conn().scalar(QStringLiteral("SELECT bddesc FROM cobros WHERE bdfoli = 5")).isNull());
    EXPECT_EQ(codigoDe(kSemanaPrimerPago), QStringLiteral("CPCI"));
}

// At OK the window checks that the receipt still has the rows it showed. A new week-12 row at
// folio 8 makes it refuse with kYaCancelado, writing neither a CANCEL code nor a cancelaciones
// row.
TEST_P(FolioCompartidoTest, ACancellationRefusesWhenTheReceiptGainedOrLostRowsSinceTheLookup) {
    frmcancelaciones w;
    buscar(w, QStringLiteral("8"));
    ASSERT_TRUE(w.Command1->isEnabled());
    // Another row of the same receipt appears meanwhile (a correction at
    // another workstation): what was shown is no longer the receipt.
    cobro({kAnaDosRecibos, 8, QStringLiteral("C"), 12, 2021, 350});
    ui.script.queueAnswer(ui::Answer::Ok);
    w.Command1->click();
    EXPECT_EQ(ui.script.texts().last(), mensaje::kYaCancelado);
    EXPECT_EQ(contar(QStringLiteral("cobros"), QStringLiteral("bdcome = 'CANCEL'")), 0);
    EXPECT_EQ(contar(QStringLiteral("cancelaciones")), 0);
}

TEST_P(FolioCompartidoTest, TheReprintShowsOneReceiptsRowsAndAsksWhenTheDayHoldsBoth) {
    frmReimprimeRecibo w;
    // recuperar resets the script and queues the operator's choice when one is given: an index
    // into the listed receipts, or -1 for none. It then fills folio, credential and date before
    // Recuperar.
    const auto recuperar = [&](const QDate& fecha, std::optional<int> eleccion = std::nullopt,
                               test::RecibosListados* listados = nullptr) {
        ui.script.clear();
        if (eleccion) test::elegirRecibo(ui.script, *eleccion, listados);
        w.txtfoli->setText(QStringLiteral("8"));
        w.txtcred->setText(kAnaDosRecibos);
        w.dtpFechaCobro->setDate(fecha);
        w.cmdRecuperar->click();
    };
    // On today's date only the tuition receipt matches, so no choice is asked.
    recuperar(kHoy);
    EXPECT_EQ(w.lblTotal->text(), QStringLiteral("350.00"));
    EXPECT_EQ(w.intSemanas, 1);
    EXPECT_EQ(w.strConcepto, QStringLiteral("COLEGIATURA"));

    // On enrolment day only the first payment matches.
    recuperar(kAltaDosRecibos);
    EXPECT_EQ(w.lblTotal->text(), QStringLiteral("850.00"));
    EXPECT_EQ(w.intSemanas, 1);
    EXPECT_EQ(w.strConcepto, QStringLiteral("Inscrip. y/o 1er. Coleg."));

    // Both on the same day: the operator says which, the latest written first.
    fixture().exec(QStringLiteral("UPDATE cobros SET bdfcob = ? WHERE bdfoli = 8"), {kHoy});
    test::RecibosListados listados;
    // With both receipts moved to today, the choice lists the tuition receipt first because it was
    // written later. Index 1 picks the first payment.
    recuperar(kHoy, 1, &listados);
    ASSERT_EQ(listados.size(), 2);
    // mid(3) drops the credential, name and date columns, which both entries share. "Sin serie"
    // reflects rows written with no series.
    EXPECT_EQ(listados[0].mid(3), (QStringList{QStringLiteral("COLEGIATURA"), QStringLiteral("Sin serie"),
                                               QStringLiteral("$350.00"), QStringLiteral("(2021) - 11")}));
    EXPECT_EQ(listados[1].mid(3), (QStringList{QStringLiteral("Inscrip. y/o 1er. Coleg."), QStringLiteral("Sin serie"),
                                               QStringLiteral("$850.00"), QStringLiteral("(2021) - 10")}));
    EXPECT_EQ(w.lblTotal->text(), QStringLiteral("850.00"));
    EXPECT_EQ(w.strConcepto, QStringLiteral("Inscrip. y/o 1er. Coleg."));
    // Index 0 picks the tuition receipt, whose printed page states its single week.
    recuperar(kHoy, 0);
    EXPECT_EQ(w.lblTotal->text(), QStringLiteral("350.00"));
    EXPECT_EQ(w.strConcepto, QStringLiteral("COLEGIATURA"));
    w.cmdImprimir->click();
    ASSERT_EQ(impresora->count(), 1);
    EXPECT_NE(impresora->lastPage().find(QStringLiteral("No. Semana(s) que paga: 1")), nullptr);

    // No choice: nothing shown, nothing to print, nothing said.
    recuperar(kHoy, -1);
    // A choice of -1 is the operator declining: no amount shown, printing disabled and no message
    // added.
    EXPECT_TRUE(ui.script.texts().isEmpty()) << ui.script.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(w.lblTotal->text().isEmpty());
    EXPECT_FALSE(w.cmdImprimir->isEnabled());
}

TEST_P(FolioCompartidoTest, TheInvoiceOfTheTuitionReceiptCountsAndMarksOnlyItsRows) {
    frmFacturaRecibos w;
    w.txtfoli->setText(QStringLiteral("8"));
    // Both receipts of the number are live: the operator picks the tuition one.
    test::RecibosListados listados;
    // The invoice window asks for the choice during the lookup, so it is queued before Enter.
    // Index 0 is the tuition receipt, listed first.
    test::elegirRecibo(ui.script, 0, &listados);
    int enter = 13;
    w.txtfoli_KeyPress(enter);
    ASSERT_EQ(listados.size(), 2);
    // Column 3 holds the concept and column 6 the weeks paid.
    EXPECT_EQ(listados[0].value(3), QStringLiteral("COLEGIATURA"));
    EXPECT_EQ(listados[0].value(6), QStringLiteral("(2021) - 11"));
    EXPECT_EQ(listados[1].value(3), QStringLiteral("Inscrip. y/o 1er. Coleg."));
    ASSERT_TRUE(w.Command1->isEnabled());
    EXPECT_EQ(w.Label14->text(), QStringLiteral("1"));
    EXPECT_EQ(w.Label13->text(), QStringLiteral("350.00"));
    ui.script.queueAnswer(ui::Answer::Ok);
    w.Command1->click();
    ASSERT_EQ(impresora->count(), 1);
    EXPECT_NE(impresora->lastPage().find(QStringLiteral("Pago correspondiente a 1 semana(s)")), nullptr);
    // Invoicing sets bdfact to 100 on the tuition row only; the first payment's row keeps its 1.
    EXPECT_EQ(conn()
                  .scalar(QStringLiteral("SELECT bdfact FROM cobros WHERE bdfoli = 8 AND bdcome = 'C'"))
                  .toInt(),
              100);
    EXPECT_EQ(conn()
                  .scalar(QStringLiteral("SELECT bdfact FROM cobros WHERE bdfoli = 8 AND bdcome = 'CPCI'"))
                  .toInt(),
              1);
}

// Receipt 20 of the shift's series (two weeks) and receipt 20 of `folioIns`
// (an adviser's re-enrolment) of the same student, and an instalment whose
// "FOLIO FINAL 20" mark was written by one of them (or before the rows named
// their series): a cancellation reopens it only when its receipt wrote it.
TEST_P(FolioCompartidoTest, AnInstalmentReopensOnlyWhenTheCancelledReceiptsSeriesClosedIt) {
    using F = test::RecibosBase::Fila;
    // Series names as stored in bdserie: the shift's tuition series and the adviser's series.
    const QString kTuition = QStringLiteral("bdfoli0");
    const QString kAsesor = QStringLiteral("folioIns");
    // Each case gives the series the FOLIO FINAL mark names, the series of the receipt cancelled,
    // and whether the instalment should reopen.
    struct Caso {
        const char* que;
        QVariant cerro;     // the series the mark names (none: written before)
        QString cancelada;  // the series of the receipt cancelled
        bool reabre;
    };
    for (const Caso& k : {Caso{"closed by the tuition receipt, it cancelled", kTuition, kTuition, true},
                          Caso{"closed by the tuition receipt, the re-enrolment cancelled", kTuition, kAsesor, false},
                          Caso{"closed by the adviser's receipt, it cancelled", kAsesor, kAsesor, true},
                          Caso{"closed by the adviser's receipt, the tuition one cancelled", kAsesor, kTuition, false},
                          Caso{"marked before the series were kept", QVariant(), kTuition, false}}) {
        SCOPED_TRACE(k.que);
        // Clears folios 5 and 20 so that each case starts from the fixture's rows alone; the
        // folio-8 rows stay.
        fixture().exec(QStringLiteral("DELETE FROM cobros WHERE bdfoli IN (5, 20)"));
        // Instalment folio 5 of week 12, dated a week ago, with the closing mark and, in
        // bdseriefinal, the series that closed it.
        cobro(F{kAnaDosRecibos, 5, QStringLiteral("ABOC"), 12, 2021, 100, 0, 1, kHoy.addDays(-7),
                QStringLiteral("FOLIO FINAL 20"), 1, kTuition, k.cerro});
        // The tuition receipt spans weeks 12 and 13 (700.00 in all); the adviser's CRA receipt
        // covers week 14 with 450.00. Both are folio 20, folio type 0.
        for (int semana : {12, 13})
            cobro(F{kAnaDosRecibos, 20, QStringLiteral("C"), semana, 2021, 350, 0, 1, kHoy, {}, 1, kTuition});
        cobro(F{kAnaDosRecibos, 20, QStringLiteral("CRA"), 14, 2021, 450, 0, 1, kHoy, {}, 1, kAsesor});

        QStringList ofrecidos;
        // BuscarCobro hands the chooser every receipt under folio 20. The lambda records each
        // option's weeks and returns the index of the one to cancel, e.g. "(2021) - 14" for the
        // adviser's receipt.
        const ReciboACancelar r = BuscarCobro(conn(), 1, 20, 0, [&](qint64, const QList<OpcionRecibo>& o) {
            for (const OpcionRecibo& x : o) ofrecidos << x.semanas;
            return std::optional<int>(ofrecidos.indexOf(k.cancelada == kAsesor ? QStringLiteral("(2021) - 14")
                                                                               : QStringLiteral("(2021) - 12 - 13")));
        });
        ASSERT_EQ(ofrecidos.size(), 2);
        EXPECT_EQ(r.serie, k.cancelada);
        // Cancels the chosen receipt as user 27 with the administrator role, dated today.
        grabarCancelacion(conn(), r, {{.usuario = 27, .puesto = rol::kAdministrador, .fecha = kHoy, .hora = kHora}, QString()});
        const db::Recordset abono = conn().query(QStringLiteral("SELECT bddesc, bdseriefinal FROM cobros WHERE bdfoli = 5"));
        // bddesc clears only when the cancelled receipt's series is the one the mark names; a mark
        // without a series does not reopen here.
        EXPECT_EQ(abono.value(0, 0).isNull(), k.reabre) << abono.value(0, 0).toString().toStdString();
        // bdseriefinal ends null when the mark is cleared, or when it never named a series.
        EXPECT_EQ(abono.value(0, 1).isNull(), k.reabre || k.cerro.isNull());
        // The other receipt of the number keeps its rows live.
        EXPECT_EQ(contar(QStringLiteral("cobros"), QStringLiteral("bdfoli = 20 AND bdcome = 'CANCEL'")),
                  k.cancelada == kAsesor ? 1 : 2);
    }
}

// A first payment whose registration part (the shift's series) and main part
// (`folioIns`) took the same number: two receipts, cancelled one at a time.
TEST_P(FolioCompartidoTest, TheTwoPartsOfAFirstPaymentUnderOneNumberAreChosenApart) {
    using F = test::RecibosBase::Fila;
    // Two CPCI rows at folio 9, week 10: the bdfoli0 part with 300.00 and bdfact 2, then the
    // folioIns part with 550.00 and bdfact 1.
    cobro(F{kAnaDosRecibos, 9, QStringLiteral("CPCI"), 10, 2021, 300, 0, 1, kAltaDosRecibos, {}, 2,
            QStringLiteral("bdfoli0")});
    cobro(F{kAnaDosRecibos, 9, QStringLiteral("CPCI"), 10, 2021, 550, 0, 1, kAltaDosRecibos, {}, 1,
            QStringLiteral("folioIns")});
    frmcancelaciones w;
    w.Parametros(QString(), true);
    test::RecibosListados listados;
    // Index 0 is the folioIns part, which was written last and so is listed first.
    test::elegirRecibo(ui.script, 0, &listados);
    buscar(w, QStringLiteral("9"));
    ASSERT_EQ(listados.size(), 2);
    // The series column shows folioIns as "Inscripciones" and bdfoli0 as "Tipo de folio 0". The
    // bdfoli0 part carries the registration's concept.
    EXPECT_EQ(listados[0].mid(3), (QStringList{QStringLiteral("Inscrip. y/o 1er. Coleg."), QStringLiteral("Inscripciones"),
                                               QStringLiteral("$550.00"), QStringLiteral("(2021) - 10")}));
    EXPECT_EQ(listados[1].mid(3), (QStringList{QStringLiteral("Reporte Efectivo Alta."), QStringLiteral("Tipo de folio 0"),
                                               QStringLiteral("$300.00"), QStringLiteral("(2021) - 10")}));
    EXPECT_EQ(w.Label13->text(), QStringLiteral("550.00"));
    ui.script.queueAnswer(ui::Answer::Ok);
    w.Command1->click();
    EXPECT_EQ(ui.script.texts().last(), kCancelada);
    // Only the chosen folioIns row becomes CANCCPCI; the bdfoli0 part at the same number stays
    // CPCI.
    EXPECT_EQ(conn()
                  .scalar(QStringLiteral("SELECT bdcome FROM cobros WHERE bdfoli = 9 AND bdserie = 'folioIns'"))
                  .toString(),
              QStringLiteral("CANCCPCI"));
    EXPECT_EQ(conn()
                  .scalar(QStringLiteral("SELECT bdcome FROM cobros WHERE bdfoli = 9 AND bdserie = 'bdfoli0'"))
                  .toString(),
              QStringLiteral("CPCI"));
}
