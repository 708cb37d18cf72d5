#pragma once
// A grade window's drop-downs over the lists of listas_grupo.h: each entry
// carries its catalogue number as its data.
#include "grades/listas_grupo.h"

#include <optional>

class QComboBox;

namespace kelba::grades {

// Fills a drop-down with a list (what it held goes first) and shows its first
// entry, nothing when the list is empty.
void LlenarListaGrupo(QComboBox* combo, const QList<EntradaLista>& lista);
// Shows the entry of catalogue number `clave`; the drop-down stays as it was
// when no entry has it.
void ElegirClave(QComboBox* combo, qint64 clave);
// The catalogue number of the entry a drop-down shows; nullopt when it shows none.
std::optional<qint32> ClaveElegida(const QComboBox* combo);

}  // namespace kelba::grades
