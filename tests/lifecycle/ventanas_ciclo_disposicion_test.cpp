// The life-cycle windows open at a size where every caption shows whole.
#include "ciclo_fixture.h"
#include "lifecycle/frmbajvol.h"
#include "lifecycle/frmegreso.h"
#include "lifecycle/frmreingreso.h"
#include "support/disposicion.h"

#include <functional>
#include <memory>

using namespace kelba;

class VentanasCicloDisposicionTest : public test::CicloBase {};
KELBA_DB_TEST_SUITE(VentanasCicloDisposicionTest);

TEST_P(VentanasCicloDisposicionTest, EveryWindowShowsItsCaptionsWhole) {
    const struct {
        const char* nombre;
        std::function<std::unique_ptr<QWidget>()> abrir;
    } ventanas[] = {
        {"frmreingreso", [] { return std::make_unique<lifecycle::frmreingreso>(); }},
        {"frmbajvol", [] { return std::make_unique<lifecycle::frmbajvol>(); }},
        {"frmegreso", [] { return std::make_unique<lifecycle::frmegreso>(); }},
    };
    for (const auto& v : ventanas) {
        const std::unique_ptr<QWidget> w = v.abrir();
        test::ComprobarTextosCompletos(w.get(), QString::fromLatin1(v.nombre));
        EXPECT_LE(w->width(), 1024) << v.nombre;
        EXPECT_LE(w->height(), 768) << v.nombre;
    }
}
