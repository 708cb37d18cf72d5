// The tuition cashier's saves when the link is cut at their commit (a proxy
// that cuts it on PostgreSQL, the database layer's hook on SQLite): a charge
// the server recorded goes on as any charge, one it did not says that nothing
// was recorded, and one that cannot be looked for is never called unsaved.
#include "cajero_fixture.h"
#include "platform/db/messages.h"
#include "session/comandos.h"
#include "support/buscar.h"
#include "support/corte_conexion.h"
#include "support/respuesta_perdida.h"
#include "tuition/Form1.h"
#include "tuition/frmEfectivoInscrip.h"
#include "tuition/primer_pago.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace kelba;
using namespace kelba::tuition;
using test::buscar;
using Momento = test::CorteAlGrabar::Momento;

namespace {

class CobroCortadoTest : public test::CajeroBase {
protected:
    void SetUp() override {
        CajeroBase::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        alumno(QStringLiteral("250101A01"));
        pagadas(QStringLiteral("250101A01"), 1, 20);
    }
    // Two weeks charged at the window, with 1000 in cash.
    void cobrarDosSemanas(Form1& w) {
        buscar(w, QStringLiteral("250101A01"));
        efectivo(QStringLiteral("1000"));
        w.txtsema->setText(QStringLiteral("2"));
        int k = 13;
        w.txtsema_KeyPress(k);
    }
    QString mensajes() const { return ui.script.texts().join(QStringLiteral(" | ")); }
};
KELBA_DB_TEST_SUITE(CobroCortadoTest);

}  // namespace

TEST_P(CobroCortadoTest, AChargeRecordedWhoseAnswerWasLostPrintsItsReceiptAsAnyCharge) {
    test::CorteAlGrabar corte(settings());
    Form1 w;
    corte.cortar(Momento::TrasElCommit, "INSERT INTO cobros");
    cobrarDosSemanas(w);
    EXPECT_TRUE(corte.cortado());
    EXPECT_EQ(ui.script.texts(), (QStringList{QStringLiteral("¿Imprimir recibo?"), QStringLiteral("Se grabo el movimiento")}));
    EXPECT_EQ(filasDe(QStringLiteral("bdfoli = 1 AND bdspag IN (21, 22)")), 2);
    ASSERT_EQ(impresora->count(), 2);  // the receipt and the pass
    EXPECT_NE(impresora->documents[0].pages.first().find(QStringLiteral("Folio: 1")), nullptr);
    // The window is ready for the next student, as after any charge.
    EXPECT_TRUE(w.txtcred->text().isEmpty());
    EXPECT_EQ(w.lbltmp->text(), QStringLiteral("800.00"));
}

TEST_P(CobroCortadoTest, AChargeNotRecordedWhoseAnswerWasLostSaysNothingWasAndPrintsNothing) {
    {
        test::CorteAlGrabar corte(settings());
        Form1 w;
        corte.cortar(Momento::AntesDelCommit, "INSERT INTO cobros");
        cobrarDosSemanas(w);
        EXPECT_TRUE(corte.cortado());
        const QString noEsta = db::notRecordedAfterLostAnswer(QStringLiteral("el cobro del alumno 250101A01 con el folio 1"));
        EXPECT_EQ(ui.script.texts(), (QStringList{QStringLiteral("¿Imprimir recibo?"), noEsta, noEsta,
                                                  QStringLiteral("R7Z cannot ejecute operation ")}));
        EXPECT_EQ(impresora->count(), 0);
        EXPECT_EQ(filasDe(QStringLiteral("bdspag > 20")), 0);
        EXPECT_EQ(contador(2), 0);
    }
    // The folio was never used: the next charge takes it.
    ui.script.clear();
    Form1 w;
    cobrarDosSemanas(w);
    EXPECT_EQ(ui.script.texts().last(), QStringLiteral("Se grabo el movimiento")) << mensajes().toStdString();
    EXPECT_EQ(filasDe(QStringLiteral("bdfoli = 1 AND bdspag IN (21, 22)")), 2);
}

TEST_P(CobroCortadoTest, AChargeThatCannotBeLookedForIsNeverCalledUnsaved) {
    test::CorteAlGrabar corte(settings());
    Form1 w;
    corte.cortar(Momento::TrasElCommitSinVuelta, "INSERT INTO cobros");
    cobrarDosSemanas(w);
    corte.reabrir();
    EXPECT_TRUE(corte.cortado());
    EXPECT_TRUE(ui.script.texts().contains(
        db::unknownAfterLostAnswer(QStringLiteral("el cobro del alumno 250101A01 con el folio 1"))))
        << mensajes().toStdString();
    for (const QString& m : ui.script.texts())
        EXPECT_FALSE(m.contains(QStringLiteral("no se grab"), Qt::CaseInsensitive)) << m.toStdString();
    EXPECT_EQ(impresora->count(), 0);
    EXPECT_EQ(filasDe(QStringLiteral("bdfoli = 1")), 2);  // recorded: the operator is told to check
}

// The procedure called by name commits in the command's services: its commit
// is looked for too.
TEST_P(CobroCortadoTest, TheProcedureByNameSaysTheTruthOfALostAnswer) {
    const auto guardar = [this](int semana) {
        PrepararComando(QStringLiteral("sp_SaveCobros"), conn(), adCmdStoredProc);
        AgregarParametro(QStringLiteral("Filas"), server::adVariant,
                         QVariant::fromValue(QList<FilaCobro>{cobro(QStringLiteral("250101A01"), semana)}), adParamInput);
        AgregarParametro(QStringLiteral("Plantel"), adVarChar, QStringLiteral("1"), adParamInput, 50);
        AgregarParametro(QStringLiteral("Tipo"), adVarChar, QStringLiteral("2"), adParamInput, 50);
        AgregarParametro(QStringLiteral("Folio"), adVarChar, QString(), adParamOutput, 50);
        AgregarParametro(QStringLiteral("Status"), adVarChar, QString(), adParamOutput, 5000);
        EjecutarComando();
        const QString folio = ResultadoComando();
        LiberarComando();
        return folio;
    };
    conn().loseNextCommitAnswer(db::Connection::LostAnswer::AfterCommit);
    EXPECT_EQ(guardar(21), QStringLiteral("1"));
    EXPECT_FALSE(conn().losesNextCommitAnswer());
    EXPECT_TRUE(ui.script.messages.isEmpty()) << mensajes().toStdString();
    EXPECT_EQ(filas(QStringLiteral("bdfoli = 1 AND bdspag = 21")), 1);

    conn().loseNextCommitAnswer(db::Connection::LostAnswer::BeforeCommit);
    EXPECT_EQ(guardar(22), QString());
    EXPECT_FALSE(conn().losesNextCommitAnswer());
    EXPECT_TRUE(ui.script.texts().contains(
        db::notRecordedAfterLostAnswer(QStringLiteral("el cobro del alumno 250101A01 con el folio 2"))))
        << mensajes().toStdString();
    EXPECT_EQ(filas(QStringLiteral("bdspag = 22")), 0);
    EXPECT_EQ(contador(2), 1);
}

// The first payment at the tuition cashier, through its dialog.
TEST_P(CobroCortadoTest, AFirstPaymentAtTheCashierWhoseAnswerWasLost) {
    // The dialog reads what is due from the fees his enrolment stored.
    test::alumno(conn(), {.cred = QStringLiteral("250301A01"),
                          .academia = {{QStringLiteral("bdInscrip"), Money::pesos(500).decimal()},
                                       {QStringLiteral("bdcole"), Money::pesos(250).decimal()}}});
    conn().exec(QStringLiteral("INSERT INTO PrimerPago (CredAlum, ClvPlan, cantPagar) VALUES ('250301A01', 1, 750)"));
    const qint64 id = conn().scalar(QStringLiteral("SELECT IdPrimerPago FROM PrimerPago")).toLongLong();
    sesion().intPlantelAlumno = 1;
    const auto pagar = [&] {
        auto f = std::make_unique<frmEfectivoInscrip>();
        f->lblCredencial->setText(QStringLiteral("250301A01"));
        f->MostrarImportes(Money::pesos(500), Money::pesos(250));
        f->ParametrosPrimerPago(id, 2025, 11, true, true, 0);
        f->show();
        f->txtAbono->setText(QStringLiteral("300"));
        f->txtefec->setText(QStringLiteral("300"));
        ui.script.queueAnswer(ui::Answer::Ok);  // "¿Imprimir recibo?"
        f->cmdAceptar->click();
        return f->grabado();
    };
    const auto cpci = [this] {
        return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM cobros WHERE bdcome = 'CPCI'")).toInt();
    };
    // Not recorded: the dialog's own words that nothing was, and the payment can be taken again.
    conn().loseNextCommitAnswer(db::Connection::LostAnswer::BeforeCommit);
    EXPECT_FALSE(pagar());
    EXPECT_FALSE(conn().losesNextCommitAnswer());
    EXPECT_TRUE(ui.script.texts().contains(
        kErrorAlGrabarPago + QStringLiteral("\n") +
        db::notRecordedAfterLostAnswer(QStringLiteral("el pago del alumno 250301A01 con el folio 1"))))
        << mensajes().toStdString();
    EXPECT_EQ(cpci(), 0);
    EXPECT_EQ(impresora->count(), 0);
    // Recorded: the receipt is sent as after any payment.
    ui.script.clear();
    EXPECT_TRUE(test::GrabadaConRespuestaPerdida(conn(), pagar));
    EXPECT_TRUE(ui.script.texts().filter(kErrorAlGrabarPago).isEmpty()) << mensajes().toStdString();
    EXPECT_EQ(cpci(), 1);
    ASSERT_EQ(impresora->count(), 1);
    EXPECT_NE(impresora->lastPage().find(QStringLiteral("Folio: 1")), nullptr);
}
