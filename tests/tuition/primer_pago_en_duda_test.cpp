// A first payment paid in parts, its part at the cashier's dialog lost and
// not recorded: the parts already in the books (the enrolment's own, an
// earlier part), whatever time they carry (the same second, a clock ahead),
// are never a payment done since; it is said not recorded, nothing is given
// back, and the part is charged again once. A first payment said recorded
// makes the next one of the same student ask at the cashier's look-up,
// before the dialog takes any cash; a yes holds through that dialog's cash
// and save, never past the press that gave it.
#include "cajero_fixture.h"
#include "cashier/grabar_obra.h"
#include "session/dudas_propias.h"
#include "support/buscar.h"
#include "support/dicho.h"
#include "support/duda_en_ventana.h"
#include "support/pregunta_repetir.h"
#include "tuition/Form1.h"
#include "dialogo_primer_pago.h"
#include "tuition/frmEfectivoInscrip.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

using namespace kelba;
using namespace kelba::tuition;
using test::buscar;

namespace {

class PrimerPagoEnDudaTest : public test::CajeroBase {
protected:
    static inline const QString kCaro = QStringLiteral("250101A03");  // owes his first payment: 900
    static inline const QString kQueCaro = QStringLiteral("el primer pago de $300.00 del alumno 250101A03");
    static inline const QString kTrabajoDialogo = QStringLiteral("el pago de su inscripción y primera colegiatura");

    void SetUp() override {
        CajeroBase::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        alumno(kCaro);
        primerPago(kCaro, 0);
        idCaro_ = conn().scalar(QStringLiteral("SELECT IdPrimerPago FROM PrimerPago WHERE CredAlum = ?"), {kCaro}).toLongLong();
        sesion().intPlantelAlumno = 1;
    }
    // A part of his first payment already in the books, as the enrolment or
    // an earlier cashier left it.
    void parte(qint64 pesos, qint64 folio, const QDate& fecha, const QTime& hora) {
        test::cobro(fixture(), {.cred = kCaro, .anio = 2025, .semana = 11, .come = QStringLiteral("CPCI"),
                                .importe = Money::pesos(pesos), .fecha = fecha, .hora = hora, .folio = folio, .tipo = 2});
    }
    // His first-payment dialog, as the cashier opens it for him.
    std::unique_ptr<frmEfectivoInscrip> dialogo() { return test::DialogoPrimerPago(kCaro, idCaro_); }
    static void pagar300(frmEfectivoInscrip& f) { test::Pagar300(f); }
    // The dialog the cashier opens, answered with 300 paid; or closed unpaid.
    int dialogos = 0;
    void dialogoPagara300() {
        ui.script.queueModal([this](QDialog* d) {
            ++dialogos;
            auto* f = qobject_cast<frmEfectivoInscrip*>(d);
            if (!f) return int(QDialog::Rejected);
            pagar300(*f);
            return f->result();
        });
    }
    void dialogoCerrado() {
        ui.script.queueModal([this](QDialog*) {
            ++dialogos;
            return int(QDialog::Rejected);
        });
    }
    int pagosDeCaro() { return filasDe(QStringLiteral("bdcred = '250101A03' AND bdcome = 'CPCI'")); }
    QString mensajes() const { return ui.script.texts().join(QStringLiteral(" | ")); }
    // His part of 300 at the dialog in doubt, recorded on the server; told at
    // the next start of the program.
    void trescientosDichosGrabados() {
        std::unique_ptr<frmEfectivoInscrip> a = dialogo();
        test::GuardarSinSaber(cnConexion, ui.script,
                              {[&] { pagar300(*a); }, [&] { return pagosDeCaro(); }, kQueCaro, {QStringLiteral("el recibo")},
                               QStringLiteral("1")},
                              true);
        a.reset();
        dudas::OlvidarProcesoParaPruebas();
        ui.script.clear();
        cashier::SaldarDudasAlEntrar(conn(), estacionActual());
        ASSERT_EQ(ui.script.texts().size(), 1) << mensajes().toStdString();
        ASSERT_TRUE(ui.script.texts()[0].contains(QStringLiteral("sí se grabó"))) << mensajes().toStdString();
        ui.script.clear();
        impresora->clear();
    }

private:
    qint64 idCaro_ = 0;
};
KELBA_DB_TEST_SUITE(PrimerPagoEnDudaTest);

}  // namespace

// His earlier parts (300 and 200) in the books before the part in doubt: at
// the same second as the cashier's, or an hour later by an enrolling
// station's clock ahead of hers. The part lost and proven not recorded is
// said not recorded, at the next start and at the dialog's next press; it
// is charged once then, and nothing is said to be given back.
TEST_P(PrimerPagoEnDudaTest, ItsOwnEarlierPartsAreNeverAPaymentDoneSince) {
    struct Caso {
        const char* nombre;
        QDate fecha;
        QTime hora;
        bool alEntrar;
    };
    const Caso casos[] = {
        {"the same second, at the next start", kHoy, kHora, true},
        {"a clock an hour ahead, at the next start", kHoy, kHora.addSecs(3600), true},
        {"the day after by a clock ahead, at the dialog's next press", kHoy.addDays(1), kHora, false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        AbrirConexion();
        fixture().exec(QStringLiteral("DELETE FROM cobros WHERE bdcome = 'CPCI'"));
        fixture().exec(QStringLiteral("DELETE FROM huellas_grabacion"));
        conn().exec(QStringLiteral("UPDATE folios SET folioIns = NULL WHERE bdplan = 1"));
        // The enrolment's parts, under the folios the lost part would take and the next.
        parte(300, 1, caso.fecha, caso.hora);
        parte(200, 2, caso.fecha, caso.hora);
        std::unique_ptr<frmEfectivoInscrip> a = dialogo();
        ASSERT_EQ(a->lblAdeudo->text(), QStringLiteral("400.00"));
        test::GuardarSinSaber(cnConexion, ui.script,
                              {[&] { pagar300(*a); }, [&] { return pagosDeCaro(); }, kQueCaro, {QStringLiteral("el recibo")},
                               QStringLiteral("1")},
                              false);
        ASSERT_EQ(pagosDeCaro(), 2);
        ui.script.clear();
        impresora->clear();
        if (caso.alEntrar) {
            a.reset();
            dudas::OlvidarProcesoParaPruebas();
            cashier::SaldarDudasAlEntrar(conn(), estacionActual());
            EXPECT_EQ(ui.script.texts(), QStringList{test::Dicho(dudas::TextoNoGrabada(kQueCaro, QStringLiteral("cóbralo de nuevo")))});
            a = dialogo();
            ui.script.clear();
            pagar300(*a);
        } else {
            pagar300(*a);
            ASSERT_FALSE(ui.script.texts().isEmpty());
            EXPECT_EQ(ui.script.texts()[0], test::Dicho(dudas::TextoNoGrabada(kQueCaro, QString()))) << mensajes().toStdString();
        }
        EXPECT_FALSE(mensajes().contains(QStringLiteral("devuélvelo"))) << mensajes().toStdString();
        EXPECT_FALSE(mensajes().contains(QStringLiteral("ya se hizo después"))) << mensajes().toStdString();
        EXPECT_TRUE(a->grabado()) << mensajes().toStdString();
        EXPECT_EQ(pagosDeCaro(), 3) << "his part charged other than once";
        EXPECT_TRUE(dudas::EnElDiario().isEmpty());
    }
}

// His part said recorded: the cashier's look-up of him asks before the
// dialog opens. Enter: no dialog, nothing charged. Yes: the dialog takes
// the cash and records it, asking nothing again. A yes whose dialog was
// closed unpaid is spent: the next look-up asks again.
TEST_P(PrimerPagoEnDudaTest, AFirstPaymentSaidRecordedAsksOnceBeforeItsDialog) {
    RegistrarDialogosEfectivo();
    trescientosDichosGrabados();
    const QString grabada = QStringLiteral("el primer pago del alumno 250101A03 (por $300.00)");
    const QStringList liquide{QStringLiteral("El alumno debe por concepto de Inscripción y/o primer colegiatura...\r\n"
                                             "Liquide adeudo para poder cobrar la segunda semana...")};
    {
        Form1 w;
        buscar(w, kCaro);
        test::NoSeCobroAlRepetir(ui.script, grabada, QStringLiteral("1"), kTrabajoDialogo, liquide);
        EXPECT_EQ(dialogos, 0) << "the dialog opened past a no";
        EXPECT_EQ(pagosDeCaro(), 1);
    }
    ui.script.clear();
    {
        Form1 w;
        ui.script.queueAnswer(ui::Answer::Ok);  // "Liquide adeudo…"
        ui.script.queueAnswer(ui::Answer::Yes);
        dialogoCerrado();
        buscar(w, kCaro);
        EXPECT_EQ(dialogos, 1);
        EXPECT_EQ(pagosDeCaro(), 1);
    }
    ui.script.clear();
    {
        Form1 w;
        buscar(w, kCaro);
        ASSERT_GE(ui.script.texts().size(), 2) << mensajes().toStdString();
        EXPECT_TRUE(test::EsPreguntaDeRepetir(ui.script.texts()[1], grabada, QStringLiteral("1"), kTrabajoDialogo))
            << "a yes outlived its closed dialog: " << mensajes().toStdString();
        EXPECT_EQ(dialogos, 1);
    }
    ui.script.clear();
    {
        Form1 w;
        ui.script.queueAnswer(ui::Answer::Ok);
        ui.script.queueAnswer(ui::Answer::Yes);
        dialogoPagara300();
        buscar(w, kCaro);
        EXPECT_EQ(dialogos, 2);
        EXPECT_EQ(ui.script.texts().count(ui.script.texts().value(1)), 1) << "asked again at the dialog's cash: " << mensajes().toStdString();
        EXPECT_FALSE(mensajes().contains(QStringLiteral("No se cobró"))) << mensajes().toStdString();
        EXPECT_EQ(pagosDeCaro(), 2);
    }
}
