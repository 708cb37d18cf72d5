#pragma once
// Small pieces the receipt windows share.
#include "platform/db/db.h"

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace kelba::receipts {

// The student's surnames and names joined by single blanks, as the receipt
// windows show them; empty when the credential has no student row.
QString NombreAlumno(db::Connection& c, const QString& credencial);
// The same from the current row of a result that joined `alumnos` (its
// bdapat, bdamat and bdnomb); empty when the join found no student.
QString NombreAlumno(const db::Recordset& r);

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

// A folio typed in a digits-only box; nullopt when empty or too large.
std::optional<qint64> FolioDeTexto(const QString& texto);

}  // namespace kelba::receipts
