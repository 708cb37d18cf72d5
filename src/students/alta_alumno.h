#pragma once
// A new student as the record window hands him to the save: what its boxes
// and lists show. The save itself records the student together with his first
// payment, which belongs to the tuition cashiers; the program registers it
// here (setGuardarAlumnoNuevo) so that the record window reaches it without
// depending on them.
#include "students/ficha_alumno.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace kelba::students {

// The shown names and texts of a new student: the same boxes as a
// modification (the credential unused: the save gives it; the tax data saved
// with him when typed), plus the dates and amounts only a new student enters.
struct DatosAlumnoNuevo : CambiosAlumno {
    QDate fechaAlta;         // fechalta, "Inicio de Clases"
    QDate fechaInscripcion;  // fechinscripcion
    QString registro;        // txtRegistro, the "Reporte" amount
    bool altaEscuela = false;  // chkTipoEsc, "Alta Tipo Escuela"
    // The record window that saves him (cashier::Obra::ventana): it tells the
    // verdict of his save left in doubt while it lives; 0, none.
    quint64 ventana = 0;
    // The record window's question of a student on the books with the same
    // names ("Ya existe este alumno …"), asked by the save once what a lost
    // answer left on the station is settled (his own enrolment found
    // recorded is said first, never asked about as a namesake), before the
    // campus lock and the cash: false, nothing is saved. Empty: not asked.
    std::function<bool()> preguntarNombre;
};

// What the save of a new student with his first payment leaves: the
// credential recorded, or nullopt when nothing was recorded (the reason has
// been shown); whether it was found recorded by an earlier save of the same
// student whose answer was lost (`yaGrabada`: the record goes on as after
// that save, with his credential when this run of the program saved him);
// and whether the campus lock it took could not be freed (the record window
// frees it when it closes).
struct ResultadoAlta {
    std::optional<QString> credencial;
    bool candadoSinLiberar = false;
    bool yaGrabada = false;
    bool grabado() const { return credencial.has_value() || yaGrabada; }
};
// The save settles first, on this workstation, what a lost answer of any
// money save left in doubt (cashier/grabar_obra.h).
using GuardarAlumnoNuevo = std::function<ResultadoAlta(QWidget* ventana, const DatosAlumnoNuevo& datos)>;
void setGuardarAlumnoNuevo(GuardarAlumnoNuevo guardar);
const GuardarAlumnoNuevo& guardarAlumnoNuevo();

// What the record window says while no save is registered.
inline const QString kAltaNoDisponible =
    QStringLiteral("El alta de alumnos nuevos con su primer pago no está disponible en esta versión del programa; "
                   "no se guardó nada.");

}  // namespace kelba::students
