#include "server/schema_parts.h"

namespace kelba::server {

SchemaPart schemaStaff() {
    SchemaPart p;
    p.name = QStringLiteral("staff");
    return p;
}

}  // namespace kelba::server
