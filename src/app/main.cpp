// kelba: the desktop administration program.
#include "cuts/presupuesto_belleza.h"
#include "cuts/ventanas_cortes.h"
#include "consoles/consolas.h"
#include "session/aplicacion.h"
#include "session/main_window.h"
#include "staff/ventanas_personal.h"
#include "studio/ventanas_estudio.h"
#include "tuition/procedimientos_cobros.h"

int main(int argc, char** argv) {
    kelba::Aplicacion app(argc, argv);
    kelba::tuition::registrarProcedimientosCobros();
    kelba::cuts::registrarProcedimientosCortes();
    // The windows the consoles open by name, one registration per subsystem.
    kelba::RegistrarVentanasPersonal();
    kelba::RegistrarVentanasEstudio();
    kelba::RegistrarVentanasConsolas();
    kelba::RegistrarVentanasCortes();
    // A successful login opens the console of the workstation's setting.
    kelba::setConsolaInicial([]() -> QWidget* { return kelba::AbrirConsolaConfigurada(); });
    return app.correr();
}
