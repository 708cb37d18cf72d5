#pragma once
// The message box the message service shows: Qt's own box with the buttons,
// icon and default button the caller names. Qt's box also answers a bare
// letter with the button it underlines ("&Sí" answers "s"), so a question
// that appears while the operator is typing is answered by the next letter
// meant for a box; here a question is answered only on purpose: Enter (the
// default button), Escape, a click, the arrows and Tab to move between the
// buttons, or Alt with the underlined letter. Text keys typed at it (letters,
// digits, the blank) are dropped.
#include "platform/ui/ui.h"

class QMessageBox;

namespace kelba::ui {

// Escape and the close button give `escape`'s answer (escapeAnswer); a set
// with none for it cannot be closed but by a button.
void PrepararCajaMensaje(QMessageBox& caja, const QString& text, const QString& title, Buttons buttons, Icon icon,
                         DefaultButton defaultButton, Escape escape = Escape::DoesNothing);
// The answer of the button the box closed with (its exec() result).
Answer RespuestaCaja(int resultado);

}  // namespace kelba::ui
