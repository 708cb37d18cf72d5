#pragma once
// Fills the lookup combos (teachers, modules or levels, schedules, statuses)
// of a window that picks a group of students, each by its control name.
class QWidget;

namespace kelba {

// Fills every combo of `ventana` whose name is one of the list names
// ("profesores", "modulosi", "HorariosB", "status", ...) with one text per row
// of its query, entry 0 from the first row on (entries beyond the rows stay).
// Teachers are those of the session campus; `bolTodos` 1 lists inactive staff
// too, any other value only the active ones. Combos of other names are left
// alone. The shared connection must be open; a failing query reaches the caller.
void LlenarListas(QWidget* ventana, int bolTodos);

}  // namespace kelba
