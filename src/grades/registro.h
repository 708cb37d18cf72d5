#pragma once
// The grades subsystem's one registration, called once by `main` at start-up:
// its windows by name, its server procedures and its hooks. (How to add a
// subsystem: docs/ARCHITECTURE.md.)
namespace kelba::grades {
void Registrar();
}  // namespace kelba::grades
