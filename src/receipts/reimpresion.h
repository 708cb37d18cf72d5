#pragma once
// The reprint of a tuition receipt: finding it by folio, credential and
// date of payment, the text of its weeks, and its 35-column printout.
#include "cashier/recibo35.h"
#include "cashier/totales_recibo.h"
#include "core/iva.h"
#include "core/money.h"
#include "platform/db/db.h"
#include "receipts/eleccion_recibo.h"
#include "receipts/origen_recibo.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kelba::receipts {

// The weeks of a receipt as its detail prints them, in order of year and
// week: "(2021) - 10 - 11 - 12"; a change of year starts its own part:
// "(2020) - 51 - 52 -  (2021) - 1".
QString DetalleSemanas(const QList<SemanaPagada>& semanas);


// A receipt found for a reprint.
struct ReciboEncontrado {
    QString credencial;
    QDate fechaCobro;
    QString alumno;         // empty when the credential has no student row
    Money total;
    QList<SemanaPagada> semanas;
    int tipoFolio = 0;      // the receipt's folio type
    QString concepto;       // as its paper printed it (ConceptoDeRecibo): "Reporte Efectivo Alta." …
    OrigenRecibo origen = OrigenRecibo::Colegiatura;
    TasaIva tasaIva;        // the rate of `iva` (0 when the table is empty)
    int numSemanas() const { return int(semanas.size()); }
};

// The receipt of the campus with that folio, credential (compared exactly as
// given) and date of payment, its cancelled rows left out; nullopt when none,
// also for a folio beyond the folio column (the same on both backends). A
// credential holding a NUL is refused by its name (ValorRechazado). When
// they name several receipts (two series, two folio types, a first payment
// and a tuition receipt), `elegir` is asked which, the latest first
// (ReciboNoElegido when it chose none).
std::optional<ReciboEncontrado> BuscarReciboReimpresion(db::Connection& c, int plantel, qint64 folio,
                                                        const QString& credencial, const QDate& fecha,
                                                        const ElegirRecibo& elegir = {});

// The statements the reprint builds from parts (for the schema check).
QStringList SentenciasReimpresion();

// What the reprinted receipt prints.
struct DatosReimpresion {
    QString credencial;
    QString concepto;
    QString folio;          // as typed (00123 prints 00123)
    QString alumno;
    Money total;
    int tipoFolio = 0;
    int semanas = 0;
    QString detalle;        // DetalleSemanas
    QDate fechaCobro;
    QString operador;       // the employee who reprints
    // The subtotal, I.V.A. and total print as the receipt's cashier printed
    // them (cashier::totalesRecibo of its kind).
    OrigenRecibo origen = OrigenRecibo::Colegiatura;
    TasaIva tasaIva;
};

// What marks a reprinted receipt, beside its folio.
inline const QString kMarcaReimpresion = QStringLiteral("REIMPRESIÓN");

// Draws the whole receipt into `p` (not sent): the amounts "0.00", the
// totals block as first printed, the total in words. The cash handed over is
// not kept with the rows: the reprint's cash line repeats the total and its
// change is 0.00, and the receipt says beside its folio that it is a
// reprint, so that no one reads them as the cash and change of the payment.
void DibujarReciboReimpreso(print::Printer& p, const LineasRazon& razon, const DatosReimpresion& d);

}  // namespace kelba::receipts
