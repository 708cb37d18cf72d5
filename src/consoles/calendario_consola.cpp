#include "consoles/calendario_consola.h"

namespace kelba::consolas {

std::array<MesAnio, 3> MesesDelCalendario(const QDate& fecha) {
    const QDate primero(fecha.year(), fecha.month(), 1);
    const QDate antes = primero.addMonths(-1);
    const QDate despues = primero.addMonths(1);
    return {MesAnio{antes.month(), antes.year()}, MesAnio{fecha.month(), fecha.year()},
            MesAnio{despues.month(), despues.year()}};
}

std::array<int, 6> SemanasDeLaPagina(int primeraSemana) {
    std::array<int, 6> out{};
    int w = primeraSemana;
    for (int& s : out) {
        if (w == 54) w = 1;
        s = w++;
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
