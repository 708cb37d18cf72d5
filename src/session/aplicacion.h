#pragma once
#include <QApplication>

namespace kelba {

// The program's application object: a failure that escapes an event handler
// is shown with MostrarError and never ends the program.
class Aplicacion : public QApplication {
public:
    Aplicacion(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
    // Main: shows the first window and runs the event loop.
    int correr();
};

}  // namespace kelba
