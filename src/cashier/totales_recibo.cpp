#include "cashier/totales_recibo.h"

#include "core/numeros.h"

namespace kelba::cashier {

namespace {

const QString kCifra = QStringLiteral("0.00");
const QString kMiles = QStringLiteral("0,0.00");

// How a kind prints its block.
struct Regla {
    bool conTasa = true;                  // false: no tax whatever the rate
    bool tasaEntera = false;              // the rate taken to the whole percent
    std::optional<RedondeoIva> desglose = std::nullopt;  // none: the amount is its own subtotal
    bool totalAlPeso = false;             // the total is the amount to whole pesos
    QString patronTotal = kCifra;         // the total's, and the cash's
    QString ivaSinTasa = kCifra;          // the I.V.A. where the rate is 0
};

Regla reglaDe(ClaseTotales clase) {
    switch (clase) {
    case ClaseTotales::Colegiatura: return {.tasaEntera = true, .desglose = RedondeoIva::CadaParte};
    case ClaseTotales::Abono: return {.tasaEntera = true};
    case ClaseTotales::CobroRepetido:
        return {.tasaEntera = true, .desglose = RedondeoIva::CadaParte, .totalAlPeso = true, .patronTotal = kMiles};
    case ClaseTotales::PrimerPago: return {.desglose = RedondeoIva::CadaParte, .ivaSinTasa = QStringLiteral("0")};
    case ClaseTotales::Reporte:
        return {.desglose = RedondeoIva::CadaParte, .patronTotal = kMiles, .ivaSinTasa = QStringLiteral("0")};
    // The subtotal and the IVA by difference add up to the amount, so their
    // sum to whole pesos is the amount's.
    case ClaseTotales::Reingreso:
        return {.desglose = RedondeoIva::IvaPorDiferencia, .totalAlPeso = true, .patronTotal = kMiles};
    case ClaseTotales::SinIva: return {.conTasa = false};
    }
    return {};
}

}  // namespace

QString TotalesRecibo::conLetra() const { return ImporteConLetra(total); }

TotalesRecibo totalesRecibo(ClaseTotales clase, Money importe, TasaIva tasa, FilasEfectivo efectivo) {
    const Regla regla = reglaDe(clase);
    const TasaIva t = !regla.conTasa ? TasaIva() : regla.tasaEntera ? tasa.alPorcentajeEntero() : tasa;
    TotalesRecibo r;
    r.subtotal = importe;
    if (regla.desglose) {
        const DesgloseIva d = DesglosarIva(importe, t, *regla.desglose);
        r.subtotal = d.subtotal;
        r.iva = d.iva;
    }
    r.total = regla.totalAlPeso ? importe.redondeadoAPesos() : importe;
    r.textoSubtotal = r.subtotal.formato(kCifra);
    r.textoIva = t.esCero() ? regla.ivaSinTasa : r.iva.formato(kMiles);
    r.textoTotal = r.total.formato(regla.patronTotal);
    switch (efectivo.clase) {
    case FilasEfectivo::Clase::Ninguna: break;
    case FilasEfectivo::Clase::Pago:
        r.conEfectivo = true;
        r.textoEfectivo = efectivo.efectivo.formato(regla.patronTotal);
        r.textoCambio = efectivo.cambio.formato(kCifra);
        break;
    case FilasEfectivo::Clase::Reimpresion:
        r.conEfectivo = true;
        r.textoEfectivo = importe.formato(kCifra);
        r.textoCambio = Money().formato(kCifra);
        break;
    }
    return r;
}

// ---- the rate of `iva` ----------------------------------------------------------

db::Statement sentenciaTasaIva() { return {QStringLiteral("SELECT bdiva FROM iva ORDER BY id LIMIT 1"), {}}; }

std::optional<TasaIva> tasaIvaDe(const db::Recordset& rows) {
    if (rows.empty()) return std::nullopt;
    return tasaIvaDe(rows.value(0, 0));
}

std::optional<TasaIva> tasaIvaDe(const QVariant& bdiva) {
    if (!bdiva.isValid() || bdiva.isNull()) return std::nullopt;
    return TasaIva::deColumna(db::moneyFromVariant(bdiva));
}

}  // namespace kelba::cashier
