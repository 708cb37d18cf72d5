#pragma once
// The keys of the year, week and month boxes that every period window
// (the cuts, the week reports) shares, so they all answer a key the same way.
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace kelba {

// Digits, Enter and Backspace pass; any other key becomes the bell (7).
// Backspace runs `alBorrar` (the window forgets the period it showed).
// True on Enter.
bool TeclaDeCajaPeriodo(int& KeyAscii, const std::function<void()>& alBorrar);
// The same where the window shows its period in two labels: Backspace clears
// them and takes "Ver Reporte" away.
bool TeclaDeCajaPeriodo(int& KeyAscii, QLabel* inicio, QLabel* fin, QPushButton* verReporte);

// Makes `anio` a period window's year box: four characters at most once the
// blanks around what is typed or pasted are taken off, so " 2012" reads
// "2012" (a plain length limit would cut it to " 201").
void CajaDeAnio(QLineEdit* anio);

// Enter in the year box: a year the boxes accept moves on to `siguiente`;
// anything else says "introduce un año valido a consultar" and keeps the
// focus in the year box.
void EnterEnAnio(QLineEdit* anio, QWidget* siguiente);

// An arrow button beside a year or week box: the box's number plus `paso`
// (an empty box counts as 0), without bounds. A number longer than the box
// holds leaves the box as it was: cut to its length, 100 would show as 10,
// and the week shown would not be the week looked up and reported.
// False when the box did not change.
bool PasoCajaPeriodo(QLineEdit* caja, int paso);

}  // namespace kelba
