#pragma once
// The debtors and week reports subsystem's registration (src/debtors/README.md).
namespace kelba::debtors {
void Registrar();
}  // namespace kelba::debtors
