#pragma once
// The directors' weekly student reports, each a descriptor of the shared
// week-report window: the generic window and its year twin, the general
// situation, the general reports by programme, the cancellations and the six
// fixed windows of student movements.
#include "widgets/ventana_reporte_semana.h"

namespace kelba::debtors {

QList<DescriptorReporteSemana> DescriptoresReportesAlumnos();
// One of them by window name (tests).
DescriptorReporteSemana DescriptorReporteAlumnos(const QString& ventana);

}  // namespace kelba::debtors
