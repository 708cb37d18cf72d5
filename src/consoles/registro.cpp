#include "consoles/registro.h"

#include "consoles/ventanas_consolas.h"
#include "session/main_window.h"

namespace kelba::consolas {

void Registrar() {
    // Windows the consoles open by name (the about box).
    RegistrarVentanasConsolas();
    // Hook: a successful login opens the console of the workstation's setting.
    setConsolaInicial([]() -> QWidget* { return AbrirConsolaConfigurada(); });
}

}  // namespace kelba::consolas
