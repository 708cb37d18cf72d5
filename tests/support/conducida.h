#pragma once
// A window's look-up typed by the operator (the credential key by key into
// its box, then Enter) against the same look-up through its entry point
// `buscar(credencial)`, the one the group cashier console drives, each on a
// fresh window: both must leave the same screen, show the same messages and
// open the same windows over it.
#include "platform/ui/ui.h"
#include "support/teclas.h"

#include <QLineEdit>
#include <QStringList>
#include <functional>

namespace kelba::test {

struct Desenlace {
    QStringList pantalla;  // what the test reads off the window
    QStringList mensajes;  // every message shown, in order
    QStringList modales;   // every window shown modally over it
    bool operator==(const Desenlace&) const = default;
};

// `antes` runs on the fresh window before the credential comes (an option
// chosen); what it shows is not counted. `pedir` asks for the student.
template <class W>
Desenlace BuscarEnVentanaNueva(ui::ScriptedService& guion, const std::function<QStringList(W&)>& pantalla,
                               const std::function<void(W&)>& antes, const std::function<void(W&)>& pedir) {
    W w;
    w.show();
    if (antes) antes(w);
    guion.clear();
    pedir(w);
    return {pantalla(w), guion.texts(), guion.modalShown};
}

template <class W>
Desenlace BuscarTecleando(ui::ScriptedService& guion, const QString& cred,
                          const std::function<QStringList(W&)>& pantalla,
                          const std::function<void(W&)>& antes = {}) {
    return BuscarEnVentanaNueva<W>(guion, pantalla, antes, [&](W& w) {
        teclear(w.txtcred, cred);
        tecla(w.txtcred, Qt::Key_Return);
    });
}

template <class W>
Desenlace BuscarConducida(ui::ScriptedService& guion, const QString& cred,
                          const std::function<QStringList(W&)>& pantalla,
                          const std::function<void(W&)>& antes = {}) {
    return BuscarEnVentanaNueva<W>(guion, pantalla, antes, [&](W& w) { w.buscar(cred); });
}

}  // namespace kelba::test
