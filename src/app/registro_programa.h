#pragma once
// Every subsystem's registration, in the order of building: the windows,
// server procedures, hooks and kinds of money save the program knows. The
// program runs it at its start, and the tests hold what they check against
// the registry it builds. A new subsystem adds its line here.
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
#include "staff/registro.h"
#include "students/registro.h"
#include "studio/registro.h"
#include "tuition/registro.h"

namespace kelba::app {

inline void RegistrarPrograma() {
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
}

}  // namespace kelba::app
