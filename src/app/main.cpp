// kelba: the desktop administration program. Each subsystem registers its
// windows, server procedures, hooks and kinds of money save from one function
// of its own (app/registro_programa.h); a registration the program refuses
// (two kinds of money save under one key, a kind that cannot be looked for)
// stops it before anything is shown.
#include "app/registro_programa.h"
#include "platform/ui/ui.h"
#include "session/aplicacion.h"

#include <stdexcept>

int main(int argc, char** argv) {
    kelba::Aplicacion app(argc, argv);
    try {
        kelba::app::RegistrarPrograma();
    } catch (const std::logic_error& e) {
        kelba::ui::MsgBox(QStringLiteral("El programa no puede arrancar: %1. Avisa al administrador del sistema.")
                              .arg(QString::fromUtf8(e.what())),
                          kelba::ui::Buttons::Ok, kelba::ui::Icon::Critical, QStringLiteral("kelba"));
        return 1;
    }
    return app.correr();
}
