#pragma once
// The debtors subsystem's windows, registered by name for the consoles: the
// group debtor lists, the debt statement, the laboratory pass, the free ID
// cards, and the week reports (the debtors' and the student reports), each of
// these a descriptor of the shared week-report window.
#include "widgets/ventana_reporte_semana.h"

namespace kelba::debtors {

// The week reports of justifications, SEP collections, graduations, drops,
// re-enrolments, registrations and the general debtors by programme.
QList<DescriptorReporteSemana> DescriptoresSemana();
// One of them by window name (tests, the registrations' export).
DescriptorReporteSemana DescriptorSemana(const QString& ventana);

void RegistrarVentanasDeudores();

}  // namespace kelba::debtors
