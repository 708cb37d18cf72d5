#include "server/schema_parts.h"

namespace kelba::server {

SchemaPart schemaStudents() {
    SchemaPart p;
    p.name = QStringLiteral("students");
    return p;
}

}  // namespace kelba::server
