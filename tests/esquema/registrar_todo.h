#pragma once
// Every subsystem's registration, as the program's start makes it.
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

namespace kelba::test {

inline void RegistrarTodo() {
    staff::Registrar();
    students::Registrar();
    studio::Registrar();
    tuition::Registrar();
    lifecycle::Registrar();
    receipts::Registrar();
    cuts::Registrar();
    grades::Registrar();
    sep::Registrar();
    cardex::Registrar();
    groups::Registrar();
    products::Registrar();
    debtors::Registrar();
    sep_earlier::Registrar();
    consolas::Registrar();
}

}  // namespace kelba::test
