#include "server/demo.h"

namespace kelba::server {

void cargarDemoConfig(db::Connection& c, const QDate& hoy) {
    (void)hoy;
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM parametros")).toInt() == 0)
        c.exec(QStringLiteral("INSERT INTO parametros (id, bdversQTA, bdverstestQTA, bdavisoversQTA, bdavisovers, bdsemb, bdcole, bdInscripcion) "
                              "VALUES (1, 1.08, 1.08, '', '', 3, 250, 500)"));
}

}  // namespace kelba::server
