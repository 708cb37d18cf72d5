#pragma once
namespace kelba {
// Registers the staff windows that the consoles open by name.
void RegistrarVentanasPersonal();
}  // namespace kelba
