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
        schemaReceipts(),
        schemaLifecycle(),
        schemaCuts(),
        // Its presentados registers rebuild the maintenance's first ones, and
        // its follow-up views read the beauty budget history of the cuts.
        schemaGroups(),
        schemaGrades(),
        schemaSep(),
        schemaProducts(),
        schemaDebtors(),
        schemaConsoles(),
    };
}

}  // namespace kelba::server
