// A tuition charge whose answer never came, told at the next start as the
// books read it then. Its program closed after its COMMIT was sent: its
// receipt and pass, which may have come out then, are printed again marked
// as copies where nothing else of them is drawn, the pass (which has no line
// for the cashier) naming who took the money, and the words say that the
// copies may be the customer's only papers. Its rows changed by hand before
// it was told: corrected, it is told with the books' amount and the
// difference; cancelled at the window, said cancelled; deleted, said gone
// from the books, never "cancelled"; nothing charged again.
#include "cajero_fixture.h"
#include "cashier/grabar_obra.h"
#include "session/dudas_propias.h"
#include "support/dicho.h"
#include "support/buscar.h"
#include "support/duda_en_ventana.h"
#include "support/marca_copia.h"
#include "tuition/Form1.h"

#include <QLineEdit>

using namespace kelba;
using namespace kelba::tuition;
using test::buscar;

namespace {

class LibrosCobroTest : public test::CajeroBase {
protected:
    static inline const QString kAna = QStringLiteral("250101A01");
    static inline const QString kQueAna = QStringLiteral("el cobro de $800.00 del alumno 250101A01");
    static inline const QString kFolioAna = QStringLiteral("1");
    static inline const QStringList kPapeles{QStringLiteral("el recibo"), QStringLiteral("el pase")};

    void SetUp() override {
        CajeroBase::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        alumno(kAna);
        pagadas(kAna, 1, 20);
    }
    // Two weeks of Ana's charged at her window, its answer lost with the
    // server out of reach (recorded there); the window closed after it.
    void cobroEnDuda() {
        Form1 w;
        buscar(w, kAna);
        test::GuardarSinSaber(
            cnConexion, ui.script,
            {[&] {
                 efectivo(QStringLiteral("1000"));
                 w.txtsema->setText(QStringLiteral("2"));
                 int k = 13;
                 w.txtsema_KeyPress(k);
             },
             [&] { return suyas(); }, kQueAna, kPapeles, kFolioAna},
            true);
    }
    // Her charges of weeks past 20 (two rows each).
    int suyas() { return filasDe(QStringLiteral("bdcred = '250101A01' AND bdspag > 20")) / 2; }
    // The console of the next program starts, another cashier at the station.
    void siguienteArranque() {
        sesion().strNombreUsuario = QStringLiteral("LUISA RELEVO");
        ui.script.clear();
        impresora->clear();
        cashier::SaldarDudasAlEntrar(cnConexion, estacionActual());
    }
};
KELBA_DB_TEST_SUITE(LibrosCobroTest);

}  // namespace

TEST_P(LibrosCobroTest, AChargeWhoseProgramClosedAtItsCommitIsPrintedAgainAsCopiesThatMayBeTheOnlyOnes) {
    cobroEnDuda();
    test::ComoCerradoAlConfirmar();
    siguienteArranque();
    EXPECT_EQ(ui.script.texts(), QStringList{test::Dicho(dudas::PorCierre(dudas::TextoGrabada(kQueAna, kFolioAna, {}))) +
                                             QLatin1Char(' ') + dudas::TextoSeImprimeCopia(kPapeles)});
    EXPECT_TRUE(ui.script.texts().value(0).endsWith(
        QStringLiteral("El recibo y el pase pudieron haberse impreso antes de que se cerrara el programa: se imprimen "
                       "ahora marcados como copia; si no salieron entonces, estas copias son su recibo y su pase.")))
        << ui.script.texts().value(0).toStdString();
    ASSERT_EQ(impresora->count(), 2);
    // The receipt names its cashier on its own line: the mark alone. The
    // pass has no such line: the mark names who took the money, not who
    // is at the station now.
    const print::Page& recibo = impresora->documents[0].pages.first();
    const print::Page& pase = impresora->documents[1].pages.first();
    EXPECT_NE(recibo.find(QStringLiteral("Folio: 1")), nullptr);
    EXPECT_NE(recibo.find(QStringLiteral("LE ATENDIO: CAJERA DEMO")), nullptr) << recibo.allTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(test::MarcaLegible(recibo, QStringLiteral("COPIA")));
    EXPECT_TRUE(test::MarcaLegible(pase, QStringLiteral("COPIA — cobró CAJERA DEMO")));
    for (const print::Document& d : impresora->documents)
        EXPECT_FALSE(d.pages.first().allTexts().join(QLatin1Char(' ')).contains(QStringLiteral("LUISA RELEVO")));
    EXPECT_EQ(suyas(), 1) << "charged again";
    EXPECT_TRUE(dudas::EnElDiario().isEmpty());
    // Said once: the next start says nothing and prints nothing.
    siguienteArranque();
    EXPECT_TRUE(ui.script.texts().isEmpty());
    EXPECT_EQ(impresora->count(), 0);
}

// Changed by hand (psql, the sqlite3 shell) before its verdict was said: told
// as the books read it now, and never charged again.
TEST_P(LibrosCobroTest, AChargeChangedByHandBeforeItsVerdictIsToldAsTheBooksReadIt) {
    const struct {
        const char* nombre;
        QString aMano;
        QString dicho;
        int impresos;  // its receipt and pass, as they were drawn
        int cobros;  // hers in the books after it
    } casos[] = {
        {"one week corrected to $420.00",
         QStringLiteral("UPDATE cobros SET bdimpc = 420 WHERE bdcred = '250101A01' AND bdfoli = 1 AND bdspag = 22"),
         dudas::TextoGrabada(QStringLiteral("el cobro de $820.00 del alumno 250101A01"), kFolioAna, kPapeles) +
             QLatin1Char(' ') + dudas::TextoImporteCorregido(QStringLiteral("$800.00"), QStringLiteral("$820.00"), kPapeles),
         2, 1},
        {"cancelled, as its window cancels it",
         QStringLiteral("UPDATE cobros SET bdcome = 'CANCEL' WHERE bdcred = '250101A01' AND bdfoli = 1"),
         dudas::TextoGrabadaCancelada(kQueAna, kFolioAna, kPapeles), 0, 1},
        {"deleted", QStringLiteral("DELETE FROM cobros WHERE bdcred = '250101A01' AND bdfoli = 1"),
         dudas::TextoGrabadaQuitada(kQueAna, kFolioAna, kPapeles), 0, 0},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        fixture().exec(QStringLiteral("DELETE FROM cobros WHERE bdspag > 20"));
        conn().exec(QStringLiteral("UPDATE folios SET bdfoli2 = NULL WHERE bdplan = 1"));
        cobroEnDuda();
        dudas::OlvidarProcesoParaPruebas();
        fixture().exec(caso.aMano);
        siguienteArranque();
        EXPECT_EQ(ui.script.texts(), QStringList{test::Dicho(caso.dicho)});
        if (caso.cobros == 0) {
            EXPECT_FALSE(ui.script.texts().join(QLatin1Char(' ')).contains(QStringLiteral("canceló")))
                << "a charge deleted by hand said cancelled";
        }
        EXPECT_EQ(impresora->count(), caso.impresos);
        EXPECT_EQ(suyas(), caso.cobros) << "charged again";
        EXPECT_TRUE(dudas::EnElDiario().isEmpty());
    }
}
