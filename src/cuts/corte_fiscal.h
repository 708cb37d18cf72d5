#pragma once
// The weekly fiscal cut's days: each day's fiscal income of a campus goes to
// one of the two day rows of `FechaSemanal` (morning 0, afternoon 1), where
// the invoice number that covers it is typed.
#include "core/money.h"
#include "platform/db/db.h"
#include "session/estacion.h"

#include <QDate>
#include <QList>
#include <QString>

namespace kelba::cuts {

// Where a day's total goes. `turnos` are the distinct shifts that had fiscal
// rows that day, in ascending order. None: both rows 0 and their invoices
// emptied. Two: the afternoon row carries the whole total, the morning row is
// 0 and emptied. One (or any other count): the row of the other shift is 0
// and emptied, the first shift's row keeps the whole total. A row that keeps
// the total keeps its invoice.
struct AtribucionDia {
    Money importe[2];
    bool vaciarFactura[2] = {false, false};
};
AtribucionDia AtribuirDia(const Money& total, const QList<int>& turnos);

// A day whose amount moved to the other shift's row, both rows holding an
// invoice: the row that carries the day keeps its own, the other is emptied.
struct FacturaQuitada {
    QDate fecha;
    int turno = 0;       // the row emptied: 0 morning, 1 afternoon
    QString quitada;     // the invoice it held
    QString conservada;  // the invoice of the row that now carries the day
};

// Loads the week `inicio`..`fin` of a campus in one transaction: the day rows
// that are missing are created (two per date; the unique key keeps a second
// station from creating them again), then every date's amount is recomputed
// by AtribuirDia. An amount that moves to the other shift's row takes the
// invoice typed for it along when that row has none; the days where both had
// one are returned. Fiscal rows: `cobros` of the campus and date with folio
// type 0 whose code is "C", "ABOC" or "AVAC", or "CPCI" of a student credited
// to the school. Two round trips.
QList<FacturaQuitada> CargarSemanaFiscal(db::Connection& c, int plantel, const QDate& inicio, const QDate& fin);

// What the window says of the invoices a load emptied: one line per day.
QString AvisoFacturasQuitadas(const QList<FacturaQuitada>& quitadas);

// The rows the grid shows: those of the week that carry an amount.
struct DiaFiscal {
    qint64 id = 0;
    QDate fecha;
    int turno = 0;
    Money importe;
    QString factura;
};
QList<DiaFiscal> DiasConImporte(db::Connection& c, int plantel, const QDate& inicio, const QDate& fin);

// Writes the invoice typed on one row of the station's campus.
void GuardarFactura(db::Connection& c, qint64 id, const QString& factura, const Estacion& estacion);

}  // namespace kelba::cuts
