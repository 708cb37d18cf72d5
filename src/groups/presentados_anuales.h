#pragma once
// The annual presentados export: one of six server views, "v_Presentados"
// followed by a grouping word and a role word, read for an annual start (a
// year) after the role's server procedure, and written to a workbook through
// ExportXL.
#include "platform/db/db.h"
#include "widgets/exportar_xl.h"

#include <QStringList>

namespace kelba::groups {

// "xcarrerayplantel", "3carreras", "3carrerasyplantel".
enum class AgrupacionAnual { XCarreraYPlantel, TresCarreras, TresCarrerasYPlantel };
// The adviser's word is empty; the coordinator's "Coordinador".
enum class RolAnual { Asesor, Coordinador };

QString PalabraAgrupacion(AgrupacionAnual g);
QString PalabraRol(RolAnual r);
// "v_Presentados" + grouping word + role word: one of the six views, never
// a name built from anything else.
QString VistaAnual(AgrupacionAnual g, RolAnual r);
// "SP_RPANUAL" + role word.
QString ProcedimientoAnual(RolAnual r);

// The annual starts, the latest first (every campus's).
QStringList IniciosAnuales(db::Connection& c);
// The export of the window: the step opens and closes the connection, runs
// the role's procedure first, reads the view's rows of the start, and
// proposes the grouping and role words as the file's name.
PasoExportXL PasoExportacionAnual(AgrupacionAnual g, RolAnual r, const QString& inicio);

// SP_RPANUAL and SP_RPANUALCoordinador: the views count the presentados
// themselves, so there is nothing to prepare; the window still runs them first.
void RegistrarProcedimientosAnuales();

QStringList SentenciasPresentadosAnuales();

}  // namespace kelba::groups
