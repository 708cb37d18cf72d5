// What the earlier SEP cashier's charge of halves keeps for a look after a
// lost answer: the charge run for real; the look-up built from the data it
// kept finds its row while it stands, and nothing once it was cancelled. The
// same charge with its COMMIT delivered late (support/commit_tardio.h).
#include "sep/sep_fixture.h"

#include "sep_earlier/mitades_sep.h"
#include "support/commit_tardio.h"

using namespace kelba;
using namespace kelba::sep_earlier;

namespace {

class VigenciaMitadesTest : public test::SepBase {
protected:
    QList<test::CasoVigencia> casos() {
        cuota(800);
        sesion().intPuesto = rol::kAdministrador;
        // The stylist's first half of Ana, as the area stands now.
        constexpr int kEstilista = 2;
        CobroMitades k;
        k.credencial = kAna;
        k.area = kEstilista;
        k.mitades = {{1, Money::pesos(400), ConceptoMitad(kEstilista, 1, false)}};
        k.visto = ConsultarMitades(conn(), kAna, Variante::Mitades).areas[size_t(kEstilista)];
        k.estacion = {.usuario = 27, .puesto = rol::kAdministrador, .plantel = 1, .fecha = kHoy, .hora = kHora};
        return {
            {"a half charged, its row cancelled since", &kObraCobroMitades,
             [=, this] { return test::grabarGuardando(conn(), [&](db::SaveTx& t) { return CobrarMitades(t, k); }); },
             [this](const test::Guardado&) {
                 fixture().exec(QStringLiteral("UPDATE sep SET bdcanc = 1 WHERE bdcred = ?"), {kAna});
             }},
        };
    }
};
KELBA_DB_TEST_SUITE(VigenciaMitadesTest);

}  // namespace

TEST_P(VigenciaMitadesTest, TheLookUpFindsTheChargeUntilItIsCancelled) { test::ComprobarVigencia(conn(), casos()); }

KELBA_COMMIT_TARDIO(VigenciaMitadesTest)
