#pragma once
// The NULL columns of a row, by name in lower case and sorted: a writer's
// row compared whole on what it left NULL, on both backends (a text read back
// cannot tell NULL from an empty text).
#include "platform/db/db.h"

#include <QStringList>

namespace kelba::test {

inline QStringList ColumnasNulas(const db::Recordset& fila) {
    QStringList nulas;
    for (int i = 0; i < fila.fieldCount(); ++i)
        if (fila.isNull(fila.fieldName(i))) nulas << fila.fieldName(i).toLower();
    nulas.sort();
    return nulas;
}

}  // namespace kelba::test
