#pragma once
// A control's focus handlers (`_LostFocus`, `_GotFocus`): run when the focus
// moves between the window's controls, not when the window loses or regains
// activation (a message box opens) nor when a popup list opens.
#include <functional>

class QWidget;

namespace kelba {

void AlPerderFoco(QWidget* control, std::function<void()> manejador);
void AlRecibirFoco(QWidget* control, std::function<void()> manejador);

}  // namespace kelba
