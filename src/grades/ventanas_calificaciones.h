#pragma once
// The grade windows that the consoles open by name.
namespace kelba {
void RegistrarVentanasCalificaciones();
}  // namespace kelba
