#include "server/schema_parts.h"

namespace kelba::server {

SchemaPart schemaHuellas() {
    SchemaPart p;
    p.name = QStringLiteral("huellas");
    // The marks that saves leave with their commit (db::CommitTrace): a key
    // made on the workstation, so that the look after a lost answer finds
    // that save's work and no other's; `valor` keeps a value of the commit's
    // own flight (its folio); `fecha` lets old marks be pruned.
    p.steps.push_back({1, [](db::Connection& c) {
        c.exec(QStringLiteral("CREATE TABLE huellas_grabacion (\n"
                              "  clave VARCHAR(40) NOT NULL PRIMARY KEY,\n"
                              "  valor BIGINT,\n"
                              "  fecha DATE NOT NULL DEFAULT CURRENT_DATE)"));
        c.exec(QStringLiteral("CREATE INDEX ix_huellas_grabacion_fecha ON huellas_grabacion (fecha)"));
    }});
    return p;
}

}  // namespace kelba::server
