// The course-start windows open at a size where every caption shows whole.
#include "grupos_fixture.h"

#include "groups/frmBeginsSetup.h"
#include "groups/frmpresen.h"
#include "groups/frmrptgpoinicios.h"
#include "groups/frmrptpresen.h"
#include "groups/frmrptpresenAsesores.h"
#include "support/disposicion.h"

#include <memory>

using namespace kelba;

class DisposicionGruposTest : public test::GruposBase {};
KELBA_DB_TEST_SUITE(DisposicionGruposTest);

TEST_P(DisposicionGruposTest, EveryWindowShowsItsCaptionsWhole) {
    // The start "MAR 25" runs from 1 to 15 March 2025 at the operator's campus 1, so it encloses
    // the working date of 5 March and each window opens with a start to show.
    inicio(QStringLiteral("MAR 25"), QDate(2025, 3, 1), QDate(2025, 3, 15), 1);
    // Each entry pairs a name with a factory that builds a new window of that class on every call.
    test::ComprobarVentanas({
        {"frmBeginsSetup", [] { return std::make_unique<groups::frmBeginsSetup>(); }},
        {"frmpresen", [] { return std::make_unique<groups::frmpresen>(); }},
        {"frmBezaPresent", [] { return std::make_unique<groups::frmBezaPresent>(); }},
        {"frmChefPresent", [] { return std::make_unique<groups::frmChefPresent>(); }},
        {"frmrptpresen", [] { return std::make_unique<groups::frmrptpresen>(); }},
        {"frmRptBezaPresen", [] { return std::make_unique<groups::frmRptBezaPresen>(); }},
        {"frmrptpresenAsesores", [] { return std::make_unique<groups::frmrptpresenAsesores>(); }},
        {"frmrptgpoinicios", [] { return std::make_unique<groups::frmrptgpoinicios>(); }},
    });
    // No window may speak to the operator while it is built; on failure the texts of any messages
    // are printed joined by '|'.
    EXPECT_TRUE(ui.script.messages.isEmpty()) << ui.script.texts().join(QLatin1Char('|')).toStdString();
}
