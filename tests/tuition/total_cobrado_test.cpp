// The tuition cashier's "Total cobrado" (lbltmp) counts every charge this
// window took and that is recorded, whichever path found it: a charge of
// this window left in doubt and found recorded adds its total once, when the
// operator asks other weeks of the same student, the same weeks again,
// another student's weeks, an instalment or a first payment's dialog; never
// again when it is found or saved later. A program started again took none of
// that cash: nothing of it is added then.
#include "cajero_fixture.h"
#include "cashier/grabar_obra.h"
#include "session/dudas_propias.h"
#include "support/buscar.h"
#include "support/corte_conexion.h"
#include "support/dicho.h"
#include "support/duda_en_ventana.h"
#include "tuition/Form1.h"

#include <QLabel>
#include <QLineEdit>
#include <functional>

using namespace kelba;
using namespace kelba::tuition;
using test::buscar;

namespace {

const QString kAna = QStringLiteral("250101A01");
const QString kBeto = QStringLiteral("250101A02");
const QString kCaro = QStringLiteral("250101A03");  // owes his first payment
const QString kDani = QStringLiteral("250101A04");
const QString kQueAna = QStringLiteral("el cobro de $800.00 del alumno 250101A01");
const QStringList kPapeles{QStringLiteral("el recibo"), QStringLiteral("el pase")};

class TotalCobradoTest : public test::CajeroBase {
protected:
    void SetUp() override {
        CajeroBase::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        for (const QString& cred : {kAna, kBeto}) {
            alumno(cred);
            pagadas(cred, 1, 20);
        }
        alumno(kCaro);
        primerPago(kCaro, 0);
        // The first payment's dialog opens and takes nothing.
        registrarDialogoPrimerPago([this](QWidget*, const SolicitudPrimerPago&) { ++dialogosPrimerPago; });
    }
    // `semanas` weeks of the student on show, with `efectivo` in cash when
    // the cash dialog is expected (empty: none is).
    void cobrar(Form1& w, const QString& semanas, const QString& efectivo = {}) {
        if (!efectivo.isEmpty()) this->efectivo(efectivo);
        w.txtsema->setText(semanas);
        int k = 13;
        w.txtsema_KeyPress(k);
    }
    int cobrosDe(const QString& cred) {
        return filasDe(QStringLiteral("bdcred = '%1' AND bdspag > 20").arg(cred));
    }
    // Ana's two weeks ($800) charged at `w`, their answer lost with the
    // server out of reach: recorded there (`grabada`) or not.
    void dosDeAnaEnDuda(Form1& w, bool grabada) {
        buscar(w, kAna);
        test::GuardarSinSaber(cnConexion, ui.script,
                              {[&] { cobrar(w, QStringLiteral("2"), QStringLiteral("1000")); },
                               [&] { return cobrosDe(kAna) / 2; }, kQueAna, kPapeles, QStringLiteral("1")},
                              grabada);
        EXPECT_EQ(w.lbltmp->text(), QStringLiteral("0.00")) << "a charge nobody knows was recorded";
    }
    QString mensajes() const { return ui.script.texts().join(QStringLiteral(" | ")); }

    int dialogosPrimerPago = 0;
};
KELBA_DB_TEST_SUITE(TotalCobradoTest);

// What the operator asks after Ana's charge in doubt, and what the window took then.
struct Camino {
    const char* nombre;
    std::function<void(Form1&)> pedir;
    qint64 total;     // lbltmp's pesos once her charge was found recorded
    QString noAhora;  // the work not done now, as the words name it; empty: done
};

}  // namespace

// Her charge found recorded is added once, by the path that found it; a
// week of another student's after it adds its own total and nothing of hers again.
TEST_P(TotalCobradoTest, AChargeInDoubtFoundRecordedIsAddedOnceWhicheverPathFoundIt) {
    alumno(kDani);
    pagadas(kDani, 1, 20);
    const QList<Camino> caminos{
        // The window still shows her as it read her before the charge.
        {"other weeks of the same student", [this](Form1& w) { cobrar(w, QStringLiteral("1")); }, 800,
         QStringLiteral("el cobro de colegiatura del alumno 250101A01 (la semana 21 del 2025 por $400.00)")},
        {"the same weeks again", [this](Form1& w) { cobrar(w, QStringLiteral("2")); }, 800, {}},
        {"another student's weeks",
         [this](Form1& w) {
             buscar(w, kBeto);
             cobrar(w, QStringLiteral("2"), QStringLiteral("1000"));
         },
         1600, {}},
        {"an instalment of the same student",
         [this](Form1& w) {
             abono(100, 0);
             w.Check1_Click();
         },
         800, QStringLiteral("el cobro de colegiatura del alumno 250101A01 (un abono a colegiatura)")},
        {"another student's instalment",
         [this](Form1& w) {
             buscar(w, kBeto);
             abono(100, 0);
             w.Check1_Click();
         },
         900, {}},
        {"another student's first payment",
         [this](Form1& w) {
             buscar(w, kCaro);
             EXPECT_EQ(dialogosPrimerPago, 1);
         },
         800, {}},
    };
    const QString hallada = test::Dicho(dudas::TextoGrabada(kQueAna, QStringLiteral("1"), kPapeles));
    for (const Camino& c : caminos) {
        SCOPED_TRACE(c.nombre);
        AbrirConexion();
        fixture().exec(QStringLiteral("DELETE FROM cobros WHERE bdspag > 20"));
        conn().exec(QStringLiteral("UPDATE folios SET bdfoli2 = NULL WHERE bdplan = 1"));
        impresora->clear();
        dialogosPrimerPago = 0;
        Form1 w;
        dosDeAnaEnDuda(w, true);
        ui.script.clear();
        c.pedir(w);
        // Her verdict said once; where nothing is done now, that apart, naming it.
        const QString dicho = c.noAhora.isEmpty() ? hallada : yNoSeGrabo(hallada, c.noAhora);
        EXPECT_EQ(ui.script.texts().count(dicho), 1) << mensajes().toStdString();
        EXPECT_EQ(w.lbltmp->text(), QStringLiteral("%1.00").arg(c.total));
        EXPECT_EQ(cobrosDe(kAna), 2) << "her weeks written twice, or more of hers";
        EXPECT_TRUE(dudas::EnElDiario().isEmpty());

        // Found once: another student's week after it adds its own total alone.
        buscar(w, kDani);
        ui.script.clear();
        cobrar(w, QStringLiteral("1"), QStringLiteral("400"));
        EXPECT_EQ(ui.script.texts().last(), QStringLiteral("Se grabo el movimiento")) << mensajes().toStdString();
        EXPECT_EQ(w.lbltmp->text(), QStringLiteral("%1.00").arg(c.total + 400));
    }
}

// Her charge found not recorded (said as she is looked up again, before her
// weeks are read): nothing of it is added; her weeks asked again are charged
// now, and only what this window took now counts.
TEST_P(TotalCobradoTest, AChargeInDoubtFoundNotRecordedAddsNothing) {
    Form1 w;
    dosDeAnaEnDuda(w, false);
    ui.script.clear();
    buscar(w, kAna);
    EXPECT_EQ(ui.script.texts(), QStringList{test::Dicho(dudas::TextoNoGrabada(kQueAna, QStringLiteral("cóbralo de nuevo")))});
    ui.script.clear();
    cobrar(w, QStringLiteral("1"), QStringLiteral("400"));
    EXPECT_EQ(ui.script.texts().last(), QStringLiteral("Se grabo el movimiento")) << mensajes().toStdString();
    EXPECT_EQ(cobrosDe(kAna), 1);
    EXPECT_EQ(w.lbltmp->text(), QStringLiteral("400.00"));
}

// The link really cut after the server committed her two weeks, the server
// out of reach until it is opened again: found by other weeks of hers, they
// are added once; her week charged then adds its own.
TEST_P(TotalCobradoTest, AChargeCutAtItsCommitIsAddedOnceFoundRecorded) {
    if (!isPg()) GTEST_SKIP() << "a link to the server to cut";
    {
        test::CorteAlGrabar corte(settings());
        Form1 w;
        buscar(w, kAna);
        ui.script.clear();
        corte.cortar(test::CorteAlGrabar::Momento::TrasElCommitSinVuelta, "INSERT INTO cobros");
        cobrar(w, QStringLiteral("2"), QStringLiteral("1000"));
        EXPECT_TRUE(corte.cortado());
        EXPECT_EQ(ui.script.texts().count(test::Dicho(dudas::TextoEnDuda(kQueAna, QStringLiteral("1"), kPapeles, true))), 1)
            << mensajes().toStdString();
        EXPECT_EQ(w.lbltmp->text(), QStringLiteral("0.00"));
        corte.reabrir();

        // Another week of hers, the window showing her as it read her before.
        ui.script.clear();
        cobrar(w, QStringLiteral("1"));
        EXPECT_EQ(ui.script.texts(),
                  QStringList{yNoSeGrabo(test::Dicho(dudas::TextoGrabada(kQueAna, QStringLiteral("1"), kPapeles)),
                                         QStringLiteral("el cobro de colegiatura del alumno 250101A01 (la semana 21 "
                                                        "del 2025 por $400.00)"))});
        EXPECT_EQ(w.lbltmp->text(), QStringLiteral("800.00"));
        EXPECT_EQ(w.Label24->text(), QStringLiteral("22"));

        ui.script.clear();
        ui.script.queueAnswer(ui::Answer::Yes);  // besides the two weeks recorded
        cobrar(w, QStringLiteral("1"), QStringLiteral("400"));
        EXPECT_EQ(ui.script.texts().last(), QStringLiteral("Se grabo el movimiento")) << mensajes().toStdString();
        EXPECT_EQ(w.lbltmp->text(), QStringLiteral("1200.00"));
    }
    EXPECT_EQ(cobrosDe(kAna), 3);
}

// A restart forgets what this program charged: her charge found recorded
// afterwards is said as she is looked up (her weeks then read with it), and
// the new program's total counts nothing of it.
TEST_P(TotalCobradoTest, AChargeFoundRecordedAfterARestartAddsNothing) {
    {
        Form1 w;
        dosDeAnaEnDuda(w, true);
    }
    dudas::OlvidarProcesoParaPruebas();
    Form1 w;
    ui.script.clear();
    buscar(w, kAna);
    EXPECT_EQ(ui.script.texts(), QStringList{test::Dicho(dudas::TextoGrabada(kQueAna, QStringLiteral("1"), kPapeles))});
    EXPECT_EQ(w.Label24->text(), QStringLiteral("22"));
    EXPECT_EQ(w.lbltmp->text(), QStringLiteral("0.00"));
    ui.script.clear();
    ui.script.queueAnswer(ui::Answer::Yes);  // besides the two weeks recorded
    cobrar(w, QStringLiteral("1"), QStringLiteral("400"));
    EXPECT_EQ(ui.script.texts().last(), QStringLiteral("Se grabo el movimiento")) << mensajes().toStdString();
    EXPECT_EQ(w.lbltmp->text(), QStringLiteral("400.00"));
}

// Her charge in doubt, another window of the program charging another
// student: nothing of hers is said there (her window lives and tells it), its
// total its own. Her own window, asked the same weeks again, says her
// verdict before any cash: recorded, its receipt and pass printed now,
// counted once and never charged again; not, the charge goes on to its cash.
TEST_P(TotalCobradoTest, AChargeInDoubtIsToldAndCountedByItsOwnWindowAlone) {
    for (const bool grabada : {true, false}) {
        SCOPED_TRACE(grabada ? "recorded" : "not recorded");
        AbrirConexion();
        fixture().exec(QStringLiteral("DELETE FROM cobros WHERE bdspag > 20"));
        conn().exec(QStringLiteral("UPDATE folios SET bdfoli2 = NULL WHERE bdplan = 1"));
        impresora->clear();
        Form1 suya;
        dosDeAnaEnDuda(suya, grabada);
        const int deElla = cobrosDe(kAna);

        Form1 otra;
        buscar(otra, kBeto);
        ui.script.clear();
        impresora->clear();
        cobrar(otra, QStringLiteral("2"), QStringLiteral("1000"));
        EXPECT_EQ(ui.script.texts(), (QStringList{QStringLiteral("¿Imprimir recibo?"), QStringLiteral("Se grabo el movimiento")}))
            << mensajes().toStdString();
        EXPECT_EQ(cobrosDe(kBeto), 2);
        EXPECT_EQ(otra.lbltmp->text(), QStringLiteral("800.00")) << "her charge counted at his window";

        // Her own window, the same weeks asked again, the cash dialog not answered.
        ui.script.clear();
        ui.script.modalShown.clear();
        impresora->clear();
        cobrar(suya, QStringLiteral("2"));
        if (grabada) {
            EXPECT_EQ(ui.script.texts(), QStringList{test::Dicho(dudas::TextoGrabada(kQueAna, QStringLiteral("1"), kPapeles))})
                << mensajes().toStdString();
            EXPECT_TRUE(ui.script.modalShown.isEmpty()) << "a cash dialog opened";
            EXPECT_EQ(impresora->count(), 2) << "her receipt and pass, once";
            EXPECT_EQ(suya.lbltmp->text(), QStringLiteral("800.00"));
        } else {
            EXPECT_FALSE(ui.script.modalShown.isEmpty()) << "her charge, not recorded, went on to its cash";
            EXPECT_EQ(suya.lbltmp->text(), QStringLiteral("0.00"));
        }
        EXPECT_EQ(cobrosDe(kAna), deElla) << "her weeks written again";
        EXPECT_TRUE(dudas::EnElDiario().isEmpty());
    }
}

// Her charge found not recorded, and the same weeks paid since under
// another receipt at another station, whatever its folio (the campus's next
// receipt takes the folio a lost save would have had): the verdict says it
// was done, with that receipt's folio, never "cóbralo de nuevo".
TEST_P(TotalCobradoTest, AChargeNotRecordedAndDoneSinceIsSaidDoneWithItsFolio) {
    for (const int folio : {50, 1}) {
        SCOPED_TRACE(folio == 1 ? "under the folio it would have had" : "under another folio");
        AbrirConexion();
        fixture().exec(QStringLiteral("DELETE FROM cobros WHERE bdspag > 20"));
        conn().exec(QStringLiteral("UPDATE folios SET bdfoli2 = NULL WHERE bdplan = 1"));
        {
            Form1 w;
            dosDeAnaEnDuda(w, false);
        }
        fila(kAna, 21, 2025, QStringLiteral("C"), 400, kHoy, folio);
        fila(kAna, 22, 2025, QStringLiteral("C"), 400, kHoy, folio);
        dudas::OlvidarProcesoParaPruebas();
        ui.script.clear();
        cashier::SaldarDudasAlEntrar(conn(), estacionActual());
        const QString f = QString::number(folio);
        EXPECT_EQ(ui.script.texts(), QStringList{folio == 1 ? test::Dicho(dudas::TextoEnLosLibrosConSuFolio(kQueAna, f))
                                                            : test::Dicho(dudas::TextoRehecha(kQueAna, f))})
            << mensajes().toStdString();
        EXPECT_FALSE(mensajes().contains(QStringLiteral("óbralo de nuevo"), Qt::CaseInsensitive)) << mensajes().toStdString();
        EXPECT_EQ(cobrosDe(kAna), 2);
        EXPECT_TRUE(dudas::EnElDiario().isEmpty());
    }
}
