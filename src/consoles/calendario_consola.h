#pragma once
// The rules behind what the administrative console shows: the three months
// of its calendar, the school week of each week row, the LOCAL/REMOTO mark of
// its caption.
#include <QDate>
#include <QString>
#include <QStringList>
#include <array>

namespace kelba::consolas {

struct MesAnio {
    int mes = 0;
    int anio = 0;
    bool operator==(const MesAnio&) const = default;
};

// The previous, current and next month of a date (December of the previous
// year before January, January of the next year after December).
std::array<MesAnio, 3> MesesDelCalendario(const QDate& fecha);

// The school week of each of the six week rows of a month's page, from the
// week of its first row: 52 gives 52, 53, 1, 2, 3, 4 (there is no week 54).
std::array<int, 6> SemanasDeLaPagina(int primeraSemana);

// "LOCAL" when the session's server is the campus's own, named exactly so
// (same letters, same case) by one of `servidoresDelPlantel`; "REMOTO" otherwise.
QString MarcaServidor(const QString& servidor, const QStringList& servidoresDelPlantel);
// The console's caption with the mark: "KELBA Integral ·::· LOCAL ·::·".
QString CaptionConsola(const QString& caption, const QString& marca);

}  // namespace kelba::consolas
