#pragma once
// Pieces the studio windows share: the session strip at the top of a window
// and the length limit of a multi-line concept box.
class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
class QWidget;

namespace kelba {

// "Usuario:", "Fecha:" and "Semana Actual:" with the three labels that show
// the operator, the session date ("dddd, dd-mmmm-yy") and the school week.
QHBoxLayout* CabeceraSesion(QWidget* padre, QLabel* usuario, QLabel* fecha, QLabel* semana);
void LlenarCabeceraSesion(QLabel* usuario, QLabel* fecha, QLabel* semana);

// Keeps the box to at most `maximo` characters, line breaks included.
void LimitarTexto(QPlainTextEdit* caja, int maximo);

}  // namespace kelba
