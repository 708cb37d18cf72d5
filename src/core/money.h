#pragma once
// Money: an exact amount in centavos. Every amount the program reads, adds,
// stores or prints travels as this type; texts are parsed and written here
// and nowhere else, and conversions that drop centavos round halves to the
// even neighbour.
#include <QString>
#include <compare>
#include <optional>

namespace kelba {

class Money {
public:
    constexpr Money() = default;
    static constexpr Money centavos(qint64 c) { return Money(c); }
    static constexpr Money pesos(qint64 p) { return Money(p * 100); }

    constexpr qint64 centavos() const { return c_; }
    // Whole pesos, halves to the even neighbour (250 -> 2, 350 -> 4).
    qint64 pesosRedondeados() const;
    // The same as an amount: what a window or a rule that charges whole
    // pesos keeps (350.50 -> 350.00, 351.50 -> 352.00).
    Money redondeadoAPesos() const { return Money::pesos(pesosRedondeados()); }
    // Whole pesos with the centavos dropped, towards zero (350.99 -> 350.00).
    constexpr Money sinCentavos() const { return Money(c_ / 100 * 100); }
    constexpr bool esCero() const { return c_ == 0; }

    // "1234.5", "1,234.50", "$ 1,234.50", "-3", ".5": a third decimal and
    // beyond round halves to the even neighbour. Anything else is nullopt.
    static std::optional<Money> parse(const QString& texto);

    // "1234.50": the form bound into NUMERIC columns.
    QString decimal() const;
    // The amount written with a number pattern (see formatoImporte).
    QString formato(const QString& patron) const;

    // The texts the windows, receipts and reports show; every one of them is
    // written here, so two windows never show one amount two ways by accident.
    // "1234.50": the plain figure of receipts, grids and boxes ("0.00").
    QString textoImporte() const;
    // "400" for whole pesos, "400.50" with centavos: an amount box, a debt
    // line. Never drops centavos.
    QString textoPesos() const;
    // "$1,234.50", "$5.00": an amount with its sign and thousands.
    QString textoMoneda() const;
    // "$1,234.50", "$05.00": the same by the receipts' pattern "0,0.00",
    // which keeps two integer digits (the invoices, the SEP fees).
    QString textoMonedaDosCifras() const;
    // "400", "400.5", "400.25": the centavos without their trailing zeros.
    QString textoSinCeros() const;

    constexpr Money operator+(Money o) const { return Money(c_ + o.c_); }
    constexpr Money operator-(Money o) const { return Money(c_ - o.c_); }
    constexpr Money operator-() const { return Money(-c_); }
    constexpr Money operator*(qint64 n) const { return Money(c_ * n); }
    constexpr Money& operator+=(Money o) { c_ += o.c_; return *this; }
    constexpr Money& operator-=(Money o) { c_ -= o.c_; return *this; }
    constexpr auto operator<=>(const Money&) const = default;

private:
    constexpr explicit Money(qint64 c) : c_(c) {}
    qint64 c_ = 0;
};

// numerador / denominador rounded to a whole number, halves to the even
// neighbour (denominador != 0).
qint64 dividirRedondeoPar(qint64 numerador, qint64 denominador);
// The same with halves away from zero (25 / 10 -> 3, -25 / 10 -> -3): the
// rule of a figure shown with fewer decimals than it was typed with (a grade
// "8.25" shown "8.3"), never of money.
qint64 dividirRedondeoLejosDeCero(qint64 numerador, qint64 denominador);

// An amount in centavos written with a number pattern: "0" before the point
// is a digit always shown, "," asks for thousands grouping, the characters
// after "." are the decimals. "0,0.00" gives 1,500.00 and 05.00; "0.00" gives
// 1500.00. Fewer than two decimals round halves to the even neighbour.
QString formatoImporte(qint64 centavos, const QString& patron);
inline QString formatoImporte(Money m, const QString& patron) { return formatoImporte(m.centavos(), patron); }

}  // namespace kelba
