// The life-cycle windows open at a size where every caption shows whole.
#include "ciclo_fixture.h"
#include "lifecycle/frmbajvol.h"
#include "lifecycle/frmegreso.h"
#include "lifecycle/frmreingreso.h"
#include "support/disposicion.h"

#include <memory>

using namespace kelba;

// Adds nothing to test::CicloBase; the empty class only gives these cases a suite name of their
// own.
class VentanasCicloDisposicionTest : public test::CicloBase {};
KELBA_DB_TEST_SUITE(VentanasCicloDisposicionTest);

TEST_P(VentanasCicloDisposicionTest, EveryWindowShowsItsCaptionsWhole) {
    // Each window's name goes with a factory that builds a fresh instance on each call, so windows
    // are never shared between checks.
    test::ComprobarVentanas({
        {"frmreingreso", [] { return std::make_unique<lifecycle::frmreingreso>(); }},
        {"frmbajvol", [] { return std::make_unique<lifecycle::frmbajvol>(); }},
        {"frmegreso", [] { return std::make_unique<lifecycle::frmegreso>(); }},
    });
}
