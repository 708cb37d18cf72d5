#include "server/demo.h"

namespace kelba::server {

void cargarDemo(db::Connection& c, const QDate& hoy) {
    db::Transaction tx(c);
    cargarDemoConfig(c, hoy);
    cargarDemoStaff(c, hoy);
    cargarDemoStudents(c, hoy);
    cargarDemoStudio(c, hoy);
    cargarDemoGroups(c, hoy);
    cargarDemoProducts(c, hoy);
    tx.commit();
}

}  // namespace kelba::server
