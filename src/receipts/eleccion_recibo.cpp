/*
 * Settles a look-up on one receipt when a folio names several, and words what tells them apart.
 * ElegirUno asks the callback only when there are two or more options. TextoSemanas orders the
 * weeks before DetalleSemanas words them, and TextoSerie names a counter column as the operator
 * reads it.
 */
#include "receipts/eleccion_recibo.h"

#include "receipts/reimpresion.h"

#include <QRegularExpression>
#include <algorithm>

namespace kelba::receipts {

ReciboNoElegido::ReciboNoElegido(qint64 folio)
    : Negativa(QStringLiteral("El folio %1 corresponde a varios recibos y no se eligió ninguno; no se hizo nada.")
                   .arg(folio)) {}

int ElegirUno(qint64 folio, const QList<OpcionRecibo>& opciones, const ElegirRecibo& elegir) {
    // A single option is taken without asking the operator.
    if (opciones.size() == 1) return 0;
    const std::optional<int> elegida = elegir && opciones.size() > 1 ? elegir(folio, opciones) : std::nullopt;
    // An empty list, a missing callback, no choice or an index outside the list all throw. A
    // caller therefore only ever gets a valid position.
    if (!elegida || *elegida < 0 || *elegida >= opciones.size()) throw ReciboNoElegido(folio);
    return *elegida;
}

QString TextoSemanas(QList<SemanaPagada> semanas) {
    // The list arrives by value, so sorting changes only this copy. Year first, then week: 2024
    // week 52 comes before 2025 week 1.
    std::sort(semanas.begin(), semanas.end(), [](const SemanaPagada& a, const SemanaPagada& b) {
        return a.anio != b.anio ? a.anio < b.anio : a.semana < b.semana;
    });
    return DetalleSemanas(semanas);
}

QString TextoSerie(const QString& serie) {
    const QString s = serie.trimmed();
    if (s.isEmpty()) return QStringLiteral("Sin serie");
    if (s.compare(QLatin1String("folioIns"), Qt::CaseInsensitive) == 0) return QStringLiteral("Inscripciones");
    // Compiled once for all calls. "bdfoli1" becomes "Tipo de folio 1"; any other name is returned
    // trimmed as it stands.
    static const QRegularExpression tipo(QStringLiteral("^bdfoli(\\d+)$"), QRegularExpression::CaseInsensitiveOption);
    if (const QRegularExpressionMatch m = tipo.match(s); m.hasMatch())
        return QStringLiteral("Tipo de folio ") + m.captured(1);
    return s;
}

}  // namespace kelba::receipts
