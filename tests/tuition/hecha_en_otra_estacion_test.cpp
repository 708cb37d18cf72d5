// A charge of weeks or a first payment left in doubt at this station and
// not recorded, the same work then done at another station: its verdict says
// it was done since, with the folio of the other station's receipt whichever
// it is (the campus's next receipt takes the very folio the lost save would
// have had), and that the cash taken then is in no book and is given back;
// never "cóbralo de nuevo", never "the books hold it under its folio" for
// another save's row. Only rows no save's mark names (a correction by hand)
// under that folio are the books' word for the lost save. The first
// payment's dialog, still showing what it read before, reads him again.
#include "cajero_fixture.h"
#include "cashier/grabar_obra.h"
#include "session/dudas_propias.h"
#include "support/buscar.h"
#include "support/dicho.h"
#include "support/duda_en_ventana.h"
#include "support/otra_estacion.h"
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

class HechaEnOtraEstacionTest : public test::CajeroBase {
protected:
    static inline const QString kAna = QStringLiteral("250101A01");   // weeks 1 to 20 paid
    static inline const QString kCaro = QStringLiteral("250101A03");  // owes his first payment: 900
    static inline const QString kQueAna = QStringLiteral("el cobro de $800.00 del alumno 250101A01");
    static inline const QString kQueCaro = QStringLiteral("el primer pago de $300.00 del alumno 250101A03");

    // Who did the same work after this station's save was lost.
    enum class Quien {
        OtraEstacion,           // another station's save, under the campus's next folio: the one the lost save would have had
        OtraEstacionOtroFolio,  // the same, the counter moved on meanwhile: folio 3
        AMano,                  // rows written by hand, no save's mark, under the folio the lost save would have had
        // The same, while her first payment at another station holds that
        // number in its own counter (folioIns): its mark names another receipt.
        AManoConPrimerPagoAjeno,
    };
    struct Caso {
        const char* nombre;
        Quien quien;
        QString folio;         // the folio the verdict names
        bool suyoEnLosLibros;  // told as the lost save's own, in the books under its folio
    };
    static QList<Caso> casos() {
        return {
            {"another station's save, under the folio it would have had", Quien::OtraEstacion, QStringLiteral("1"), false},
            {"another station's save, under another folio", Quien::OtraEstacionOtroFolio, QStringLiteral("3"), false},
            {"rows by hand with no mark, under the folio it would have had", Quien::AMano, QStringLiteral("1"), true},
            {"rows by hand under that folio, a first payment of hers holding the number in its own counter",
             Quien::AManoConPrimerPagoAjeno, QStringLiteral("1"), true},
        };
    }
    static QString veredicto(const Caso& caso, const QString& que) {
        return test::Dicho(caso.suyoEnLosLibros ? dudas::TextoEnLosLibrosConSuFolio(que, caso.folio)
                                                : dudas::TextoRehecha(que, caso.folio));
    }

    void SetUp() override {
        CajeroBase::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        alumno(kAna);
        pagadas(kAna, 1, 20);
        alumno(kCaro);
        primerPago(kCaro, 0);
        idCaro_ = conn().scalar(QStringLiteral("SELECT IdPrimerPago FROM PrimerPago WHERE CredAlum = ?"), {kCaro}).toLongLong();
        sesion().intPlantelAlumno = 1;
    }
    void deNuevo() {
        AbrirConexion();
        fixture().exec(QStringLiteral("DELETE FROM cobros WHERE bdspag > 20 OR bdcome = 'CPCI'"));
        // Each round's saves and marks its own: a folio taken again names no earlier round's mark.
        fixture().exec(QStringLiteral("DELETE FROM huellas_grabacion"));
        conn().exec(QStringLiteral("UPDATE folios SET bdfoli2 = NULL, folioIns = NULL WHERE bdplan = 1"));
        impresora->clear();
    }
    // The other station's journal, apart from this one's.
    test::OtraEstacion otraEstacion() { return test::OtraEstacion(tmp.filePath(QStringLiteral("estacion_b"))); }
    QString mensajes() const { return ui.script.texts().join(QStringLiteral(" | ")); }
    void sinCobrarDeNuevo() const {
        EXPECT_FALSE(mensajes().contains(QStringLiteral("óbralo de nuevo"), Qt::CaseInsensitive)) << mensajes().toStdString();
    }

    // Ana's weeks 21 and 22 ($800) at a cashier, with 1000 in cash.
    void cobrarDos(Form1& w) {
        efectivo(QStringLiteral("1000"));
        w.txtsema->setText(QStringLiteral("2"));
        int k = 13;
        w.txtsema_KeyPress(k);
    }
    int semanasDeAna() { return filasDe(QStringLiteral("bdcred = '250101A01' AND bdspag IN (21, 22)")); }

    // His first-payment dialog, as the cashier opens it for him.
    std::unique_ptr<frmEfectivoInscrip> dialogo() { return test::DialogoPrimerPago(kCaro, idCaro_); }
    static void pagar300(frmEfectivoInscrip& f) { test::Pagar300(f); }
    int pagosDeCaro() { return filasDe(QStringLiteral("bdcred = '250101A03' AND bdcome = 'CPCI'")); }

private:
    qint64 idCaro_ = 0;
};
KELBA_DB_TEST_SUITE(HechaEnOtraEstacionTest);

}  // namespace

// Ana's two weeks lost at this station; the same weeks charged since at
// another one, or written by hand. This station's next start says whose they
// are, once; she is charged once, and shown with them paid.
TEST_P(HechaEnOtraEstacionTest, AChargeDoneSinceAtAnotherStationIsToldWithItsFolio) {
    for (const Caso& caso : casos()) {
        SCOPED_TRACE(caso.nombre);
        deNuevo();
        {
            Form1 w;
            buscar(w, kAna);
            test::GuardarSinSaber(cnConexion, ui.script,
                                  {[&] { cobrarDos(w); }, [&] { return semanasDeAna() / 2; }, kQueAna,
                                   {QStringLiteral("el recibo"), QStringLiteral("el pase")}, QStringLiteral("1")},
                                  false);
        }
        if (caso.quien == Quien::AManoConPrimerPagoAjeno) {
            // Her first payment of 300 at another station, under folioIns 1.
            fixture().exec(QStringLiteral("DELETE FROM PrimerPago WHERE CredAlum = ?"), {kAna});
            primerPago(kAna, 0);
            const qint64 id =
                conn().scalar(QStringLiteral("SELECT IdPrimerPago FROM PrimerPago WHERE CredAlum = ?"), {kAna}).toLongLong();
            const test::OtraEstacion b = otraEstacion();
            const std::unique_ptr<frmEfectivoInscrip> otra = test::DialogoPrimerPago(kAna, id, 2024);
            ui.script.clear();
            pagar300(*otra);
            ASSERT_TRUE(otra->grabado()) << mensajes().toStdString();
            ASSERT_EQ(filasDe(QStringLiteral("bdcred = '250101A01' AND bdcome = 'CPCI' AND bdfoli = 1")), 1);
            // Settled since, so that her look-up shows her weeks.
            conn().exec(QStringLiteral("UPDATE PrimerPago SET bolPagado = 1 WHERE CredAlum = ?"), {kAna});
        }
        if (caso.quien == Quien::AMano || caso.quien == Quien::AManoConPrimerPagoAjeno) {
            for (const int semana : {21, 22})
                test::cobro(fixture(), {.cred = kAna, .anio = 2025, .semana = semana, .importe = Money::pesos(400),
                                        .fecha = kHoy, .hora = kHora, .folio = 1, .tipo = 2});
        } else {
            const test::OtraEstacion b = otraEstacion();
            if (caso.quien == Quien::OtraEstacionOtroFolio)
                conn().exec(QStringLiteral("UPDATE folios SET bdfoli2 = 2 WHERE bdplan = 1"));
            Form1 w;
            buscar(w, kAna);
            ui.script.clear();
            cobrarDos(w);
            ASSERT_EQ(ui.script.texts().value(ui.script.texts().size() - 1), QStringLiteral("Se grabo el movimiento"))
                << mensajes().toStdString();
            EXPECT_EQ(w.cajero().folio(), caso.folio.toLongLong());
        }
        ASSERT_EQ(semanasDeAna(), 2);

        // This station's program started again.
        dudas::OlvidarProcesoParaPruebas();
        ui.script.clear();
        impresora->clear();
        cashier::SaldarDudasAlEntrar(conn(), estacionActual());
        EXPECT_EQ(ui.script.texts(), QStringList{veredicto(caso, kQueAna)});
        sinCobrarDeNuevo();
        EXPECT_EQ(impresora->count(), 0) << "a paper printed for a save not recorded";
        EXPECT_TRUE(dudas::EnElDiario().isEmpty());
        EXPECT_EQ(semanasDeAna(), 2);

        // Her look-up says nothing more and shows her paid through week 22.
        Form1 w;
        ui.script.clear();
        buscar(w, kAna);
        EXPECT_TRUE(ui.script.texts().isEmpty()) << mensajes().toStdString();
        EXPECT_EQ(w.Label24->text(), QStringLiteral("22"));
    }
}

// Caro's 300 lost at this station's dialog, which still shows what it read
// then (nothing paid, 900 owed); 300 of his taken since at another station,
// or written by hand. Told at this station's next start, a dialog opened then
// shows what he owes now; told at the old dialog's next press, nothing is
// charged and the dialog reads him again: 300 paid, 600 owed.
TEST_P(HechaEnOtraEstacionTest, AFirstPaymentDoneSinceAtAnotherStationIsToldAndHisDialogReadsHimAgain) {
    for (const bool alEntrar : {true, false})
        for (const Caso& caso : casos()) {
            if (caso.quien == Quien::AManoConPrimerPagoAjeno) continue;  // a charge of weeks' case
            SCOPED_TRACE(std::string(alEntrar ? "at the next start, " : "at the dialog's next press, ") + caso.nombre);
            deNuevo();
            std::unique_ptr<frmEfectivoInscrip> a = dialogo();
            ASSERT_EQ(a->lblAdeudo->text(), QStringLiteral("900.00"));
            test::GuardarSinSaber(cnConexion, ui.script,
                                  {[&] { pagar300(*a); }, [&] { return pagosDeCaro(); }, kQueCaro, {QStringLiteral("el recibo")},
                                   QStringLiteral("1")},
                                  false);
            if (caso.quien == Quien::AMano) {
                test::cobro(fixture(), {.cred = kCaro, .anio = 2025, .semana = 11, .come = QStringLiteral("CPCI"),
                                        .importe = Money::pesos(300), .fecha = kHoy, .hora = kHora, .folio = 1, .tipo = 2});
            } else {
                const test::OtraEstacion b = otraEstacion();
                if (caso.quien == Quien::OtraEstacionOtroFolio)
                    conn().exec(QStringLiteral("UPDATE folios SET folioIns = 2 WHERE bdplan = 1"));
                std::unique_ptr<frmEfectivoInscrip> otra = dialogo();
                ui.script.clear();
                pagar300(*otra);
                ASSERT_TRUE(otra->grabado()) << mensajes().toStdString();
                EXPECT_EQ(filasDe(QStringLiteral("bdcred = '250101A03' AND bdcome = 'CPCI' AND bdfoli = %1").arg(caso.folio)),
                          1);
            }
            ASSERT_EQ(pagosDeCaro(), 1);
            EXPECT_EQ(a->lblAdeudo->text(), QStringLiteral("900.00")) << "read again before the verdict";

            ui.script.clear();
            impresora->clear();
            if (alEntrar) {
                a.reset();
                dudas::OlvidarProcesoParaPruebas();
                cashier::SaldarDudasAlEntrar(conn(), estacionActual());
                EXPECT_EQ(ui.script.texts(), QStringList{veredicto(caso, kQueCaro)});
                a = dialogo();
            } else {
                pagar300(*a);
                EXPECT_EQ(ui.script.texts(),
                          QStringList{dudas::ConAparte(
                              veredicto(caso, kQueCaro),
                              dudas::TextoNoSeGraboAhora(QStringLiteral("el primer pago del alumno 250101A03 (por $300.00)"),
                                                         true))});
                EXPECT_FALSE(a->grabado());
            }
            sinCobrarDeNuevo();
            EXPECT_TRUE(dudas::EnElDiario().isEmpty());
            EXPECT_EQ(impresora->count(), 0) << "a receipt printed for a payment not taken";
            EXPECT_EQ(pagosDeCaro(), 1) << "his first payment taken twice";
            EXPECT_EQ(a->lblCubierto->text(), QStringLiteral("300.00"));
            EXPECT_EQ(a->lblAdeudo->text(), QStringLiteral("600.00"));
            EXPECT_EQ(a->txtAbono->text(), QStringLiteral("600"));
            EXPECT_TRUE(a->txtefec->text().isEmpty()) << "cash shown as taken";
        }
}
