#include "platform/ui/enrutar.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace kelba {

namespace {
class FiltroTeclas : public QObject {
public:
    FiltroTeclas(QObject* padre, std::function<void(int&)> manejador)
        : QObject(padre), manejador_(std::move(manejador)) {}

    bool eventFilter(QObject* obj, QEvent* ev) override {
        if (ev->type() != QEvent::KeyPress || reenviando_) return false;
        auto* k = static_cast<QKeyEvent*>(ev);
        const int original = codigo(*k);
        if (original == 0) return false;
        int key = original;
        manejador_(key);
        if (key == original && key != 13) return false;
        if (key != 0 && key != 7 && key != 13 && key != original) teclear(obj, key);
        if (key == 7) QApplication::beep();
        return true;
    }

private:
    static int codigo(const QKeyEvent& k) {
        switch (k.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: return 13;
        case Qt::Key_Backspace: return 8;
        case Qt::Key_Tab: return 9;
        default: break;
        }
        // Shortcuts (Ctrl+C, Ctrl+V) stay with the box; Escape, like any
        // other control key, goes on to the window, which it closes.
        if (k.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return 0;
        const QList<uint> t = k.text().toUcs4();
        if (t.size() != 1 || t.at(0) < 32) return 0;
        const uint u = t.at(0);
        if (const int codigo = u <= 0xFFFF ? CodigoTecla(QChar(char16_t(u))) : 0) return codigo;
        // A character the code page lacks comes as its own number, 256 or
        // more, which the handlers refuse as the workstation's did.
        return u > 255 ? int(u) : 0;
    }

    // Types `key` into the box in place of the key pressed.
    void teclear(QObject* obj, int key) {
        const QChar c = CaracterTecla(key);
        if (key != 8 && (c.isNull() || key < 32)) return;
        QKeyEvent nuevo = key == 8 ? QKeyEvent(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier)
                                   : QKeyEvent(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        reenviando_ = true;
        QCoreApplication::sendEvent(obj, &nuevo);
        reenviando_ = false;
    }

    std::function<void(int&)> manejador_;
    bool reenviando_ = false;
};
}  // namespace

QObject* EnrutarTeclas(QWidget* caja, std::function<void(int& KeyAscii)> manejador) {
    auto* f = new FiltroTeclas(caja, std::move(manejador));
    caja->installEventFilter(f);
    return f;
}

}  // namespace kelba
