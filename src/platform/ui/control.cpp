#include "platform/ui/control.h"

#include <QLineEdit>

namespace kelba {

void CajaDeClave(QLineEdit* caja) {
    caja->setEchoMode(QLineEdit::Password);
    // The style's password character, for this box alone (42 is "*").
    caja->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
}

}  // namespace kelba
