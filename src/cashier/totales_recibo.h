#pragma once
// The totals block of every receipt on the 35-column frame: the subtotal, the
// I.V.A. and the total as the receipt prints them, the total its words name,
// and the cash and change rows under them. One function for every cashier and
// for the reprint: how a cashier's receipt always printed its block (the unit
// it takes the rate in, how the tax reaches the centavo, its patterns) is a
// named kind, so a reprint prints a receipt's block exactly as its cashier
// did without asking that cashier. Also the one reading of the rate of `iva`.
// Plain values in and out; Recibo35::totales draws the block.
#include "core/iva.h"
#include "core/money.h"
#include "platform/db/db.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace kelba::cashier {

// Whose totals block a receipt prints.
enum class ClaseTotales {
    // The weeks of the tuition cashier: the rate to the whole percent, each
    // part rounded to the centavo (RedondeoIva::CadaParte); the total "0.00";
    // the I.V.A. "0,0.00", or "0.00" when the whole rate is 0.
    Colegiatura,
    // An instalment of the tuition cashier: the amount is its own subtotal,
    // without a tax split; the I.V.A. is 0 written as Colegiatura writes it
    // ("00.00" at a rate, "0.00" without).
    Abono,
    // A week charged again: split as Colegiatura; the total is the amount to
    // whole pesos, "0,0.00".
    CobroRepetido,
    // A first payment: the rate to the hundredth, each part rounded to the
    // centavo; the total and the cash "0.00"; the I.V.A. "0" without a rate.
    PrimerPago,
    // The registration part of a first payment ("Reporte"): as PrimerPago,
    // with the total and the cash "0,0.00".
    Reporte,
    // A re-enrolment: the rate to the hundredth, the I.V.A. the amount less
    // the rounded subtotal (RedondeoIva::IvaPorDiferencia); the total the
    // amount to whole pesos, "0,0.00".
    Reingreso,
    // A receipt that charges no tax (SEP fees and their justifications,
    // other income, the studio, the counter's products): the amount is the
    // subtotal and the total, the I.V.A. "0.00".
    SinIva,
};

// The Efectivo and Cambio rows under the totals.
struct FilasEfectivo {
    enum class Clase {
        Ninguna,      // the block ends at TOTAL (the re-enrolment, the repeated charge)
        Pago,         // the cash in the receipt's pattern, the change "0.00"
        Reimpresion,  // the cash row repeats the amount, the change 0.00, both "0.00"
    };
    Clase clase = Clase::Ninguna;
    Money efectivo;
    Money cambio;

    static FilasEfectivo ninguna() { return {}; }
    // The cash received and the change given, as the cashier worked them out.
    static FilasEfectivo pago(Money efectivo, Money cambio) { return {Clase::Pago, efectivo, cambio}; }
    // A reprint: the cash handed over is not kept with the rows, so the cash
    // row repeats the amount and the change is 0.00 whatever the receipt's
    // kind, and the receipt says it is a reprint, so that no one reads them
    // as the payment's.
    static FilasEfectivo reimpresion() { return {Clase::Reimpresion, {}, {}}; }
};

struct TotalesRecibo {
    Money subtotal;
    Money iva;
    Money total;  // the TOTAL row's amount, the one its words name
    QString textoSubtotal;
    QString textoIva;
    QString textoTotal;
    bool conEfectivo = false;  // the Efectivo and Cambio rows print
    QString textoEfectivo;
    QString textoCambio;
    // "(" + the total in words + " 00/100 M.N.)".
    QString conLetra() const;
};

// The block of a receipt of `clase` for `importe` (IVA included) at `tasa`
// (ignored by SinIva and Abono's split).
TotalesRecibo totalesRecibo(ClaseTotales clase, Money importe, TasaIva tasa,
                            FilasEfectivo efectivo = FilasEfectivo::ninguna());

// ---- the rate of `iva` ----------------------------------------------------------

// Its first row, as a statement of the caller's flight.
db::Statement sentenciaTasaIva();
// The rate of those rows; nullopt without a row.
std::optional<TasaIva> tasaIvaDe(const db::Recordset& rows);
// The rate of a `bdiva` value read with other columns; nullopt when Null.
std::optional<TasaIva> tasaIvaDe(const QVariant& bdiva);

}  // namespace kelba::cashier
