/*
 * Refills one record-window drop-down from a list that has been read, and picks what it shows by
 * the list's mode.
 */
#include "students/ventana_listas.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace kelba::students {

void LlenarLista(QComboBox* combo, const ListaAlumno& lista) {
    const QString antes = combo->currentText();
    // Blocked so that clearing and refilling fire none of the window's index-change handlers.
    const QSignalBlocker bloqueo(combo);
    combo->clear();
    combo->addItems(lista.entradas);
    if (lista.mostrar) {
        const int i = *lista.mostrar;
        combo->setCurrentIndex(i >= 0 && i < combo->count() ? i : -1);
        if (combo->currentIndex() < 0 && combo->isEditable()) combo->setEditText(QString());
        return;
    }
    // Modify mode: when the old text is no longer among the entries, this gives -1, and an
    // editable box then shows the old text again.
    const int i = combo->findText(antes, Qt::MatchExactly);
    combo->setCurrentIndex(i);
    if (i < 0 && combo->isEditable()) combo->setEditText(antes);
}

}  // namespace kelba::students
