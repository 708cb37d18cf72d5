#pragma once
// The windows of the enrolment life cycle that the consoles open by name.
namespace kelba {
void RegistrarVentanasCiclo();
}  // namespace kelba
