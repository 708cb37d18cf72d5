// The earlier SEP cashier's charge whose commit's answer is lost. In the
// window, with the server out of reach of the look: it closes after the
// click as always, says that nobody knows, and the click of its next opening
// looks for the charge before anything is charged again. At the rule, two halves
// charged in one second: the second's lost answer is never taken for the
// first's work.
#include "sep/sep_fixture.h"

#include "platform/print/recorder.h"
#include "sep_earlier/frmpagosep1.h"
#include "session/dataaccess.h"
#include "support/buscar.h"
#include "support/duda_en_ventana.h"
#include "support/respuesta_perdida.h"

#include <QCheckBox>

using namespace kelba;
using namespace kelba::sep_earlier;
using test::buscar;

namespace {

class DudaMitadesTest : public test::SepBase {
protected:
    void SetUp() override {
        SepBase::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        cuota(800);
        sesion().intPuesto = rol::kAdministrador;
        conn().execScript(QStringLiteral("DELETE FROM folios"));
    }
    // The stylist's half `numCobro` of Ana, as the area stands now, at the
    // administrator's station at the session's time.
    CobroMitades mitadEstilista(int numCobro) {
        CobroMitades k;
        k.credencial = kAna;
        k.area = kEstilista;
        k.mitades = {{numCobro, Money::pesos(400), ConceptoMitad(kEstilista, numCobro, false)}};
        k.visto = ConsultarMitades(conn(), kAna, Variante::Mitades).areas[size_t(kEstilista)];
        k.estacion = {.usuario = 27, .puesto = rol::kAdministrador, .plantel = 1, .fecha = kHoy, .hora = kHora};
        return k;
    }
    static constexpr int kEstilista = 2;
    print::ScopedRecorder impresora;
};
KELBA_DB_TEST_SUITE(DudaMitadesTest);

}  // namespace

// The click whose charge is in doubt closes its window, its receipt unsent.
// The click of the next opening looks first: recorded, it closes as after
// that charge, printing nothing again (the reprint gives it); not there, it
// charges once and prints.
TEST_P(DudaMitadesTest, AChargeInDoubtIsLookedForAtTheClickOfTheNextOpening) {
    for (const bool grabada : {true, false}) {
        conn().execScript(QStringLiteral("DELETE FROM sep; DELETE FROM folios"));
        impresora->clear();
        std::unique_ptr<frmpagosep1> w;
        const test::GuardadoDeVentana g{[&] {
                                            w = std::make_unique<frmpagosep1>();
                                            w->show();
                                            buscar(*w, kAna);
                                            w->chk[size_t(2 * kEstilista)]->setChecked(true);
                                            w->Command3_Click();
                                        },
                                        [&] { return filasSep(); },
                                        QStringLiteral("el cobro de arancel del alumno 250301A01 con el folio 1")};
        test::DudaSaldada(cnConexion, ui.script, g, grabada,
                          {.enDuda =
                               [&](bool) {
                                   EXPECT_TRUE(w->isHidden());
                                   EXPECT_FALSE(w->cobrado());
                                   EXPECT_EQ(impresora->count(), 0);
                               },
                           .saldada =
                               [&](bool estaba) {
                                   EXPECT_TRUE(w->isHidden());
                                   ASSERT_TRUE(w->cobrado());
                                   ASSERT_EQ(w->cobrado()->mitades.size(), 1);
                                   EXPECT_EQ(w->cobrado()->mitades[0].folio, 1);
                                   EXPECT_EQ(impresora->count(), estaba ? 0 : 1);
                               }});
    }
}

// Both halves of an area charged in one second: each instalment has its own
// counter, so both take folio 1 and name the same work to the operator. The
// second's answer lost before its commit is "not recorded" while the first
// stands; lost after it, the second is recorded with its folio.
TEST_P(DudaMitadesTest, OfTwoHalvesChargedInOneSecondTheSecondsLostAnswerIsItsOwn) {
    const ResultadoMitades primera = CobrarMitades(conn(), mitadEstilista(1));
    ASSERT_EQ(primera.mitades.size(), 1);
    EXPECT_EQ(primera.mitades[0].folio, 1);
    const CobroMitades segunda = mitadEstilista(2);
    test::NoGrabadaConRespuestaPerdida(conn(), [&] { CobrarMitades(conn(), segunda); },
                                       QStringLiteral("el cobro de arancel del alumno 250301A01 con el folio 1"));
    EXPECT_EQ(filasSep(), 1);
    const ResultadoMitades r = test::GrabadaConRespuestaPerdida(conn(), [&] { return CobrarMitades(conn(), segunda); });
    ASSERT_EQ(r.mitades.size(), 1);
    EXPECT_EQ(r.mitades[0].numCobro, 2);
    EXPECT_EQ(r.mitades[0].folio, 1);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM sep WHERE bdnuco = 2 AND bdfoli = 1")).toInt(), 1);
}
