#pragma once
// The cardex subsystem's registration, called once by the program at start-up.
namespace kelba::cardex {
// The windows the consoles open by name: the cardex window and the beauty
// cardex report.
void Registrar();
}  // namespace kelba::cardex
