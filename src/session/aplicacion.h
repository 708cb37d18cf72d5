#pragma once
#include <QApplication>

class QTranslator;

namespace kelba {

// Qt's own parts (message box buttons, file dialogs, calendars) speak
// Spanish: the es_MX locale and Qt's Spanish translations. Returns the
// translator installed, nullptr when the translations are not there (Qt's
// parts then stay in English). The system's own texts are not touched.
QTranslator* InstalarEspanolQt(QCoreApplication& app);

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
