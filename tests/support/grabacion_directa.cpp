#include "support/grabacion_directa.h"

namespace kelba::db {
// The layer's own tests' key to a money save's transaction (save.h), made
// here alone: the program does not link this file.
class KeyOfTheLayerTests {
public:
    static const SaveKey& key() {
        static const SaveKey k(SaveKey::Kind::LayerTests);
        return k;
    }
};

const SaveKey& keyOfTheLayerTests() { return KeyOfTheLayerTests::key(); }
}  // namespace kelba::db
