#pragma once
// The consoles a workstation may open after the login, chosen by the
// `Consola` setting, and the windows of this subsystem that the menus open.
class QWidget;

namespace kelba {

// Opens the console of the workstation's setting: "estudio" (the default, the
// studio counter), "administrativa", or "grupos". One that cannot open has
// said why and gives nullptr: the login window stays.
QWidget* AbrirConsolaConfigurada();

// Registers the windows of the consoles subsystem (the about box).
void RegistrarVentanasConsolas();

}  // namespace kelba
