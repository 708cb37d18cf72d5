#pragma once
namespace kelba {
// Registers what the groups and course-starts subsystem offers the rest of
// the program: its windows, opened by name from the administrative menu, and
// the server procedures its windows run. A later window of the subsystem adds
// its line here.
void RegistrarGrupos();
}  // namespace kelba
