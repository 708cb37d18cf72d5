#pragma once

namespace kelba::sep_earlier {
// Registers the earlier SEP cashier windows by name.
void Registrar();
}  // namespace kelba::sep_earlier
