#pragma once
namespace kelba {
// Registers the studio and other-income windows that the consoles open by name.
void RegistrarVentanasEstudio();
}  // namespace kelba
