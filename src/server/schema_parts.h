#pragma once
// One function per schema part; each lives in its own schema_*.cpp file and
// has its line in server/schema_parts.inc, the parts' one list.
#include "server/schema.h"

namespace kelba::server {
#define KELBA_PARTE_ESQUEMA(parte) SchemaPart parte();
#include "server/schema_parts.inc"
#undef KELBA_PARTE_ESQUEMA
}  // namespace kelba::server
