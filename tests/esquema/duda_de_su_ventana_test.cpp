// A money save left in doubt is the window's that made it: the windows whose
// saves matter most, on the demo school, each keep their own identity with
// the doubt (the number by which that window alone tells its verdict and
// counts it while it lives): never 0, never another window's of its kind,
// gone with that window.
#include "demo_fixture.h"
#include "cashier/grabar_obra.h"
#include "lifecycle/frmreingreso.h"
#include "platform/print/recorder.h"
#include "products/frmIngresaProduct.h"
#include "sep/frmjustisep.h"
#include "sep_earlier/frmpagosep1.h"
#include "server/demo.h"
#include "session/dudas_propias.h"
#include "session/estacion.h"
#include "support/buscar.h"
#include "support/teclas.h"
#include "tuition/ventana_cobro_repetido.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <functional>
#include <memory>

using namespace kelba;
using server::SituacionDemo;

namespace {

// A kind of window: one opened and brought to where its save starts, and
// its press.
struct CasoVentana {
    const char* nombre;
    std::function<std::unique_ptr<QWidget>()> abrir;
    std::function<void(QWidget&)> guardar;
};

template <class W>
CasoVentana caso(const char* nombre, std::function<void(W&)> preparar, std::function<void(W&)> guardar) {
    return {nombre,
            [preparar] {
                auto w = std::make_unique<W>();
                preparar(*w);
                return std::unique_ptr<QWidget>(std::move(w));
            },
            [guardar](QWidget& w) { guardar(static_cast<W&>(w)); }};
}

class DudaDeSuVentanaTest : public test::DemoAdministrador {
protected:
    // The first demo student of campus 1 in that standing.
    static QString credencial(SituacionDemo s) {
        for (const server::AlumnoDemo& a : server::alumnosDemo(kHoy))
            if (a.situacion == s && a.plantel == 1) return a.credencial;
        return {};
    }
    QList<CasoVentana> casos() const {
        const QString dadoDeBaja = credencial(SituacionDemo::BajaConPagos);
        const QString alCorriente = credencial(SituacionDemo::AlCorriente);
        return {
            caso<lifecycle::frmreingreso>(
                "the re-enrolment", [dadoDeBaja](auto& w) { test::buscar(w, dadoDeBaja); },
                [](auto& w) {
                    w.txtisemana->setText(QStringLiteral("11"));
                    w.btnreingreso_Click();
                }),
            caso<tuition::frmcobespecial>(
                "the repeated charge", [alCorriente](auto& w) { test::buscar(w, alCorriente); },
                [](auto& w) { w.btnreingreso_Click(); }),
            caso<sep::frmjustisep>(
                "the SEP justification",
                [alCorriente](auto& w) {
                    test::buscar(w, alCorriente);
                    w.txtconcep->setPlainText(QStringLiteral("BECA DEL PLANTEL"));
                },
                [](auto& w) { w.btnaceptar_Click(); }),
            caso<sep_earlier::frmpagosep1>(
                "the SEP fee in halves",
                [alCorriente](auto& w) {
                    test::buscar(w, alCorriente);
                    w.chk[0]->setChecked(true);  // computing's first half
                },
                [](auto& w) { w.Command1_Click(); }),
            caso<products::frmIngresaProduct>(
                "a product's stock-in",
                [](auto& w) {
                    w.txtClavePro->setText(QStringLiteral("TIJ-6"));
                    w.txtClavePro_LostFocus();
                    w.txtCantidad_GotFocus();
                    w.txtCantidad->setText(QStringLiteral("5"));
                },
                [](auto& w) { test::pulsar(w, &products::frmIngresaProduct::txtCantidad_KeyPress); }),
        };
    }
    QString textos() const { return ui.script.texts().join(QLatin1Char('|')); }

    print::ScopedRecorder impresora;
};
KELBA_DB_TEST_SUITE(DudaDeSuVentanaTest);

}  // namespace

// Beside another window of its kind, the save's answer lost with the server
// out of reach (nothing recorded): the doubt it keeps names a window that
// outlives the other and dies with the one that made it.
TEST_P(DudaDeSuVentanaTest, ASaveInDoubtKeepsTheIdentityOfTheWindowThatMadeIt) {
    for (const CasoVentana& k : casos()) {
        SCOPED_TRACE(k.nombre);
        std::unique_ptr<QWidget> otra = k.abrir();
        std::unique_ptr<QWidget> suya = k.abrir();
        ui.script.clear();
        cnConexion.loseNextCommitAnswer(db::Connection::LostAnswer::BeforeCommitOutOfReach);
        k.guardar(*suya);
        EXPECT_FALSE(cnConexion.losesNextCommitAnswer()) << "the save left nothing to look for";
        cnConexion.loseNextCommitAnswer(std::nullopt);

        const QList<EntradaDiario> propias = dudas::Propias();
        ASSERT_EQ(propias.size(), 1) << textos().toStdString();
        const std::optional<dudas::Propia> duda = dudas::PropiaDe(propias[0].marca);
        ASSERT_TRUE(duda);
        EXPECT_NE(duda->ventana, 0u) << "kept as no window's";
        if (duda->ventana != 0) {
            EXPECT_TRUE(dudas::VentanaViva(duda->ventana));
            otra.reset();
            EXPECT_TRUE(dudas::VentanaViva(duda->ventana)) << "kept as the other window's of its kind";
            suya.reset();
            EXPECT_FALSE(dudas::VentanaViva(duda->ventana)) << "kept as a window that outlives the one that made it";
        }
        suya.reset();

        // Its window gone, the station's next start says it: the next case starts clear.
        cashier::SaldarDudasAlEntrar(cnConexion, estacionActual());
        EXPECT_TRUE(dudas::EnElDiario().isEmpty()) << textos().toStdString();
    }
}
