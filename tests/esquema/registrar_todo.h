#pragma once
// Every subsystem's registration, as the program's start makes it: the same function.
#include "app/registro_programa.h"

namespace kelba::test {

inline void RegistrarTodo() { app::RegistrarPrograma(); }

}  // namespace kelba::test
