/*
 * Keeps a drop-down's entries tied to catalogue numbers: LlenarListaGrupo stores each entry's bdno
 * as the item data, and ElegirClave and ClaveElegida find and read it back.
 */
#include "grades/ventana_listas_grupo.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace kelba::grades {

void LlenarListaGrupo(QComboBox* combo, const QList<EntradaLista>& lista) {
    // Signals are blocked during the refill, so the window's handlers do not react to the clear or
    // the index reset.
    const QSignalBlocker sinAvisos(combo);
    combo->clear();
    for (const EntradaLista& e : lista) combo->addItem(e.texto, e.bdno);
    combo->setCurrentIndex(lista.isEmpty() ? -1 : 0);
}

void ElegirClave(QComboBox* combo, qint64 clave) {
    // The key is narrowed to qint32, the type the items were given.
    const int i = combo->findData(QVariant(qint32(clave)));
    if (i >= 0) combo->setCurrentIndex(i);
}

std::optional<qint32> ClaveElegida(const QComboBox* combo) {
    const int i = combo->currentIndex();
    if (i < 0) return std::nullopt;
    const QVariant v = combo->itemData(i);
    if (!v.isValid()) return std::nullopt;
    return v.toInt();
}

}  // namespace kelba::grades
