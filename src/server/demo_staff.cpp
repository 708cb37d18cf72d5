#include "server/demo.h"

namespace kelba::server {

void cargarDemoStaff(db::Connection& c, const QDate& hoy) {
    (void)c;
    (void)hoy;
}

}  // namespace kelba::server
