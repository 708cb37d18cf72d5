/*
 * Gathers rounding and the Spanish written forms of dates. The name tables are indexed from Qt's
 * weekday number (1 is Monday) and month number, and formatoFecha builds a date text from those
 * names and zero-padded numbers.
 */
#include "core/formato.h"

#include <cmath>
#include <stdexcept>

namespace kelba {

qint64 pesosRedondeados(qint64 centavos) {
    return dividirRedondeoPar(centavos, 100);
}

double redondearPar(double valor, int decimales) {
    const double escala = std::pow(10.0, decimales);
    const double x = valor * escala;
    const double piso = std::floor(x);
    const double resto = x - piso;
    double r = piso;
    // Rounds half to even on the scaled value: 2.5 has floor 2, which is even, and stays 2; 3.5
    // has floor 3, which is odd, and goes to 4; -2.5 has floor -3, which is odd, and goes to -2.
    if (resto > 0.5 || (resto == 0.5 && std::fmod(piso, 2.0) != 0)) r = piso + 1;
    return r / escala;
}

namespace {

// Monday comes first, so the index dayOfWeek() - 1 fits Qt's numbering of 1 for Monday to 7 for
// Sunday.
const char16_t* const kDias[] = {u"lunes", u"martes", u"miércoles", u"jueves",
                                 u"viernes", u"sábado", u"domingo"};
const char16_t* const kDiasCortos[] = {u"lun", u"mar", u"mié", u"jue", u"vie", u"sáb", u"dom"};
const char16_t* const kMeses[] = {u"enero", u"febrero", u"marzo",      u"abril",   u"mayo",      u"junio",
                                  u"julio", u"agosto",  u"septiembre", u"octubre", u"noviembre", u"diciembre"};
const char16_t* const kMesesCortos[] = {u"ene", u"feb", u"mar", u"abr", u"may", u"jun",
                                        u"jul", u"ago", u"sep", u"oct", u"nov", u"dic"};

}  // namespace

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

QString formatoFecha(const QDate& fecha, const QString& patron) {
    if (!fecha.isValid()) return QString();
    auto dos = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    QString out;
    for (int i = 0; i < patron.size();) {
        const QChar ch = patron.at(i).toLower();
        // A token is a run of the same letter with case ignored, so "DD" and "dd" read alike, and
        // "mm" is always the month.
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
            // A run that matches no pattern, such as "yyy" or "ddddd", is copied whole: 4 March
            // 2013 with "dd/yyy" gives "04/yyy".
            out += patron.mid(i, n);
        }
        i += n;
    }
    return out;
}

}  // namespace kelba
