// The studio console's sale whose commit's answer is lost: out of reach, the
// console keeps the sale and looks for it again at the next "Grabar"; a
// second sale of the same second lost before its commit is not recorded, and
// its folio is the next sale's, never printed twice.
#include "consola_fixture.h"
#include "folios_impresos.h"
#include "platform/db/messages.h"
#include "platform/print/recorder.h"
#include "support/duda_en_ventana.h"

#include <QLabel>
#include <QLineEdit>

using namespace kelba;

namespace {

class DudaConsolaTest : public test::ConsolaEstudioBase {
protected:
    // One line of $800 in the cart and $1,000 of cash, ready for "Grabar".
    void prepararVenta() {
        boton("SSCommand1")->click();
        w_->txtefec->setText(QStringLiteral("1000"));
    }
    int ventas() {
        return conn().scalar(QStringLiteral("SELECT COUNT(DISTINCT Folio) FROM OtrosIngresos WHERE Credencial = 'N/A'")).toInt();
    }
    qint64 contador() {
        return conn().scalar(QStringLiteral("SELECT COALESCE(bdfoli3, 0) FROM folios WHERE bdplan = 1")).toLongLong();
    }
};
KELBA_DB_TEST_SUITE(DudaConsolaTest);

}  // namespace

// Recorded, the next "Grabar" says so, writes nothing and shows the console
// as after that sale (its receipt was drawn in the lost sale and is not
// printed again); not recorded, it is sold once; still out of reach, refused
// with the lines kept on screen.
TEST_P(DudaConsolaTest, ASaleWhoseAnswerWasLostIsLookedForAtTheNextGrabar) {
    print::ScopedRecorder impresora;
    for (bool grabada : {true, false}) {
        SCOPED_TRACE(grabada ? "recorded before the answer was lost" : "lost before it reached the server");
        prepararVenta();
        // The lost sale not recorded gave its folio back: the sale takes it again.
        const test::GuardadoDeVentana g{[&] { w_->SSCommand8->click(); }, [&] { return ventas(); },
                                        QStringLiteral("la venta con el folio %1").arg(grabada ? 1 : 2)};
        const int antes = ventas();
        test::GuardarSinSaber(cnConexion, ui.script, g, grabada);
        EXPECT_EQ(w_->lineas().size(), 1);
        test::GuardarConLaDudaSinServidor(ui.script, g);
        EXPECT_EQ(w_->lineas().size(), 1);
        test::GuardarTrasLaDuda(ui.script, g, grabada, antes + (grabada ? 1 : 0));
        EXPECT_TRUE(w_->lineas().isEmpty());
        EXPECT_EQ(w_->lblCambio->text(), QStringLiteral("200.00"));
        EXPECT_EQ(pendientes(), 0);
    }
    EXPECT_EQ(contador(), 2);
    EXPECT_EQ(test::foliosImpresos(*impresora), QStringList{QStringLiteral("Folio: 2")});
}

TEST_P(DudaConsolaTest, ASecondSaleOfTheSameSecondLostBeforeItsCommitLeavesItsFolioToTheNext) {
    print::ScopedRecorder impresora;
    prepararVenta();
    w_->SSCommand8->click();
    ASSERT_EQ(ventas(), 1);
    // The same service, cash, client and second.
    prepararVenta();
    ui.script.clear();
    cnConexion.loseNextCommitAnswer(db::Connection::LostAnswer::BeforeCommit);
    w_->SSCommand8->click();
    EXPECT_FALSE(cnConexion.losesNextCommitAnswer());
    EXPECT_EQ(ui.script.texts(),
              (QStringList{QStringLiteral("¿Deseas grabar el movimiento e Imprimir el recibo?"),
                           db::notRecordedAfterLostAnswer(QStringLiteral("la venta con el folio 2"))}));
    EXPECT_EQ(ventas(), 1);
    EXPECT_EQ(contador(), 1);
    EXPECT_EQ(pendientes(), 1);
    EXPECT_EQ(w_->lineas().size(), 1);
    // The next "Grabar" sells it with folio 2; each folio is printed once.
    ui.script.clear();
    w_->SSCommand8->click();
    EXPECT_EQ(ui.script.texts().value(1), QStringLiteral("Se grabo el movimiento"));
    EXPECT_EQ(ventas(), 2);
    EXPECT_EQ(contador(), 2);
    EXPECT_EQ(test::foliosImpresos(*impresora), (QStringList{QStringLiteral("Folio: 1"), QStringLiteral("Folio: 2")}));
}
