#include "receipts/eleccion_recibo.h"

#include "cashier/codigos.h"
#include "receipts/reimpresion.h"

#include <algorithm>

namespace kelba::receipts {

namespace {
// The concept of a code as the cuts name it, so that the operator reads the
// receipt as the day's cut lists it.
QString conceptoDeCodigo(const QString& bdcome) {
    namespace codigo = cashier::codigo;
    const QString k = bdcome.trimmed().toUpper();
    if (k == codigo::C) return QStringLiteral("COLEGIATURA");
    if (k == codigo::CRA) return QStringLiteral("COLEGIATURA DE REINGRESO");
    if (k == codigo::CPCI) return QStringLiteral("INSCRIPCION Y PRIMERA COLEGIATURA");
    if (k == codigo::ABOC) return QStringLiteral("ABONO A COLEGIATURA");
    if (k == codigo::AVAC) return QStringLiteral("ABONO A VACACIONES");
    if (k == codigo::JUSTIF) return QStringLiteral("SEMANA JUSTIFICADA");
    if (k == codigo::CANCEL) return QStringLiteral("COLEGIATURA CANCELADA");
    if (k == codigo::CANCCPCI) return QStringLiteral("INSCRIPCION CANCELADA");
    return k;
}
}  // namespace

ReciboNoElegido::ReciboNoElegido(qint64 folio)
    : Negativa(QStringLiteral("El folio %1 corresponde a varios recibos y no se eligió ninguno; no se hizo nada.")
                   .arg(folio)) {}

int ElegirUno(qint64 folio, const QList<OpcionRecibo>& opciones, const ElegirRecibo& elegir) {
    if (opciones.size() == 1) return 0;
    const std::optional<int> elegida = elegir && opciones.size() > 1 ? elegir(folio, opciones) : std::nullopt;
    if (!elegida || *elegida < 0 || *elegida >= opciones.size()) throw ReciboNoElegido(folio);
    return *elegida;
}

QString TextoPagado(const QString& bdcome, QList<SemanaPagada> semanas) {
    std::sort(semanas.begin(), semanas.end(), [](const SemanaPagada& a, const SemanaPagada& b) {
        return a.anio != b.anio ? a.anio < b.anio : a.semana < b.semana;
    });
    const QString concepto = conceptoDeCodigo(bdcome);
    return semanas.isEmpty() ? concepto : concepto + QLatin1Char(' ') + DetalleSemanas(semanas);
}

}  // namespace kelba::receipts
