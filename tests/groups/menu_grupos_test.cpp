// How the subsystem meets the administrative console: every window its menu
// entries name is registered by name, and each write's own role rule gives
// exactly the roles that reach one of its entries through the menu's filter.
#include "consoles/menu_principal.h"
#include "groups/cambios_grupo.h"
#include "groups/inicios.h"
#include "groups/presentados.h"
#include "groups/registro.h"
#include "groups/seguimiento_inicios.h"
#include "server/procedimientos.h"
#include "widgets/ventanas.h"
#include "support/rol.h"

#include <gtest/gtest.h>

using namespace kelba;

namespace {

// An entry works when it and every menu above it are shown and enabled.
bool alcanzable(const consolas::EstadoMenu& e, const QString& control) {
    for (const consolas::ItemMenu* i = consolas::BuscarItem(control); i; i = consolas::BuscarItem(i->menu)) {
        const consolas::EstadoEntrada s = e.value(i->control);
        if (!s.visible || !s.habilitada) return false;
        if (i->menu.isEmpty()) break;
    }
    return true;
}

// Whether any entry that opens `ventana` works for the employee.
bool abreVentana(const consolas::EstadoMenu& e, const QString& ventana) {
    for (const consolas::ItemMenu& i : consolas::MenuPrincipal())
        if (i.accion == consolas::Accion::Ventana && i.destino == ventana && alcanzable(e, i.control)) return true;
    return false;
}

const QStringList kVentanas{QStringLiteral("frmBeginsSetup"),   QStringLiteral("frmpresen"),
                            QStringLiteral("frmBezaPresent"),   QStringLiteral("frmChefPresent"),
                            QStringLiteral("frmrptpresen"),     QStringLiteral("frmRptBezaPresen"),
                            QStringLiteral("frmrptpresenAsesores"), QStringLiteral("frmrptgpoinicios")};

}  // namespace

TEST(MenuGrupos, EveryWindowTheMenuNamesIsRegistered) {
    OlvidarVentanas();
    groups::Registrar();
    for (const QString& v : kVentanas) {
        EXPECT_TRUE(VentanaDisponible(v)) << v.toStdString();
        bool enMenu = false;
        for (const consolas::ItemMenu& i : consolas::MenuPrincipal()) enMenu = enMenu || i.destino == v;
        EXPECT_TRUE(enMenu) << v.toStdString();
    }
    EXPECT_TRUE(server::existeProcedimiento(QStringLiteral("SP_RPANUAL")));
    EXPECT_TRUE(server::existeProcedimiento(QStringLiteral("sp_rpanualcoordinador")));
    OlvidarVentanas();
}

TEST(MenuGrupos, EachWritesRoleRuleIsTheMenusOwn) {
    const int puestos[] = {0, 1, 2, 5, 8, 10, 12, 14, 16, 100, 600, 650, 700, 800, 900};
    for (int numero : puestos) {
        const Rol puesto = *rol::DeColumna(numero);  // any number the staff table may hold
        for (qint32 usuario : {27, 399, 400, 1200}) {
            SCOPED_TRACE(QStringLiteral("puesto %1 usuario %2").arg(numero).arg(usuario).toStdString());
            const Estacion quien{.usuario = usuario, .puesto = puesto};
            const consolas::EstadoMenu e = consolas::PermisosMenu({.usuario = usuario, .puesto = puesto});
            EXPECT_EQ(groups::PuedeConfigurarInicios(quien), abreVentana(e, QStringLiteral("frmBeginsSetup")));
            for (const char* v : {"frmpresen", "frmBezaPresent", "frmChefPresent"})
                EXPECT_EQ(groups::PuedeRegistrarPresentados(quien), abreVentana(e, QString::fromLatin1(v))) << v;
            EXPECT_EQ(groups::PuedeGuardarSiguienteModulo(quien), abreVentana(e, QStringLiteral("frmrptgpoinicios")));
        }
    }
    // Removing a registration is the administrator's alone.
    for (int numero : puestos) {
        const Rol puesto = *rol::DeColumna(numero);
        EXPECT_EQ(groups::PuedeBorrarPresentados({.usuario = 27, .puesto = puesto}), puesto == rol::kAdministrador) << numero;
    }
}

// Every entry follows its siblings' rule; the one-student intake's save also
// asks for role 900, since it writes the English status.
TEST(MenuCambiosGrupo, TheWindowsAreRegisteredAndEachSavesRoleIsTheMenus) {
    OlvidarVentanas();
    groups::Registrar();
    const QStringList ventanas{QStringLiteral("frmcambios"), QStringLiteral("frmcambiosc"), QStringLiteral("frmBezaCambioGrup"),
                               QStringLiteral("frmChefCambioGrup"), QStringLiteral("frmcambioindi"), QStringLiteral("frmingvarios"),
                               QStringLiteral("frmaltaing")};
    for (const QString& v : ventanas) EXPECT_TRUE(VentanaDisponible(v)) << v.toStdString();
    OlvidarVentanas();
    EXPECT_EQ(consolas::BuscarItem(QStringLiteral("opccambioindi"))->caption, QStringLiteral("Individual Computacion"));
    EXPECT_EQ(consolas::BuscarItem(QStringLiteral("opccambioindi"))->menu, QStringLiteral("opccambiogrupo"));
    EXPECT_EQ(consolas::BuscarItem(QStringLiteral("opcingporalumno"))->caption, QStringLiteral("Por Alumno"));
    EXPECT_EQ(consolas::BuscarItem(QStringLiteral("opcingporalumno"))->menu, QStringLiteral("opcingles"));
    for (int numero : {0, 1, 2, 5, 8, 10, 14, 16, 100, 600, 650, 700, 800, 900}) {
        const Rol puesto = *rol::DeColumna(numero);  // any number the staff table may hold
        for (qint32 usuario : {27, 399, 400, 1200}) {
            SCOPED_TRACE(QStringLiteral("puesto %1 usuario %2").arg(numero).arg(usuario).toStdString());
            const Estacion quien{.usuario = usuario, .puesto = puesto};
            const consolas::EstadoMenu e = consolas::PermisosMenu({.usuario = usuario, .puesto = puesto});
            for (const QString& v : ventanas) EXPECT_EQ(groups::PuedeCambiarGrupos(quien), abreVentana(e, v)) << v.toStdString();
        }
        EXPECT_EQ(groups::PuedeIngresarInglesConEstatus({.usuario = 27, .puesto = puesto}), puesto == rol::kAdministrador) << puesto;
    }
}
