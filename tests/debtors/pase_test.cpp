// The laboratory pass: who gets one, and what it prints.
#include "debtors/frmpaselab.h"
#include "deudores_fixture.h"
#include "platform/print/recorder.h"

#include <QLabel>
#include <QLineEdit>

namespace kelba::test {
namespace {

// Each test starts from one student, credential 000001A01, and a print recorder, so a test can
// count the pages and read the last one instead of printing.
class PaseLaboratorio : public DeudoresBase {
protected:
    void SetUp() override {
        DeudoresBase::SetUp();
        // A skipped or failed base setup leaves nothing to insert into, so the student is added
        // only after the base setup succeeded.
        if (IsSkipped() || HasFatalFailure()) return;
        alumno(conn(), {QStringLiteral("000001A01"), 1, QStringLiteral("ANA"), QStringLiteral("RUIZ"), QStringLiteral("SOTO")});
    }
    void enter(debtors::frmpaselab& w, const QString& cred) {
        w.cred->setText(cred);
        // Key code 13 is the carriage return, and cred_KeyPress takes it by reference, hence the
        // local variable.
        int k = 13;
        w.cred_KeyPress(k);
    }
    print::ScopedRecorder impresora;
};
KELBA_DB_TEST_SUITE(PaseLaboratorio);

TEST_P(PaseLaboratorio, AJustifiedWeekPassesAndThePassIsPrinted) {
    pago(QStringLiteral("000001A01"), 2013, 3, QStringLiteral("JUSTIF"));
    debtors::frmpaselab w;
    enter(w, QStringLiteral("000001A01"));
    ASSERT_EQ(impresora->count(), 1);
    // Each expected line is "position|text", with the position growing by 0.90 per line; the name
    // prints surnames first, so ANA, RUIZ, SOTO becomes "RUIZ SOTO ANA".
    EXPECT_EQ(print::cellLines(impresora->lastPage()),
              (QStringList{QStringLiteral("0.00|ZORV COMPUTACIÓN E INGLES"), QStringLiteral("0.90|CRED: 000001A01"),
                           QStringLiteral("1.80|NOMB: RUIZ SOTO ANA"), QStringLiteral("2.70|FECHA: 16/01/13  SEM:3"),
                           QStringLiteral("3.60|PASE PARA LABORATORIO")}));
    EXPECT_EQ(impresora->lastPage().texts.at(0).fontName, QStringLiteral("Courier10 BT Bold"));
    ASSERT_EQ(ui.script.messages.size(), 1);
    EXPECT_EQ(ui.script.messages.at(0).text, QStringLiteral("Pase Impreso"));
    // After a printed pass, both the credential and the shown name are cleared, ready for the next
    // student.
    EXPECT_TRUE(w.cred->text().isEmpty());
    EXPECT_TRUE(w.lblnombre->text().isEmpty());
}

TEST_P(PaseLaboratorio, RefusesWhatIsNotTheCurrentWeekValidlyPaid) {
    const struct {
        const char* caso;
        int anio;
        const char* come;
    } casos[] = {{"another year", 2012, "C"}, {"cancelled", 2013, "CANCEL"}};
    for (const auto& c : casos) {
        // The previous case's rows are removed, so each case sees only its own single payment.
        fixture().exec(QStringLiteral("DELETE FROM cobros"));
        bd();
        pago(QStringLiteral("000001A01"), c.anio, 3, QString::fromLatin1(c.come));
        // Clearing the script keeps the message count to this case alone.
        ui.script.clear();
        debtors::frmpaselab w;
        enter(w, QStringLiteral("000001A01"));
        EXPECT_EQ(impresora->count(), 0) << c.caso;
        ASSERT_EQ(ui.script.messages.size(), 1) << c.caso;
        EXPECT_EQ(ui.script.messages.at(0).text, QStringLiteral("No esta al corriente en sus pagos")) << c.caso;
        EXPECT_EQ(ui.script.messages.at(0).title, QStringLiteral("Atención"));
        // On a refusal, the name stays visible while the credential is cleared.
        EXPECT_EQ(w.lblnombre->text(), QStringLiteral("RUIZ SOTO ANA")) << c.caso;
        EXPECT_TRUE(w.cred->text().isEmpty());
    }
}

TEST_P(PaseLaboratorio, AServerOutOfReachIsSaidOnceAndNoPassIsPrinted) {
    pago(QStringLiteral("000001A01"), 2013, 3);
    debtors::frmpaselab w;
    {
        // The server is down only inside this scope, and the print count is checked after the
        // scope ends.
        ServidorCaido caido(settings());
        enter(w, QStringLiteral("000001A01"));
        EXPECT_EQ(ui.script.texts(), QStringList{kSinServidor});
    }
    EXPECT_EQ(impresora->count(), 0);
    EXPECT_EQ(w.cred->text(), QStringLiteral("000001A01"));  // to try again
}

TEST_P(PaseLaboratorio, AnUnknownCredential) {
    debtors::frmpaselab w;
    enter(w, QStringLiteral("999999Z99"));
    ASSERT_EQ(ui.script.messages.size(), 1);
    EXPECT_EQ(ui.script.messages.at(0).text, QStringLiteral("No se localizó la credencial"));
    EXPECT_EQ(impresora->count(), 0);
}

TEST_P(PaseLaboratorio, APrinterFailureIsSaidAndNoPassClaimed) {
    pago(QStringLiteral("000001A01"), 2013, 3);
    // With the printer not ready, exactly one message is expected, and the credential is kept for
    // another try.
    impresora->notReady = true;
    ui.script.queueAnswer(ui::Answer::Cancel);  // not sent again at the message
    debtors::frmpaselab w;
    enter(w, QStringLiteral("000001A01"));
    ASSERT_EQ(ui.script.messages.size(), 1);
    EXPECT_TRUE(ui.script.messages.at(0).text.startsWith(QStringLiteral("No se imprimió el pase")))
        << ui.script.messages.at(0).text.toStdString();
    EXPECT_EQ(w.cred->text(), QStringLiteral("000001A01"));
}

// Week 1 of school year 2014 on 30/12/2013: the row of week 1 of 2014 is the current week's.
TEST_P(PaseLaboratorio, TheCurrentWeekIsOfItsSchoolYear) {
    sesion().datFechaActual = QDate(2013, 12, 30);
    sesion().intSemanaActual = 1;
    sesion().intAnioCalendario = 2014;
    // The row's year is the school year 2014 from intAnioCalendario, not 2013, the calendar year
    // of the date.
    pago(QStringLiteral("000001A01"), 2014, 1);
    debtors::frmpaselab w;
    enter(w, QStringLiteral("000001A01"));
    EXPECT_EQ(impresora->count(), 1);
}

}  // namespace
}  // namespace kelba::test
