/*
 * Creates the editable list boxes the course-start windows share and refills them, keeping the
 * shown text on the first entry.
 */
#include "groups/ventana_comun.h"

#include "platform/ui/control.h"

#include <QComboBox>

namespace kelba::groups {

QComboBox* CajaEditable(QWidget* padre, const char* nombre) {
    auto* b = control<QComboBox>(padre, nombre);
    b->setEditable(true);
    b->setInsertPolicy(QComboBox::NoInsert);
    return b;
}

void LlenarCaja(QComboBox* caja, const QStringList& textos) {
    caja->clear();
    caja->addItems(textos);
    caja->setCurrentIndex(textos.isEmpty() ? -1 : 0);
    // An empty list clears the text.
    caja->setEditText(textos.value(0));
}

}  // namespace kelba::groups
