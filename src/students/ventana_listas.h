#pragma once
// The student lists in the record window's drop-downs.
#include "students/listas_alumno.h"

class QComboBox;

namespace kelba::students {

// Fills a drop-down with a list: the old entries go first, so filling twice
// leaves one entry per row. With `lista.mostrar` it shows that entry (nothing
// when there is no such entry); without, it shows again the text it showed
// before, also when the new entries do not hold it (an editable box).
void LlenarLista(QComboBox* combo, const ListaAlumno& lista);

}  // namespace kelba::students
