// What the tuition saves without a receipt of their own keep for a look
// after a lost answer: the justification and the closing of the
// instalments, each run for real; its kind's look-up built from the data it
// kept finds its work while it stands, and nothing once it was undone (a
// justified week taken out of the books, the receipt that closed the
// instalments cancelled).
#include "cajero_fixture.h"

#include "support/vigencia.h"
#include "tuition/justificacion.h"

using namespace kelba;
using namespace kelba::tuition;

namespace {

class VigenciaColegiaturaTest : public test::CajeroBase {};
KELBA_DB_TEST_SUITE(VigenciaColegiaturaTest);

}  // namespace

TEST_P(VigenciaColegiaturaTest, EachSavesLookUpFindsItsWorkUntilItIsUndone) {
    const QString ana = QStringLiteral("250101A01");
    const QString luis = QStringLiteral("250101A02");
    alumno(ana);
    pagadas(ana, 1, 20);
    alumno(luis);
    fila(luis, 21, 2025, QStringLiteral("ABOC"), 200, kHoy, 70);
    fila(luis, 21, 2025, QStringLiteral("ABOC"), 200, kHoy, 71);
    AbrirConexion();
    Justificacion j;
    j.credencial = ana;
    j.descripcion = QStringLiteral("ENFERMEDAD");
    j.estacion = {.usuario = 27, .plantel = 1, .fecha = kHoy, .hora = kHora};
    j.importe = Money::pesos(400);
    j.semanas = {{21, 2025, false}, {22, 2025, false}};
    const QList<test::CasoVigencia> casos{
        {"a justification, one of its weeks taken out of the books", &kObraJustificacion,
         [&] { return test::grabarGuardando(conn(), [&](db::SaveTx& t) { return GrabarJustificacion(t, j); }); },
         [&](const test::Guardado&) {
             conn().exec(QStringLiteral("DELETE FROM cobros WHERE bdcred = ? AND bdcome = 'JUSTIF' AND bdspag = 22"), {ana});
         }},
        {"the closing of the instalments, the closing receipt cancelled", &kObraCierreAbonos,
         [&] {
             return test::grabarGuardando(
                 conn(), [&](db::SaveTx& t) { return CerrarAbonos(t, luis, QStringLiteral("ABOC"), Money::pesos(400)); });
         },
         [&](const test::Guardado&) {
             // As the receipt's cancellation writes it: its rows cancelled, the
             // instalments it closed open again.
             const cashier::ReciboCobros recibo{.plantel = 1, .folio = 71, .tipoFolio = 0, .credencial = luis};
             test::grabar(conn(), [&](db::SaveTx& t) {
                 t.exec(SentenciaCancelarRecibo(recibo));
                 t.exec(SentenciaReabrirAbonos(recibo));
                 return db::Commit<int>::known(QStringLiteral("la cancelación del recibo 71"), 0);
             });
         }},
    };
    test::ComprobarVigencia(conn(), casos);
}
