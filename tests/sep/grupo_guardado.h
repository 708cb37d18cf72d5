#pragma once
// A SEP group as a rewrite leaves it, written straight into `tmpgensep` for
// the tests: the students on the first lines, numbered from `primero`, with
// `datos` (dates, schedule) on each of their lines; blank lines up to 25.
#include "sep/grupos_sep.h"
#include "support/escuela.h"

namespace kelba::test {

inline void GrupoGuardado(db::Connection& c, int plantel, int espe, const QString& nombre, const QStringList& creds,
                          const QString& primero, const Columnas& datos) {
    const int s = primero.right(4).toInt();
    for (int i = 1; i <= sep::kLineasGrupoSEP; ++i) {
        Columnas col{{QStringLiteral("idsep"), i},
                     {QStringLiteral("bdplan"), plantel},
                     {QStringLiteral("bdgrup"), nombre},
                     {QStringLiteral("bdespe"), espe}};
        if (i <= creds.size())
            col << qMakePair(QStringLiteral("bdcred"), QVariant(creds[i - 1]))
                << qMakePair(QStringLiteral("bdcont"),
                             QVariant(primero.left(9) + QStringLiteral("%1").arg(s + i - 1, 4, 10, QLatin1Char('0'))))
                << datos;
        insertar(c, QStringLiteral("tmpgensep"), col);
    }
}

}  // namespace kelba::test
