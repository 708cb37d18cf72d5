#pragma once
// Whether the administrative menu lets an employee open a window: the tests
// that hold a write's own role rule against the menu's filter ask it.
// Header only: it is used by test programs that link the consoles.
#include "consoles/menu_principal.h"

namespace kelba::test {

// Whether any entry that opens `ventana` works for the employee.
inline bool MenuAbreVentana(const consolas::EstadoMenu& e, const QString& ventana) {
    for (const consolas::ItemMenu& i : consolas::MenuPrincipal())
        if (i.accion == consolas::Accion::Ventana && i.destino == ventana && consolas::EntradaAlcanzable(e, i.control)) return true;
    return false;
}

}  // namespace kelba::test
