#pragma once
// The beauty budget history: its weeks, one row per week, campus and group
// (the four amounts typed in the capture) and one per week, campus and
// student, rebuilt for the current school week by SP_PresupuestoBelleza.
#include "platform/db/db.h"
#include "session/estacion.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace kelba::cuts {

// The week key of the history: "2012-19" (year, then the week in two digits).
QString SemanaAnio(int anio, int semana);

// Rebuilds the history of the school week that holds `dia`, inside the
// caller's transaction (one is opened when none is): the week is added to the
// list when new; its student rows are replaced by the beauty students of every
// campus in a group that week (enrolled by its last day, not withdrawn before
// its first) with what each paid that week; each group's row gets its count
// of students and what they paid, a new group's row starts with zero amounts,
// a row whose group has no students left keeps its place only when an amount
// was typed on it. Amounts typed in the capture are never touched. A day in no
// calendar week throws db::DbError.
void ReconstruirPresupuestoBelleza(db::Connection& c, const QDate& dia);

// Registers SP_PresupuestoBelleza (no arguments; the week of the session's
// working date).
void registrarProcedimientosCortes();

// The capture's rows of one week and campus.
struct FilaPresupuesto {
    qint64 id = 0;
    QString horario, modulo, profesor;
    int alumnos = 0;
    int importes[4] = {0, 0, 0, 0};  // Ingreso, IngresoAd, Gasto, GastoAd
};
QList<FilaPresupuesto> FilasPresupuesto(db::Connection& c, const QString& semanaAnio, int plantel);
// The four amount columns by index (0..3), the only ones the capture writes.
QString ColumnaImporte(int indice);
// Writes one amount of one row of the week at the station's campus; false
// when no such row.
bool GuardarImportePresupuesto(db::Connection& c, qint64 id, const QString& semanaAnio, int indice, int importe,
                               const Estacion& estacion);

// The statements built from parts, for the statement check.
QStringList SentenciasPresupuestoBelleza();

}  // namespace kelba::cuts
