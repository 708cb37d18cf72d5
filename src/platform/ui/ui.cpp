/*
 * Gives MsgBox, InputBox, ShowModal and SetPointer one Service to reach the operator through. By
 * default that is a static QtService made on first use and showing Qt's dialogs; install() can put
 * another in its place, such as ScriptedService, which records each request and answers from
 * queued replies. answersOf, defaultAnswer and escapeAnswer decide which answers a button set
 * offers. Both services use them, so a scripted reply gets the same default and escape answers as
 * a real box would.
 */
#include "platform/ui/ui.h"

#include "platform/ui/caja_mensaje.h"
#include "platform/ui/dialogo_archivos.h"

#include <utility>

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QUrl>

namespace kelba::ui {
namespace {

class QtService : public Service {
    // An empty string means the dialog was cancelled; otherwise this is the first selected file.
    static QString archivo(const QString& title, const QString& dir, const QString& filter, bool guardar) {
        QFileDialog d(nullptr, title, dir, filter);
        PrepararDialogoArchivos(d, guardar);
        if (d.exec() != QDialog::Accepted) return {};
        return d.selectedFiles().value(0);
    }

public:
    Answer message(const QString& text, const QString& title, Buttons buttons, Icon icon,
                   DefaultButton defaultButton, Escape escape) override {
        QMessageBox box;
        PrepararCajaMensaje(box, text, title, buttons, icon, defaultButton, escape);
        // Shows the arrow over the box even while an hourglass override is active. The restore
        // after exec() removes only this override, so the busy state stays as it was.
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        const int r = box.exec();
        QApplication::restoreOverrideCursor();
        return RespuestaCaja(r);
    }
    std::optional<QString> input(const QString& prompt, const QString& title,
                                 const QString& defaultText) override {
        bool ok = false;
        QString t = QInputDialog::getText(nullptr, title.isEmpty() ? kProgramTitle : title, prompt,
                                          QLineEdit::Normal, defaultText, &ok);
        if (!ok) return std::nullopt;
        return t;
    }
    int showModal(QDialog* dialog) override { return dialog->exec(); }
    QString openFileName(const QString& title, const QString& dir, const QString& filter) override {
        return archivo(title, dir, filter, false);
    }
    QString saveFileName(const QString& title, const QString& dir, const QString& filter) override {
        return archivo(title, dir, filter, true);
    }
    void setPointer(Pointer p) override {
        // Without a QApplication there is no cursor to change, and busy_ keeps its value.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
        if (p == Pointer::Hourglass) {
            // busy_ keeps at most one wait cursor pushed. Hourglass, Hourglass, then any other
            // pointer pushes once and restores once.
            if (!busy_) QApplication::setOverrideCursor(Qt::WaitCursor);
            busy_ = true;
        } else {
            if (busy_) QApplication::restoreOverrideCursor();
            busy_ = false;
        }
    }
    bool openWithDesktop(const QString& path) override {
        // Only the http and https schemes are opened as web addresses; any other path is opened as
        // a local file.
        const QUrl web(path);
        if (web.scheme() == QLatin1String("http") || web.scheme() == QLatin1String("https"))
            return QDesktopServices::openUrl(web);
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }

private:
    bool busy_ = false;
};

QtService& qtService() {
    static QtService s;
    return s;
}
Service* g_service = nullptr;

}  // namespace

Service& service() { return g_service ? *g_service : qtService(); }
// Returns the service that was in place so the caller can put it back; installing nullptr returns
// to the Qt service.
Service* install(Service* s) { return std::exchange(g_service, s); }

QList<Answer> answersOf(Buttons buttons) {
    switch (buttons) {
    case Buttons::Ok: return {Answer::Ok};
    case Buttons::OkCancel: return {Answer::Ok, Answer::Cancel};
    case Buttons::YesNo: return {Answer::Yes, Answer::No};
    case Buttons::YesNoCancel: return {Answer::Yes, Answer::No, Answer::Cancel};
    case Buttons::RetryCancel: return {Answer::Retry, Answer::Cancel};
    case Buttons::AbortRetryIgnore: return {Answer::Abort, Answer::Retry, Answer::Ignore};
    }
    return {Answer::Ok};
}

Answer defaultAnswer(Buttons buttons, DefaultButton defaultButton) {
    const QList<Answer> a = answersOf(buttons);
    // Third is index 2, Second is 1, anything else is 0. An index past the set falls back to the
    // first answer, so YesNo with Third gives Yes.
    const int i = defaultButton == DefaultButton::Third ? 2 : defaultButton == DefaultButton::Second ? 1 : 0;
    return i < a.size() ? a.at(i) : a.first();
}

std::optional<Answer> escapeAnswer(Buttons buttons, DefaultButton defaultButton, Escape escape) {
    if (escape == Escape::Default) return defaultAnswer(buttons, defaultButton);
    const QList<Answer> a = answersOf(buttons);
    // A one-button set answers Escape with its only button. Otherwise Cancel wins over No and No
    // over Abort: YesNoCancel gives Cancel, YesNo gives No, and AbortRetryIgnore gives Abort.
    if (a.size() == 1) return a.first();
    for (Answer nada : {Answer::Cancel, Answer::No, Answer::Abort})
        if (a.contains(nada)) return nada;
    return std::nullopt;
}

Answer MsgBox(const QString& text, Buttons buttons, Icon icon, const QString& title, DefaultButton defaultButton,
              Escape escape) {
    return service().message(text, title, buttons, icon, defaultButton, escape);
}
std::optional<QString> InputBox(const QString& prompt, const QString& title, const QString& defaultText) {
    return service().input(prompt, title, defaultText);
}
int ShowModal(QDialog* dialog) { return service().showModal(dialog); }
void SetPointer(Pointer p) { service().setPointer(p); }

Answer ScriptedService::message(const QString& text, const QString& title, Buttons buttons, Icon icon,
                                DefaultButton defaultButton, Escape escape) {
    messages.push_back({text, title, buttons, icon, defaultButton, escape});
    // Queued answers are used in order; an empty entry plays the part of Escape.
    if (!answers_.isEmpty()) {
        const std::optional<Answer> a = answers_.takeFirst();
        if (a) return *a;
        // Escape at a box that has no answer for it leaves it open: the
        // operator then answers with Enter.
        return escapeAnswer(buttons, defaultButton, escape).value_or(defaultAnswer(buttons, defaultButton));
    }
    // With nothing queued, the box is answered as if Enter were pressed.
    return defaultAnswer(buttons, defaultButton);
}
std::optional<QString> ScriptedService::input(const QString& prompt, const QString&, const QString&) {
    prompts.push_back(prompt);
    // With no queued text, the box counts as cancelled.
    if (!inputs_.isEmpty()) return inputs_.takeFirst();
    return std::nullopt;
}
int ScriptedService::showModal(QDialog* dialog) {
    modalShown.push_back(dialog->objectName());
    // A queued callback gets the dialog and returns its result, so a test can fill it in first.
    if (!modals_.isEmpty()) return modals_.takeFirst()(dialog);
    return 0;  // QDialog::Rejected
}
QString ScriptedService::openFileName(const QString&, const QString&, const QString&) {
    // Open and save draw from the same queue of names, in call order; once it is empty they return
    // an empty string, as a cancel does.
    return files_.isEmpty() ? QString() : files_.takeFirst();
}
QString ScriptedService::saveFileName(const QString&, const QString&, const QString&) {
    return files_.isEmpty() ? QString() : files_.takeFirst();
}

}  // namespace kelba::ui
