#include "server/schema_parts.h"

namespace kelba::server {

// Building order: that of server/schema_parts.inc.
QList<SchemaPart> allSchemaParts() {
    return {
#define KELBA_PARTE_ESQUEMA(parte) parte(),
#include "server/schema_parts.inc"
#undef KELBA_PARTE_ESQUEMA
    };
}

}  // namespace kelba::server
