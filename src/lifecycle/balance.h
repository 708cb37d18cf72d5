#pragma once
// The weekly balance row of a campus: what it counts in `academia` and
// `cobros` for the dates of the week, and its writing, which replaces the
// row of the same campus and week left by an earlier run. Each piece is a
// statement, so that a pass sends them with its other writes.
#include "lifecycle/mantenimiento_reglas.h"
#include "platform/db/db.h"

namespace kelba::lifecycle {

// Every count of the week of campus `plantel` in one statement.
db::Statement SentenciaConteos(int plantel, const QDate& inicio, const QDate& fin);
ConteosSemana ConteosDe(const db::Recordset& r);
// The text of that statement.
QString SentenciaConteosSemana();

// The row in place of the campus's row of that week and year.
QList<db::Statement> SentenciasFilaBalance(const FilaBalance& fila);

// The older window's drops of the week that were not voluntary
// (`bdbajv` <> 1): `conPagos` those whose student has two or more counted
// payments and whose last one is not the first payment, `otras` the rest.
struct BajasSemana {
    int conPagos = 0;
    int otras = 0;
};
db::Statement SentenciaBajasAnterior(int plantel, const QDate& inicio, const QDate& fin);
BajasSemana BajasDe(const db::Recordset& r);

}  // namespace kelba::lifecycle
