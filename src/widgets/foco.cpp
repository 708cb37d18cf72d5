/*
 * Runs a handler when a control gains or loses focus, skipping focus changes caused by window
 * activation, popups or the menu bar.
 */
#include "widgets/foco.h"

#include <QEvent>
#include <QFocusEvent>
#include <QWidget>

namespace kelba {

namespace {

// Parented to the control, so it is destroyed with it and needs no other owner.
class Foco : public QObject {
public:
    Foco(QWidget* control, QEvent::Type tipo, std::function<void()> manejador)
        : QObject(control), tipo_(tipo), manejador_(std::move(manejador)) {
        control->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != tipo_) return false;
        const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
        if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason && r != Qt::MenuBarFocusReason) manejador_();
        // Returning false lets the control still receive the focus event.
        return false;
    }

private:
    QEvent::Type tipo_;
    std::function<void()> manejador_;
};

}  // namespace

void AlPerderFoco(QWidget* control, std::function<void()> manejador) {
    new Foco(control, QEvent::FocusOut, std::move(manejador));
}

void AlRecibirFoco(QWidget* control, std::function<void()> manejador) {
    new Foco(control, QEvent::FocusIn, std::move(manejador));
}

}  // namespace kelba
