#include "platform/ui/control.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace kelba {

namespace {

// Enter on a button that has the focus presses it, as Space does; a button
// that is not a dialog's auto-default leaves Enter to its window otherwise.
class EnterPulsaBoton : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* obj, QEvent* ev) override {
        if (ev->type() != QEvent::KeyPress) return QObject::eventFilter(obj, ev);
        const auto* k = static_cast<const QKeyEvent*>(ev);
        if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) return false;
        if (k->modifiers() & ~Qt::KeypadModifier) return false;
        auto* b = static_cast<QPushButton*>(obj);
        if (b->isEnabled()) b->click();
        return true;
    }
};

}  // namespace

void PrepararControl(QObject* control) {
    auto* b = qobject_cast<QPushButton*>(control);
    if (!b) return;
    b->setAutoDefault(false);
    b->installEventFilter(new EnterPulsaBoton(b));
}

void CajaDeClave(QLineEdit* caja) {
    caja->setEchoMode(QLineEdit::Password);
    // The style's password character, for this box alone (42 is "*").
    caja->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
}

}  // namespace kelba
