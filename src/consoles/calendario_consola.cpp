/*
 * Works out what the administrative console shows: the months around a date, the week number of
 * each of a month page's six rows, and the caption's LOCAL/REMOTO mark.
 */
#include "consoles/calendario_consola.h"

namespace kelba::consolas {

std::array<MesAnio, 3> MesesDelCalendario(const QDate& fecha) {
    const QDate primero(fecha.year(), fecha.month(), 1);
    const QDate antes = primero.addMonths(-1);
    const QDate despues = primero.addMonths(1);
    return {MesAnio{antes.month(), antes.year()}, MesAnio{fecha.month(), fecha.year()},
            MesAnio{despues.month(), despues.year()}};
}

std::array<int, 6> SemanasDeLaPagina(int primeraSemana, const MesAnio& pagina, std::optional<int> semanaEnero) {
    // The row that holds 1 January, when the page shows one.
    int filaEnero = -1;
    if (pagina.mes == 1) {
        filaEnero = 0;
        // A January page's first row holds 1 January, so its own week is the one January starts
        // with.
        semanaEnero = primeraSemana;
    } else if (pagina.mes == 12 && semanaEnero) {
        const QDate primero(pagina.anio, 12, 1);
        // Row of 1 January: days from the Monday on or before 1 December, divided by 7; for
        // December 2025 (1st a Monday), 31 / 7 gives row 4.
        filaEnero = int(primero.addDays(1 - primero.dayOfWeek()).daysTo(QDate(pagina.anio + 1, 1, 1)) / 7);
    }
    std::array<int, 6> out{};
    int w = primeraSemana;
    for (int i = 0; i < 6; ++i) {
        if (filaEnero >= 0 && i == filaEnero)
            w = *semanaEnero;
        else if (filaEnero >= 0 && i == filaEnero + 1 && *semanaEnero > 1)
            w = 1;  // the old year's last week is over
        else if (w == 54)
            w = 1;
        out[size_t(i)] = w++;
    }
    return out;
}

QString MarcaServidor(const QString& servidor, const QStringList& servidoresDelPlantel) {
    for (const QString& s : servidoresDelPlantel)
        if (!s.isEmpty() && servidor.compare(s, Qt::CaseSensitive) == 0) return QStringLiteral("LOCAL");
    return QStringLiteral("REMOTO");
}

QString CaptionConsola(const QString& caption, const QString& marca) {
    return caption + QStringLiteral(" ·::· ") + marca + QStringLiteral(" ·::·");
}

}  // namespace kelba::consolas
