#pragma once
// Students whose names the name forms treat apart (padding, a blank or
// missing surname, a missing given name, accents), written as `alumnos`
// rows: the name tests of the student store and of the schema's views read
// the same ones.
#include "platform/db/db.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace kelba::test {

struct NombrePrueba {
    QString cred;
    QVariant paterno, materno, nombre;  // a Null one is stored Null
};
const QList<NombrePrueba>& nombresDePrueba();
// Their `alumnos` rows (credential and the three names).
void alumnosConNombres(db::Connection& c);

}  // namespace kelba::test
