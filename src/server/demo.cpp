#include "server/demo.h"

#include "server/schema.h"

namespace kelba::server {

void cargarDemo(db::Connection& c, const QDate& hoy) {
    db::Transaction tx(c);
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM parametros")).toInt() == 0)
        c.exec(QStringLiteral("INSERT INTO parametros (id, bdversQTA, bdverstestQTA, bdavisoversQTA, bdavisovers, bdsemb, bdcole, bdInscripcion) "
                              "VALUES (1, 1.08, 1.08, '', '', 3, 250, 500)"));
    tx.commit();
    (void)hoy;
}

}  // namespace kelba::server
