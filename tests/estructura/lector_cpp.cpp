/*
 * Finds the texts a set of C++ sources build, with the line each piece comes from. Each source is
 * first cut into tokens: comments and preprocessor lines are dropped and literals are decoded. A
 * Lector then pairs the brackets and marks the function body or initializer each token sits in. It
 * walks the tokens reading literals, Qt text wrappers, "+" sums, .arg and .join, and names bound
 * or grown by =, +=, << and append. Parts it cannot know become holes carrying their source text,
 * and each whole text built is appended to sentencias. sentenciasDe reads the ".h" files first to
 * collect their file-level text constants, drops any name two headers give different texts, then
 * reads every file with those constants available.
 */
#include "estructura/lector_cpp.h"

#include <QRegularExpression>
#include <QSet>
#include <optional>

namespace estructura {

namespace {

// ---- the tokens of a file ------------------------------------------------------

enum class Clase { Identificador, Cadena, Caracter, Numero, Signo };

// One lexical unit. For a quoted literal, linea is the line where the literal ends, because the
// counter has already passed any backslash-newline inside it. Each piece of a raw literal gets its
// own line.
struct Token {
    Clase clase;
    QString texto;  // a literal's text decoded; anything else as written
    int linea = 0;
    // fin is one past the last character; the pieces of one raw literal all share the span of the
    // whole literal.
    int inicio = 0, fin = 0;  // where it is written in the source
};

// Letters are judged by Qt's Unicode categories, so non-ASCII letters also start and continue
// names.
bool empiezaIdentificador(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool sigueIdentificador(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// The character after a backslash in a literal, and where the escape ends.
QChar escape(const QString& s, int& i) {
    const QChar e = s.at(i++);
    // Reads at most maximo digits of the base, stopping at the first character that is not one,
    // and keeps the value as one 16-bit unit. With no digit at all it gives the character with
    // code 0.
    const auto numero = [&](int base, int maximo) {
        uint v = 0;
        int n = 0;
        for (bool ok = true; n < maximo && i < s.size(); ++n, ++i) {
            // A one-character string parsed in the base: for base 16, "a" gives 10 and "g" sets ok
            // false, which ends the digits.
            const uint d = QString(s.at(i)).toUInt(&ok, base);
            if (!ok) break;
            v = v * uint(base) + d;
        }
        return QChar(char16_t(v));
    };
    switch (e.unicode()) {
    case 'n': return QLatin1Char('\n');
    case 't': return QLatin1Char('\t');
    case 'r': return QLatin1Char('\r');
    case 'x': return numero(16, 8);
    case 'u': return numero(16, 4);
    case 'U': return numero(16, 8);
    default:
        // An octal escape: i steps back so its first digit is read as one of up to three. So \101
        // gives 65 ('A') and \0 gives the null character.
        if (e >= QLatin1Char('0') && e <= QLatin1Char('7')) {
            --i;
            return numero(8, 3);
        }
        return e;  // \\ \" \' and the rest as themselves
    }
}

// The tokens of a C++ source text, without its comments and preprocessor
// lines. A raw literal is one token per source line it spans (literals side
// by side join again), so that each piece of a text keeps its own line.
QVector<Token> tokens(const QString& s) {
    // Two-character operators kept as one Signo. Because "==" is one token, a comparison is never
    // taken for the "=" of an assignment later. Longer operators split, so ">>=" is ">>" then "=".
    static const QStringList dobles{QStringLiteral("::"), QStringLiteral("->"), QStringLiteral("++"), QStringLiteral("--"),
                                    QStringLiteral("+="), QStringLiteral("-="), QStringLiteral("*="), QStringLiteral("/="),
                                    QStringLiteral("%="), QStringLiteral("&="), QStringLiteral("|="), QStringLiteral("^="),
                                    QStringLiteral("=="), QStringLiteral("!="), QStringLiteral("<="), QStringLiteral(">="),
                                    QStringLiteral("&&"), QStringLiteral("||"), QStringLiteral("<<"), QStringLiteral(">>")};
    // Identifiers that are a literal's prefix when a quote follows them directly; those ending in
    // R open a raw literal.
    static const QStringList prefijos{QStringLiteral("u8"), QStringLiteral("u"),   QStringLiteral("U"),
                                      QStringLiteral("L"),  QStringLiteral("R"),   QStringLiteral("u8R"),
                                      QStringLiteral("uR"), QStringLiteral("UR"),  QStringLiteral("LR")};
    QVector<Token> out;
    out.reserve(s.size() / 3);  // a token every few characters: no copies as it grows
    const int n = int(s.size());
    int i = 0, linea = 1;
    // True until the first non-space character of a line, so only a '#' that starts a line opens a
    // directive.
    bool inicioDeLinea = true;
    // Moves i to fin, counting the newlines it passes so linea stays right after a multi-line
    // comment.
    const auto hasta = [&](int fin) {
        for (; i < fin; ++i)
            if (s.at(i) == QLatin1Char('\n')) ++linea;
    };
    // A user-defined suffix ("..."_s) belongs to its literal.
    const auto sufijo = [&] {
        while (i < n && sigueIdentificador(s.at(i))) ++i;
    };
    while (i < n) {
        const QChar c = s.at(i);
        if (c == QLatin1Char('\n')) {
            ++linea;
            ++i;
            inicioDeLinea = true;
            continue;
        }
        if (c.isSpace()) {
            ++i;
            continue;
        }
        // A directive is skipped to its end, including lines joined by a trailing backslash, whose
        // newlines are counted here. The final newline is left for the newline branch, which sets
        // inicioDeLinea again.
        if (c == QLatin1Char('#') && inicioDeLinea) {
            while (i < n && s.at(i) != QLatin1Char('\n')) {
                if (s.at(i) == QLatin1Char('\\') && i + 1 < n && s.at(i + 1) == QLatin1Char('\n')) ++linea, ++i;
                ++i;
            }
            continue;
        }
        inicioDeLinea = false;
        if (s.mid(i, 2) == QLatin1String("//")) {
            while (i < n && s.at(i) != QLatin1Char('\n')) ++i;
            continue;
        }
        if (s.mid(i, 2) == QLatin1String("/*")) {
            const int fin = int(s.indexOf(QLatin1String("*/"), i + 2));
            hasta(fin < 0 ? n : fin + 2);
            continue;
        }
        const int inicio = i;
        QString prefijo;
        if (empiezaIdentificador(c)) {
            int j = i;
            while (j < n && sigueIdentificador(s.at(j))) ++j;
            prefijo = s.mid(i, j - i);
            // Example: in u8"x" the identifier u8 is a prefix, while in foo"x" foo becomes a name
            // token and the quote is read next.
            const bool comilla = j < n && (s.at(j) == QLatin1Char('"') || s.at(j) == QLatin1Char('\''));
            if (!comilla || !prefijos.contains(prefijo)) {
                out.push_back({Clase::Identificador, prefijo, linea, inicio, j});
                i = j;
                continue;
            }
            i = j;  // a literal's prefix: u8"...", R"(...)", L'x'
        }
        const QChar q = s.at(i);
        if (q == QLatin1Char('"') && prefijo.endsWith(QLatin1Char('R'))) {
            // The delimiter is what lies between the quote and '(': for R"xy(a)xy", cierre is
            // )xy". With no '(' at all, tokenizing stops here and the rest of the text gives no
            // tokens.
            const int abre = int(s.indexOf(QLatin1Char('('), i));
            if (abre < 0) break;
            const QString cierre = QLatin1Char(')') + s.mid(i + 1, abre - i - 1) + QLatin1Char('"');
            // An unclosed raw literal runs to the end of the text.
            int fin = int(s.indexOf(cierre, abre));
            if (fin < 0) fin = n;
            int desde = abre + 1;
            for (int k = desde; k <= fin; ++k) {
                if (k < fin && s.at(k) != QLatin1Char('\n')) continue;
                out.push_back({Clase::Cadena, s.mid(desde, k - desde) + (k < fin ? QStringLiteral("\n") : QString()), linea,
                               inicio, qMin(n, fin + int(cierre.size()))});
                if (k < fin) ++linea;
                desde = k + 1;
            }
            i = qMin(n, fin + int(cierre.size()));
            sufijo();
            continue;
        }
        // An ordinary literal is decoded into texto: a backslash-newline is dropped and counted,
        // and any other backslash goes through escape.
        if (q == QLatin1Char('"') || q == QLatin1Char('\'')) {
            QString texto;
            for (++i; i < n && s.at(i) != q;) {
                if (s.at(i) == QLatin1Char('\\') && i + 1 < n && s.at(i + 1) == QLatin1Char('\n')) {
                    ++linea;
                    i += 2;
                } else if (s.at(i) == QLatin1Char('\\') && i + 1 < n) {
                    ++i;
                    texto += escape(s, i);
                } else {
                    if (s.at(i) == QLatin1Char('\n')) break;  // an unclosed quote ends with its line
                    texto += s.at(i++);
                }
            }
            // The closing quote is consumed only when present; an unclosed literal keeps what was
            // read up to its newline.
            if (i < n && s.at(i) == q) ++i;
            sufijo();
            out.push_back({q == QLatin1Char('"') ? Clase::Cadena : Clase::Caracter, texto, linea, inicio, i});
            continue;
        }
        // A number runs over letters, digits, dots, digit separators (a quote followed by a name
        // character) and a sign right after e, E, p or P. So 1e-5 and 1'000 are each one token. A
        // literal beginning with 0x takes no sign, so 0x1E+2 splits at the '+'.
        if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && s.at(i + 1).isDigit())) {
            int j = i + 1;
            while (j < n) {
                const QChar d = s.at(j);
                const QChar antes = s.at(j - 1);
                if (sigueIdentificador(d) || d == QLatin1Char('.')) ++j;
                else if (d == QLatin1Char('\'') && j + 1 < n && sigueIdentificador(s.at(j + 1))) ++j;
                else if ((d == QLatin1Char('+') || d == QLatin1Char('-')) &&
                         QStringLiteral("eEpP").contains(antes) && !s.mid(i, 2).startsWith(QLatin1String("0x")))
                    ++j;
                else break;
            }
            out.push_back({Clase::Numero, s.mid(i, j - i), linea, inicio, j});
            i = j;
            continue;
        }
        // Any other character is a one-character Signo unless it and the next form one of dobles.
        const int largo = dobles.contains(s.mid(i, 2)) ? 2 : 1;
        out.push_back({Clase::Signo, s.mid(i, largo), linea, inicio, i + largo});
        i += largo;
    }
    return out;
}

// ---- the texts a file builds ----------------------------------------------------------

// Words that start no expression of a text (a hole would only hide what follows).
bool esPalabraClave(const QString& p) {
    static const QSet<QString> claves{
        QStringLiteral("return"),   QStringLiteral("if"),        QStringLiteral("else"),     QStringLiteral("while"),
        QStringLiteral("for"),      QStringLiteral("do"),        QStringLiteral("switch"),   QStringLiteral("case"),
        QStringLiteral("default"),  QStringLiteral("break"),     QStringLiteral("continue"), QStringLiteral("goto"),
        QStringLiteral("throw"),    QStringLiteral("try"),       QStringLiteral("catch"),    QStringLiteral("new"),
        QStringLiteral("delete"),   QStringLiteral("sizeof"),    QStringLiteral("decltype"), QStringLiteral("co_return"),
        QStringLiteral("const"),    QStringLiteral("constexpr"), QStringLiteral("static"),   QStringLiteral("inline"),
        QStringLiteral("auto"),     QStringLiteral("void"),      QStringLiteral("bool"),     QStringLiteral("int"),
        QStringLiteral("char"),     QStringLiteral("unsigned"),  QStringLiteral("long"),     QStringLiteral("short"),
        QStringLiteral("double"),   QStringLiteral("struct"),    QStringLiteral("class"),    QStringLiteral("enum"),
        QStringLiteral("union"),    QStringLiteral("namespace"), QStringLiteral("using"),    QStringLiteral("typedef"),
        QStringLiteral("template"), QStringLiteral("typename"),  QStringLiteral("public"),   QStringLiteral("private"),
        QStringLiteral("protected"), QStringLiteral("virtual"),  QStringLiteral("override"), QStringLiteral("explicit"),
        QStringLiteral("friend"),   QStringLiteral("operator"),  QStringLiteral("extern"),   QStringLiteral("mutable")};
    return claves.contains(p);
}

// The names that only wrap a text: QStringLiteral("x") is "x".
bool envuelveTexto(const QString& nombre) {
    // Matched against the whole qualified name primario builds, so QString::fromUtf8 counts as one
    // wrapper.
    static const QSet<QString> envolturas{
        QStringLiteral("QStringLiteral"),      QStringLiteral("QLatin1String"),      QStringLiteral("QLatin1StringView"),
        QStringLiteral("QStringView"),         QStringLiteral("QString"),            QStringLiteral("QLatin1Char"),
        QStringLiteral("QChar"),               QStringLiteral("QByteArrayLiteral"),  QStringLiteral("QByteArray"),
        QStringLiteral("QString::fromLatin1"), QStringLiteral("QString::fromUtf8"),  QStringLiteral("QString::fromLocal8Bit"),
        QStringLiteral("QString::fromStdString"), QStringLiteral("QStringLiteral")};
    return envolturas.contains(nombre);
}

// A text is known when at least one piece is not a hole; an empty text is unknown.
bool conocido(const Texto& t) {
    return std::any_of(t.cbegin(), t.cend(), [](const Pieza& p) { return !p.hueco; });
}

// What an expression gives: a text (or a list of texts), with whether it holds
// a literal of its own, and whether it is only a name handed on as it is.
struct Valor {
    Texto texto;
    // Set when the value is a list of texts; texto then stays empty until join turns the list into
    // one text.
    std::optional<QList<Texto>> lista;
    // Set by a literal, a wrapper, a binding or a growth. emitir only keeps values that have it,
    // so a sum of numbers or unknown names alone is never output.
    bool literal = false;
    // Set on values stored by a binding, so a bare later use of the name is not output again.
    // Wrapping, sums, .arg and .join clear it.
    bool soloNombre = false;
    // Set on a number literal; sustituir reads a number given as the second .arg argument as a
    // field width.
    bool numero = false;
};

// A name bound to a text or a list where the file gives it one.
struct Enlace {
    QString nombre;
    // The token index after which the binding holds; valorDe only sees bindings with pos before
    // the use.
    int pos = 0;
    // The bloque_ of the name token. At -1 (file level) the binding is visible everywhere;
    // otherwise it is visible only within that outermost function body or initializer.
    int bloque = -1;
    Valor valor;
    // Set when const or constexpr appears earlier in the same declaration; only such file-level
    // bindings are exported by constantes.
    bool constante = false;
};

// Example: ["a", "b"] with separator ", " gives a, ", ", b; an empty list gives an empty text.
Texto unir(const QList<Texto>& lista, const Texto& separador) {
    Texto out;
    for (qsizetype k = 0; k < lista.size(); ++k) {
        if (k > 0) out += separador;
        out += lista.at(k);
    }
    return out;
}

// QString::arg: the lowest %n takes the first argument; with several text
// arguments the next lowest takes the next. A number as the second argument
// is a field width: one argument then.
Texto sustituir(const Texto& plantilla, const QList<Valor>& argumentos) {
    // One or two digits, so %10 is marker 10.
    static const QRegularExpression marca(QStringLiteral("%(\\d{1,2})"));
    QList<int> numeros;
    for (const Pieza& p : plantilla) {
        if (p.hueco) continue;
        auto it = marca.globalMatch(p.texto);
        while (it.hasNext()) numeros << it.next().captured(1).toInt();
    }
    std::sort(numeros.begin(), numeros.end());
    numeros.erase(std::unique(numeros.begin(), numeros.end()), numeros.end());
    // varios holds when there is more than one argument and the second is no number; otherwise at
    // most the first argument is used.
    const bool varios = argumentos.size() > 1 && !argumentos.at(1).numero;
    QHash<int, Texto> valores;
    for (qsizetype k = 0; k < numeros.size() && k < (varios ? argumentos.size() : qMin<qsizetype>(1, argumentos.size())); ++k)
        valores.insert(numeros.at(k), argumentos.at(k).texto);
    Texto out;
    for (const Pieza& p : plantilla) {
        if (p.hueco) {
            out << p;
            continue;
        }
        qsizetype desde = 0;
        auto it = marca.globalMatch(p.texto);
        while (it.hasNext()) {
            const auto m = it.next();
            const int numero = m.captured(1).toInt();
            if (!valores.contains(numero)) continue;
            // The plain text before the marker, then the argument's pieces, which may hold holes
            // of their own.
            out << Pieza{p.texto.mid(desde, m.capturedStart() - desde), false, p.linea};
            out += valores.value(numero);
            desde = m.capturedEnd();
        }
        out << Pieza{p.texto.mid(desde), false, p.linea};
    }
    return out;
}

// Reads one file's tokens. The constructor pairs brackets and marks blocks before walking, since
// every reader below relies on pareja_ and bloque_. It keeps references to the source, the tokens
// and the header constants, so those must outlive it. The readers move a cursor i passed by
// reference and never read past the bound b.
class Lector {
public:
    Lector(const QString& fuente, const QVector<Token>& t, const QHash<QString, Valor>& deCabeceras)
        : src_(fuente), t_(t), deCabeceras_(deCabeceras), salida_(&sentencias) {
        parejas();
        bloques();
        recorrer(0, int(t_.size()));
    }

    // Every whole text emitted while reading, in reading order; a text that grows is emitted again
    // at each growth.
    QList<Texto> sentencias;

    // The file's constants of its own level that hold a text (a header's, for the files that include it).
    QList<Enlace> constantes() const {
        QList<Enlace> out;
        for (const Enlace& e : enlaces_)
            if (e.constante && e.bloque < 0 && (conocido(e.valor.texto) || e.valor.lista)) out << e;
        return out;
    }

private:
    const QString& src_;
    const QVector<Token>& t_;
    const QHash<QString, Valor>& deCabeceras_;
    // Where emitir appends: sentencias, or a buffer while aparte runs.
    QList<Texto>* salida_;
    QVector<int> pareja_;  // the matching bracket of each ( [ {
    QVector<int> bloque_;  // the outermost function body or initializer holding each token; -1 at file level
    QList<Enlace> enlaces_;

    // Out-of-range indexes give false, so callers probe i - 1 or i + 3 without checking bounds;
    // textoEn and esNombre behave the same way.
    bool es(int i, const char* signo) const {
        return i >= 0 && i < t_.size() && t_.at(i).clase == Clase::Signo && t_.at(i).texto == QLatin1String(signo);
    }
    QString textoEn(int i) const { return i >= 0 && i < t_.size() ? t_.at(i).texto : QString(); }
    bool esNombre(int i) const {
        return i >= 0 && i < t_.size() && t_.at(i).clase == Clase::Identificador && !esPalabraClave(t_.at(i).texto);
    }

    // A stack matches each closer with the opener on top. A closer of the wrong kind is ignored,
    // and unmatched brackets keep -1. Example: in ( ] ) the ] is skipped and ( pairs with ).
    void parejas() {
        pareja_.fill(-1, t_.size());
        QList<int> pila;
        for (int k = 0; k < t_.size(); ++k) {
            if (t_.at(k).clase != Clase::Signo) continue;
            const QString& x = t_.at(k).texto;
            if (x == QLatin1String("(") || x == QLatin1String("[") || x == QLatin1String("{")) {
                pila << k;
            } else if (x == QLatin1String(")") || x == QLatin1String("]") || x == QLatin1String("}")) {
                static const QHash<QString, QString> abre{{QStringLiteral(")"), QStringLiteral("(")},
                                                         {QStringLiteral("]"), QStringLiteral("[")},
                                                         {QStringLiteral("}"), QStringLiteral("{")}};
                if (!pila.isEmpty() && t_.at(pila.last()).texto == abre.value(x)) {
                    pareja_[pila.last()] = k;
                    pareja_[k] = pila.last();
                    pila.removeLast();
                }
            }
        }
    }

    // A namespace's, class's or linkage block's braces keep their contents at
    // file level; any other brace (a function body, an initializer) opens a block.
    bool transparente(int llave) const {
        for (int k = llave - 1; k >= 0 && llave - k < 64; --k) {
            const Token& x = t_.at(k);
            if (x.clase == Clase::Signo &&
                (x.texto == QLatin1String(";") || x.texto == QLatin1String("{") || x.texto == QLatin1String("}")))
                return false;
            if (x.clase == Clase::Signo && (x.texto == QLatin1String("(") || x.texto == QLatin1String("="))) return false;
            if (x.clase == Clase::Identificador &&
                (x.texto == QLatin1String("namespace") || x.texto == QLatin1String("class") ||
                 x.texto == QLatin1String("struct") || x.texto == QLatin1String("union") ||
                 x.texto == QLatin1String("enum") || x.texto == QLatin1String("extern")))
                return true;
        }
        return false;
    }

    // Each token gets the first non-transparent brace on the stack, the outermost block. The value
    // is set before the token is pushed or popped, so an opening brace gets the block around it
    // while its contents and its closing brace get the block itself. Example: in namespace n {
    // void f() { x; } } the x gets f's brace and the namespace's contents get -1.
    void bloques() {
        bloque_.fill(-1, t_.size());
        QList<QPair<int, bool>> pila;  // brace, transparent
        for (int k = 0; k < t_.size(); ++k) {
            int exterior = -1;
            for (const auto& [llave, claro] : pila)
                if (!claro) {
                    exterior = llave;
                    break;
                }
            bloque_[k] = exterior;
            if (es(k, "{")) pila.push_back({k, transparente(k)});
            else if (es(k, "}") && !pila.isEmpty()) pila.removeLast();
        }
    }

    // The source between the first token's start and the last token's end, with runs of whitespace
    // shortened; needs a < b.
    QString fuente(int a, int b) const {
        return src_.mid(t_.at(a).inicio, t_.at(b - 1).fin - t_.at(a).inicio).simplified();
    }
    // An empty range gives a value with no pieces, which counts as unknown.
    Valor hueco(int a, int b) const {
        Valor v;
        if (a < b) v.texto << Pieza{fuente(a, b), true, t_.at(a).linea};
        return v;
    }

    // Only a single text that holds a literal, is not a bare name's stored value and has a known
    // piece is output.
    void emitir(const Valor& v) {
        if (!v.lista && v.literal && !v.soloNombre && conocido(v.texto)) salida_->append(v.texto);
    }

    // What `nombre` holds where it is used at `pos`: the last text the file
    // gives it before, in the same function or at file level, else a header's constant.
    // A declared variable still empty is read as a hole, and only grown.
    std::optional<Valor> valorDe(const QString& nombre, int pos, bool paraCrecer = false) const {
        for (auto it = enlaces_.crbegin(); it != enlaces_.crend(); ++it)
            if (it->nombre == nombre && it->pos < pos && (it->bloque < 0 || it->bloque == bloque_.at(pos))) {
                if (paraCrecer || it->valor.lista) return it->valor;
                if (plano(it->valor.texto, Huecos::Opacos).isEmpty() || !conocido(it->valor.texto)) return std::nullopt;
                return it->valor;
            }
        if (deCabeceras_.contains(nombre)) return deCabeceras_.value(nombre);
        return std::nullopt;
    }

    // Walks back to the start of the statement; a '(' or ',' found first leaves the name unbound.
    // The stored value is marked literal and soloNombre, so a bare later use is not output again
    // but growing it is.
    void enlazar(int pos, Valor v) {
        const QString& nombre = t_.at(pos).texto;
        bool constante = false;
        for (int k = pos - 1; k >= 0; --k) {
            if (es(k, "(") || es(k, ",")) return;  // a parameter's default value
            if (es(k, ";") || es(k, "{") || es(k, "}") || es(k, ")")) break;
            if (t_.at(k).texto == QLatin1String("const") || t_.at(k).texto == QLatin1String("constexpr")) constante = true;
        }
        v.soloNombre = true;
        v.literal = true;
        enlaces_.push_back({nombre, pos, bloque_.at(pos), v, constante});
    }

    // Runs `f` with what it reads kept aside: kept when it says so, dropped otherwise.
    template <typename F>
    bool aparte(F&& f) {
        QList<Texto> buffer;
        QList<Texto>* antes = salida_;
        salida_ = &buffer;
        const bool ok = f();
        salida_ = antes;
        if (ok) salida_->append(buffer);
        return ok;
    }

    // The tokens [a, z) read as one whole text, what they build inside kept;
    // nothing (and nothing kept) when they are not one.
    std::optional<Valor> entera(int a, int z) {
        std::optional<Valor> v;
        aparte([&] {
            int j = a;
            v = cadena(j, z);
            if (j != z) v.reset();
            return v.has_value();
        });
        return v;
    }

    // The tokens [a, z) as a hole spanning [desde, hasta), the texts built inside read.
    Valor huecoLeido(int a, int z, int desde, int hasta) {
        recorrer(a, z);
        return hueco(desde, hasta);
    }

    // The comma-separated expressions between the bracket at `abre` and its
    // pair, each read as a text where it is one, else a hole read inside.
    QList<Valor> elementos(int abre) {
        QList<Valor> out;
        const int cierra = pareja_.at(abre);
        int a = abre + 1;
        for (int k = a; k <= cierra; ++k) {
            if (k < cierra && pareja_.at(k) > k) {
                k = pareja_.at(k);
                continue;
            }
            if (k < cierra && !es(k, ",")) continue;
            if (a < k) {
                if (const auto v = entera(a, k)) {
                    emitir(*v);
                    out << *v;
                } else {
                    out << huecoLeido(a, k, a, k);
                }
            }
            a = k + 1;
        }
        return out;
    }

    // A call's arguments, each read as the texts it builds.
    void llamada(int abre) { elementos(abre); }

    // A list of texts: QStringList{...}, QStringList({...}), QStringList() << a << b.
    std::optional<Valor> lista(int& i, int b) {
        Valor v;
        v.lista = QList<Texto>{};
        v.literal = true;
        if (i >= b || pareja_.at(i) < 0 || pareja_.at(i) >= b) return std::nullopt;
        int abre = -1;
        if (es(i, "{")) abre = i;
        else if (es(i, "(") && es(i + 1, "{") && pareja_.at(i + 1) + 1 == pareja_.at(i)) abre = i + 1;
        else if (!(es(i, "(") && es(i + 1, ")"))) return std::nullopt;
        if (abre >= 0) {
            for (const Valor& e : elementos(abre)) *v.lista << e.texto;
        }
        i = pareja_.at(i) + 1;
        while (es(i, "<<") && i + 1 < b) {
            int j = i + 1;
            const auto e = termino(j, b);
            if (!e) break;
            *v.lista << e->texto;
            i = j;
        }
        return v;
    }

    // A literal, a wrapped text, a bracketed expression, a list, a name or
    // a path (a.b(c)->d): what a term starts with.
    std::optional<Valor> primario(int& i, int b) {
        if (i >= b) return std::nullopt;
        const Token& k = t_.at(i);
        const int i0 = i;
        if (k.clase == Clase::Caracter) {
            Valor v;
            v.literal = true;
            v.texto << Pieza{k.texto, false, k.linea};
            ++i;
            return v;
        }
        if (k.clase == Clase::Cadena) {
            Valor v;
            v.literal = true;
            // Adjacent literals, including the pieces of a raw literal, join into one text whose
            // pieces keep their own lines.
            for (; i < b && t_.at(i).clase == Clase::Cadena; ++i) v.texto << Pieza{t_.at(i).texto, false, t_.at(i).linea};
            return v;
        }
        if (k.clase == Clase::Numero) {
            Valor v;
            v.texto << Pieza{k.texto, false, k.linea};
            // A number is text but not a literal, so a number alone is never output.
            v.numero = true;
            ++i;
            return v;
        }
        if (es(i, "(")) {
            const int c = pareja_.at(i);
            if (c < 0 || c >= b) return std::nullopt;
            auto v = entera(i + 1, c);
            if (!v) v = huecoLeido(i + 1, c, i, c + 1);
            i = c + 1;
            return v;
        }
        if (!esNombre(i)) return std::nullopt;
        int j = i;
        QString nombre = k.texto;
        // Qualified names are joined, a :: b becoming "a::b" for the wrapper test. A lookup uses
        // only the last part, so ns::kX reads kX.
        while (es(j + 1, "::") && esNombre(j + 2)) {
            j += 2;
            nombre += QStringLiteral("::") + t_.at(j).texto;
        }
        // A wrapper gives its argument's text: an empty call is an empty known piece, one whole
        // text is taken as it is, and anything else is a hole over the whole call. soloNombre is
        // cleared so a wrapped name, as in QString(kX), is output where it is wrapped.
        if (envuelveTexto(nombre) && es(j + 1, "(") && pareja_.at(j + 1) < b && pareja_.at(j + 1) > 0) {
            const int c = pareja_.at(j + 1);
            Valor v;
            if (j + 2 == c) {
                v.texto << Pieza{QString(), false, k.linea};  // QString()
                v.literal = true;
            } else if (const auto w = entera(j + 2, c)) {
                v = *w;
            } else {
                v = huecoLeido(j + 2, c, i, c + 1);
            }
            v.soloNombre = false;
            v.numero = false;
            i = c + 1;
            return v;
        }
        if (nombre == QLatin1String("QStringList")) {
            int x = j + 1;
            if (auto v = lista(x, b)) {
                i = x;
                return v;
            }
        }
        // A name used as an object (followed by . or -> and a member other than arg or join), or
        // one that is called, is not looked up. It stays a hole here and termino reads what
        // follows.
        const bool miembro = (es(j + 1, ".") || es(j + 1, "->")) && esNombre(j + 2) &&
                             t_.at(j + 2).texto != QLatin1String("arg") && t_.at(j + 2).texto != QLatin1String("join");
        // Example: with kX bound to "a", kX gives "a" and i moves past it. An unbound name, or one
        // holding no known text, becomes a hole of its own source.
        if (!es(j + 1, "(") && !miembro) {
            if (auto v = valorDe(t_.at(j).texto, i)) {
                i = j + 1;
                return v;
            }
        }
        i = j + 1;
        return hueco(i0, i);
    }

    // A primary and what follows it: .arg(...), a list's .join(...), and any
    // other member, call or subscript, which leaves a hole.
    std::optional<Valor> termino(int& i, int b) {
        const int i0 = i;
        auto v = primario(i, b);
        if (!v) return std::nullopt;
        for (;;) {
            if ((es(i, ".") || es(i, "->")) && esNombre(i + 1) && i + 1 < b) {
                const QString m = t_.at(i + 1).texto;
                if (es(i + 2, "(") && pareja_.at(i + 2) > 0 && pareja_.at(i + 2) < b) {
                    const int c = pareja_.at(i + 2);
                    // Example: QStringLiteral("%1 rows").arg(n) with n unknown gives an empty
                    // piece, the hole n and " rows", which plano shows as ⟨n⟩ rows. .arg on an
                    // unknown text or a list falls to the last branch.
                    if (m == QLatin1String("arg") && !v->lista && conocido(v->texto)) {
                        v->texto = sustituir(v->texto, elementos(i + 2));
                        v->soloNombre = false;
                    } else if (m == QLatin1String("join") && v->lista) {
                        const QList<Valor> sep = elementos(i + 2);
                        v->texto = unir(*v->lista, sep.isEmpty() ? Texto{} : sep.first().texto);
                        v->lista.reset();
                        v->soloNombre = false;
                    } else {
                        // Any other call: what was known so far is read as it stands.
                        emitir(*v);
                        llamada(i + 2);
                        *v = hueco(i0, c + 1);
                    }
                    i = c + 1;
                    continue;
                }
                // A member without a call: the value so far is output and the path becomes a hole
                // up to the member.
                emitir(*v);
                *v = hueco(i0, i + 2);
                i += 2;
                continue;
            }
            // A call or subscript on the value: its inside is read for texts and the whole
            // expression from i0 becomes a hole.
            if ((es(i, "(") || es(i, "[")) && pareja_.at(i) > 0 && pareja_.at(i) < b) {
                const int c = pareja_.at(i);
                if (es(i, "(")) llamada(i);
                else recorrer(i + 1, c);
                *v = hueco(i0, c + 1);
                i = c + 1;
                continue;
            }
            if (es(i, "::") && esNombre(i + 1)) {
                *v = hueco(i0, i + 2);
                i += 2;
                continue;
            }
            return v;
        }
    }

    // Terms joined with "+".
    std::optional<Valor> cadena(int& i, int b) {
        auto v = termino(i, b);
        if (!v) return std::nullopt;
        while (es(i, "+") && i + 1 < b) {
            int j = i + 1;
            const auto w = termino(j, b);
            if (!w) break;
            // A list on either side turns the sum into a hole starting at the '+'.
            if (v->lista || w->lista) {
                v = hueco(i, j);
            } else {
                v->texto += w->texto;
                // The sum holds a literal if either side does, so a known name plus a literal is
                // output as one text.
                v->literal = v->literal || w->literal;
                v->soloNombre = false;
                v->numero = false;
            }
            i = j;
        }
        return v;
    }

    // The variable at `nombre` grown where the file grows it (+=, <<,
    // append), by what ends before the token at `hasta`.
    void crecer(int nombre, const Valor& mas, int hasta) {
        auto antes = valorDe(t_.at(nombre).texto, hasta, true);
        if (!antes) return;
        Valor v = *antes;
        if (v.lista) *v.lista << mas.texto;
        else v.texto += mas.texto;
        v.literal = true;
        v.soloNombre = false;
        emitir(v);
        v.soloNombre = true;
        enlaces_.push_back({t_.at(nombre).texto, hasta - 1, bloque_.at(nombre), v, false});
    }

    // The texts built in the tokens [a, b), and the names given a text there.
    void recorrer(int a, int b) {
        int i = a;
        while (i < b) {
            // Assignments and growths are tried only at a name that is not a member or a qualified
            // part, and not at the last token of the range.
            if (esNombre(i) && !es(i - 1, ".") && !es(i - 1, "->") && !es(i - 1, "::") && i + 1 < b) {
                // name = text;   const QString kX[] = "...";
                const int igual = es(i + 1, "=") ? i + 1 : (es(i + 1, "[") && es(i + 2, "]") && es(i + 3, "=")) ? i + 3 : -1;
                if (igual > 0) {
                    int j = igual + 1;
                    // A list initializer is bound only when a ';' follows it; either way the walk
                    // resumes after it.
                    if (es(j, "{") && textoEn(i - 1) == QLatin1String("QStringList")) {
                        if (auto v = lista(j, b)) {
                            if (es(j, ";")) enlazar(i, *v);
                            i = j;
                        } else {
                            i = igual + 1;
                        }
                        continue;
                    }
                    // The value is bound even when it is a hole, so a later read of the name gives
                    // a hole rather than an older text. When no term follows, the walk resumes
                    // after '=' so the right side is still read token by token.
                    if (auto v = cadena(j, b)) {
                        emitir(*v);
                        if (es(j, ";") || j == b) enlazar(i, *v);
                        i = j;
                    } else {
                        i = igual + 1;
                    }
                    continue;
                }
                // QString kX{...};   QStringList partes{...};   QString sql;
                const bool tipo = esNombre(i - 1) || es(i - 1, ">") || es(i - 1, "&") || es(i - 1, "*");
                if (tipo && es(i + 1, "{") && pareja_.at(i + 1) > 0 && pareja_.at(i + 1) < b) {
                    const int c = pareja_.at(i + 1);
                    int j = i + 1;
                    if (textoEn(i - 1) == QLatin1String("QStringList")) {
                        if (auto v = lista(j, b)) enlazar(i, *v);
                        i = c + 1;
                        continue;
                    }
                    // A brace initializer that is not one whole text falls through to the checks
                    // below and to the plain walk.
                    if (const auto v = entera(i + 2, c)) {
                        emitir(*v);
                        enlazar(i, *v);
                        i = c + 1;
                        continue;
                    }
                }
                // A declaration with no initializer binds one empty known piece (and an empty list
                // for a QStringList) so += and << can grow it. Reading it still gives a hole,
                // because valorDe refuses an empty text.
                if (tipo && es(i + 1, ";") &&
                    (textoEn(i - 1) == QLatin1String("QString") || textoEn(i - 1) == QLatin1String("QStringList"))) {
                    Valor v;
                    v.texto << Pieza{QString(), false, t_.at(i).linea};
                    if (textoEn(i - 1) == QLatin1String("QStringList")) v.lista = QList<Texto>{};
                    enlazar(i, v);
                    i += 2;
                    continue;
                }
                // name += text;   name << a << b;   name.append(text);
                if (es(i + 1, "+=")) {
                    int j = i + 2;
                    if (auto v = cadena(j, b)) {
                        emitir(*v);
                        crecer(i, *v, j);
                        i = j;
                        continue;
                    }
                }
                // Only a name bound to a list grows by <<. Each term is output and appended in
                // turn, and each growth is bound just before the next term so that term sees it.
                // Example: parts << "a" << "b" on an empty list binds ["a"], then ["a", "b"].
                if (es(i + 1, "<<")) {
                    const auto antes = valorDe(t_.at(i).texto, i, true);
                    if (antes && antes->lista) {
                        int j = i + 1;
                        while (es(j, "<<")) {
                            int x = j + 1;
                            const auto e = termino(x, b);
                            if (!e) break;
                            emitir(*e);
                            crecer(i, *e, x);
                            j = x;
                        }
                        i = j;
                        continue;
                    }
                }
                // Any binding, even an empty one, lets append or push_back grow the name. Only a
                // single-argument call grows it, but the arguments are read either way.
                if (es(i + 1, ".") && i + 3 < b &&
                    (t_.at(i + 2).texto == QLatin1String("append") || t_.at(i + 2).texto == QLatin1String("push_back")) &&
                    es(i + 3, "(") && pareja_.at(i + 3) > 0 && pareja_.at(i + 3) < b && valorDe(t_.at(i).texto, i, true)) {
                    const QList<Valor> args = elementos(i + 3);
                    if (args.size() == 1) crecer(i, args.first(), pareja_.at(i + 3) + 1);
                    i = pareja_.at(i + 3) + 1;
                    continue;
                }
            }
            // Anything else: a term starting here is output when it qualifies; otherwise the walk
            // moves on one token.
            int j = i;
            if (const auto v = cadena(j, b); v && j > i) {
                emitir(*v);
                i = j;
                continue;
            }
            ++i;
        }
    }
};

}  // namespace

QString plano(const Texto& t, Huecos huecos, QVector<int>* lineas) {
    QString out;
    for (const Pieza& p : t) {
        const QString parte = !p.hueco ? p.texto
                              : huecos == Huecos::ConFuente ? QStringLiteral("⟨") + p.texto + QStringLiteral("⟩")
                                                           : QStringLiteral("⟨⟩");
        out += parte;
        if (lineas)
            for (qsizetype k = 0; k < parte.size(); ++k) *lineas << p.linea;
    }
    return out;
}

// Each source is tokenized once, and its tokens are reused by both passes. A file counts as a
// header only by its ".h" suffix. Headers are first read with an empty constant table, so no
// header sees another's constants.
QHash<QString, QList<Texto>> sentenciasDe(const QList<Fuente>& fuentes) {
    QHash<QString, QVector<Token>> leidos;
    for (const Fuente& f : fuentes) leidos.insert(f.ruta, tokens(f.texto));
    // The headers' constants first: a name two headers give different texts is no one's.
    QHash<QString, Valor> deCabeceras;
    QSet<QString> ambiguos;
    const QHash<QString, Valor> ninguna;
    for (const Fuente& f : fuentes) {
        if (!f.ruta.endsWith(QLatin1String(".h"))) continue;
        const Lector l(f.texto, leidos[f.ruta], ninguna);
        for (const Enlace& e : l.constantes()) {
            // Texts are compared with the holes' source shown; a name two headers give the same
            // text stays.
            if (deCabeceras.contains(e.nombre) &&
                plano(deCabeceras.value(e.nombre).texto, Huecos::ConFuente) != plano(e.valor.texto, Huecos::ConFuente))
                ambiguos.insert(e.nombre);
            deCabeceras.insert(e.nombre, e.valor);
        }
    }
    for (const QString& a : ambiguos) deCabeceras.remove(a);
    QHash<QString, QList<Texto>> out;
    // Every file, headers included, is read again with the surviving constants; a file's own
    // bindings in scope come before them.
    for (const Fuente& f : fuentes) out.insert(f.ruta, Lector(f.texto, leidos[f.ruta], deCabeceras).sentencias);
    return out;
}

}  // namespace estructura
