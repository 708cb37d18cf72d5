#pragma once
// The record window's save of a new student with his first payment: the
// look-ups, the campus lock, the first-payment dialog and the write of
// alta_primer_pago.h, with the operator's messages.
#include "students/alta_alumno.h"

class QWidget;

namespace kelba::tuition {

// The save the record window calls for a new student (registered with
// students::setGuardarAlumnoNuevo by RegistrarAltaConPrimerPago).
students::ResultadoAlta GuardarAlumnoConPrimerPago(QWidget* ventana, const students::DatosAlumnoNuevo& d);
void RegistrarAltaConPrimerPago();

}  // namespace kelba::tuition
