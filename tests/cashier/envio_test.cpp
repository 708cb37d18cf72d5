// Sending a document after its record was committed: the retry sends the
// same pages again, the cashier may give up, and the message names the record.
#include "cashier/envio.h"
#include "platform/print/print.h"
#include "platform/print/recorder.h"
#include "platform/ui/ui.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace kelba;
using namespace kelba::cashier;

namespace {

const QString kGrabado = QStringLiteral("Se grabó el movimiento con el folio 12345");

// Two pages, so the retry can be checked to send the whole document again and not only its first
// page.
void DibujarRecibo(print::Printer& p) {
    p.printAt(1, 1, QStringLiteral("RECIBO 12345"));
    p.newPage();
    p.printAt(1, 1, QStringLiteral("SEGUNDA HOJA"));
}

TEST(EnviarTrasGrabar, TheMessageNamesTheRecordTheDocumentAndTheReason) {
    struct Caso {
        QString hecho;
        QString documento;
        QString esperado;
    } casos[] = {
        {kGrabado, QStringLiteral("el recibo"),
         QStringLiteral("Se grabó el movimiento con el folio 12345, pero no se imprimió el recibo: sin papel")},
        // A reprint records nothing: the message says only what did not print.
        {QString(), QStringLiteral("la boleta"),
         QStringLiteral("No se imprimió la boleta: sin papel")},
    };
    // The record's words lead when there are any, e.g. the first case gives "Se grabó el
    // movimiento con el folio 12345, pero no se imprimió el recibo: sin papel"; with empty words
    // the sentence starts at "No se imprimió".
    for (const Caso& c : casos)
        EXPECT_EQ(TextoNoSeImprimio(c.hecho, c.documento, QStringLiteral("sin papel")), c.esperado);
}

TEST(EnviarTrasGrabar, APrinterThatTakesItFirstShowsNoMessage) {
    print::ScopedRecorder rec;
    ui::ScopedScript ui;
    print::Printer p;
    DibujarRecibo(p);
    // A ready printer takes the document on the first send, so the call returns true, one document
    // is recorded and no box is shown.
    EXPECT_TRUE(EnviarTrasGrabar(kGrabado, QStringLiteral("el recibo"), p));
    EXPECT_EQ(rec->count(), 1);
    EXPECT_TRUE(ui.script.messages.isEmpty());
}

TEST(EnviarTrasGrabar, AFailedPrintIsSentAgainWithTheSamePages) {
    print::ScopedRecorder rec;
    ui::ScopedScript ui;
    // One queued answer for the one box the failed first send raises.
    ui.script.queueAnswer(ui::Answer::Retry);
    rec->notReady = true;  // the first send fails, the retry goes
    print::Printer p;
    DibujarRecibo(p);
    EXPECT_TRUE(EnviarTrasGrabar(kGrabado, QStringLiteral("el recibo"), p));

    ASSERT_EQ(ui.script.messages.size(), 1);
    const ui::RecordedMessage& m = ui.script.messages[0];
    EXPECT_TRUE(m.text.startsWith(kGrabado + QStringLiteral(", pero no se imprimió el recibo: ")));
    EXPECT_TRUE(m.text.endsWith(QStringLiteral("impresora fuera de línea\n¿Lo envío de nuevo a la impresora?")))
        << m.text.toStdString();
    EXPECT_EQ(m.buttons, ui::Buttons::RetryCancel);
    EXPECT_EQ(m.title, QStringLiteral("No se imprimió"));
    // The failed send leaves nothing in the recorder, so one document here is the retry alone,
    // carrying both pages drawn before.
    ASSERT_EQ(rec->count(), 1);
    ASSERT_EQ(rec->last().pages.size(), 2);
    EXPECT_NE(rec->last().pages[0].find(QStringLiteral("RECIBO 12345")), nullptr);
    EXPECT_NE(rec->last().pages[1].find(QStringLiteral("SEGUNDA HOJA")), nullptr);
}

TEST(EnviarTrasGrabar, TheCashierMayGiveUp) {
    print::ScopedRecorder rec;
    ui::ScopedScript ui;
    ui.script.queueAnswer(ui::Answer::Cancel);
    rec->notReady = true;
    print::Printer p;
    DibujarRecibo(p);
    // Cancel after the failed send gives false and nothing recorded: the document is never sent.
    EXPECT_FALSE(EnviarTrasGrabar(kGrabado, QStringLiteral("el recibo"), p));
    EXPECT_EQ(ui.script.messages.size(), 1);
    EXPECT_EQ(rec->count(), 0);
}

// The send function only sends: it is called once per try, and the record it
// stands for is made once, before, whatever the printer does.
TEST(EnviarTrasGrabar, EveryRetryCallsTheSendAgainUntilItGoes) {
    ui::ScopedScript ui;
    ui.script.queueAnswer(ui::Answer::Retry);
    ui.script.queueAnswer(ui::Answer::Retry);
    int envios = 0;
    // Each try calls the lambda again. Tries one and two fail in two different ways, and the third
    // returns normally. That makes three calls, two boxes and two queued Retry answers.
    const bool impreso = EnviarSinGrabar(QStringLiteral("el pase"), [&] {
        ++envios;
        if (envios == 1) throw print::PrinterNotReady();
        if (envios == 2) throw std::runtime_error("carpeta sin permiso de escritura");
    });
    EXPECT_TRUE(impreso);
    EXPECT_EQ(envios, 3);
    ASSERT_EQ(ui.script.messages.size(), 2);
    // A printer that is not ready is named in the printer module's own words, while any other
    // exception is named by its message.
    EXPECT_TRUE(ui.script.messages[0].text.startsWith(QStringLiteral("No se imprimió el pase: ") + print::kImpresoraNoLista));
    EXPECT_TRUE(ui.script.messages[1].text.startsWith(
        QStringLiteral("No se imprimió el pase: carpeta sin permiso de escritura")));
}

}  // namespace
