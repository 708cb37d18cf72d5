#pragma once
// Creating a window's named control: tests and handlers find every control
// by the objectName the window gives it.
#include <QString>
#include <QWidget>
#include <utility>

namespace kelba {

// A control of `padre` with its objectName; `args` go before the parent, as
// the Qt constructors take them (a caption, a row and column count ...).
template <class W, class... A>
W* control(QWidget* padre, const char* nombre, A&&... args) {
    auto* w = new W(std::forward<A>(args)..., padre);
    w->setObjectName(QString::fromLatin1(nombre));
    return w;
}

}  // namespace kelba
