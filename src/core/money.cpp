/*
 * Holds the integer arithmetic behind Money: two rounding divisions, the text reader and the text
 * writers. Money::parse first tries a fast reader for plain server decimals. It then falls back to
 * a regular expression for typed forms with a sign, "$", thousands separators or extra decimals.
 * The writers go through decimal() or formatoImporte. Whole-peso rounding and patterns with fewer
 * than two decimals use dividirRedondeoPar.
 */
#include "core/money.h"

#include <QRegularExpression>
#include <stdexcept>

namespace kelba {

qint64 dividirRedondeoPar(qint64 numerador, qint64 denominador) {
    if (denominador == 0) throw std::invalid_argument("División entre cero al redondear.");
    // Moves a negative denominator's sign onto the numerator, so the floor step below always
    // divides by a positive number.
    if (denominador < 0) {
        numerador = -numerador;
        denominador = -denominador;
    }
    qint64 q = numerador / denominador;
    qint64 r = numerador % denominador;  // same sign as numerador
    // C++ division truncates toward zero, so stepping q down when r is negative makes q the floor.
    // For -25/10: q=-2, r=-5 becomes q=-3, r=5.
    if (r < 0) {
        --q;
        r += denominador;
    }
    // q <= exact < q + 1, and r / denominador is the fraction above q.
    const qint64 doble = 2 * r;
    // Above half rounds up; exactly half goes to the even q. 25/10: q=2 and doble=10 equals 10, q
    // is even, so it stays 2. 35/10 gives 4. -25/10: q=-3 is odd, so it becomes -2.
    if (doble > denominador || (doble == denominador && (q % 2 != 0))) ++q;
    return q;
}

qint64 dividirRedondeoLejosDeCero(qint64 numerador, qint64 denominador) {
    if (denominador == 0) throw std::invalid_argument("División entre cero al redondear.");
    if (denominador < 0) {
        numerador = -numerador;
        denominador = -denominador;
    }
    // Works on the magnitude and restores the sign, so halves move away from zero on both sides.
    // For -25/10: n=25, q=2, 2*5 >= 10 gives 3, then the result is -3.
    const bool negativo = numerador < 0;
    const qint64 n = negativo ? -numerador : numerador;
    qint64 q = n / denominador;
    if (2 * (n % denominador) >= denominador) ++q;
    return negativo ? -q : q;
}

qint64 Money::pesosRedondeados() const { return dividirRedondeoPar(c_, 100); }

namespace {

// The plain decimal text a server gives for an amount ("1234.5", "-0.50",
// "7"), read without the general pattern: reads of thousands of rows go
// through here. Anything else (thousands separators, a "$", more than two
// decimals, more than 16 digits) is left to the general reading, so both
// readings agree wherever this one answers.
std::optional<qint64> centavosSencillos(QStringView t) {
    qsizetype i = 0;
    bool negativo = false;
    // A "+" is accepted and leaves the amount positive.
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) negativo = t[i++] == QLatin1Char('-');
    const auto digito = [&t](qsizetype k) { return t[k] >= QLatin1Char('0') && t[k] <= QLatin1Char('9'); };
    qint64 entero = 0;
    qsizetype cifras = 0;
    for (; i < t.size() && digito(i); ++i, ++cifras) {
        // Gives up at a 17th integer digit, which keeps entero * 100 within qint64 (10^16 * 100 <
        // 9.2e18).
        if (cifras == 16) return std::nullopt;
        entero = entero * 10 + (t[i].unicode() - '0');
    }
    qint64 fraccion = 0;
    qsizetype decimales = 0;
    if (i < t.size() && t[i] == QLatin1Char('.')) {
        for (++i; i < t.size() && digito(i); ++i, ++decimales) {
            // Gives up at a third decimal, so the general reader applies its half-even rounding.
            if (decimales == 2) return std::nullopt;
            fraccion = fraccion * 10 + (t[i].unicode() - '0');
        }
    }
    // Gives up on trailing text or on no digits at all ("-", "."). Both ".5" and "7." are read
    // here.
    if (i != t.size() || cifras + decimales == 0) return std::nullopt;
    // A single decimal is tenths: "1234.5" becomes 123450.
    if (decimales == 1) fraccion *= 10;
    const qint64 c = entero * 100 + fraccion;
    return negativo ? -c : c;
}

}  // namespace

std::optional<Money> Money::parse(const QString& texto) {
    // The fast path sees the trimmed text; when it gives up, the regular expression below decides.
    if (const std::optional<qint64> c = centavosSencillos(QStringView(texto).trimmed())) return Money(*c);
    static const QRegularExpression re(
        QStringLiteral("^([-+]?)\\$?\\s*(\\d{1,3}(?:,\\d{3})+|\\d*)(?:\\.(\\d*))?$"));
    const auto m = re.match(texto.trimmed());
    // A sign or "$" with no digits on either side of the point is refused.
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty())) return std::nullopt;
    QString whole = m.captured(2);
    whole.remove(QLatin1Char(','));
    // The same 16-digit limit as the fast reader, so both readers agree on what they accept.
    if (whole.size() > 16) return std::nullopt;
    const QString frac = m.captured(3);
    qint64 c = whole.isEmpty() ? 0 : whole.toLongLong() * 100;
    // Takes the first two decimals, padded with zeros: "5" becomes 50 centavos.
    c += (frac + QStringLiteral("00")).left(2).toLongLong();
    if (frac.size() > 2) {
        const QString rest = frac.mid(2);
        const int first = rest.at(0).digitValue();
        static const QRegularExpression nonZero(QStringLiteral("[1-9]"));
        const bool beyond = rest.mid(1).contains(nonZero);
        // Half-even on the dropped digits. "0.125" gives 12 (even, so it stays). "0.135" gives 14.
        // "0.1251" gives 13 because a later digit is nonzero. The sign is applied only after this,
        // so c is never negative here.
        if (first > 5 || (first == 5 && (beyond || (c % 2 != 0)))) c += 1;
    }
    return Money(m.captured(1) == QLatin1String("-") ? -c : c);
}

QString Money::decimal() const {
    const bool neg = c_ < 0;
    const qint64 a = neg ? -c_ : c_;
    // The sign is written separately and the centavos are zero-padded, so -5 centavos is "-0.05".
    return QStringLiteral("%1%2.%3").arg(neg ? QStringLiteral("-") : QString()).arg(a / 100).arg(
        a % 100, 2, 10, QLatin1Char('0'));
}

QString Money::formato(const QString& patron) const { return formatoImporte(c_, patron); }

QString Money::textoImporte() const { return formatoImporte(c_, QStringLiteral("0.00")); }

// 40000 gives "400"; 40050 gives "400.50".
QString Money::textoPesos() const { return c_ % 100 == 0 ? QString::number(c_ / 100) : decimal(); }

QString Money::textoMoneda() const { return QLatin1Char('$') + formatoImporte(c_, QStringLiteral(",0.00")); }

QString Money::textoMonedaDosCifras() const { return QLatin1Char('$') + formatoImporte(c_, QStringLiteral("0,0.00")); }

QString Money::textoSinCeros() const {
    QString t = decimal();
    while (t.endsWith(QLatin1Char('0'))) t.chop(1);
    if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    return t;
}

// Splits the pattern at its first ".". The zeros before it set the minimum integer digits, a comma
// there turns on grouping, and the length after it is the number of decimals.
QString formatoImporte(qint64 centavos, const QString& patron) {
    const int punto = patron.indexOf(QLatin1Char('.'));
    const QString entero = punto < 0 ? patron : patron.left(punto);
    const int decimales = punto < 0 ? 0 : patron.size() - punto - 1;
    const int minimoEnteros = entero.count(QLatin1Char('0'));
    const bool miles = entero.contains(QLatin1Char(','));

    qint64 escala = 1;
    for (int i = 0; i < decimales; ++i) escala *= 10;
    qint64 v;
    // With fewer than two decimals, the centavos are divided half-even; with more than two, zeros
    // are appended. For 150 centavos, "0" gives 2 and "0.0" gives 15.
    if (decimales < 2) {
        v = dividirRedondeoPar(centavos, decimales == 0 ? 100 : 10);
    } else {
        v = centavos;
        for (int i = 2; i < decimales; ++i) v *= 10;
    }
    const bool negativo = v < 0;
    if (negativo) v = -v;

    QString digitos = QString::number(v / escala);
    // With no "0" before the point, a zero integer part is left empty: pattern ".00" writes 50
    // centavos as ".50".
    if (digitos == QLatin1String("0") && minimoEnteros == 0) digitos.clear();
    digitos = digitos.rightJustified(minimoEnteros, QLatin1Char('0'));
    if (miles)
        for (int i = digitos.size() - 3; i > 0; i -= 3) digitos.insert(i, QLatin1Char(','));
    // The sign is taken after rounding, so -40 centavos with pattern "0" prints "0" without a
    // minus.
    QString out = (negativo ? QStringLiteral("-") : QString()) + digitos;
    if (decimales > 0) out += QLatin1Char('.') + QStringLiteral("%1").arg(v % escala, decimales, 10, QLatin1Char('0'));
    return out;
}

}  // namespace kelba
