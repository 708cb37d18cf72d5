/*
 * Builds the SQL tests of an invoice mark as fixed two-code IN lists over the caller's column, and
 * gives the report engine the registration pair under the name its definitions use.
 */
#include "server/marca_factura.h"

namespace kelba::server::factura {

namespace {
QString enLista(const QString& columna, Marca a, Marca b) {
    return QStringLiteral("%1 IN (%2, %3)").arg(columna).arg(int(a)).arg(int(b));
}
}  // namespace

QString sqlEsRegistro(const QString& columna) { return enLista(columna, Registro, RegistroFacturada); }

QString sqlFacturada(const QString& columna) { return enLista(columna, Facturada, RegistroFacturada); }

// With column bdfact this yields CASE WHEN bdfact IN (2, 102) THEN 102 ELSE 100 END; a Null mark
// fails the test and takes 100.
QString sqlAlFacturar(const QString& columna) {
    return QStringLiteral("CASE WHEN %1 THEN %2 ELSE %3 END")
        .arg(sqlEsRegistro(columna))
        .arg(int(RegistroFacturada))
        .arg(int(Facturada));
}

void agregarConjuntosParaReportes(report::CodeSets& conjuntos) {
    conjuntos.insert(QStringLiteral("factura.kRegistro"), {int(Registro), int(RegistroFacturada)});
}

}  // namespace kelba::server::factura
