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
#include "session/dudas_propias.h"
#include "support/buscar.h"
#include "support/dicho.h"
#include "support/duda_en_ventana.h"
#include "support/grabar.h"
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
    // The charge as the program runs it, on the test's workstation.
    ResultadoMitades cobrarMitades(const CobroMitades& k) {
        return test::grabar(conn(), [&](db::SaveTx& t) { return CobrarMitades(t, k); });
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
// from a window opened and looked up before the round, the window of the
// click before it gone, as a closed opening is: while it lives its doubt is
// its own to tell.)
TEST_P(DudaMitadesTest, AChargeInDoubtIsLookedForBeforeTheSameHalvesAreChargedAgain) {
    for (const bool grabada : {true, false}) {
        fixture().execScript(QStringLiteral("DELETE FROM sep; DELETE FROM folios"));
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
                                            if (clic > 0) ventanas.at(clic - 1).reset();
                                            w = ventanas.at(clic++).get();
                                            w->Command3_Click();
                                        },
                                        [&] { return filasSep(); },
                                        QStringLiteral("el cobro de arancel «est» de $400.00 del alumno 250301A01"),
                                        {QStringLiteral("el recibo")}, QStringLiteral("1")};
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
// and the other is charged, its own folio and receipt. (Ana's half found
// recorded, a charge of hers reads her again instead: the test after this.)
TEST_P(DudaMitadesTest, AnotherStudentsOrAreasChargeHearsTheEarlierVerdictAndIsCharged) {
    const QString eva = QStringLiteral("250301A02");
    estudiante(eva, 1);
    const struct {
        const char* caso;
        QString cred;
        int area;
        QString nombre;  // the other work, as the refusal names it
        QList<bool> grabadas;
    } casos[] = {
        {"another student", eva, kEstilista, QStringLiteral("el cobro de arancel «est» del alumno 250301A02"),
         {true, false}},
        {"another area of hers", kAna, 0, QStringLiteral("el cobro de arancel «com» del alumno 250301A01"), {false}},
    };
    for (const auto& k : casos) {
        for (const bool grabada : k.grabadas) {
            SCOPED_TRACE(k.caso);
            fixture().execScript(QStringLiteral("DELETE FROM sep; DELETE FROM folios"));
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
                QStringLiteral("el cobro de arancel «est» de $400.00 del alumno 250301A01"),
                {QStringLiteral("el recibo")}, QStringLiteral("1")};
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

// Ana's stylist half in doubt with the server out of reach, recorded there
// (its window closed after the click, gone as a closed opening is); then, in
// windows opened and looked up before it, another charge of hers:
// her computing half, or both her stylist halves. While the server is away it
// is refused, naming both, and neither asked nor charged; once it answers, the
// first half's verdict is said once (its receipt printed), nothing is charged,
// the total is not asked, and the window stays open showing her again, the
// first stylist half paid.
TEST_P(DudaMitadesTest, AnotherChargeOfTheSameStudentFoundRecordedShowsHerAgainAndAsksNothing) {
    const QString que = QStringLiteral("el cobro de arancel «est» de $400.00 del alumno 250301A01");
    const struct {
        const char* caso;
        int area;
        QList<int> casillas;  // the boxes ticked, of the eight
        QString otra;         // the other work, as the refusal names it
        QString pedida;       // what it asked, as the verdict says it was not done now
    } casos[] = {
        {"her computing half", 0, {0}, QStringLiteral("el cobro de arancel «com» del alumno 250301A01"),
         QStringLiteral("el arancel «com» 1 por $400.00")},
        {"both her stylist halves", kEstilista, {2 * kEstilista, 2 * kEstilista + 1},
         QStringLiteral("el cobro de arancel «est» del alumno 250301A01"),
         QStringLiteral("el arancel «est» 1 por $400.00 y 2 por $400.00")},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.caso);
        fixture().execScript(QStringLiteral("DELETE FROM sep; DELETE FROM folios"));
        impresora->clear();
        std::array<std::unique_ptr<frmpagosep1>, 3> ventanas;
        for (auto& v : ventanas) {
            v = std::make_unique<frmpagosep1>();
            v->show();
            buscar(*v, kAna);
        }
        ventanas[0]->chk[size_t(2 * kEstilista)]->setChecked(true);
        test::GuardarSinSaber(cnConexion, ui.script,
                              {[&] { ventanas[0]->Command3_Click(); }, [&] { return filasSep(); }, que,
                               {QStringLiteral("el recibo")}, QStringLiteral("1")},
                              true);
        ASSERT_EQ(filasSep(), 1);
        ventanas[0].reset();
        const auto pedir = [&](frmpagosep1& w) {
            w.sstab->setCurrentIndex(k.area);
            for (int i : k.casillas) w.chk[size_t(i)]->setChecked(true);
            ui.script.clear();
            k.area == 0 ? w.Command1_Click() : w.Command3_Click();
            for (const QString& t : ui.script.texts())
                EXPECT_FALSE(t.startsWith(QStringLiteral("¿Desea guardar los cambios?"))) << "the total was asked";
            EXPECT_EQ(filasSep(), 1);
            EXPECT_FALSE(w.cobrado());
        };

        db::lookOutOfReachForTests(1);
        pedir(*ventanas[1]);
        db::lookOutOfReachForTests(0);
        EXPECT_EQ(ui.script.texts(), QStringList{test::Dicho(dudas::TextoSinServidor(que, k.otra))});
        EXPECT_EQ(impresora->count(), 0);

        frmpagosep1& w = *ventanas[2];
        pedir(w);
        EXPECT_EQ(ui.script.texts(),
                  QStringList{dudas::ConAparte(test::Dicho(dudas::TextoGrabada(que, QStringLiteral("1"), {QStringLiteral("el recibo")})),
                                               dudas::TextoNoSeGraboAhora(
                                                   QStringLiteral("%1 (%2)").arg(k.otra, k.pedida), true))});
        EXPECT_EQ(impresora->count(), 1);
        // Open, and read again on the tab of the area charged: the first
        // stylist half paid, nothing ticked.
        EXPECT_FALSE(w.isHidden());
        ASSERT_TRUE(w.alumno());
        EXPECT_EQ(w.sstab->currentIndex(), k.area);
        EXPECT_FALSE(w.chk[size_t(2 * kEstilista)]->isEnabled());
        EXPECT_TRUE(w.chk[size_t(2 * kEstilista)]->isChecked());
        for (const size_t i : {size_t(0), size_t(2 * kEstilista + 1)}) {
            EXPECT_TRUE(w.chk[i]->isEnabled()) << i;
            EXPECT_FALSE(w.chk[i]->isChecked()) << i;
        }
    }
}

// Both halves of an area charged in one second: each instalment has its own
// counter, so both take folio 1 and name the same work to the operator. The
// second's answer lost before its commit is "not recorded" while the first
// stands; lost after it, the second is recorded with its folio.
TEST_P(DudaMitadesTest, OfTwoHalvesChargedInOneSecondTheSecondsLostAnswerIsItsOwn) {
    const ResultadoMitades primera = cobrarMitades(mitadEstilista(1));
    ASSERT_EQ(primera.mitades.size(), 1);
    EXPECT_EQ(primera.mitades[0].folio, 1);
    const CobroMitades segunda = mitadEstilista(2);
    test::NoGrabadaConRespuestaPerdida(conn(), [&] { cobrarMitades(segunda); },
                                       QStringLiteral("el cobro de arancel «est» de $400.00 del alumno 250301A01"));
    EXPECT_EQ(filasSep(), 1);
    const ResultadoMitades r = test::GrabadaConRespuestaPerdida(conn(), [&] { return cobrarMitades(segunda); });
    ASSERT_EQ(r.mitades.size(), 1);
    EXPECT_EQ(r.mitades[0].numCobro, 2);
    EXPECT_EQ(r.mitades[0].folio, 1);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM sep WHERE bdnuco = 2 AND bdfoli = 1")).toInt(), 1);
}
