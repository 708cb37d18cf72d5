// What the tuition saves keep for a look after a lost answer: the charge,
// the repeated charge, the justification and the closing of the
// instalments, each run for real; its kind's look-up built from the data it
// kept finds its work while it stands, and nothing once it was undone (a
// receipt cancelled, a justified week taken out of the books, the receipt
// that closed the instalments cancelled). The same saves with their COMMIT
// delivered late (support/commit_tardio.h).
#include "cajero_fixture.h"

#include "cashier/recibo_cobros.h"
#include "support/commit_tardio.h"
#include "tuition/cobro_repetido.h"
#include "tuition/justificacion.h"

using namespace kelba;
using namespace kelba::tuition;

namespace {

class VigenciaColegiaturaTest : public test::CajeroBase {
protected:
    // As the receipt's cancellation writes it: its rows cancelled, the
    // instalments it closed open again.
    void cancelarRecibo(const cashier::ReciboCobros& recibo) {
        test::grabar(conn(), [&](db::SaveTx& t) {
            t.exec(SentenciaCancelarRecibo(recibo));
            t.exec(SentenciaReabrirAbonos(recibo));
            return db::Commit<int>::known(QStringLiteral("la cancelación del recibo %1").arg(recibo.folio), 0);
        });
    }
    void cancelarReciboDe(const test::Guardado& g) {
        const std::optional<cashier::ReciboCobros> recibo = cashier::ReciboDeDatos(g.datos);
        ASSERT_TRUE(recibo);
        cancelarRecibo(*recibo);
    }

    // The school and a case of each kind of save, on this test's database.
    QList<test::CasoVigencia> casos() {
        const QString ana = QStringLiteral("250101A01");
        const QString luis = QStringLiteral("250101A02");
        const QString eva = QStringLiteral("250101A03");
        const QString raul = QStringLiteral("250101A04");
        alumno(ana);
        pagadas(ana, 1, 20);
        alumno(luis);
        fila(luis, 21, 2025, QStringLiteral("ABOC"), 200, kHoy, 70);
        fila(luis, 21, 2025, QStringLiteral("ABOC"), 200, kHoy, 71);
        alumno(eva);
        pagadas(eva, 1, 20);
        conn().exec(QStringLiteral("INSERT INTO parametros (id, bdcole) VALUES (1, 420)"));
        vacaciones(2025, 51, 52);
        alumno(raul);
        pagadas(raul, 20, 30);
        AbrirConexion();
        j_.credencial = ana;
        j_.descripcion = QStringLiteral("ENFERMEDAD");
        j_.estacion = {.usuario = 27, .plantel = 1, .fecha = kHoy, .hora = kHora};
        j_.importe = Money::pesos(400);
        j_.semanas = {{21, 2025, false}, {22, 2025, false}};
        repetido_.credencial = raul;
        repetido_.colegiatura = repetido_.importe = Money::pesos(420);
        repetido_.movimiento = QStringLiteral("C");
        repetido_.semana = {30, 2025};
        repetido_.estacion = {.usuario = 27, .plantel = 1, .fecha = kHoy, .hora = kHora, .semana = kSemana, .tipoFolio = 2};
        return {
            {"a charge of two weeks, its receipt cancelled", &kObraCobroColegiatura,
             [=, this] {
                 return test::grabarGuardando(conn(), [&](db::SaveTx& t) {
                     return GrabarCobros(t, 1, 2, {cobro(eva, 21), cobro(eva, 22)});
                 });
             },
             [this](const test::Guardado& g) { cancelarReciboDe(g); }},
            {"a repeated charge, its receipt cancelled", &kObraCobroRepetido,
             [this] { return test::grabarGuardando(conn(), [&](db::SaveTx& t) { return GrabarCobroRepetido(t, repetido_); }); },
             [this](const test::Guardado& g) { cancelarReciboDe(g); }},
            {"a justification, one of its weeks taken out of the books", &kObraJustificacion,
             [this] { return test::grabarGuardando(conn(), [&](db::SaveTx& t) { return GrabarJustificacion(t, j_); }); },
             [=, this](const test::Guardado&) {
                 fixture().exec(QStringLiteral("DELETE FROM cobros WHERE bdcred = ? AND bdcome = 'JUSTIF' AND bdspag = 22"),
                                {ana});
             }},
            {"the closing of the instalments, the closing receipt cancelled", &kObraCierreAbonos,
             [=, this] {
                 return test::grabarGuardando(conn(), [&](db::SaveTx& t) {
                     return CerrarAbonos(t, luis, QStringLiteral("ABOC"), Money::pesos(400));
                 });
             },
             [=, this](const test::Guardado&) {
                 cancelarRecibo({.plantel = 1, .folio = 71, .tipoFolio = 0, .credencial = luis});
             }},
        };
    }

private:
    Justificacion j_;
    CobroRepetido repetido_;
};
KELBA_DB_TEST_SUITE(VigenciaColegiaturaTest);

}  // namespace

TEST_P(VigenciaColegiaturaTest, EachSavesLookUpFindsItsWorkUntilItIsUndone) { test::ComprobarVigencia(conn(), casos()); }

KELBA_COMMIT_TARDIO(VigenciaColegiaturaTest)
