#include "support/grabacion_directa.h"

namespace kelba::db {
// The layer's own tests' key to a money save's transaction (save.h).
SaveKey keyOfTheLayerTests() { return SaveKey(); }
}  // namespace kelba::db
