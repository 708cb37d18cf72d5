/*
 * Splits an amount that already includes IVA into subtotal and IVA, first in thousandths of a peso
 * by exact integer division, then to centavos by the rounding rule the caller names.
 */
#include "core/iva.h"

namespace kelba {

TasaIva TasaIva::alPorcentajeEntero() const { return porcentaje(dividirRedondeoPar(c_, 100)); }

DesgloseIva DesglosarIva(Money importe, TasaIva tasa, RedondeoIva regla) {
    DesgloseIva d;
    d.total = importe;
    d.totalMilesimos = importe.centavos() * 10;
    // amount * 10000 / (10000 + rate in hundredths), without a binary float.
    const qint64 base = 10000 + tasa.centesimas();
    // Example: 116.00 at 1600 gives 116000 * 10000 / 11600 = 100000 thousandths, so a subtotal of
    // 100.00 and an IVA of 16000 thousandths.
    d.subtotalMilesimos = base > 0 ? dividirRedondeoPar(d.totalMilesimos * 10000, base) : d.totalMilesimos;
    d.ivaMilesimos = d.totalMilesimos - d.subtotalMilesimos;
    d.subtotal = Money::centavos(dividirRedondeoPar(d.subtotalMilesimos, 10));
    switch (regla) {
    case RedondeoIva::CadaParte: d.iva = Money::centavos(dividirRedondeoPar(d.ivaMilesimos, 10)); break;
    case RedondeoIva::IvaPorDiferencia: d.iva = tasa.esCero() ? Money() : importe - d.subtotal; break;
    }
    return d;
}

}  // namespace kelba
