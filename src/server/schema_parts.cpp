#include "server/schema_parts.h"

namespace kelba::server {

// Building order: a later part may read the tables of an earlier one.
QList<SchemaPart> allSchemaParts() {
    return {
        schemaConfig(),
        schemaStaff(),
        schemaTimeClock(),
        schemaListas(),
        schemaStudents(),
        schemaTuition(),
        schemaStudio(),
        schemaGroups(),
        schemaReceipts(),
        schemaLifecycle(),
        schemaCuts(),
        schemaGrades(),
        schemaSep(),
    };
}

}  // namespace kelba::server
