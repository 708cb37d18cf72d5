#pragma once
// Typed cash and change, the rules every cashier shares: the one reading of
// an amount typed in a box, the change of a charge, and the check of the cash
// received against the total. Plain values in and out; the cash box and the
// cash dialog (caja_efectivo.h) show what these decide.
#include "core/money.h"

#include <QString>
#include <optional>

namespace kelba::cashier {

// How an amount is typed in its box.
enum class Captura {
    Pesos,    // digits only, whole pesos: "0150" is 150, "12.5" is no amount
    Importe,  // an amount as written: "400.5", "1,250.00", "$ 300"
};
// What an empty box (blanks only) means.
enum class Vacio {
    SinImporte,  // no amount (nullopt)
    Cero,        // an amount of 0
};

// The amount typed in a box: blanks around are ignored; nullopt when the text
// is not an amount of that kind, or is negative. Beyond fifteen digits a
// whole number is only known as too large (999999999999999 pesos).
std::optional<Money> ImporteTecleado(const QString& texto, Captura captura = Captura::Pesos,
                                     Vacio vacio = Vacio::SinImporte);

// The change of a charge: cash less total, never below zero.
Money Cambio(Money efectivo, Money total);

// The places of the cash box: cash up to 999,999 pesos.
inline constexpr int kCifrasEfectivo = 6;

// Why the cash typed for a total is refused.
enum class FaltaEfectivo {
    Ninguna,       // accepted: `efectivo` holds it
    Vacio,         // nothing typed (each dialog says it in its own words)
    Cifras,        // more digits than the box takes: kTextoCifrasEfectivo
    Insuficiente,  // less than the total: kEfectivoInsuficiente
};
struct RevisionEfectivo {
    FaltaEfectivo falta = FaltaEfectivo::Vacio;
    Money efectivo;
};
// The cash typed (digits, whole pesos) for a total: refused when empty,
// longer than `cifras` digits, or below the total; cash equal to the total is
// accepted.
RevisionEfectivo RevisarEfectivo(const QString& texto, Money total, int cifras = kCifrasEfectivo);

inline const QString kEfectivoInsuficiente =
    QStringLiteral("Debes recibir una cantidad mayor o igual que el Total a Pagar");
// "La cantidad recibida admite a lo más 6 cifras (999,999): escríbela de nuevo."
QString TextoCifrasEfectivo(int cifras = kCifrasEfectivo);

// What the cash dialog answers: the cash accepted (never below the total) or
// the cancellation.
struct RespuestaEfectivo {
    bool aceptado = false;
    Money efectivo;
};

}  // namespace kelba::cashier
