#pragma once
// What the student-correction windows share: the credential box with the
// credential's mask (six digits, a character, two digits) and the hook of a
// box's loss of focus.
#include "session/dataaccess.h"

#include <QEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <functional>

namespace kelba::lifecycle {

inline QLineEdit* cajaCredencial(QWidget* padre, const char* nombre) {
    auto* e = new QLineEdit(padre);
    e->setObjectName(QString::fromLatin1(nombre));
    e->setMaxLength(9);
    e->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,6}|\\d{6}\\S\\d{0,2}")), e));
    return e;
}

// Runs `alSalir` each time `caja` loses the focus (the box's LostFocus).
class AlPerderFoco : public QObject {
public:
    AlPerderFoco(QWidget* caja, std::function<void()> alSalir) : QObject(caja), alSalir_(std::move(alSalir)) {
        caja->installEventFilter(this);
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::FocusOut) alSalir_();
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> alSalir_;
};

}  // namespace kelba::lifecycle
