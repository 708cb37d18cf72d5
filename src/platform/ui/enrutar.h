#pragma once
// The routing of a box's key presses to its window's `xxx_KeyPress(int& KeyAscii)`
// handler, as the workstation's key events reach a form.
#include "core/teclas.h"

#include <functional>

class QObject;
class QWidget;

namespace kelba {

// Routes the key presses of `caja` (a QLineEdit or any text box) to
// `manejador` as KeyAscii codes: Enter 13, Backspace 8, Tab 9, Esc 27 and
// every typed character of the code page, a character the code page lacks
// as its Unicode number (256 or more); other keys (arrows, shortcuts) reach
// the box untouched. The handler may change the code: 0 cancels the
// key, 7 cancels it with the bell, another code types that key instead. Enter
// belongs to the handler and goes no further. The filter lives as long as the box.
QObject* EnrutarTeclas(QWidget* caja, std::function<void(int& KeyAscii)> manejador);

}  // namespace kelba
