// What the receipt saves keep for a look after a lost answer: each
// cancellation and the invoice mark run for real, its kind's look-up built
// from the data it kept finds its work while it stands, and nothing once it
// was undone (a cancelled receipt's rows standing again, the invoiced
// receipt cancelled). The same saves with their COMMIT delivered late
// (support/commit_tardio.h).
#include "recibos_fixture.h"

#include "session/roles.h"
#include "support/commit_tardio.h"

using namespace kelba;
using namespace kelba::receipts;

namespace {

class VigenciaRecibosTest : public test::RecibosBase {
protected:
    static inline const QString kEva = QStringLiteral("210101E01");
    static inline const QString kRaul = QStringLiteral("210101R01");
    void SetUp() override {
        RecibosBase::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        alumno(kEva);
        alumno(kRaul);
    }
    static DatosCancelacion datos() {
        return {{.usuario = 27, .puesto = rol::kAdministrador, .fecha = kHoy, .hora = kHora}, QStringLiteral("prueba")};
    }
    test::Guardado cancelar(const ReciboACancelar& r) {
        return test::grabarGuardando(conn(), [&](db::SaveTx& t) { return Cancelar(t, r, datos()); });
    }
    QList<test::CasoVigencia> casos() {
        // Eva's tuition receipts 39 and 40, Raul's first payment 60, an
        // other-income folio 5 and a receipt 70 to invoice.
        cobro({kEva, 39, QStringLiteral("C"), 9});
        cobro({kEva, 40, QStringLiteral("C"), 10});
        cobro({kEva, 40, QStringLiteral("C"), 11});
        cobro({kRaul, 60, QStringLiteral("CPCI"), 2, 2021, 850, 3});
        primerPago(kRaul, 1, 1);
        otroIngreso(1, 5, kEva, 350);
        cobro({kEva, 70, QStringLiteral("C"), 12});
        return {
            {"a tuition receipt's cancellation, its rows standing again", &kObraCancelacionCobro,
             [this] { return cancelar(BuscarCobro(conn(), 1, 40, 0)); },
             [this](const test::Guardado&) {
                 // Put back by hand in the books; one row of the two is enough: the
                 // receipt is no longer cancelled whole.
                 fixture().exec(QStringLiteral("UPDATE cobros SET bdcome = 'C' WHERE bdfoli = 40 AND bdspag = 11"));
             }},
            {"a first payment's cancellation, its row standing again", &kObraCancelacionPrimerPago,
             [this] { return cancelar(BuscarPrimerPago(conn(), 1, 60, 0)); },
             [this](const test::Guardado&) {
                 fixture().exec(QStringLiteral("UPDATE cobros SET bdcome = 'CPCI' WHERE bdfoli = 60 AND bdcred = ?"), {kRaul});
             }},
            {"an other-income receipt's cancellation, its row standing again", &kObraCancelacionOtroIngreso,
             [this] { return cancelar(BuscarOtroIngreso(conn(), 1, 5)); },
             [this](const test::Guardado&) {
                 fixture().exec(QStringLiteral("UPDATE OtrosIngresos SET Estatus = 'C' WHERE Folio = 5"));
             }},
            {"an invoice's mark, the receipt cancelled since", &kObraFactura,
             [this] {
                 const ReciboAFacturar r = BuscarReciboAFacturar(conn(), 1, 70);
                 return test::grabarGuardando(conn(), [&](db::SaveTx& t) { return FacturarRecibo(t, r, [] {}); });
             },
             [this](const test::Guardado&) { cancelar(BuscarCobro(conn(), 1, 70, 0)); }},
        };
    }
};
KELBA_DB_TEST_SUITE(VigenciaRecibosTest);

}  // namespace

TEST_P(VigenciaRecibosTest, EachSavesLookUpFindsItsWorkUntilItIsUndone) { test::ComprobarVigencia(conn(), casos()); }

KELBA_COMMIT_TARDIO(VigenciaRecibosTest)
