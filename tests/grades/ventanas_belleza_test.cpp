// The beauty windows join the administrative menu by name, each save's role
// rule is the one its menu entry reaches, and every window shows its
// captions whole.
#include "belleza_fixture.h"
#include "consoles/menu_principal.h"
#include "grades/alumnos_belleza.h"
#include "grades/captura.h"
#include "grades/frmbezaacademico.h"
#include "grades/frmbezacalific.h"
#include "grades/frmbezacapturaindcalif.h"
#include "grades/frmbezagenarchcalif.h"
#include "grades/frmbezaimpboleta.h"
#include "grades/importar_libro.h"
#include "grades/ventanas_belleza.h"
#include "support/disposicion.h"
#include "widgets/ventanas.h"
#include "support/rol.h"

#include <memory>

using namespace kelba;

// The registry is emptied before and after, so the count of five holds only what
// RegistrarVentanasBelleza adds and nothing stays registered for later tests.
TEST(VentanasBelleza, TheMenuItemsOpenRegisteredWindows) {
    OlvidarVentanas();
    RegistrarVentanasBelleza();
    // Each control name must name a menu item whose action opens a window, and that window's
    // destino must be registered.
    for (const char* control :
         {"opcGenArchCalifBeza", "opcBezaImportCalif", "opcCalifIndBeza", "opcBoletIndBza", "opcAcadBeza"}) {
        const consolas::ItemMenu* item = consolas::BuscarItem(QString::fromLatin1(control));
        ASSERT_TRUE(item) << control;
        EXPECT_EQ(item->accion, consolas::Accion::Ventana) << control;
        EXPECT_TRUE(VentanaDisponible(item->destino)) << control;
    }
    EXPECT_EQ(VentanasRegistradas().size(), 5);
    OlvidarVentanas();
}

namespace {

// Starts at the entry and climbs through its parent menus by i->menu until BuscarItem finds none;
// one hidden or disabled step on that path makes the entry unreachable.
bool alcanzaBelleza(const consolas::EstadoMenu& e, const char* control) {
    for (const consolas::ItemMenu* i = consolas::BuscarItem(QString::fromLatin1(control)); i;
         i = consolas::BuscarItem(i->menu)) {
        const consolas::EstadoEntrada s = e.value(i->control);
        if (!s.visible || !s.habilitada) return false;
    }
    return true;
}

}  // namespace

// Thirteen roles times six user numbers gives 78 stations; for each, every permission check must
// agree with whether its own menu entry is reachable in PermisosMenu for the same user and role.
TEST(VentanasBelleza, EachSaveRecordsForTheRolesItsMenuEntryReaches) {
    for (Rol puesto : {rol::kSinProfesor, rol::kDirector, rol::kMaestroIngles, rol::kMaestroComputacion, rol::kAsistenciaRP, rol::kProductos, rol::kMaestroBelleza, rol::kCajero, rol::kReportesProcesos, rol::kOpcionesPersonalizadas, rol::kCoordinador, rol::kSupervisor, rol::kAdministrador})
        for (int usuario : {1, 27, 399, 400, 500, 1200}) {
            // The station and the menu request are built from the same user and role, so a
            // disagreement can only come from the two rules themselves.
            const Estacion quien{.usuario = usuario, .puesto = puesto};
            const consolas::EstadoMenu e = consolas::PermisosMenu({.usuario = usuario, .puesto = puesto});
            EXPECT_EQ(grades::PuedeCapturarCalificaciones(quien), alcanzaBelleza(e, "opcCalifIndBeza"))
                << usuario << "/" << puesto;
            EXPECT_EQ(grades::PuedeImportarCalificacionesBelleza(quien), alcanzaBelleza(e, "opcBezaImportCalif"))
                << usuario << "/" << puesto;
            EXPECT_EQ(grades::PuedeEditarAcademicoBelleza(quien), alcanzaBelleza(e, "opcAcadBeza"))
                << usuario << "/" << puesto;
            // "Alumnos de Belleza" is on wherever "&Movimientos" is.
            EXPECT_EQ(alcanzaBelleza(e, "mnuAlumBeza"), alcanzaBelleza(e, "mnumovimientos")) << usuario << "/" << puesto;
        }
}

// A database-backed fixture, since the beauty windows are built against a database when
// ComprobarVentanas creates them.
class VentanasBellezaDisposicionTest : public test::BellezaBase {};
KELBA_DB_TEST_SUITE(VentanasBellezaDisposicionTest);

TEST_P(VentanasBellezaDisposicionTest, EveryWindowShowsItsCaptionsWhole) {
    // Each window is created from its factory and checked by name; the empty message list
    // afterward means that building none of them showed a message.
    test::ComprobarVentanas({
        {"frmBezaGenArchCalif", [] { return std::make_unique<grades::frmBezaGenArchCalif>(); }},
        {"frmBezacalific", [] { return std::make_unique<grades::frmBezacalific>(); }},
        {"frmBezaCapturaIndCalif", [] { return std::make_unique<grades::frmBezaCapturaIndCalif>(); }},
        {"frmBezaImpBoleta", [] { return std::make_unique<grades::frmBezaImpBoleta>(); }},
        {"frmBezaAcademico", [] { return std::make_unique<grades::frmBezaAcademico>(); }},
    });
    EXPECT_TRUE(ui.script.messages.isEmpty());
}
