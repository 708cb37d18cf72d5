#include "consoles/registro.h"

#include "consoles/ventanas_consolas.h"
#include "cashier/grabar_obra.h"
#include "session/carga_consola.h"
#include "session/dataaccess.h"
#include "session/main_window.h"

namespace kelba::consolas {

void Registrar() {
    // Windows the consoles open by name (the about box).
    RegistrarVentanasConsolas();
    // Hook: a successful login opens the console of the workstation's setting.
    setConsolaInicial([]() -> QWidget* { return AbrirConsolaConfigurada(); });
    // Hook: once a console's load step answers, the saves this workstation
    // left in doubt (a lost answer, the program closed since) are settled.
    setTrasCargaConsola([] {
        try {
            cashier::SaldarDudasAlEntrar(cnConexion, estacionActual());
        } catch (const std::exception& e) {
            MostrarError(e);
        }
    });
}

}  // namespace kelba::consolas
