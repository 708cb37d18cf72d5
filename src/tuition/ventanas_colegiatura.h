#pragma once
namespace kelba {
// Registers the tuition windows that the consoles open by name.
void RegistrarVentanasColegiatura();
}  // namespace kelba
