/*
 * Holds one fixed list of test students whose names differ by padding, doubled spaces, accents,
 * and blank or Null surnames and given names. It also writes each of them as an `alumnos` row
 * through `insertar`. The list is built on the first call, and every later caller gets that same
 * instance.
 */
#include "support/nombres_alumno.h"

#include "support/escuela.h"

namespace kelba::test {

const QList<NombrePrueba>& nombresDePrueba() {
    // A null QVariant of QString type. It stands for a missing name, which is kept apart from the
    // blank and space-only strings in other rows.
    static const QVariant nulo(QMetaType::fromType<QString>());
    static const QList<NombrePrueba> l{
        {QStringLiteral("250101A01"), QStringLiteral("PÉREZ"), QStringLiteral("LÓPEZ"), QStringLiteral("JUAN JOSÉ")},
        {QStringLiteral("250101A02"), QStringLiteral(" PEREZ "), QStringLiteral("  LOPEZ"), QStringLiteral("JUAN  ")},
        {QStringLiteral("250101A03"), QStringLiteral("PEREZ"), nulo, QStringLiteral("JUAN")},
        {QStringLiteral("250101A04"), QStringLiteral("PEREZ"), QStringLiteral("   "), QStringLiteral("JUAN")},
        {QStringLiteral("250101A05"), nulo, QStringLiteral("LOPEZ"), nulo},
        {QStringLiteral("250101A06"), nulo, nulo, nulo},
        {QStringLiteral("250101A07"), QStringLiteral(""), QStringLiteral(" "), QStringLiteral("ANA")},
        {QStringLiteral("250101A08"), QStringLiteral("DE LA CRUZ "), QStringLiteral("DEL  RIO"), QStringLiteral(" ANA")},
    };
    return l;
}

void alumnosConNombres(db::Connection& c) {
    for (const NombrePrueba& n : nombresDePrueba())
        insertar(c, QStringLiteral("alumnos"),
                 {{QStringLiteral("bdcred"), n.cred},
                  {QStringLiteral("bdapat"), n.paterno},
                  {QStringLiteral("bdamat"), n.materno},
                  {QStringLiteral("bdnomb"), n.nombre}});
}

}  // namespace kelba::test
