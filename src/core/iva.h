#pragma once
// The IVA included in an amount: the one split of every cashier, invoice and
// reprint. The rate has one type whatever unit a cashier reads it in, and
// the rounding to the centavo is named by the caller: each cashier prints its
// receipt by its own rule, and the reprint of a receipt must print it again
// by the same one.
#include "core/money.h"

namespace kelba {

// A rate in hundredths of a percent (16 % is 1600), the unit of `iva.bdiva`
// (NUMERIC with two decimals, 16.00).
class TasaIva {
public:
    constexpr TasaIva() = default;
    // A whole percent: 16 -> 16 %.
    static constexpr TasaIva porcentaje(qint64 p) { return TasaIva(p * 100); }
    // Hundredths of a percent: 1600 -> 16 %.
    static constexpr TasaIva centesimas(qint64 c) { return TasaIva(c); }
    // The column's value read as an amount: 16.00 -> 16 %.
    static constexpr TasaIva deColumna(Money bdiva) { return TasaIva(bdiva.centavos()); }

    constexpr qint64 centesimas() const { return c_; }
    constexpr bool esCero() const { return c_ == 0; }
    // The rate to the whole percent, halves to the even percent (16.50 % is
    // 16 %, 17.50 % is 18 %): the unit the tuition receipts and the invoices
    // always split in.
    TasaIva alPorcentajeEntero() const;
    constexpr auto operator<=>(const TasaIva&) const = default;

private:
    constexpr explicit TasaIva(qint64 c) : c_(c) {}
    qint64 c_ = 0;
};

// How the parts reach the centavo. Both start from the subtotal in
// thousandths of a peso, amount / (1 + rate) with halves to the even
// thousandth, and the IVA in thousandths, the amount less that subtotal.
enum class RedondeoIva {
    // Each part rounded from its thousandths, halves to the even centavo
    // (the tuition charges, the instalments, the repeated charge, the first
    // payment, the invoices). The two parts may add up to a centavo more or
    // less than the amount.
    CadaParte,
    // The subtotal rounded so, the IVA the amount less that rounded subtotal
    // (the re-enrolment): the two parts always add up to the amount.
    IvaPorDiferencia,
};

struct DesgloseIva {
    Money subtotal;
    Money iva;    // 0 at a zero rate
    Money total;  // the amount split, as given
    qint64 subtotalMilesimos = 0;
    qint64 ivaMilesimos = 0;
    qint64 totalMilesimos = 0;
};
// A rate of -100 % or less leaves no subtotal to find: the whole amount
// stands as the subtotal, without IVA.
DesgloseIva DesglosarIva(Money importe, TasaIva tasa, RedondeoIva regla);

}  // namespace kelba
