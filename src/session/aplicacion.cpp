#include "session/aplicacion.h"

#include "session/dataaccess.h"
#include "session/main_window.h"
#include "session/settings.h"
#include "platform/print/print.h"

namespace kelba {

Aplicacion::Aplicacion(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("kelba"));
    setQuitOnLastWindowClosed(true);
    // Documents go to the configured printer, or to PDF files in a folder.
    print::configure(ajustes().impresora, ajustes().carpetaPdf);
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
