// The cardex windows join the administrative menu by name, and each shows
// its captions whole.
#include "cardex/frmconscalif.h"
#include "cardex/frmrptcardexcalifica.h"
#include "cardex/registro.h"
#include "cardex_fixture.h"
#include "consoles/menu_principal.h"
#include "support/disposicion.h"
#include "widgets/ventanas.h"

#include <memory>

using namespace kelba;

// OlvidarVentanas runs before registering and again at the end, so the count of two below sees
// just what cardex::Registrar adds here and later tests start without these windows.
TEST(VentanasCardex, TheTwoItemsOfCardexDeCalifOpenRegisteredWindows) {
    OlvidarVentanas();
    cardex::Registrar();
    // Each row pairs a menu control's name with its expected caption and the window name it should
    // open; the caption is read as UTF-8 for its accented letter.
    const struct {
        const char* control;
        const char* caption;
        const char* ventana;
    } items[] = {{"opcrptcarman", "Manual", "frmconscalif"}, {"opcrptcaraut", "Automático", "frmrptcardexcalifica"}};
    for (const auto& i : items) {
        const consolas::ItemMenu* item = consolas::BuscarItem(QString::fromLatin1(i.control));
        ASSERT_TRUE(item) << i.control;
        EXPECT_EQ(item->caption, QString::fromUtf8(i.caption));
        EXPECT_EQ(item->menu, QStringLiteral("opccardexc"));
        EXPECT_EQ(item->accion, consolas::Accion::Ventana) << i.control;
        EXPECT_EQ(item->destino, QString::fromLatin1(i.ventana));
        // The destination must be a window the registry can actually open, not just a matching
        // string.
        EXPECT_TRUE(VentanaDisponible(item->destino)) << i.control;
    }
    EXPECT_EQ(consolas::BuscarItem(QStringLiteral("opccardexc"))->caption, QStringLiteral("Cardex de Calif."));
    // Two registered windows, one for each item above.
    EXPECT_EQ(VentanasRegistradas().size(), 2);
    OlvidarVentanas();
}

class VentanasCardexDisposicionTest : public test::CardexBase {};
KELBA_DB_TEST_SUITE(VentanasCardexDisposicionTest);

TEST_P(VentanasCardexDisposicionTest, EveryWindowShowsItsCaptionsWhole) {
    // Each factory builds a fresh window so the caption check can lay it out.
    test::ComprobarVentanas({
        {"frmconscalif", [] { return std::make_unique<cardex::frmconscalif>(); }},
        {"frmrptcardexcalifica", [] { return std::make_unique<cardex::frmrptcardexcalifica>(); }},
    });
    // Building and checking the windows must show the user no message.
    EXPECT_TRUE(ui.script.messages.isEmpty());
}
