// The course-start windows open at a size where every caption shows whole.
#include "grupos_fixture.h"

#include "groups/frmBeginsSetup.h"
#include "groups/frmpresen.h"
#include "groups/frmrptgpoinicios.h"
#include "groups/frmrptpresen.h"
#include "groups/frmrptpresenAsesores.h"
#include "support/disposicion.h"

#include <functional>
#include <memory>

using namespace kelba;

class DisposicionGruposTest : public test::GruposBase {};
KELBA_DB_TEST_SUITE(DisposicionGruposTest);

TEST_P(DisposicionGruposTest, EveryWindowShowsItsCaptionsWhole) {
    inicio(QStringLiteral("MAR 25"), QDate(2025, 3, 1), QDate(2025, 3, 15), 1);
    const struct {
        const char* nombre;
        std::function<std::unique_ptr<QWidget>()> abrir;
    } ventanas[] = {
        {"frmBeginsSetup", [] { return std::make_unique<groups::frmBeginsSetup>(); }},
        {"frmpresen", [] { return std::make_unique<groups::frmpresen>(); }},
        {"frmBezaPresent", [] { return std::make_unique<groups::frmBezaPresent>(); }},
        {"frmChefPresent", [] { return std::make_unique<groups::frmChefPresent>(); }},
        {"frmrptpresen", [] { return std::make_unique<groups::frmrptpresen>(); }},
        {"frmRptBezaPresen", [] { return std::make_unique<groups::frmRptBezaPresen>(); }},
        {"frmrptpresenAsesores", [] { return std::make_unique<groups::frmrptpresenAsesores>(); }},
        {"frmrptgpoinicios", [] { return std::make_unique<groups::frmrptgpoinicios>(); }},
    };
    for (const auto& v : ventanas) {
        const std::unique_ptr<QWidget> w = v.abrir();
        test::ComprobarTextosCompletos(w.get(), QString::fromLatin1(v.nombre));
        EXPECT_LE(w->width(), 1024) << v.nombre;
        EXPECT_LE(w->height(), 768) << v.nombre;
    }
    EXPECT_TRUE(ui.script.messages.isEmpty()) << ui.script.texts().join(QLatin1Char('|')).toStdString();
}
