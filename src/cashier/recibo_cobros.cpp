#include "cashier/recibo_cobros.h"

#include "cashier/codigos.h"

namespace kelba::cashier {

namespace {
QString columna(const QString& alias, const char* nombre) {
    return alias.isEmpty() ? QString::fromLatin1(nombre) : alias + QLatin1Char('.') + QLatin1String(nombre);
}
}  // namespace

ClaseRecibo ClaseDeCodigo(const QString& bdcome) {
    const QString k = bdcome.trimmed().toUpper();
    return k == codigo::CPCI || k == codigo::CANCCPCI ? ClaseRecibo::PrimerPago : ClaseRecibo::Colegiatura;
}

QString sqlClaseRecibo(ClaseRecibo clase, const QString& alias) {
    // The codes are the kit's own constants, never a typed value.
    const QString primerPago = QStringLiteral("('%1', '%2')").arg(codigo::CPCI, codigo::CANCCPCI);
    if (clase == ClaseRecibo::PrimerPago) return columna(alias, "bdcome") + QStringLiteral(" IN ") + primerPago;
    // A row without a code is no first payment's, as ClaseDeCodigo says.
    return QStringLiteral("COALESCE(%1, '') NOT IN ").arg(columna(alias, "bdcome")) + primerPago;
}

db::Statement CondicionRecibo(const ReciboCobros& r, const QString& alias) {
    db::Statement s{columna(alias, "bdplan") + QStringLiteral(" = ? AND ") + columna(alias, "bdfoli") +
                        QStringLiteral(" = ?"),
                    {r.plantel, r.folio}};
    if (r.tipoFolio) {
        s.sql += QStringLiteral(" AND ") + columna(alias, "bdtipo") + QStringLiteral(" = ?");
        s.params << *r.tipoFolio;
    }
    s.sql += QStringLiteral(" AND ") + sqlClaseRecibo(r.clase, alias);
    return s;
}

}  // namespace kelba::cashier
