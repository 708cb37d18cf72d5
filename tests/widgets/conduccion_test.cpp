// Windows driven by name with a request: each request type has its own
// registrations, a window driven by its credential runs its own look-up
// before it is shown, and forgetting forgets every type.
#include "widgets/conduccion.h"
#include "widgets/ventanas.h"

#include <QDialog>
#include <gtest/gtest.h>

using namespace kelba;

namespace {

struct Otra {
    int dato = 0;
};

// A window with the look-up entry the credential driver calls; it records
// what it was asked and whether it was on the screen by then.
QStringList& bitacora() {
    static QStringList b;
    return b;
}
class VentanaPrueba : public QDialog {
public:
    explicit VentanaPrueba(QWidget* parent = nullptr) : QDialog(parent) { setObjectName(QStringLiteral("VentanaPrueba")); }
    void buscar(const QString& credencial) { bitacora() << QStringLiteral("buscar ") + credencial; }
};

class ConduccionTest : public ::testing::Test {
protected:
    void SetUp() override { bitacora().clear(); }
    void TearDown() override { OlvidarVentanas(); }
    ui::ScopedScript ui;
};

TEST_F(ConduccionTest, ACredentialDrivenWindowLooksUpBeforeItIsShown) {
    RegistrarVentanaConducidaPorCredencial<VentanaPrueba>(QStringLiteral("VentanaPrueba"));
    ui.script.queueModal([](QDialog* d) {
        bitacora() << QStringLiteral("mostrada ") + d->objectName();
        return 0;
    });
    ui.script.queueModal([](QDialog* d) {
        bitacora() << QStringLiteral("mostrada ") + d->objectName();
        return 0;
    });
    EXPECT_TRUE(ConducirVentana(QStringLiteral("VentanaPrueba"), nullptr, SobreAlumno{QStringLiteral("250101A01")}));
    // Without a student the window opens empty: no look-up.
    EXPECT_TRUE(ConducirVentana(QStringLiteral("VentanaPrueba"), nullptr, SobreAlumno{}));
    EXPECT_EQ(bitacora(), (QStringList{QStringLiteral("buscar 250101A01"), QStringLiteral("mostrada VentanaPrueba"),
                                       QStringLiteral("mostrada VentanaPrueba")}));
}

TEST_F(ConduccionTest, EachRequestTypeHasItsOwnWindowsAndForgettingForgetsThemAll) {
    QList<int> otras;
    RegistrarVentanaConducida<Otra>(QStringLiteral("X"), [&](QWidget*, const Otra& o) { otras << o.dato; });
    // Registered for another request only: not available with a credential.
    EXPECT_FALSE(ConducirVentana(QStringLiteral("X"), nullptr, SobreAlumno{QStringLiteral("250101A01")}));
    EXPECT_TRUE(ConducirVentana(QStringLiteral("X"), nullptr, Otra{7}));
    EXPECT_FALSE(ConducirVentana(QStringLiteral("Y"), nullptr, Otra{8}));
    EXPECT_EQ(otras, QList<int>{7});

    RegistrarVentanaConducida<SobreAlumno>(QStringLiteral("X"), [](QWidget*, const SobreAlumno&) {});
    OlvidarVentanas();
    EXPECT_FALSE(ConducirVentana(QStringLiteral("X"), nullptr, Otra{9}));
    EXPECT_FALSE(ConducirVentana(QStringLiteral("X"), nullptr, SobreAlumno{}));
    EXPECT_EQ(otras, QList<int>{7});
    EXPECT_TRUE(ui.script.modalShown.isEmpty());
}

}  // namespace
