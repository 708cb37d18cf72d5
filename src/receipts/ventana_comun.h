#pragma once
// The controls the receipt windows share: the credential and folio boxes, a
// receipt's value, rows of captioned controls.
#include <QList>
#include <QPair>
#include <QString>

class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace kelba::receipts {

// The credential box: nine positions "######*##" (six digits or blanks, one
// position that takes any character, two digits or blanks).
void MascaraCredencial(QLineEdit* caja);

// A sunken label that shows one value of the receipt found.
QLabel* DatoRecibo(QWidget* padre, const char* nombre);

// Rows of a caption beside the control that shows or takes its value, as a
// two-column grid for the window `padre`.
QGridLayout* FilasEtiquetadas(QWidget* padre, const QList<QPair<QString, QWidget*>>& filas);
// The same inside a framed group (the controls are made with the group as
// their parent).
void FilasDelMarco(QGroupBox* marco, const QList<QPair<QString, QWidget*>>& filas);

// The folio box of the receipt windows: up to ten digits, right-aligned.
QLineEdit* CajaFolio(QWidget* padre, const char* nombre);

}  // namespace kelba::receipts
