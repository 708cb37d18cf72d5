#pragma once
// The groups and course-starts windows that the administrative menu opens by
// name. A later window of the subsystem adds its line here.
namespace kelba {
void RegistrarVentanasGrupos();
}  // namespace kelba
