// A cancellation and an invoice mark whose commit's answer is lost (the
// database layer's hook, on both backends): not recorded, they say that
// nothing was and the receipt is as it was; recorded, they return as they do
// after any commit.
#include "recibos_fixture.h"
#include "receipts/cancelacion.h"
#include "receipts/facturacion.h"
#include "support/respuesta_perdida.h"
#include "support/rol.h"

#include <functional>

using namespace kelba;
using namespace kelba::receipts;

namespace {

const QString kEva = QStringLiteral("210101E01");
const QString kRaul = QStringLiteral("210101R01");

class RespuestaPerdidaRecibosTest : public test::RecibosBase {
protected:
    // The base SetUp runs first; if it skipped or hit a fatal failure, the two students are not
    // inserted and the test stops there.
    void SetUp() override {
        RecibosBase::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        alumno(kEva);
        alumno(kRaul);
    }
};
KELBA_DB_TEST_SUITE(RespuestaPerdidaRecibosTest);

}  // namespace

TEST_P(RespuestaPerdidaRecibosTest, ACancellationWhoseAnswerWasLostSaysWhatTheServerHolds) {
    // Eva's tuition receipt 40 (not her only income), Raul's first payment 60, an other-income folio 5.
    cobro({kEva, 39, QStringLiteral("C"), 9});
    cobro({kEva, 40, QStringLiteral("C"), 10});
    cobro({kRaul, 60, QStringLiteral("CPCI"), 2, 2021, 850, 3});
    primerPago(kRaul, 1, 1);
    otroIngreso(1, 5, kEva, 350);
    // One set of cancellation data, from user 27 as administrator, serves all three receipts.
    const DatosCancelacion d{{.usuario = 27, .puesto = rol::kAdministrador, .fecha = kHoy, .hora = kHora}, QStringLiteral("prueba")};
    // Each case holds a look-up, the wording the lost-answer helper expects for the operation that
    // was not recorded, and a probe of whether the server holds the cancellation.
    const struct {
        const char* que;
        std::function<ReciboACancelar()> buscar;
        QString nombrado;
        std::function<bool()> cancelado;
    } casos[] = {
        {"tuition", [&] { return BuscarCobro(conn(), 1, 40, 0); },
         QStringLiteral("la cancelación del recibo de $350.00 del alumno 210101E01 con el folio 40"),
         [&] { return come(40, kEva) == QLatin1String("CANCEL"); }},
        {"first payment", [&] { return BuscarPrimerPago(conn(), 1, 60, 0); },
         QStringLiteral("la cancelación del primer pago de $850.00 del alumno 210101R01 con el folio 60"),
         [&] { return come(60, kRaul) == QLatin1String("CANCCPCI"); }},
        {"other income", [&] { return BuscarOtroIngreso(conn(), 1, 5); },
         QStringLiteral("la cancelación del recibo de otros ingresos de $350.00 del alumno 210101E01 con el folio 5"),
         [&] { return contar(QStringLiteral("OtrosIngresos"), QStringLiteral("Estatus = 'CANCEL'")) == 1; }},
    };
    // Each receipt is looked up once, before both attempts, so the recorded attempt reuses the
    // receipt read before the unrecorded one; the probe must read false after the first and true
    // after the second.
    for (const auto& c : casos) {
        const ReciboACancelar r = c.buscar();
        test::NoGrabadaConRespuestaPerdida(conn(), [&] { grabarCancelacion(conn(), r, d); }, c.nombrado);
        EXPECT_FALSE(c.cancelado()) << c.que;
        test::GrabadaConRespuestaPerdida(conn(), [&] { grabarCancelacion(conn(), r, d); });
        EXPECT_TRUE(c.cancelado()) << c.que;
    }
    // Exactly one row in each table: the unrecorded attempts left nothing behind.
    EXPECT_EQ(contar(QStringLiteral("cancelaciones")), 1);
    EXPECT_EQ(contar(QStringLiteral("cancelaAbono")), 1);
    // Cancelling Raul's first payment is what turns its row to bolPagado = 0.
    EXPECT_EQ(contar(QStringLiteral("PrimerPago"), QStringLiteral("bolPagado = 0")), 1);
}

TEST_P(RespuestaPerdidaRecibosTest, AnInvoiceMarkWhoseAnswerWasLostSaysWhatTheServerHolds) {
    cobro({kEva, 70, QStringLiteral("C"), 1});
    const ReciboAFacturar r = BuscarReciboAFacturar(conn(), 1, 70);
    // A receipt marked as invoiced shows up as folio 70's cobros row carrying bdfact = 100, so the
    // count goes from 0 to 1.
    const auto marcado = [&] { return contar(QStringLiteral("cobros"), QStringLiteral("bdfoli = 70 AND bdfact = 100")); };
    test::NoGrabadaConRespuestaPerdida(
        conn(), [&] { grabarFactura(conn(), r, [] {}); },
        QStringLiteral("la marca de facturado del recibo de $350.00 del alumno 210101E01 con el folio 70"));
    EXPECT_EQ(marcado(), 0);
    test::GrabadaConRespuestaPerdida(conn(), [&] { grabarFactura(conn(), r, [] {}); });
    EXPECT_EQ(marcado(), 1);
}
