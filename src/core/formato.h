#pragma once
// Rounding and the written forms of dates and amounts that windows, receipts
// and reports share. Day and month names are Spanish (Mexico) from a fixed
// table, whatever the host's locale says.
#include <QDate>
#include <QString>

#include "core/money.h"

namespace kelba {

// Whole pesos from centavos, halves to the even neighbour: 250 -> 2, 350 -> 4.
qint64 pesosRedondeados(qint64 centavos);
// valor rounded to `decimales` places, halves to the even neighbour.
double redondearPar(double valor, int decimales = 0);

// "lunes" ... "domingo"; "lun" ... "dom".
QString nombreDia(const QDate& fecha);
QString nombreDiaCorto(const QDate& fecha);
// mes 1..12: "enero" ... "diciembre"; "ene" ... "dic". Empty outside 1..12.
QString nombreMes(int mes);
QString nombreMesCorto(int mes);

// A date written with the patterns the windows use: "dddd" weekday name,
// "ddd" its short form, "dd"/"d" the day with/without a leading zero, "mmmm"
// month name, "mmm" its short form, "mm"/"m" the month number, "yyyy"/"yy" the
// year. Any other character is copied. Example: "dddd, dd-mmmm-yyyy" gives
// "lunes, 04-marzo-2013". A null date gives an empty text.
QString formatoFecha(const QDate& fecha, const QString& patron);

}  // namespace kelba
