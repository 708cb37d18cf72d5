#pragma once
// What the course-start windows share: their editable list boxes, and a
// handler's work run so that a refusal of the rules shows its message (OK
// only, the program's title) and any other failure its error, never ending
// the program.
#include "groups/inicios.h"
#include "platform/ui/ui.h"
#include "session/dataaccess.h"

#include <QStringList>

class QComboBox;
class QWidget;

namespace kelba::groups {

// An editable list box: the operator picks an entry or types any text.
QComboBox* CajaEditable(QWidget* padre, const char* nombre);
// Fills the box with `textos`; its text is the first (empty without any).
void LlenarCaja(QComboBox* caja, const QStringList& textos);

template <typename F>
bool Intentar(F&& f) {
    try {
        f();
        return true;
    } catch (const Rechazo& r) {
        ui::MsgBox(r.mensaje());
        return false;
    } catch (const std::exception& e) {
        MostrarError(e);
        return false;
    }
}

}  // namespace kelba::groups
