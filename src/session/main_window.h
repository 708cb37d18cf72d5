#pragma once
// Start-up: the program's entry and the hooks that join the login to the
// console that follows it and to the end of the program.
#include <functional>

class QWidget;

namespace kelba {

// The program's entry: shows the login window `frmkey`, modeless, and returns.
void Main();

// The console a successful login opens (the program wires the studio counter
// console here; the session layer knows no console). The function creates and
// shows it.
void setConsolaInicial(std::function<QWidget*()> abrir);
// Opens that console; nullptr when none is wired.
QWidget* AbrirConsolaInicial();

// How the program ends when the login refuses the operator (role or version).
// By default every window is closed and the event loop left; tests install
// their own to observe it.
void setFinPrograma(std::function<void()> fin);
void FinPrograma();

}  // namespace kelba
