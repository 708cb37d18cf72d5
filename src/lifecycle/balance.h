#pragma once
// The weekly balance row of a campus: what it counts in `academia` and
// `cobros` for the dates of the week, and its writing, which replaces the
// row of the same campus and week left by an earlier run.
#include "lifecycle/mantenimiento_reglas.h"
#include "platform/db/db.h"

namespace kelba::lifecycle {

// Every count of the week of campus `plantel` in one statement.
ConteosSemana ContarSemana(db::Connection& c, int plantel, const QDate& inicio, const QDate& fin);

// The statement of ContarSemana.
QString SentenciaConteosSemana();

// Writes the row in place of the campus's row of that week and year.
void GrabarFilaBalance(db::Connection& c, const FilaBalance& fila);

// The older window's drops of the week that were not voluntary
// (`bdbajv` <> 1): `conPagos` those whose student has two or more counted
// payments and whose last one is not the first payment, `otras` the rest.
struct BajasSemana {
    int conPagos = 0;
    int otras = 0;
};
BajasSemana ContarBajasAnterior(db::Connection& c, int plantel, const QDate& inicio, const QDate& fin);

}  // namespace kelba::lifecycle
