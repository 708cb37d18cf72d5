#pragma once
// The words the one call says of a save, as the test's station hears them:
// they name the place of its books by the database of its program
// connection (cnConexion), "el servidor" on PostgreSQL and "la base de
// datos" on SQLite (dudas::SegunLaBase).
#include "session/dataaccess.h"
#include "session/textos_duda.h"

#include <QString>
#include <QStringList>

namespace kelba::test {

inline QString Dicho(const QString& palabras) { return dudas::SegunLaBase(cnConexion, palabras); }
inline QStringList Dichos(QStringList palabras) {
    for (QString& p : palabras) p = Dicho(p);
    return palabras;
}

}  // namespace kelba::test
