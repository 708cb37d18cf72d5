#pragma once
namespace kelba {
// Registers the cut and income report windows that the consoles open by name.
void RegistrarVentanasCortes();
}  // namespace kelba
