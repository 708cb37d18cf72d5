#include "session/aplicacion.h"

#include "session/dataaccess.h"
#include "session/main_window.h"

namespace kelba {

Aplicacion::Aplicacion(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("kelba"));
    setQuitOnLastWindowClosed(true);
}

bool Aplicacion::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        MostrarError(e);
    } catch (...) {
        MostrarError(QStringLiteral("Error inesperado."));
    }
    return false;
}

int Aplicacion::correr() {
    Main();
    return exec();
}

}  // namespace kelba
