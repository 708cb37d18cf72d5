#pragma once
// A grade: 0 to 10 with one decimal, kept exact in tenths from the box or
// the column to the paper. Its forms: "0.0" in figures (halves of the second
// decimal away from zero, the way grades were always shown), the decimal text
// bound into the NUMERIC column, and its words ("OCHO PUNTO CINCO").
#include <QString>
#include <QVariant>
#include <optional>

namespace kelba::grades {

class Calificacion {
public:
    constexpr Calificacion() = default;
    static constexpr Calificacion decimas(int d) { return Calificacion(d); }

    constexpr int decimas() const { return d_; }
    // 0.0 to 10.0: the grades the tables hold.
    constexpr bool enEscala() const { return d_ >= 0 && d_ <= 100; }
    // "8.5", "10.0", "0.0".
    QString texto() const;
    // The same text, for the NUMERIC(3,1) column.
    QString decimal() const { return texto(); }

    constexpr auto operator<=>(const Calificacion&) const = default;

private:
    constexpr explicit Calificacion(int d) : d_(d) {}
    int d_ = 0;
};

// A typed or stored grade text: digits with at most one point, at least one
// digit ("8", "8.", ".5", "8.25", "10.0"; blanks around are ignored), rounded
// to one decimal with halves away from zero (8.25 -> 8.3, 7.46 -> 7.5).
// nullopt for anything else ("", ".", "1.2.", "8a"). The value may lie
// outside the scale (10.5): enEscala() says.
std::optional<Calificacion> CalificacionDeTexto(const QString& texto);
// A grade read from a grade column, whatever the driver hands back; nullopt
// for a null.
std::optional<Calificacion> CalificacionDeValor(const QVariant& valor);

// The grade in words: the word of its whole part (CERO ... DIEZ), " PUNTO "
// and the word of its decimal: 8.5 OCHO PUNTO CINCO, 10 DIEZ PUNTO CERO.
// Empty for a grade outside the scale, which no card prints.
QString gradeInWords(Calificacion c);

// ---- the grade box of the capture windows ------------------------------------

// What the box takes of a key: a comma becomes a point, then Enter,
// Backspace, digits and the point pass and any other key gives 0.
int TeclaCalificacion(int KeyAscii);
// Whether the number the box's text starts with (0 when none) lies outside
// 0 to 10: the warning shown while the grade is typed.
bool FueraDeEscala(const QString& texto);
// The text the box shows once the focus leaves it: an empty box 0.0, a
// number with one decimal, anything else unchanged (the save refuses it).
QString TextoAlSalir(const QString& texto);

// The exam classes the capture offers, the first its default.
inline const QString kOrdinario = QStringLiteral("ORDINARIO");
inline const QString kExtraordinario = QStringLiteral("EXTRAORDINARIO");

inline const QString kRangoCalificacion = QStringLiteral("El rango de calificación es de 0 a 10");

}  // namespace kelba::grades
