#pragma once
// What a character is, from the system's Unicode tables (ICU) rather than
// Qt's own: Qt carries the Unicode of its release (14 in this Qt), while the
// system's tables are as new as the system, and a start file holds what a
// person's phone or editor offers today (an emoji of Unicode 15 is no unknown
// code to them). Every check of a school's text reads a character's category,
// its properties and its composed and decomposed forms from these same
// tables, so that they agree with each other.
#include <QString>

namespace kelba {

// The Unicode version of those tables, as Unicode names it: "15.0", "15.1".
QString VersionUnicode();

// A mark drawn over, under or through the letter before it (a nonspacing or
// an enclosing mark: an accent typed apart, a diaeresis, a circle around
// it), and not one written beside it.
bool MarcaSobreLetra(char32_t c);

// The text in Unicode's composed form (NFC: a letter and its accent typed
// apart become the one letter an editor shows) and in its decomposed form
// (NFD: every letter apart from its accents, the accents in Unicode's order).
QString FormaCompuesta(const QString& texto);
QString FormaDescompuesta(const QString& texto);

}  // namespace kelba
