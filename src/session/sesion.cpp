/*
 * Keeps the one session record as a function-local static, created at first use.
 */
#include "session/sesion.h"

namespace kelba {
Sesion& sesion() {
    static Sesion s;
    return s;
}
}  // namespace kelba
