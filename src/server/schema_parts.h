#pragma once
// One function per schema part; each lives in its own schema_*.cpp file.
#include "server/schema.h"

namespace kelba::server {
SchemaPart schemaConfig();    // configuration, calendars, catalogues, folios, locks (schema_config.cpp)
SchemaPart schemaStaff();     // personal, puestos, estados, ciudades, transfers, punches (schema_staff.cpp)
SchemaPart schemaTimeClock(); // asist2004per, the time-clock punches (schema_timeclock.cpp)
SchemaPart schemaListas();    // views behind the lookup lists: vHCom, vHIng, vHBeza, vModulosComputacion (schema_listas.cpp)
SchemaPart schemaStudents();  // alumnos, academia, rfc, PrimerPago (schema_students.cpp)
SchemaPart schemaTuition();   // cobros and the instalment views (schema_tuition.cpp)
SchemaPart schemaStudio();    // OtrosIngresos, OtrosIngresosSalon, cut selectors (schema_studio.cpp)
SchemaPart schemaReceipts();  // cancellation logs, the payment card's views (schema_receipts.cpp)
SchemaPart schemaLifecycle(); // balance, BalanceDetallado, course-start registers, student history tables, reingresos, bajas (schema_lifecycle.cpp)
SchemaPart schemaCuts();      // cut work tables, income views, fiscal days, beauty budget (schema_cuts.cpp)
SchemaPart schemaGroups();    // inicios, presentados, the annual export's and the start follow-up's views (schema_groups.cpp)
SchemaPart schemaGrades();    // the grade tables califica, calificaing, CalifBeza (schema_grades.cpp)
SchemaPart schemaSep();       // sep, the SEP fee payments (schema_sep.cpp)
SchemaPart schemaProducts();  // products and course manuals: stock, sales, receipts, hand-outs, deposits (schema_products.cpp)
SchemaPart schemaDebtors();   // V_ALUMNOSALTAINGRESO, the registrations export (schema_debtors.cpp)
SchemaPart schemaConsoles();  // V_LOADHMP, the group cashier console's beauty groups (schema_consoles.cpp)
}  // namespace kelba::server
