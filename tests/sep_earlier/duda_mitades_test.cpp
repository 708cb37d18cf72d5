// The earlier SEP cashier's charge whose commit's answer is lost. In the
// window, with the server out of reach of the look: it closes after the
// click as always, says that nobody knows, the station keeps the doubt, and
// the charge of a later opening looks for it before anything is charged:
// the same halves are never charged twice, another student's or another
// area's are charged once the earlier verdict is said. At the rule, two
// halves charged in one second: the second's lost answer is never taken for
// the first's work.
#include "sep/sep_fixture.h"

#include "platform/print/recorder.h"
#include "sep_earlier/frmpagosep1.h"
#include "session/dataaccess.h"
#include "support/buscar.h"
#include "support/duda_en_ventana.h"
#include "support/respuesta_perdida.h"

#include <QCheckBox>
#include <array>
#include <memory>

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

// The click whose charge is in doubt closes its window, its receipt kept
// with the doubt, unsent. The same halves asked again look first: recorded,
// the click closes as after that charge, its folio the window's, and the kept
// receipt is printed then; not there, it charges once and prints. (A later
// opening's look-up shows a recorded half paid, so the same halves are asked
// again only by a screen looked up before that charge: each click here comes
// from a window opened and looked up before the round.)
TEST_P(DudaMitadesTest, AChargeInDoubtIsLookedForBeforeTheSameHalvesAreChargedAgain) {
    for (const bool grabada : {true, false}) {
        conn().execScript(QStringLiteral("DELETE FROM sep; DELETE FROM folios"));
        impresora->clear();
        std::array<std::unique_ptr<frmpagosep1>, 3> ventanas;
        for (auto& v : ventanas) {
            v = std::make_unique<frmpagosep1>();
            v->show();
            buscar(*v, kAna);
            v->chk[size_t(2 * kEstilista)]->setChecked(true);
        }
        size_t clic = 0;
        frmpagosep1* w = nullptr;
        const test::GuardadoDeVentana g{[&] {
                                            w = ventanas.at(clic++).get();
                                            w->Command3_Click();
                                        },
                                        [&] { return filasSep(); },
                                        QStringLiteral("el cobro de arancel «est» de $400.00 del alumno 250301A01 con el "
                                                       "folio 1"),
                                        {QStringLiteral("el recibo")}};
        test::DudaSaldada(cnConexion, ui.script, g, grabada,
                          {.enDuda =
                               [&](bool) {
                                   EXPECT_TRUE(w->isHidden());
                                   EXPECT_FALSE(w->cobrado());
                                   EXPECT_EQ(impresora->count(), 0);
                               },
                           .saldada =
                               [&](bool) {
                                   EXPECT_TRUE(w->isHidden());
                                   ASSERT_TRUE(w->cobrado());
                                   ASSERT_EQ(w->cobrado()->mitades.size(), 1);
                                   EXPECT_EQ(w->cobrado()->mitades[0].folio, 1);
                                   // Printed once either way: the kept receipt, or the new charge's.
                                   ASSERT_EQ(impresora->count(), 1);
                                   EXPECT_TRUE(impresora->last().pages.value(0).allTexts().join(QLatin1Char(' ')).contains(
                                       kAna));
                               }});
    }
}

// Ana's stylist half in doubt, then, in a later opening, another student's
// stylist half or Ana's own computing half: never swallowed by Ana's. While
// the server is away it is refused, naming both; once it answers Ana's
// verdict is said in its own words (her receipt printed when it is there),
// and the other is charged, its own folio and receipt.
TEST_P(DudaMitadesTest, AnotherStudentsOrAreasChargeHearsTheEarlierVerdictAndIsCharged) {
    const QString eva = QStringLiteral("250301A02");
    estudiante(eva, 1);
    const struct {
        const char* caso;
        QString cred;
        int area;
        QString nombre;  // the other work, as the refusal names it
    } casos[] = {
        {"another student", eva, kEstilista, QStringLiteral("el cobro de arancel «est» del alumno 250301A02")},
        {"another area of hers", kAna, 0, QStringLiteral("el cobro de arancel «com» del alumno 250301A01")},
    };
    for (const auto& k : casos) {
        for (const bool grabada : {true, false}) {
            SCOPED_TRACE(k.caso);
            conn().execScript(QStringLiteral("DELETE FROM sep; DELETE FROM folios"));
            impresora->clear();
            std::unique_ptr<frmpagosep1> w;
            const auto cobrar = [&](const QString& cred, int area) {
                w = std::make_unique<frmpagosep1>();
                w->show();
                buscar(*w, cred);
                w->chk[size_t(2 * area)]->setChecked(true);
                area == 0 ? w->Command1_Click() : w->Command3_Click();
            };
            const auto filas = [&](const QString& cred, const QString& area) {
                return conn()
                    .scalar(QStringLiteral("SELECT COUNT(*) FROM sep WHERE bdcred = ? AND bdarea = ?"), {cred, area})
                    .toInt();
            };
            const QString areaOtra = k.area == 0 ? QStringLiteral("com") : QStringLiteral("est");
            const test::GuardadoDeVentana ana{
                [&] { cobrar(kAna, kEstilista); }, [&] { return filas(kAna, QStringLiteral("est")); },
                QStringLiteral("el cobro de arancel «est» de $400.00 del alumno 250301A01 con el folio 1"),
                {QStringLiteral("el recibo")}};
            const test::OtroSujeto otro{
                {[&] { cobrar(k.cred, k.area); }, [&] { return filas(k.cred, areaOtra); }, QString()},
                k.nombre,
                QStringLiteral("cóbralo de nuevo"),
                {}};
            test::OtroSujetoTrasLaDuda(cnConexion, ui.script, ana, otro, grabada);
            // The charge the window ends with is the other's, with its own folio.
            ASSERT_TRUE(w->cobrado());
            ASSERT_EQ(w->cobrado()->mitades.size(), 1);
            const int folio = k.area == kEstilista && grabada ? 2 : 1;
            EXPECT_EQ(w->cobrado()->mitades[0].folio, folio);
            EXPECT_EQ(conn()
                          .scalar(QStringLiteral("SELECT COUNT(*) FROM sep WHERE bdcred = ? AND bdarea = ? AND bdfoli = ?"),
                                  {k.cred, areaOtra, folio})
                          .toInt(),
                      1);
            // Ana's kept receipt where hers stands, then the other's.
            EXPECT_EQ(impresora->count(), grabada ? 2 : 1);
        }
    }
}

// Both halves of an area charged in one second: each instalment has its own
// counter, so both take folio 1 and name the same work to the operator. The
// second's answer lost before its commit is "not recorded" while the first
// stands; lost after it, the second is recorded with its folio.
TEST_P(DudaMitadesTest, OfTwoHalvesChargedInOneSecondTheSecondsLostAnswerIsItsOwn) {
    const ResultadoMitades primera = CobrarMitades(conn(), mitadEstilista(1)).value;
    ASSERT_EQ(primera.mitades.size(), 1);
    EXPECT_EQ(primera.mitades[0].folio, 1);
    const CobroMitades segunda = mitadEstilista(2);
    test::NoGrabadaConRespuestaPerdida(conn(), [&] { CobrarMitades(conn(), segunda); },
                                       QStringLiteral("el cobro de arancel «est» de $400.00 del alumno 250301A01 con el folio 1"));
    EXPECT_EQ(filasSep(), 1);
    const ResultadoMitades r =
        test::GrabadaConRespuestaPerdida(conn(), [&] { return CobrarMitades(conn(), segunda); }).value;
    ASSERT_EQ(r.mitades.size(), 1);
    EXPECT_EQ(r.mitades[0].numCobro, 2);
    EXPECT_EQ(r.mitades[0].folio, 1);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM sep WHERE bdnuco = 2 AND bdfoli = 1")).toInt(), 1);
}
