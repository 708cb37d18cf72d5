#pragma once
// The documents the tuition windows print: the tuition receipt and the
// repeated-charge receipt (both on the 35-column frame), the commitment pass
// and the movement slip. Drawing only: each function draws into a document the
// caller owns and sends after its movement is committed.
#include "cashier/recibo35.h"
#include "core/iva.h"
#include "core/money.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace kelba::tuition {

// The movement slip's detail lines: 42 characters, or 40 (the receipt's are
// Recibo35::piezasDetalle).
QStringList PiezasDetalleMovimiento(const QString& detalle);

// `texto` preceded by blanks up to `ancho` characters; unchanged when not shorter.
QString AlinearDerecha(const QString& texto, int ancho);

// ---- the tuition receipt ------------------------------------------------------

struct ReciboColegiatura {
    qint64 folio = 0;
    int tipoFolio = 0;
    QString credencial;
    QString alumno;
    Money colegiatura;        // the weekly tuition, printed "400.00"
    QString semanas;          // the weeks box ("1" for an instalment)
    bool abono = false;
    Money abonos;             // instalments already paid for the week
    Money adeudoAnterior;     // debt before this instalment
    Money adeudoDespues;      // debt after it
    bool felicidades = false; // nothing owed after this charge, or paid in advance
    QString detalle;          // the detail text of the charge
    Money total;              // what the charge totals, IVA included
    TasaIva tasaIva;          // the rate of `iva` (the block splits at the whole percent)
    Money efectivo;           // the cash received; the change is worked out from it
    QDate fecha;
    QString operador;
};
void DibujarReciboColegiatura(print::Printer& p, const LineasRazon& razon, const ReciboColegiatura& r);

// ---- the commitment pass --------------------------------------------------------

struct PaseCompromiso {
    QString credencial;
    QString alumno;
    Money colegiatura;    // the weekly tuition, printed "400.00"
    QString titulo = QStringLiteral("Colegiaturas de Adeudo:");
    int adeudo = 0;       // weeks still owed after the charge
    QDate fecha;
};
void DibujarPaseCompromiso(print::Printer& p, const PaseCompromiso& pase);

// ---- the movement slip ----------------------------------------------------------

struct FormatoMovimiento {
    QString credencial;
    QString alumno;
    QString concepto = QStringLiteral("JUSTIFICACIONES");
    QDate fecha;
    QString horario;
    QString carrera;
    QString domicilio;
    QString ciudad;
    QString telefono;
    QString profesor;
    QString descripcion;
    // The block of the justified weeks and the closing note of a justification.
    bool justificacion = true;
    QString semanas;  // the weeks as typed
    QString detalle;
};
// Lines of at most 33 characters of "Descripción: " and the description,
// broken between words.
QStringList PiezasDescripcionMovimiento(const QString& descripcion);
void DibujarFormatoMovimiento(print::Printer& p, const LineasRazon& razon, const FormatoMovimiento& f);

// ---- the repeated-charge receipt ------------------------------------------------

struct ReciboCobroRepetido {
    qint64 folio = 0;
    int tipoFolio = 0;
    QString credencial;
    QString alumno;
    int semana = 0;
    int anio = 0;
    QString movimiento;  // "C" or "ABOC"
    Money importe;       // the amount charged, IVA included
    TasaIva tasaIva;     // the rate of `iva` (the block splits at the whole percent)
    QDate fecha;
    QString operador;
};
void DibujarReciboCobroRepetido(print::Printer& p, const LineasRazon& razon, const ReciboCobroRepetido& r);

}  // namespace kelba::tuition
