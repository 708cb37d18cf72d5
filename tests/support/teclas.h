#pragma once
// Typing into a control as an operator does, one key press at a time, so that
// the control's filters (a window's _KeyPress handler, the key filters) see
// every key.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

namespace kelba::test {

// One key: Enter, Escape, or a key with the text it types.
inline void tecla(QWidget* w, int key, const QString& texto = {}) {
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, texto);
    QCoreApplication::sendEvent(w, &e);
}

// Each character of `texto` as a key press that types it.
inline void teclear(QWidget* w, const QString& texto) {
    for (QChar ch : texto) tecla(w, 0, QString(ch));
}

// A key handed straight to a window's _KeyPress handler, as its key router
// hands it; answers the key as the handler left it (7: refused, 0: taken).
template <class W, class V>
int pulsar(W& w, void (V::*handler)(int&), int key = 13) {
    (w.*handler)(key);
    return key;
}

}  // namespace kelba::test
