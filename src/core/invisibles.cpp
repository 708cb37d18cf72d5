#include "core/invisibles.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <unicode/uchar.h>

namespace kelba {

namespace {

struct Tramo {
    char32_t desde, hasta;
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

bool tiene(char32_t c, UProperty p) { return u_hasBinaryProperty(UChar32(c), p); }

// Unicode's emoji sequences, as its grammar of a possible emoji writes them
// (emoji_zwj_element, joined by U+200D): an emoji, or two regional
// indicators (a flag), with one modification at most: a skin tone; a
// variation selector, then the keycap; or tags ended by the cancel tag.
constexpr char32_t kUnidorAnchoCero = 0x200D;
constexpr char32_t kTecla = 0x20E3;
constexpr char32_t kFinEtiquetas = 0xE007F;
bool esEtiqueta(char32_t c) { return c >= 0xE0020 && c <= 0xE007E; }
bool esSelectorEmoji(char32_t c) { return c == 0xFE0E || c == 0xFE0F; }

// The length of the emoji element that starts at `i`; 0 when none does.
qsizetype elementoEmoji(const std::u32string& t, qsizetype i) {
    const qsizetype n = qsizetype(t.size());
    if (i >= n) return 0;
    qsizetype j = i;
    if (tiene(t[size_t(j)], UCHAR_REGIONAL_INDICATOR) && j + 1 < n && tiene(t[size_t(j + 1)], UCHAR_REGIONAL_INDICATOR)) {
        j += 2;
    } else if (tiene(t[size_t(j)], UCHAR_EMOJI)) {
        ++j;
    } else {
        return 0;
    }
    if (j >= n) return j - i;
    const char32_t m = t[size_t(j)];
    if (tiene(m, UCHAR_EMOJI_MODIFIER)) {
        ++j;
    } else if (esSelectorEmoji(m)) {
        ++j;
        if (j < n && t[size_t(j)] == kTecla) ++j;
    } else if (esEtiqueta(m)) {
        qsizetype k = j;
        while (k < n && esEtiqueta(t[size_t(k)])) ++k;
        if (k < n && t[size_t(k)] == kFinEtiquetas) j = k + 1;
    }
    return j - i;
}

// The length of the emoji sequence that starts at `i`: elements joined by
// the zero-width joiner; 0 when no emoji starts there.
qsizetype secuenciaEmoji(const std::u32string& t, qsizetype i) {
    qsizetype j = i + elementoEmoji(t, i);
    if (j == i) return 0;
    while (j + 1 < qsizetype(t.size()) && t[size_t(j)] == kUnidorAnchoCero) {
        const qsizetype siguiente = elementoEmoji(t, j + 1);
        if (siguiente == 0) break;
        j += 1 + siguiente;
    }
    return j - i;
}

// The text's code points, a surrogate without its pair kept as its own code.
std::u32string codigos(const QString& texto) {
    std::u32string out;
    out.reserve(size_t(texto.size()));
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t u = texto.at(i).unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < texto.size() && QChar::isLowSurrogate(texto.at(i + 1).unicode())) {
            out.push_back(QChar::surrogateToUcs4(u, texto.at(i + 1).unicode()));
            ++i;
        } else {
            out.push_back(u);
        }
    }
    return out;
}

}  // namespace

std::optional<InvisibleEnTexto> PrimerInvisible(const QString& texto, std::u32string_view admitidos) {
    const std::u32string t = codigos(texto);
    for (qsizetype i = 0; i < qsizetype(t.size());) {
        // What makes an emoji of it shows as the emoji; its first character
        // is an emoji, which shows.
        if (const qsizetype emoji = secuenciaEmoji(t, i); emoji > 0) {
            i += emoji;
            continue;
        }
        const char32_t c = t[size_t(i)];
        // A line break as a Windows program writes it, CR LF, is one line
        // break where the caller takes one: a receipt prints it as it prints
        // the LF alone. A CR of its own stays what it is.
        if (c == U'\r' && i + 1 < qsizetype(t.size()) && t[size_t(i + 1)] == U'\n' &&
            admitidos.find(U'\n') != std::u32string_view::npos) {
            i += 2;
            continue;
        }
        if (admitidos.find(c) == std::u32string_view::npos)
            if (const std::optional<Invisible> que = CaracterInvisible(c)) return InvisibleEnTexto{c, *que};
        ++i;
    }
    return std::nullopt;
}

bool IgnorablePorDefecto(char32_t c) { return tiene(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT); }

bool DibujadoComoNada(char32_t c) { return enTramos(kDibujadosComoNada, c); }

std::optional<Invisible> CaracterInvisible(char32_t c) {
    const auto k = UCharCategory(u_charType(UChar32(c)));
    // Told apart from the other controls: a file in the Windows encoding
    // converted as if it were Latin-1 has them where its “ ” – € were.
    if (c >= 0x80 && c <= 0x9F) return Invisible{ClaseInvisible::ControlC1};
    if (k == U_CONTROL_CHAR) return Invisible{ClaseInvisible::Control};
    if (k == U_FORMAT_CHAR || k == U_LINE_SEPARATOR || k == U_PARAGRAPH_SEPARATOR)
        return Invisible{ClaseInvisible::Formato};
    if (IgnorablePorDefecto(c)) return Invisible{ClaseInvisible::SinFigura, queIgnorable(c)};
    if (DibujadoComoNada(c)) return Invisible{ClaseInvisible::SinFigura, queDibujadoComoNada(c)};
    // Codes that are no character: an editor shows a box, or nothing.
    if (u_hasBinaryProperty(UChar32(c), UCHAR_NONCHARACTER_CODE_POINT) || k == U_SURROGATE)
        return Invisible{ClaseInvisible::SinFigura, "un código que Unicode reserva y que no es carácter"};
    if (k == U_PRIVATE_USE_CHAR) return Invisible{ClaseInvisible::SinFigura, "de uso privado, sin figura propia"};
    // Unassigned in the tables' version: what a newer Unicode added since
    // is among these, so it is said as unknown here, not as no character.
    if (k == U_UNASSIGNED) return Invisible{ClaseInvisible::Desconocido};
    return std::nullopt;
}

QString CodigoCaracter(char32_t c) {
    return QStringLiteral("U+%1").arg(QString::number(uint(c), 16).toUpper(), 4, QLatin1Char('0'));
}

}  // namespace kelba
