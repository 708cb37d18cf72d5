#pragma once
// The rules behind what the administrative console shows: the three months
// of its calendar, the school week of each week row, the LOCAL/REMOTO mark of
// its caption.
#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace kelba::consolas {

struct MesAnio {
    int mes = 0;
    int anio = 0;
    bool operator==(const MesAnio&) const = default;
};

// The previous, current and next month of a date (December of the previous
// year before January, January of the next year after December).
std::array<MesAnio, 3> MesesDelCalendario(const QDate& fecha);

// The school week of each of the six week rows of a month's page (Monday to
// Sunday, the first row holding the 1st), from the week of its first row,
// one more each row. A year ends where its calendar does: the row that holds
// 1 January takes the week January's page starts with (`semanaEnero`: the
// new year's week 1, or the last week of the year before, 52 or 53), and the
// rows after it count from week 1. A January page knows it from its own first
// row; a December page is given next January's. Without it the count runs to
// 53 and then to 1: 52 gives 52, 53, 1, 2, 3, 4 (there is no week 54).
std::array<int, 6> SemanasDeLaPagina(int primeraSemana, const MesAnio& pagina = {},
                                     std::optional<int> semanaEnero = std::nullopt);

// "LOCAL" when the session's server is the campus's own, named exactly so
// (same letters, same case) by one of `servidoresDelPlantel`; "REMOTO" otherwise.
QString MarcaServidor(const QString& servidor, const QStringList& servidoresDelPlantel);
// The console's caption with the mark: "KELBA Integral ·::· LOCAL ·::·".
QString CaptionConsola(const QString& caption, const QString& marca);

}  // namespace kelba::consolas
