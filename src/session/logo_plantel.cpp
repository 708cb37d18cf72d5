/*
 * Builds a campus logo's file name and finds a file in a folder, first by its exact name, then
 * ignoring case.
 */
#include "session/logo_plantel.h"

#include <QDir>
#include <QFileInfo>

namespace kelba {

QString ArchivoLogoPlantel(const QString& nombrePlantel) {
    // A shorter name is taken whole: "AB" gives "logoAB.bmp".
    return QStringLiteral("logo") + nombrePlantel.left(4).trimmed() + QStringLiteral(".bmp");
}

QString BuscarEnCarpeta(const QDir& carpeta, const QString& nombre) {
    if (QFileInfo(carpeta.filePath(nombre)).isFile()) return carpeta.filePath(nombre);
    const QStringList todos = carpeta.entryList(QDir::Files);
    for (const QString& f : todos)
        if (f.compare(nombre, Qt::CaseInsensitive) == 0) return carpeta.filePath(f);
    return {};
}

}  // namespace kelba
