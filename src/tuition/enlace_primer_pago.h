#pragma once
// Where the tuition cashier hands a student to the first-payment and
// instalment dialog: the dialog registers itself here, so that the cashier
// needs nothing of it but these values.
#include "core/money.h"

#include <QString>
#include <functional>

class QWidget;

namespace kelba::tuition {

// A student whose first payment (enrolment fee and first tuition) is still owed.
struct SolicitudPrimerPago {
    QString alumno;        // the name as the cashier shows it
    Money inscripcion;     // the enrolment fee
    Money colegiatura;     // the weekly tuition
    QString credencial;
    qint64 idPrimerPago = 0;  // the obligation's key
    int anio = 0;          // year and week the payment is recorded under
    int semana = 0;
    bool comit = true;     // the dialog commits each payment itself
    bool tiRP = false;     // the main row takes its folio from folioIns
    int abonoColeg = 0;    // 0: first payment
};
using DialogoPrimerPago = std::function<void(QWidget* padre, const SolicitudPrimerPago&)>;

// An instalment towards one week's tuition (modo 1, "ABOC") or one vacation
// week's (modo 2, "AVAC"). The dialog writes nothing: it hands the amounts back.
struct SolicitudAbono {
    QString alumno;
    Money inscripcion;
    Money colegiatura;     // the tuition of that kind
    QString credencial;
    int modo = 1;
};
struct RespuestaAbono {
    enum class Fin {
        Aceptado,   // the amounts below hold
        Cancelado,  // the operator cancelled
        SinAdeudo,  // nothing was owed: the dialog closed at once
    };
    Fin fin = Fin::Cancelado;
    Money cubierto;        // instalments already paid towards the week
    Money adeudoAnterior;  // debt before this instalment
    Money importe;         // the amount paid now
    Money efectivo;        // cash received
    Money adeudoDespues;   // debt after it
};
using DialogoAbono = std::function<RespuestaAbono(QWidget* padre, const SolicitudAbono&)>;

// The dialog registers its two uses; an empty function removes one.
void registrarDialogoPrimerPago(DialogoPrimerPago d);
void registrarDialogoAbono(DialogoAbono d);
const DialogoPrimerPago& dialogoPrimerPago();
const DialogoAbono& dialogoAbono();

}  // namespace kelba::tuition
