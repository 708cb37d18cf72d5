#pragma once
// The SEP justification receipt, drawn on the 35-column frame with whole
// rows, base size 8 and the body's face kept to the footer. Drawing only:
// the save draws it inside its transaction and the window sends it after the
// commit.
#include "cashier/recibo35.h"
#include "core/money.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace kelba::sep {

struct ReciboJustificacionSEP {
    qint64 folio = 0;
    QString credencial;      // as the box shows it
    QString nombre;          // as the window shows it
    int numCobro = 1;
    QString area;            // "com", "ing", "est"
    QString concepto;        // as typed
    QString horario;
    Money importe;           // whole pesos
    QDate fecha;             // working date
    QString operador;
};
void dibujarReciboJustificacionSEP(print::Printer& p, const LineasRazon& razon, const ReciboJustificacionSEP& r);

// The concept's rows: line breaks printed as blanks, trimmed, in pieces of
// 36 characters (the last may be shorter).
QStringList PiezasConcepto(const QString& concepto);

}  // namespace kelba::sep
