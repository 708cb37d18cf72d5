#pragma once
// The campus logos of the `reportes` folder: one per campus, named "logo"
// and the first four characters of the campus name (`logoINST.bmp`), and
// `logo.bmp`, the one the reports draw: a copy of the session campus's that
// the administrative console and the campus switch put in place.
#include <QString>

class QDir;

namespace kelba {

// "logo" + the first four characters of `nombrePlantel` + ".bmp".
QString ArchivoLogoPlantel(const QString& nombrePlantel);
// The file `nombre` of `carpeta`, its letters in any case; empty when absent.
QString BuscarEnCarpeta(const QDir& carpeta, const QString& nombre);

}  // namespace kelba
