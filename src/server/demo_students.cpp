#include "server/demo.h"

namespace kelba::server {

void cargarDemoStudents(db::Connection& c, const QDate& hoy) {
    (void)c;
    (void)hoy;
}

}  // namespace kelba::server
