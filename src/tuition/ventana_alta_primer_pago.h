#pragma once
// The record window's save of a new student with his first payment: the
// window's part of it, the first-payment dialog and the messages, around the
// save's steps (AltaConPrimerPago, alta_primer_pago.h), whose refusals it
// shows as they are.
#include "students/alta_alumno.h"

class QWidget;

namespace kelba::tuition {

// The save the record window calls for a new student (registered with
// students::setGuardarAlumnoNuevo by RegistrarAltaConPrimerPago).
students::ResultadoAlta GuardarAlumnoConPrimerPago(QWidget* ventana, const students::DatosAlumnoNuevo& d);
void RegistrarAltaConPrimerPago();

}  // namespace kelba::tuition
