#pragma once
// The receipt of one half of the SEP fee, on the 35-column frame in whole
// rows: the campus header, the folio, credential, name and concept, the
// totals without tax, the amount in words and the campus footer. The halves
// of one click follow each other down one page. Drawing only: the caller owns
// the document and sends it after the commit.
#include "cashier/recibo35.h"
#include "core/money.h"

#include <QDate>
#include <QList>
#include <QString>

namespace kelba::sep_earlier {

struct ReciboMitad {
    qint64 folio = 0;
    QString credencial;
    QString nombre;      // given names first
    QString concepto;    // as stored, trailing blanks included
    Money importe;       // whole pesos
    QDate fecha;         // working date
    QString operador;    // printed after ln17
};
// Draws the receipt from row `fila`; returns the row the next receipt starts
// on (33 rows further with every line present).
double dibujarReciboMitad(print::Printer& p, const LineasRazon& razon, const ReciboMitad& r, double fila = 0);
// The receipts of one charge down one page, from the top: one document named
// after every folio it holds ("recibo SEP por mitades folios 7 8 250101A01").
void dibujarRecibosMitades(print::Printer& p, const LineasRazon& razon, const QList<ReciboMitad>& recibos);

}  // namespace kelba::sep_earlier
