// kelba: the desktop administration program.
#include "cuts/registro_cortes.h"
#include "session/aplicacion.h"
#include "session/main_window.h"
#include "studio/frmprincipalQTAStudio.h"
#include "tuition/procedimientos_cobros.h"

int main(int argc, char** argv) {
    kelba::Aplicacion app(argc, argv);
    kelba::tuition::registrarProcedimientosCobros();
    kelba::cuts::registrarCortes();
    // A successful login opens the studio counter console.
    kelba::setConsolaInicial([]() -> QWidget* { return kelba::frmprincipalQTAStudio::Abrir(); });
    return app.correr();
}
