#pragma once
// The one door to message boxes, input boxes, modal windows, file choosers,
// the mouse pointer and the desktop. Windows never call QMessageBox directly:
// tests install a scripted service so that nothing ever blocks.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;
class QDialog;

namespace kelba::ui {

enum class Icon { None, Information, Warning, Critical, Question, Exclamation };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class Answer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };
// The button that Enter answers (the system's vbDefaultButton1 to 3): the
// first, second or third of the set, in the order the set names them (YesNo:
// Yes, No). A place the set lacks falls back to the first button.
enum class DefaultButton { First, Second, Third };
// What Escape and the box's close button answer: the answer that does
// nothing (Cancel, else No, else Abort, else the only button), or, at a
// question whose default is itself the answer that records nothing, that
// default.
enum class Escape { DoesNothing, Default };
enum class Pointer { Default, Hourglass };

// Title used by message boxes that have no title of their own.
inline const QString kProgramTitle = QStringLiteral("KELBA");

class Service {
public:
    virtual ~Service() = default;
    virtual Answer message(const QString& text, const QString& title, Buttons buttons, Icon icon,
                           DefaultButton defaultButton, Escape escape) = 0;
    // Empty optional when the user cancelled.
    virtual std::optional<QString> input(const QString& prompt, const QString& title,
                                         const QString& defaultText) = 0;
    // Shows the window modally and returns its result code (QDialog::Accepted ...).
    virtual int showModal(QDialog* dialog) = 0;
    virtual QString openFileName(const QString& title, const QString& dir, const QString& filter) = 0;
    virtual QString saveFileName(const QString& title, const QString& dir, const QString& filter) = 0;
    virtual void setPointer(Pointer p) = 0;
    // Opens a written file (a workbook, a PDF) with the desktop's default
    // program, or an "http://" or "https://" address in the default browser.
    virtual bool openWithDesktop(const QString& path) = 0;
};

Service& service();
// Installs a service (not owned); nullptr puts the real Qt service back.
// Returns the one it replaces (nullptr: the real one).
Service* install(Service* s);

// The answers of a set of buttons, in its order, and the one its default
// button gives (what Enter answers).
QList<Answer> answersOf(Buttons buttons);
Answer defaultAnswer(Buttons buttons, DefaultButton defaultButton);
// The one Escape gives (and closing the box).
std::optional<Answer> escapeAnswer(Buttons buttons, DefaultButton defaultButton, Escape escape);

// Conveniences shaped like the system's own calls.
Answer MsgBox(const QString& text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
              const QString& title = kProgramTitle, DefaultButton defaultButton = DefaultButton::First,
              Escape escape = Escape::DoesNothing);
std::optional<QString> InputBox(const QString& prompt, const QString& title = kProgramTitle,
                                const QString& defaultText = {});
int ShowModal(QDialog* dialog);
void SetPointer(Pointer p);

// Hourglass for the life of a scope.
class BusyPointer {
public:
    BusyPointer() { SetPointer(Pointer::Hourglass); }
    ~BusyPointer() { SetPointer(Pointer::Default); }
};

// ---- the scripted double used by tests ----------------------------------
struct RecordedMessage {
    QString text;
    QString title;
    Buttons buttons;
    Icon icon;
    DefaultButton defaultButton = DefaultButton::First;
    Escape escape = Escape::DoesNothing;
};

class ScriptedService : public Service {
public:
    // Answers are taken in order; when the queue is empty a message gets its
    // default button's answer, as Enter would (the first button unless the
    // message names another).
    void queueAnswer(Answer a) { answers_.push_back(a); }
    // The next message is answered as Escape (or its close button) answers it.
    void queueEscape() { answers_.push_back(std::nullopt); }
    void queueInput(std::optional<QString> text) { inputs_.push_back(std::move(text)); }
    // Each modal show pops one handler; with none the dialog is rejected unseen.
    void queueModal(std::function<int(QDialog*)> handler) { modals_.push_back(std::move(handler)); }
    void queueFileName(const QString& path) { files_.push_back(path); }

    Answer message(const QString& text, const QString& title, Buttons buttons, Icon icon,
                   DefaultButton defaultButton, Escape escape) override;
    std::optional<QString> input(const QString& prompt, const QString& title,
                                 const QString& defaultText) override;
    int showModal(QDialog* dialog) override;
    QString openFileName(const QString& title, const QString& dir, const QString& filter) override;
    QString saveFileName(const QString& title, const QString& dir, const QString& filter) override;
    void setPointer(Pointer p) override { pointer = p; }
    bool openWithDesktop(const QString& path) override {
        opened.push_back(path);
        return true;
    }

    QList<RecordedMessage> messages;
    QStringList prompts;
    QStringList opened;
    QList<QString> modalShown;  // objectName of each dialog shown modally
    Pointer pointer = Pointer::Default;

    QStringList texts() const {
        QStringList out;
        for (const auto& m : messages) out << m.text;
        return out;
    }
    void clear() { messages.clear(); prompts.clear(); opened.clear(); modalShown.clear(); }

private:
    QList<std::optional<Answer>> answers_;  // nullopt: Escape
    QList<std::optional<QString>> inputs_;
    QList<std::function<int(QDialog*)>> modals_;
    QStringList files_;
};

// Installs a ScriptedService for the life of a scope, then puts back the
// service it found (an outer script stays in force after an inner one).
class ScopedScript {
public:
    ScopedScript() : previous_(install(&script)) {}
    ~ScopedScript() { install(previous_); }
    ScopedScript(const ScopedScript&) = delete;
    ScopedScript& operator=(const ScopedScript&) = delete;
    ScriptedService script;

private:
    Service* previous_;
};

}  // namespace kelba::ui
