#pragma once
// The windows of one class shown on the screen, after the windows that were
// closed have gone (their deletion is posted).
#include <QApplication>
#include <QList>
#include <QWidget>

namespace kelba::test {

template <typename T>
QList<T*> VentanasAbiertas() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QList<T*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) out << t;
    return out;
}

}  // namespace kelba::test
