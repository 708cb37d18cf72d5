#pragma once
// A modest reader of C++ source text for the structure tests: it reads the
// texts a file builds as the program would hand them on, so that a rule reads
// a whole statement, not the lines it is laid out on. No compiler: a clear
// tokeniser (string and character literals, identifiers, punctuation; comments
// and preprocessor lines left out) and a small reading of the expressions that
// build a text: string literals side by side or joined with `+` over any
// number of lines, what `.arg()` puts in their `%n`, a QStringList's `join`,
// the file's constants and variables that hold a text and the headers'
// constants, a variable grown with `+=`, `<<` or `append`. What it cannot
// know (a variable without a text, a call) stays a hole that keeps its source.
#include <QHash>
#include <QList>
#include <QString>
#include <QVector>

namespace estructura {

struct Fuente {
    QString ruta;   // from src/: "tuition/cobros_tabla.cpp"
    QString texto;
};

// A piece of a text the code builds: known text, or a hole (a variable, a
// call), which keeps its source ("a.paterno").
struct Pieza {
    QString texto;
    bool hueco = false;
    int linea = 0;
};
using Texto = QList<Pieza>;

// How plano() writes a hole: its source between ⟨ ⟩, or only the marks.
enum class Huecos { ConFuente, Opacos };

// The text written out, and the source line of each of its characters.
QString plano(const Texto& t, Huecos huecos, QVector<int>* lineas = nullptr);

// The texts each file of `fuentes` builds, by path: string literals side by
// side or joined with "+", what .arg() puts in their %n, a QStringList's join,
// the constants and variables they name (those of the file that hold a text,
// and the constants of the headers read with it), a variable's text grown
// with "+=", "<<" or append. A bare name (a text handed on as it is) is read
// once, where it is given its text.
QHash<QString, QList<Texto>> sentenciasDe(const QList<Fuente>& fuentes);

}  // namespace estructura
