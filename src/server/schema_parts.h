#pragma once
// One function per schema part; each lives in its own schema_*.cpp file.
#include "server/schema.h"

namespace kelba::server {
SchemaPart schemaConfig();   // configuration, calendars, catalogues, folios, locks
}  // namespace kelba::server
