/*
 * Turns the caller's choice of buttons, icon, default and escape into a set-up QMessageBox, and
 * maps the code its exec() returns back to an Answer. PrepararCajaMensaje must run before exec().
 * It sets the standard buttons first, because the default and escape buttons it names are picked
 * from among them. It then puts one key filter on the box and on every button.
 */
#include "platform/ui/caja_mensaje.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QMessageBox>

namespace kelba::ui {

namespace {

// Each Answer becomes Qt's standard button of the same meaning; the last return only serves a
// value outside the enum.
QMessageBox::StandardButton botonDe(Answer a) {
    switch (a) {
    case Answer::Ok: return QMessageBox::Ok;
    case Answer::Cancel: return QMessageBox::Cancel;
    case Answer::Yes: return QMessageBox::Yes;
    case Answer::No: return QMessageBox::No;
    case Answer::Retry: return QMessageBox::Retry;
    case Answer::Abort: return QMessageBox::Abort;
    case Answer::Ignore: return QMessageBox::Ignore;
    }
    return QMessageBox::Ok;
}

// Drops the text keys typed at the box and at its buttons before Qt's box
// reads one as an answer (a bare letter) or a button takes it (the blank).
class SoloRespuestasAdrede : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* obj, QEvent* ev) override {
        if (ev->type() != QEvent::KeyPress) return QObject::eventFilter(obj, ev);
        const auto* k = static_cast<const QKeyEvent*>(ev);
        // Keys held with Alt, Ctrl or Meta pass through, so Alt+S still answers "&Sí" while a bare
        // "s" is dropped.
        if (k->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)) return false;
        const QString t = k->text();
        // Enter, Escape, Tab and Backspace type no character of their own.
        return !t.isEmpty() && t.at(0).unicode() >= 32 && t.at(0).unicode() != 127;
    }
};

}  // namespace

void PrepararCajaMensaje(QMessageBox& caja, const QString& text, const QString& title, Buttons buttons, Icon icon,
                         DefaultButton defaultButton, Escape escape) {
    caja.setText(text);
    caja.setWindowTitle(title.isEmpty() ? kProgramTitle : title);
    switch (icon) {
    case Icon::Information: caja.setIcon(QMessageBox::Information); break;
    case Icon::Warning:
    case Icon::Exclamation: caja.setIcon(QMessageBox::Warning); break;
    case Icon::Critical: caja.setIcon(QMessageBox::Critical); break;
    case Icon::Question: caja.setIcon(QMessageBox::Question); break;
    case Icon::None: break;
    }
    QMessageBox::StandardButtons botones;
    // For example, YesNoCancel gives Yes|No|Cancel.
    for (Answer a : answersOf(buttons)) botones |= botonDe(a);
    caja.setStandardButtons(botones);
    caja.setDefaultButton(botonDe(defaultAnswer(buttons, defaultButton)));
    // When escapeAnswer has no answer, no escape button is set, and Escape does not close the box.
    if (const std::optional<Answer> e = escapeAnswer(buttons, defaultButton, escape)) caja.setEscapeButton(botonDe(*e));
    // The filter is a child of the box, so it goes with it. The buttons need it too, since the
    // focus usually sits on one of them while keys arrive.
    auto* filtro = new SoloRespuestasAdrede(&caja);
    caja.installEventFilter(filtro);
    for (QAbstractButton* b : caja.buttons()) b->installEventFilter(filtro);
}

// Ok, and any code not listed here, become Answer::Ok.
Answer RespuestaCaja(int resultado) {
    switch (resultado) {
    case QMessageBox::Cancel: return Answer::Cancel;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Retry: return Answer::Retry;
    case QMessageBox::Abort: return Answer::Abort;
    case QMessageBox::Ignore: return Answer::Ignore;
    default: return Answer::Ok;
    }
}

}  // namespace kelba::ui
