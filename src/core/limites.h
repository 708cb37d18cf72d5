#pragma once
// What the program refuses before it writes anything, the same on every
// backend: a text longer than its column (PostgreSQL would refuse it in
// English, SQLite would store it whole), a NUL character, a character the
// screen does not show or the program's Unicode tables do not know, an
// amount beyond NUMERIC(12,2) or typed with more than two decimals. Each
// refusal names the field and says that nothing was recorded; nothing is
// ever cut to fit.
#include "core/money.h"
#include "core/negativa.h"

#include <QString>
#include <optional>
#include <stdexcept>

namespace kelba {

// The largest amount a NUMERIC(12,2) column holds: $9,999,999,999.99.
inline constexpr qint64 kCentavosMaximosColumna = 999'999'999'999;

// Whether a whole number fits an INTEGER column (a folio, a counter). A
// look-up by a number beyond it finds nothing: said so without asking the
// database, which would refuse it on one backend only.
constexpr bool CabeEnEntero(qint64 n) { return n >= -2'147'483'648LL && n <= 2'147'483'647LL; }

// A value the program refuses; the text names the field.
class ValorRechazado : public Negativa {
public:
    using Negativa::Negativa;
};

// How many lines a field takes: one (a name, an address, a city), or several
// (a concept, a description typed in a box of several lines), where a line
// break is part of what was typed: an LF, or a CR LF as a Windows program
// writes one (kept as it is, each counted in the length); a CR alone is no
// line break.
enum class Renglones { Uno, Varios };

// The defect of a text for a column of `largo` characters, if any: a NUL; a
// character the screen does not show and a receipt would print, or a code
// the program's Unicode tables do not know, as a school's start file refuses
// them (core/invisibles.h: an emoji with its selectors and joiners is no
// defect), named with its code ("U+200B"); a line break where the field
// takes one line, a TAB anywhere; then the length.
std::optional<QString> DefectoTexto(const QString& campo, const QString& texto, int largo,
                                    Renglones renglones = Renglones::Uno);
// The defect of an amount for a NUMERIC(12,2) column; `positivo` also refuses 0 and less.
std::optional<QString> DefectoImporte(const QString& campo, Money importe, bool positivo = false);
// The same for an amount that may be 0 but never less (a price, a stock count).
std::optional<QString> DefectoImporteNoNegativo(const QString& campo, Money importe);
// The defect of a typed amount ("0.004", "12345678901.00"); an amount that
// does not read as one at all is its caller's to say.
std::optional<QString> DefectoImporteTecleado(const QString& campo, const QString& texto);

// The defect of a text typed to look something up (a name or a part of one,
// a credential), in the words a save uses: a NUL, which no save stores and
// which would cut the look-up short on both backends ("A\0B" found every name
// ending in "A"). A text longer than its column is no defect here: no row
// holds it, and the look-up says it found nothing.
std::optional<QString> DefectoBusqueda(const QString& campo, const QString& texto);

// The same for a rule, which refuses with ValorRechazado.
void RevisarTexto(const QString& campo, const QString& texto, int largo, Renglones renglones = Renglones::Uno);
void RevisarBusqueda(const QString& campo, const QString& texto);
void RevisarImporte(const QString& campo, Money importe, bool positivo = false);

}  // namespace kelba
