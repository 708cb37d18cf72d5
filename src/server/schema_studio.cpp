#include "server/schema_parts.h"

namespace kelba::server {

SchemaPart schemaStudio() {
    SchemaPart p;
    p.name = QStringLiteral("studio");
    return p;
}

}  // namespace kelba::server
