#include "cashier/efectivo.h"

#include "core/limites.h"

namespace kelba::cashier {

namespace {
// The most digits a whole number keeps; beyond them it is only known as too large.
constexpr int kCifrasConocidas = 15;
}  // namespace

std::optional<Money> ImporteTecleado(const QString& texto, Captura captura, Vacio vacio) {
    QString t = texto.trimmed();
    if (t.isEmpty()) return vacio == Vacio::Cero ? std::optional<Money>(Money()) : std::nullopt;
    if (captura == Captura::Importe) {
        // A third decimal or a figure no column holds is refused, never rounded or cut to fit.
        if (DefectoImporteTecleado(QString(), t)) return std::nullopt;
        const std::optional<Money> m = Money::parse(t);
        if (!m || *m < Money()) return std::nullopt;
        return m;
    }
    for (QChar ch : t)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return std::nullopt;
    while (t.size() > 1 && t.front() == QLatin1Char('0')) t.remove(0, 1);
    if (t.size() > kCifrasConocidas) t = QString(kCifrasConocidas, QLatin1Char('9'));
    return Money::pesos(t.toLongLong());
}

Money Cambio(Money efectivo, Money total) { return efectivo > total ? efectivo - total : Money(); }

RevisionEfectivo RevisarEfectivo(const QString& texto, Money total, int cifras) {
    RevisionEfectivo r;
    const QString t = texto.trimmed();
    if (t.isEmpty()) return r;
    if (t.size() > cifras) {
        r.falta = FaltaEfectivo::Cifras;
        return r;
    }
    r.efectivo = ImporteTecleado(t).value_or(Money());
    r.falta = r.efectivo < total ? FaltaEfectivo::Insuficiente : FaltaEfectivo::Ninguna;
    return r;
}

QString TextoCifrasEfectivo(int cifras) {
    const Money mayor = Money::pesos(QString(cifras, QLatin1Char('9')).toLongLong());
    return QStringLiteral("La cantidad recibida admite a lo más %1 cifras (%2): escríbela de nuevo.")
        .arg(cifras)
        .arg(mayor.formato(QStringLiteral("0,0")));
}

}  // namespace kelba::cashier
