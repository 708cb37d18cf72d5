/*
 * Keeps two replaceable hooks in function-local statics, one for the console opened after the
 * login and one for the program's end, and starts the program through the login window.
 */
#include "session/main_window.h"

#include "session/frmkey.h"

#include <QApplication>
#include <QWidget>

namespace kelba {

namespace {
std::function<QWidget*()>& consola() {
    static std::function<QWidget*()> f;
    return f;
}
std::function<void()>& fin() {
    static std::function<void()> f;
    return f;
}
}  // namespace

void Main() { session::MostrarAcceso(); }

void setConsolaInicial(std::function<QWidget*()> abrir) { consola() = std::move(abrir); }

QWidget* AbrirConsolaInicial() { return consola() ? consola()() : nullptr; }

void setFinPrograma(std::function<void()> f) { fin() = std::move(f); }

// An installed hook replaces the default entirely: the windows stay open and the event loop keeps
// running.
void FinPrograma() {
    if (fin()) {
        fin()();
        return;
    }
    QApplication::closeAllWindows();
    QCoreApplication::exit(0);
}

}  // namespace kelba
