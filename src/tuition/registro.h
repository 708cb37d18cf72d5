#pragma once
// The tuition subsystem's one registration, called once by `main` at start-up:
// its windows by name, its server procedures and its hooks. (How to add a
// subsystem: docs/ARCHITECTURE.md.)
namespace kelba::tuition {
void Registrar();
// Its part of the demo data (the payments' rows), registered by what loads
// the demo (the admin tool, the bench) before server::cargarDemo.
void RegistrarDemo();
}  // namespace kelba::tuition
