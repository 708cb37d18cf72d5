// The grade windows join the administrative menu by name, the capture's role
// rule is the menu's, and every window shows its captions whole.
#include "calificaciones_fixture.h"
#include "consoles/menu_principal.h"
#include "grades/captura.h"
#include "grades/frmcalifica.h"
#include "grades/frmbezagenarchcalif.h"
#include "grades/frmgencalif.h"
#include "grades/frmcapturacalindiv.h"
#include "grades/frmimpboletas.h"
#include "grades/frmimpcali.h"
#include "grades/importar_libro.h"
#include "grades/ventanas_calificaciones.h"
#include "support/disposicion.h"
#include "widgets/ventana.h"
#include "widgets/ventanas.h"
#include "support/rol.h"

#include <memory>

using namespace kelba;

// As with the beauty windows, the registry is cleared before and after, so the count of eight is
// exactly what RegistrarVentanasCalificaciones adds for these eight entries.
TEST(VentanasCalificaciones, TheEightMenuItemsOpenRegisteredWindows) {
    OlvidarVentanas();
    RegistrarVentanasCalificaciones();
    for (const char* control : {"opcCalifI", "opccalifing", "opcboletaind", "opcboletainding", "opcboletagru",
                                "opcgenerara", "opcgeneraraing", "opcimportarc"}) {
        const consolas::ItemMenu* item = consolas::BuscarItem(QString::fromLatin1(control));
        ASSERT_TRUE(item) << control;
        EXPECT_EQ(item->accion, consolas::Accion::Ventana) << control;
        EXPECT_TRUE(VentanaDisponible(item->destino)) << control;
    }
    EXPECT_EQ(VentanasRegistradas().size(), 8);
    OlvidarVentanas();
}

namespace {

// The entry and every menu above it shown and enabled.
bool alcanza(const consolas::EstadoMenu& e, const QString& control) {
    // Climbs from the entry through each parent by i->menu until BuscarItem returns null; one
    // hidden or disabled step returns false.
    for (const consolas::ItemMenu* i = consolas::BuscarItem(control); i; i = consolas::BuscarItem(i->menu)) {
        const consolas::EstadoEntrada s = e.value(i->control);
        if (!s.visible || !s.habilitada) return false;
    }
    return true;
}

// Raw role numbers, turned into Rol values with rolNumero; the user numbers include 399 and 400
// next to each other, so a rule that depends on the user number is tried on both sides of that
// step.
const int kPuestos[] = {0, 2, 6, 7, 8, 14, 15, 100, 600, 650, 700, 800, 900};
const int kUsuarios[] = {1, 27, 399, 400, 500, 1200};

}  // namespace

// Both the computing and the English capture entries are checked against one function,
// PuedeCapturarCalificaciones, so the two entries must be reachable for exactly the same stations.
TEST(VentanasCalificaciones, TheCaptureRecordsForTheRolesItsMenuEntryReaches) {
    for (int numero : kPuestos)
        for (int usuario : kUsuarios) {
            const Rol puesto = test::rolNumero(numero);
            const Estacion quien{.usuario = usuario, .puesto = puesto};
            const consolas::EstadoMenu e = consolas::PermisosMenu({.usuario = usuario, .puesto = puesto});
            for (const char* control : {"opcCalifI", "opccalifing"})
                EXPECT_EQ(grades::PuedeCapturarCalificaciones(quien), alcanza(e, QString::fromLatin1(control)))
                    << control << " " << usuario << "/" << puesto;
        }
}

// The import permission is compared with the reach of "opcimportarc" for every role and user pair
// in the two tables.
TEST(VentanasCalificaciones, TheImportRecordsForTheRolesItsMenuEntryReaches) {
    for (int numero : kPuestos)
        for (int usuario : kUsuarios) {
            const Rol puesto = test::rolNumero(numero);
            const Estacion quien{.usuario = usuario, .puesto = puesto};
            EXPECT_EQ(grades::PuedeImportarCalificaciones(quien),
                      alcanza(consolas::PermisosMenu({.usuario = usuario, .puesto = puesto}), QStringLiteral("opcimportarc")))
                << usuario << "/" << puesto;
        }
}

// A database-backed fixture, so the windows can fill their lists while they are built.
class VentanasCalificacionesDisposicionTest : public test::CalificacionesBase {};
KELBA_DB_TEST_SUITE(VentanasCalificacionesDisposicionTest);

TEST_P(VentanasCalificacionesDisposicionTest, EveryWindowShowsItsCaptionsWhole) {
    // The English variants such as frmcapturaindiving and opcgeneraaing come from the same headers
    // as their computing windows; the empty message list after building all eight shows that none
    // showed a message.
    test::ComprobarVentanas({
        {"frmcapturacalindiv", [] { return std::make_unique<grades::frmcapturacalindiv>(); }},
        {"frmcapturaindiving", [] { return std::make_unique<grades::frmcapturaindiving>(); }},
        {"frmimpcali", [] { return std::make_unique<grades::frmimpcali>(); }},
        {"frmimpinding", [] { return std::make_unique<grades::frmimpinding>(); }},
        {"frmimpboletas", [] { return std::make_unique<grades::frmimpboletas>(); }},
        {"frmgencalif", [] { return std::make_unique<grades::frmgencalif>(); }},
        {"opcgeneraaing", [] { return std::make_unique<grades::opcgeneraaing>(); }},
        {"frmcalifica", [] { return std::make_unique<grades::frmcalifica>(); }},
    });
    EXPECT_TRUE(ui.script.messages.isEmpty());
}

// The narrow windows that generate the grade workbooks are wide enough for
// their whole captions in the title bar ("Generar Archivo de Calificaciones").
TEST_P(VentanasCalificacionesDisposicionTest, TheWorkbookWindowsShowTheirWholeTitle) {
    // The array is typed as QWidget pointers so it can hold the three different window classes,
    // including the beauty one, and run the same checks on each.
    const std::unique_ptr<QWidget> ventanas[] = {std::make_unique<grades::frmgencalif>(),
                                                 std::make_unique<grades::opcgeneraaing>(),
                                                 std::make_unique<grades::frmBezaGenArchCalif>()};
    for (const auto& w : ventanas) {
        // AnchoConTitulo gives the width the title bar needs for the whole caption; since minimum
        // and maximum size must still match, the window got that width without becoming resizable.
        EXPECT_GE(w->width(), AnchoConTitulo(w.get(), 0)) << w->windowTitle().toStdString();
        EXPECT_EQ(w->minimumSize(), w->maximumSize()) << w->windowTitle().toStdString();  // still fixed
    }
}
