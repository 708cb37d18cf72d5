#pragma once
// The school weeks of the per-year calendar tables ("calendario" and the
// year), read by the period windows: the days of a week, and the week that
// holds a day.
#include "core/negativa.h"
#include "platform/db/db.h"
#include "platform/db/save.h"

#include <QDate>
#include <optional>
#include <stdexcept>

namespace kelba {

// A calendar table that does not exist: the operator is told which, and
// nothing is read or written.
class CalendarioFaltante : public Negativa {
public:
    explicit CalendarioFaltante(int anio);
};

struct SemanaEscolar {
    int anio = 0;
    int semana = 0;
    QDate inicio;  // bdfini, without time
    QDate fin;     // bdffin
};

// Week `semana` of the calendar of `anio` (a year the period boxes accept);
// nullopt when that calendar has no such week. A missing table throws
// CalendarioFaltante.
std::optional<SemanaEscolar> BuscarSemana(db::Connection& c, int anio, int semana);
// The same inside a money save's transaction.
std::optional<SemanaEscolar> BuscarSemana(db::SaveTx& t, int anio, int semana);

// The school week that holds `dia`: the calendar of its year, then of the
// following years within the console's search bound (a late December day
// may open the next year's week 1); nullopt when none holds it.
std::optional<SemanaEscolar> SemanaDeFecha(db::Connection& c, const QDate& dia);

}  // namespace kelba
