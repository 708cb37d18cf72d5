#pragma once
// The beauty grade windows that the administrative console opens by name.
namespace kelba {
void RegistrarVentanasBelleza();
}  // namespace kelba
