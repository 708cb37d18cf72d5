#pragma once
// Creating a window's named control: tests and handlers find every control
// by the objectName the window gives it.
#include <QString>
#include <QWidget>
#include <utility>

class QLineEdit;

namespace kelba {

// What every control gets from its maker, whatever its class. A push button
// is pressed by Enter only when it has the focus (or when its window names
// it as the default with setDefault): Qt makes a dialog's first button the
// default on its own, so that Enter in a text box without an Enter step of
// its own would press it; the operator's Enter in a box belongs to the box.
void PrepararControl(QObject* control);

// A password box: what is typed is hidden, shown as one "*" per character
// (the platform's own mark is a dot).
void CajaDeClave(QLineEdit* caja);

// A control of `padre` with its objectName; `args` go before the parent, as
// the Qt constructors take them (a caption, a row and column count ...).
template <class W, class... A>
W* control(QWidget* padre, const char* nombre, A&&... args) {
    auto* w = new W(std::forward<A>(args)..., padre);
    w->setObjectName(QString::fromLatin1(nombre));
    PrepararControl(w);
    return w;
}

}  // namespace kelba
