// kelba: the desktop administration program. Each subsystem registers its
// windows, server procedures and hooks from one function of its own; a new
// subsystem adds its line here, in the order of building.
#include "cardex/registro.h"
#include "consoles/registro.h"
#include "cuts/registro.h"
#include "debtors/registro.h"
#include "grades/registro.h"
#include "groups/registro.h"
#include "lifecycle/registro.h"
#include "products/registro.h"
#include "receipts/registro.h"
#include "sep/registro.h"
#include "sep_earlier/registro.h"
#include "session/aplicacion.h"
#include "staff/registro.h"
#include "students/registro.h"
#include "studio/registro.h"
#include "tuition/registro.h"

int main(int argc, char** argv) {
    kelba::Aplicacion app(argc, argv);
    kelba::staff::Registrar();
    kelba::students::Registrar();
    kelba::studio::Registrar();
    kelba::tuition::Registrar();
    kelba::lifecycle::Registrar();
    kelba::receipts::Registrar();
    kelba::cuts::Registrar();
    kelba::grades::Registrar();
    kelba::sep::Registrar();
    kelba::cardex::Registrar();
    kelba::groups::Registrar();
    kelba::products::Registrar();
    kelba::debtors::Registrar();
    kelba::sep_earlier::Registrar();
    // Last: its hook opens the console once the login succeeds.
    kelba::consolas::Registrar();
    return app.correr();
}
