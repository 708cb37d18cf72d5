#include "server/schema_parts.h"

namespace kelba::server {

// debtors: the registrations ("altas") by the date they were entered into the
// system, every campus, as the registrations report exports them. The column
// names are quoted so that the workbook's headings are the same on both backends.
SchemaPart schemaDebtors() {
    SchemaPart p;
    p.name = QStringLiteral("debtors");
    p.steps.push_back({1, [](db::Connection& c) {
        ddl(c, QStringLiteral(R"(
CREATE VIEW V_ALUMNOSALTAINGRESO AS
  SELECT a.bdcred AS "Credencial", al.bdapat AS "Paterno", al.bdamat AS "Materno", al.bdnomb AS "Nombre",
         a.bdplan AS "Plantel", a.bdfsis AS "IngresoSistema", a.bdfalt AS "FechaAlta", a.bdfins AS "FechaInscripcion",
         a.bdases AS "Asesor", a.bdcole AS "Colegiatura", a.bdInscrip AS "Inscripcion", a.bdRegistro AS "Registro"
  FROM academia a LEFT JOIN alumnos al ON al.bdcred = a.bdcred
  WHERE a.bdfsis IS NOT NULL;
)"));
    }});
    return p;
}

}  // namespace kelba::server
