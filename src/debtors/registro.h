#pragma once
// The debtors and week reports subsystem's registration (docs/ARCHITECTURE.md).
namespace kelba::debtors {
void Registrar();
}  // namespace kelba::debtors
