#pragma once
// The validity dates of a student ID card, asked for in the date-range dialog.
#include "students/credencial_alumno.h"

class QWidget;

namespace kelba::students {

// Asks for the validity dates in frmEntreFechas (frame "--> Seleccione Fechas
// de Vigencia <--"); the dialog has no cancel and leaves datFechaIni and
// datFechaFin in the session.
VigenciaCredencial PedirVigenciaCredencial(QWidget* ventana);

}  // namespace kelba::students
