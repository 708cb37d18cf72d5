#pragma once
// The SEP payment receipt and its reprint, drawn on the 35-column frame with
// the lines of the student's campus. Drawing only: the caller owns the
// document and sends it after the payment is committed.
#include "cashier/recibo35.h"
#include "core/money.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace kelba::sep {

struct ReciboSEP {
    qint64 folio = 0;          // of the first row recorded
    QString credencial;        // as the box shows it
    QString nombre;            // the student's name, or the name typed for the payer
    Money colegiatura;         // printed in whole pesos
    QStringList lineasPago;
    QStringList lineasAdeudo;
    Money importe;             // whole pesos
    Money efectivo;
    Money cambio;
    QDate fecha;
    QString operador;
};
void dibujarReciboSEP(print::Printer& p, const LineasRazon& razon, const ReciboSEP& r);

// A copy of one past payment: its own folio, line and date, with the
// student's current debt line.
struct ReimpresionSEP {
    qint64 folio = 0;
    QString credencial;
    QString nombre;
    Money colegiatura;         // the student's tuition as looked up, printed "0.00"
    int numCobro = 0;
    QString area;              // the area code stored in the row
    Money importe;
    QString lineaAdeudo;
    QDate fecha;               // of the payment
    QDate fechaTrabajo;        // the working date: its text's length places the date line
    QString operador;          // who reprints
};
void dibujarReimpresionSEP(print::Printer& p, const LineasRazon& razon, const ReimpresionSEP& r);

}  // namespace kelba::sep
