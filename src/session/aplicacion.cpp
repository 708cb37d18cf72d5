/*
 * Sets up the application object: an es_MX default locale and Qt's Spanish catalogue, printing
 * sent to the configured printer or PDF folder, a notify that reports escaping exceptions instead
 * of ending the program, and correr, which runs Main before the event loop.
 */
#include "session/aplicacion.h"

#include "session/dataaccess.h"
#include "session/main_window.h"
#include "session/settings.h"
#include "platform/print/print.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace kelba {

QTranslator* InstalarEspanolQt(QCoreApplication& app) {
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Mexico));
    // Qt's catalogue of its own texts: qtbase_es (Debian's qt6-translations-l10n).
    auto* qt = new QTranslator(&app);
    // Looks for "qtbase" + "_" + the locale name in Qt's translations folder; if it is not found,
    // the translator is deleted and nullptr is returned.
    if (!qt->load(QLocale(QLocale::Spanish, QLocale::Mexico), QStringLiteral("qtbase"), QStringLiteral("_"),
                  QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete qt;
        return nullptr;
    }
    app.installTranslator(qt);
    return qt;
}

Aplicacion::Aplicacion(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("kelba"));
    setQuitOnLastWindowClosed(true);
    InstalarEspanolQt(*this);
    // Documents go to the configured printer, or to PDF files in a folder.
    print::configure(ajustes().impresora, ajustes().carpetaPdf);
}

bool Aplicacion::notify(QObject* receiver, QEvent* event) {
    try {
        // A caught exception makes the event count as unhandled (false) once it has been shown.
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        MostrarError(e);
    } catch (...) {
        MostrarError(QStringLiteral("Error inesperado."));
    }
    return false;
}

int Aplicacion::correr() {
    // Main runs first, so the first window exists before exec starts the loop.
    Main();
    return exec();
}

}  // namespace kelba
