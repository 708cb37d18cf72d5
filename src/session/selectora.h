#pragma once
// Selector rows: before a window shows a report that reads the cut views, it
// writes one row naming the campus and the days asked for, under the key of
// this employee at this workstation (ClaveIdx of lngUsuario, "_" and
// strPCLocal). The views join that row and the report keeps the rows of the key.
#include "platform/db/db.h"

#include <QDate>
#include <QString>

namespace kelba {

// The selector key of the session's employee and workstation: employee 123 at
// CAJA-1 (or CAJA.1, or "CAJA 1") is IDX123_CAJA_1.
QString ClaveSelectora();

// The selector tables of the same four columns (Idx, plantelId, FechaInicio,
// FechaFinal): the cuts' one, and the beauty income report's one.
enum class TablaSelectora { CorteOtrosIngresos, Corte };

// Replaces the key's row of the table with the campus and the days; returns
// the key. Inside the caller's transaction when one is open (the launch that
// reads the report), otherwise in one of its own.
QString FilaSelectora(db::Connection& c, TablaSelectora tabla, qint32 plantel, const QDate& inicio, const QDate& fin);
// The cuts' table, TmpSelectoraCorteOtrosIngresos.
QString FilaSelectora(db::Connection& c, qint32 plantel, const QDate& inicio, const QDate& fin);
// The cuts' table under a key of the caller's (the admin tool's own), and
// the removal of that key's row.
void FilaSelectora(db::Connection& c, const QString& clave, qint32 plantel, const QDate& inicio, const QDate& fin);
void BorrarFilaSelectora(db::Connection& c, const QString& clave);

// ---- what the cut launches share (the cuts and the studio's daily cut) ------

// The selection of a subreport that reads the selector rows of one key.
QString SeleccionClave(const QString& vista, const QString& clave);
// "sem" of the cut reports: a blank and the week in parentheses, " (5)".
QString TextoSemana(int semana);
// The school week of a cut's day: the current one for the working date,
// otherwise the calendar's week holding the day (a past day's cut prints
// its own week). A day that no calendar holds is refused
// (report::ReportError, shown by the launch).
int SemanaDelCorte(db::Connection& c, const QDate& dia);

}  // namespace kelba
