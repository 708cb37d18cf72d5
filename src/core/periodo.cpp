/*
 * Reads the year, week and month boxes of the period windows into numbers, and turns a year and
 * month into that month's first and last days. Each parser trims first and refuses any doubtful
 * text instead of guessing.
 */
#include "core/periodo.h"

namespace kelba {

namespace {

bool soloDigitos(const QString& s) {
    if (s.isEmpty()) return false;
    for (const QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

}  // namespace

int AnioConsulta(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.size() != 4 || !soloDigitos(t)) return 0;
    const int anio = t.toInt();
    // Four digits are not enough: "2004" gives 2004, while "2003" gives 0.
    return anio > 2003 ? anio : 0;
}

std::optional<int> NumeroConsulta(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.size() > 4 || !soloDigitos(t)) return std::nullopt;
    return t.toInt();
}

std::optional<int> SemanaConsulta(const QString& texto) {
    const QString t = texto.trimmed();
    if (!t.startsWith(QLatin1Char('-'))) return NumeroConsulta(t);
    const std::optional<int> n = NumeroConsulta(t.mid(1));
    if (!n) return std::nullopt;
    return -*n;
}

std::optional<Periodo> LimitesMes(int anio, int mes) {
    if (mes < 1 || mes > 12) return std::nullopt;
    const QDate inicio(anio, mes, 1);
    if (!inicio.isValid()) return std::nullopt;
    // Adding one month and stepping back one day lands on the month's last day, so year 2024 and
    // month 2 end on 2024-02-29.
    return Periodo{inicio, inicio.addMonths(1).addDays(-1)};
}

}  // namespace kelba
