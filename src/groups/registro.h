#pragma once
// The groups and course-starts subsystem's one registration, called once by
// `main` at start-up: its windows by name and its server procedures. (How to
// add a subsystem: docs/ARCHITECTURE.md.)
namespace kelba::groups {
void Registrar();
}  // namespace kelba::groups
