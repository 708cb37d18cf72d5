#pragma once

namespace kelba::products {

// The products and manuals subsystem's one registration: the windows the
// administrative console opens by name.
void Registrar();

}  // namespace kelba::products
