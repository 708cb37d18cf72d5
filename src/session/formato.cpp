/*
 * Turns integer centavos and dates into text. Rounding is done as integer division with ties to
 * the even neighbour, which pesosRedondeados and formatoImporte both use. redondearPar applies the
 * same rule to doubles. Day and month names are Spanish, and formatoFecha and formatoImporte read
 * small patterns of letters and digits.
 */
#include "session/formato.h"

#include <cmath>
#include <stdexcept>

namespace kelba {

// Rounds the exact quotient to the nearest integer, and a tie to the even one. For example,
// 250/100 gives 2, 350/100 gives 4 and -250/100 gives -2. A negative denominator flips both signs
// first, so the remainder logic only sees a positive one.
qint64 dividirRedondeoPar(qint64 numerador, qint64 denominador) {
    if (denominador == 0) throw std::invalid_argument("División entre cero al redondear.");
    if (denominador < 0) {
        numerador = -numerador;
        denominador = -denominador;
    }
    qint64 q = numerador / denominador;
    qint64 r = numerador % denominador;  // same sign as numerador
    // C++ division truncates toward zero. This moves q down to the floor so that r lies in [0,
    // denominador). For example, -7/2 goes from q=-3, r=-1 to q=-4, r=1.
    if (r < 0) {
        --q;
        r += denominador;
    }
    // q <= exact < q + 1, and r / denominador is the fraction above q.
    const qint64 doble = 2 * r;
    // A remainder above half rounds up. Exactly half rounds up only when q is odd, making the
    // result even.
    if (doble > denominador || (doble == denominador && (q % 2 != 0))) ++q;
    return q;
}

// For example, 250 centavos gives 2 pesos, 251 gives 3 and 350 gives 4.
qint64 pesosRedondeados(qint64 centavos) {
    return dividirRedondeoPar(centavos, 100);
}

// Scales by 10^decimales and applies the same rule as dividirRedondeoPar to the scaled binary
// value. For example, (0.125, 2) scales to 12.5, the floor 12 is even, and the result is 0.12.
double redondearPar(double valor, int decimales) {
    const double escala = std::pow(10.0, decimales);
    const double x = valor * escala;
    const double piso = std::floor(x);
    const double resto = x - piso;
    double r = piso;
    if (resto > 0.5 || (resto == 0.5 && std::fmod(piso, 2.0) != 0)) r = piso + 1;
    return r / escala;
}

namespace {

// Indexed by dayOfWeek() - 1. Qt numbers Monday as 1 and Sunday as 7, so the list starts on
// Monday.
const char16_t* const kDias[] = {u"lunes", u"martes", u"miércoles", u"jueves",
                                 u"viernes", u"sábado", u"domingo"};
const char16_t* const kDiasCortos[] = {u"lun", u"mar", u"mié", u"jue", u"vie", u"sáb", u"dom"};
const char16_t* const kMeses[] = {u"enero", u"febrero", u"marzo",      u"abril",   u"mayo",      u"junio",
                                  u"julio", u"agosto",  u"septiembre", u"octubre", u"noviembre", u"diciembre"};
const char16_t* const kMesesCortos[] = {u"ene", u"feb", u"mar", u"abr", u"may", u"jun",
                                        u"jul", u"ago", u"sep", u"oct", u"nov", u"dic"};

}  // namespace

// An invalid date gives an empty string, as nombreDiaCorto also does.
QString nombreDia(const QDate& fecha) {
    return fecha.isValid() ? QString::fromUtf16(kDias[fecha.dayOfWeek() - 1]) : QString();
}

QString nombreDiaCorto(const QDate& fecha) {
    return fecha.isValid() ? QString::fromUtf16(kDiasCortos[fecha.dayOfWeek() - 1]) : QString();
}

QString nombreMes(int mes) {
    return mes >= 1 && mes <= 12 ? QString::fromUtf16(kMeses[mes - 1]) : QString();
}

QString nombreMesCorto(int mes) {
    return mes >= 1 && mes <= 12 ? QString::fromUtf16(kMesesCortos[mes - 1]) : QString();
}

// Groups each run of one letter, ignoring case. d and m take 1 to 4 letters (number, two digits,
// short name, full name), and y takes 2 or 4. Every other run, including a longer one, is copied
// as it is. Any d, m or y in literal text is still a field, so "de" prints the day followed by
// "e". For example, "d mmm" on day 5 of month 3 gives "5 mar".
QString formatoFecha(const QDate& fecha, const QString& patron) {
    if (!fecha.isValid()) return QString();
    auto dos = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    QString out;
    for (int i = 0; i < patron.size();) {
        const QChar ch = patron.at(i).toLower();
        int n = 1;
        while (i + n < patron.size() && patron.at(i + n).toLower() == ch) ++n;
        if (ch == QLatin1Char('d') && n <= 4) {
            out += n == 1 ? QString::number(fecha.day())
                 : n == 2 ? dos(fecha.day())
                 : n == 3 ? nombreDiaCorto(fecha)
                          : nombreDia(fecha);
        } else if (ch == QLatin1Char('m') && n <= 4) {
            out += n == 1 ? QString::number(fecha.month())
                 : n == 2 ? dos(fecha.month())
                 : n == 3 ? nombreMesCorto(fecha.month())
                          : nombreMes(fecha.month());
        } else if (ch == QLatin1Char('y') && n == 4) {
            out += QStringLiteral("%1").arg(fecha.year(), 4, 10, QLatin1Char('0'));
        } else if (ch == QLatin1Char('y') && n == 2) {
            out += dos(fecha.year() % 100);
        } else {
            out += patron.mid(i, n);
        }
        i += n;
    }
    return out;
}

// The pattern's '0's before the point set the minimum number of integer digits, and any ',' there
// turns on grouping by thousands. The characters after the point set the number of decimals. For
// example, 123456789 centavos with "#,##0.00" gives "1,234,567.89".
QString formatoImporte(qint64 centavos, const QString& patron) {
    const int punto = patron.indexOf(QLatin1Char('.'));
    const QString entero = punto < 0 ? patron : patron.left(punto);
    const int decimales = punto < 0 ? 0 : patron.size() - punto - 1;
    const int minimoEnteros = entero.count(QLatin1Char('0'));
    const bool miles = entero.contains(QLatin1Char(','));

    qint64 escala = 1;
    for (int i = 0; i < decimales; ++i) escala *= 10;
    qint64 v;
    // With fewer than two decimals, the value is divided with ties to even: 250 centavos with "0"
    // gives "2". Each decimal beyond two multiplies by 10: 1234 with "0.000" becomes 12340 and
    // prints "12.340".
    if (decimales < 2) {
        v = dividirRedondeoPar(centavos, decimales == 0 ? 100 : 10);
    } else {
        v = centavos;
        for (int i = 2; i < decimales; ++i) v *= 10;
    }
    // The sign is taken after rounding, so -5 centavos with "0" rounds to 0 and prints "0" without
    // a minus.
    const bool negativo = v < 0;
    if (negativo) v = -v;

    QString digitos = QString::number(v / escala);
    // With no '0' before the point, a zero integer part is dropped: 50 centavos with "#.00" gives
    // ".50".
    if (digitos == QLatin1String("0") && minimoEnteros == 0) digitos.clear();
    digitos = digitos.rightJustified(minimoEnteros, QLatin1Char('0'));
    if (miles)
        for (int i = digitos.size() - 3; i > 0; i -= 3) digitos.insert(i, QLatin1Char(','));
    QString out = (negativo ? QStringLiteral("-") : QString()) + digitos;
    if (decimales > 0) out += QLatin1Char('.') + QStringLiteral("%1").arg(v % escala, decimales, 10, QLatin1Char('0'));
    return out;
}

}  // namespace kelba
