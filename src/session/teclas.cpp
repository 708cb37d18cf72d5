/*
 * Converts between characters and the single-byte key codes that key handlers work with, filters
 * such codes, and routes a text box's key presses through a Qt event filter. The filter turns each
 * key press into a code and hands it to the window's handler. Depending on the code the handler
 * returns, the key goes through, is swallowed, beeps, or is replaced by a synthetic key event. A
 * flag set around that synthetic send keeps the filter from handling its own event a second time.
 */
#include "session/teclas.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace kelba {

namespace {
// Windows-1252 codes 0x80..0x9F (0 where the code page has no character);
// every other code is the Latin-1 character of the same number.
constexpr char16_t kAltos[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
}  // namespace

// Codes 0x80..0x9F are looked up in kAltos, where a zero slot gives a null QChar. Every other code
// maps to the character of the same number, so 65 gives 'A' and 300 gives a null QChar.
QChar CaracterTecla(int codigo) {
    if (codigo < 0 || codigo > 255) return {};
    if (codigo >= 0x80 && codigo <= 0x9F) return kAltos[codigo - 0x80] ? QChar(kAltos[codigo - 0x80]) : QChar();
    return QChar(static_cast<char16_t>(codigo));
}

// This is the inverse of CaracterTecla: 'é' (U+00E9) gives 233. Any other character is searched in
// kAltos and gives 0 when it is not found.
int CodigoTecla(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
    for (int i = 0; i < 32; ++i)
        if (kAltos[i] && kAltos[i] == u) return 0x80 + i;
    return 0;
}

int SoloNumeros(int KeyAscii) {
    if (KeyAscii == 13 || KeyAscii == 8) return KeyAscii;
    const QChar c = CaracterTecla(KeyAscii);
    if (KeyAscii > 0 && !c.isNull() && QStringLiteral("0123456789.").contains(c)) return KeyAscii;
    return 0;
}

int FiltrarTecla(const QString& permitidos, int KeyAscii) {
    if (KeyAscii == 8) return KeyAscii;
    const QChar c = CaracterTecla(KeyAscii);
    if (KeyAscii > 0 && !c.isNull() && permitidos.contains(c)) return KeyAscii;
    return 0;
}

void ConvertirMayusculas(int& KeyAscii) {
    const QChar c = CaracterTecla(KeyAscii);
    if (KeyAscii <= 0 || c.isNull()) return;
    // Upper-casing can give a character outside the code page; CodigoTecla then returns 0 and the
    // key stays as typed. 'ñ' (241) becomes 'Ñ' (209).
    const int mayuscula = CodigoTecla(c.toUpper());
    if (mayuscula != 0) KeyAscii = mayuscula;
}

namespace {
class FiltroTeclas : public QObject {
public:
    FiltroTeclas(QObject* padre, std::function<void(int&)> manejador)
        : QObject(padre), manejador_(std::move(manejador)) {}

    bool eventFilter(QObject* obj, QEvent* ev) override {
        // While reenviando_ is set, the event is the one teclear is sending, so it reaches the box
        // without calling the handler again.
        if (ev->type() != QEvent::KeyPress || reenviando_) return false;
        auto* k = static_cast<QKeyEvent*>(ev);
        const int original = codigo(*k);
        if (original == 0) return false;
        int key = original;
        manejador_(key);
        // An unchanged key is typed by the box as usual, but Enter is never passed on. For
        // example, 'a' (97) left at 97 passes; changed to 65, it is swallowed and 'A' is typed
        // instead; set to 0, it is only swallowed.
        if (key == original && key != 13) return false;
        if (key != 0 && key != 7 && key != 13 && key != original) teclear(obj, key);
        if (key == 7) QApplication::beep();
        return true;
    }

private:
    // The four fixed keys are mapped before the modifier test, so Ctrl+Enter still reaches the
    // handler as 13. Shift is not in the mask, so shifted letters pass.
    static int codigo(const QKeyEvent& k) {
        switch (k.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: return 13;
        case Qt::Key_Backspace: return 8;
        case Qt::Key_Tab: return 9;
        case Qt::Key_Escape: return 27;
        default: break;
        }
        // Shortcuts (Ctrl+C, Ctrl+V) stay with the box.
        if (k.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return 0;
        const QString t = k.text();
        if (t.size() != 1 || t.at(0).unicode() < 32) return 0;
        return CodigoTecla(t.at(0));
    }

    // Types `key` into the box in place of the key pressed.
    void teclear(QObject* obj, int key) {
        const QChar c = CaracterTecla(key);
        // Only Backspace and printable code-page characters can be typed, so a replacement of 9 or
        // 27 just cancels the key.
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
    // Parenting the filter to caja deletes it together with the box; the returned pointer lets the
    // caller remove it earlier.
    auto* f = new FiltroTeclas(caja, std::move(manejador));
    caja->installEventFilter(f);
    return f;
}

}  // namespace kelba
