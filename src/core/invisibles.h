#pragma once
// Characters a person does not see in an editor and that would still be
// stored, and printed otherwise: the controls, the format characters, what
// Unicode has every program draw as nothing (its Default_Ignorable_Code_Point
// property), the other characters drawn as nothing, and the codes of private
// use or no character. A text a person wrote in a file or typed in a field
// is checked against this one rule before it is stored, so that what he reads
// is what a receipt prints. Ordinary text (Spanish letters and accents, Ñ, ¿ ¡,
// the quotes and dashes of a word processor, €, an emoji, blanks of any width)
// is none of it: the selectors, joiners and tags that make one emoji of the
// characters about them are part of what the emoji shows (PrimerInvisible).
// What a character is comes from the system's Unicode tables
// (core/caracteres.h); a code those tables do not know is told apart, since
// the program cannot say what it shows.
#include <QString>
#include <optional>
#include <string_view>

namespace kelba {

// Unicode's Default_Ignorable_Code_Point property: what a program draws as
// nothing when it has no way of its own to show it (a zero-width space, a
// direction mark, a variation selector, a Hangul filler, the tags ...).
bool IgnorablePorDefecto(char32_t c);

// What that property leaves out and is drawn as nothing all the same: the
// fillers of other scripts, blank cells and the modifiers with no figure of
// their own (the list and why each is there: invisibles.cpp).
bool DibujadoComoNada(char32_t c);

// How a character an editor does not show is told apart, which decides the
// words a refusal uses.
enum class ClaseInvisible {
    Control,      // a control character (ESC, a carriage return, DEL ...)
    ControlC1,    // U+0080 to U+009F: what a Windows file converted as Latin-1 holds
    Formato,      // a format character or a line or paragraph separator
    SinFigura,    // shows nothing, or only a box; `que` says what it is
    Desconocido,  // a code the tables of VersionUnicode() have no character for: one of a
                  // newer Unicode, which an editor may well show, or none yet; nobody here
                  // can say what it shows or prints
};
struct Invisible {
    ClaseInvisible clase;
    const char* que = nullptr;  // UTF-8, for SinFigura: "un selector de variante, que no se ve ..."
};

// What `c` is when an editor shows nothing of it (or a box), or when the
// tables do not know it; nothing when it shows as what it is. A TAB is a
// control here: where it is a blank is the caller's to say.
std::optional<Invisible> CaracterInvisible(char32_t c);

// The first character of a text that an editor does not show, or that the
// tables do not know (CaracterInvisible), with what it is; nothing when the
// whole text shows as it is. The characters of an emoji sequence, as Unicode
// writes one (a variation selector after an emoji, U+FE0E or U+FE0F, the
// keycap U+20E3 after its selector, a skin tone, the zero-width joiner U+200D
// between two emoji, the tags of a flag ended by U+E007F), are part of the
// emoji: a red heart with its selector, a thumb with its skin tone, a woman
// and a computer joined, a keycap, the flag of Scotland, each shows as one
// figure. The same selector after a letter, or a joiner beside a letter, is
// refused as what it is. `admitidos`: the controls the caller takes as they
// are (a TAB between a key and its value, a line break in a field of several
// lines; where it takes the LF, a CR right before it is part of that line
// break, as a Windows program writes one, and a CR alone is still refused). A
// UTF-16 surrogate without its pair is its own code, no character.
struct InvisibleEnTexto {
    char32_t caracter;
    Invisible que;
};
std::optional<InvisibleEnTexto> PrimerInvisible(const QString& texto, std::u32string_view admitidos = {});

// A character's code as a character map names it: "U+001B", "U+16FE4".
QString CodigoCaracter(char32_t c);

}  // namespace kelba
