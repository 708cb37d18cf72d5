#pragma once

namespace kelba::sep {

// The SEP subsystem's one registration: the windows the consoles open by name.
void Registrar();

}  // namespace kelba::sep
