#pragma once
// What the beauty windows do alike with a credential: the student asked
// for, and the search dialog's answer.
#include "grades/alumnos_belleza.h"

#include <optional>

class QComboBox;
class QLineEdit;
class QWidget;

namespace kelba::grades {

// The beauty student of a credential: the campus rule first (it says its own
// refusal), then the lookup ("CREDENCIAL INCORRECTA O ALUMNO NO ASIGNADO A
// BELLEZA..." titled "KELBA"). nullopt after a refusal or a failure, each
// said.
std::optional<AlumnoBelleza> PedirAlumnoBelleza(const QString& credencial);

// The search dialog shown; the credential chosen goes into the box, and the
// focus to it. The student is looked up on Enter, not here.
void BuscarCredencial(QWidget* ventana, QLineEdit* caja);

// Fills the beauty lists of a window (the career list where it has one) on a
// connection of their own, each entry with its catalogue number; a failure
// is said and leaves them empty. Returns what was read.
ListasBelleza LlenarListasBelleza(QComboBox* modulos, QComboBox* horarios, QComboBox* profesores,
                                  QComboBox* carreras = nullptr);

}  // namespace kelba::grades
