#pragma once
namespace kelba {
// Registers the student windows that the consoles open by name: the record
// window, the search dialog and the ID card window (its argument: the beauty card).
void RegistrarVentanasAlumnos();
}  // namespace kelba
