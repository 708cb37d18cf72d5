#include "core/invisibles.h"

#include <QChar>
#include <algorithm>
#include <iterator>

namespace kelba {

namespace {

struct Tramo {
    char32_t desde, hasta;
};

// Default_Ignorable_Code_Point as the Unicode Character Database derives it
// (DerivedCoreProperties.txt), one entry a line of that file, in its order:
// the same 4,174 code points from Unicode 15.0 to 17.0. Qt gives each
// character's category but not this property. A later version that adds a
// range adds it here; what the table leaves out of a newer version still
// reaches Qt as a code without a character, and is refused as one.
constexpr Tramo kIgnorables[] = {
    {0x00AD, 0x00AD},    // Cf SOFT HYPHEN
    {0x034F, 0x034F},    // Mn COMBINING GRAPHEME JOINER
    {0x061C, 0x061C},    // Cf ARABIC LETTER MARK
    {0x115F, 0x1160},    // Lo HANGUL CHOSEONG FILLER..HANGUL JUNGSEONG FILLER
    {0x17B4, 0x17B5},    // Mn KHMER VOWEL INHERENT AQ..KHMER VOWEL INHERENT AA
    {0x180B, 0x180D},    // Mn MONGOLIAN FREE VARIATION SELECTOR ONE..THREE
    {0x180E, 0x180E},    // Cf MONGOLIAN VOWEL SEPARATOR
    {0x180F, 0x180F},    // Mn MONGOLIAN FREE VARIATION SELECTOR FOUR
    {0x200B, 0x200F},    // Cf ZERO WIDTH SPACE..RIGHT-TO-LEFT MARK
    {0x202A, 0x202E},    // Cf LEFT-TO-RIGHT EMBEDDING..RIGHT-TO-LEFT OVERRIDE
    {0x2060, 0x2064},    // Cf WORD JOINER..INVISIBLE PLUS
    {0x2065, 0x2065},    // Cn <reserved-2065>
    {0x2066, 0x206F},    // Cf LEFT-TO-RIGHT ISOLATE..NOMINAL DIGIT SHAPES
    {0x3164, 0x3164},    // Lo HANGUL FILLER
    {0xFE00, 0xFE0F},    // Mn VARIATION SELECTOR-1..VARIATION SELECTOR-16
    {0xFEFF, 0xFEFF},    // Cf ZERO WIDTH NO-BREAK SPACE
    {0xFFA0, 0xFFA0},    // Lo HALFWIDTH HANGUL FILLER
    {0xFFF0, 0xFFF8},    // Cn <reserved-FFF0>..<reserved-FFF8>
    {0x1BCA0, 0x1BCA3},  // Cf SHORTHAND FORMAT LETTER OVERLAP..SHORTHAND FORMAT UP STEP
    {0x1D173, 0x1D17A},  // Cf MUSICAL SYMBOL BEGIN BEAM..MUSICAL SYMBOL END PHRASE
    {0xE0000, 0xE0000},  // Cn <reserved-E0000>
    {0xE0001, 0xE0001},  // Cf LANGUAGE TAG
    {0xE0002, 0xE001F},  // Cn <reserved-E0002>..<reserved-E001F>
    {0xE0020, 0xE007F},  // Cf TAG SPACE..CANCEL TAG
    {0xE0080, 0xE00FF},  // Cn <reserved-E0080>..<reserved-E00FF>
    {0xE0100, 0xE01EF},  // Mn VARIATION SELECTOR-17..VARIATION SELECTOR-256
    {0xE01F0, 0xE0FFF},  // Cn <reserved-E01F0>..<reserved-E0FFF>
};

// Drawn as nothing, and not default-ignorable: each is a letter, a mark or a
// symbol to Unicode whose figure is empty, so an editor shows a blank or
// nothing where the text holds a character. Decided one by one, from what
// each is for:
// - U+2800 BRAILLE PATTERN BLANK: no filler, a Braille cell without dots,
//   which every font draws as a blank;
// - U+13441, U+13442 EGYPTIAN HIEROGLYPH FULL BLANK, HALF BLANK: blank
//   squares that hold a place in a group of hieroglyphs;
// - U+16FE4 KHITAN SMALL SCRIPT FILLER: holds an empty place in a Khitan
//   block and has no figure;
// - U+1D159 MUSICAL SYMBOL NULL NOTEHEAD: a notehead with no figure, there
//   to carry the marks written on it;
// - U+1DA9B..U+1DA9F SIGNWRITING FILL MODIFIER-2..6 and U+1DAA1..U+1DAAF
//   SIGNWRITING ROTATION MODIFIER-2..16: no figure of their own, they
//   change the sign before them, as a variation selector does.
// Not here: the blanks (U+00A0, U+2000..U+200A, U+3000 ...), which show as
// the blank they are, and the gap fillers of Indic scripts (U+A8F9 ...),
// which are drawn.
constexpr Tramo kDibujadosComoNada[] = {
    {0x2800, 0x2800},
    {0x13441, 0x13442},
    {0x16FE4, 0x16FE4},
    {0x1D159, 0x1D159},
    {0x1DA9B, 0x1DA9F},
    {0x1DAA1, 0x1DAAF},
};

template <size_t N>
bool enTramos(const Tramo (&tramos)[N], char32_t c) {
    const Tramo* t = std::upper_bound(std::begin(tramos), std::end(tramos), c,
                                      [](char32_t x, const Tramo& r) { return x < r.desde; });
    return t != std::begin(tramos) && c <= std::prev(t)->hasta;
}

// What a default-ignorable character is, for the words of a refusal; the
// format characters among them are told as such before this is asked.
const char* queIgnorable(char32_t c) {
    if (c == 0x115F || c == 0x1160 || c == 0x3164 || c == 0xFFA0) return "un relleno del alfabeto coreano, que se ve en blanco";
    // A variation selector picks another figure of the letter before it (an
    // emoji's or a font's) and draws nothing itself.
    if ((c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF))
        return "un selector de variante, que no se ve y cambia la figura de la letra anterior";
    if ((c >= 0x180B && c <= 0x180D) || c == 0x180F)
        return "un selector de variante del mongol, que no se ve y cambia la figura de la letra anterior";
    if (c == 0x034F) return "el unidor de grafemas, que no se ve";
    if (c == 0x17B4 || c == 0x17B5) return "una vocal inherente del jemer, que no se ve";
    return "un código que Unicode aparta para caracteres que no se ven";
}

const char* queDibujadoComoNada(char32_t c) {
    if (c == 0x2800) return "el braille en blanco";
    if (c == 0x13441 || c == 0x13442) return "un blanco de los jeroglíficos egipcios, que se ve en blanco";
    if (c == 0x16FE4) return "el relleno de la escritura kitán, que no se ve";
    if (c == 0x1D159) return "la cabeza de nota nula de la música, que no se ve";
    if (c >= 0x1DA9B && c <= 0x1DA9F)
        return "un modificador de relleno de SignWriting, que no se ve y cambia la figura del signo anterior";
    return "un modificador de giro de SignWriting, que no se ve y cambia la figura del signo anterior";
}

}  // namespace

bool IgnorablePorDefecto(char32_t c) { return enTramos(kIgnorables, c); }

bool DibujadoComoNada(char32_t c) { return enTramos(kDibujadosComoNada, c); }

std::optional<Invisible> CaracterInvisible(char32_t c) {
    const QChar::Category k = QChar::category(c);
    // Told apart from the other controls: a file in the Windows encoding
    // converted as if it were Latin-1 has them where its “ ” – € were.
    if (c >= 0x80 && c <= 0x9F) return Invisible{ClaseInvisible::ControlC1};
    if (k == QChar::Other_Control) return Invisible{ClaseInvisible::Control};
    if (k == QChar::Other_Format || k == QChar::Separator_Line || k == QChar::Separator_Paragraph)
        return Invisible{ClaseInvisible::Formato};
    if (IgnorablePorDefecto(c)) return Invisible{ClaseInvisible::SinFigura, queIgnorable(c)};
    if (DibujadoComoNada(c)) return Invisible{ClaseInvisible::SinFigura, queDibujadoComoNada(c)};
    // Codes that are no character: an editor shows a box, or nothing.
    if ((c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE || k == QChar::Other_Surrogate)
        return Invisible{ClaseInvisible::SinFigura, "un código que Unicode reserva y que no es carácter"};
    if (k == QChar::Other_PrivateUse) return Invisible{ClaseInvisible::SinFigura, "de uso privado, sin figura propia"};
    if (k == QChar::Other_NotAssigned) return Invisible{ClaseInvisible::SinFigura, "un código sin carácter asignado"};
    return std::nullopt;
}

QString CodigoCaracter(char32_t c) {
    return QStringLiteral("U+%1").arg(QString::number(uint(c), 16).toUpper(), 4, QLatin1Char('0'));
}

}  // namespace kelba
