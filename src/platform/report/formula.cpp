/*
 * Turns a record-selection formula into a SQL condition over the report's result columns, with
 * each literal bound as a parameter. tokenize splits the text into tokens that always end with an
 * End marker. Parser then descends through or, and, not and comparisons, building the SQL text and
 * appending bound values to one list in the same order as their placeholders. A comparison between
 * two literals is decided while parsing, and a column compared with a date is converted through
 * the backend's helpers. Every malformed input ends in ReportError carrying a 1-based position.
 */
#include "platform/report/formula.h"

#include "platform/report/definition.h"
#include "platform/db/db.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <optional>

namespace kelba::report {

namespace {

// Op covers only the comparison operators; the words and, or, not, true, false, date and datetime
// arrive as Ident.
enum class Tok { End, Field, Int, Dec, Text, Ident, Op, LParen, RParen, Comma };

struct Token {
    Tok kind = Tok::End;
    QString text;  // field column, number text, string content, identifier (lower case), operator
    int pos = 0;   // 1-based position in the formula
};

// A window writes a formula of a few conditions; these bounds leave room for
// hundreds of them while keeping a runaway one (pasted lists, generated
// nesting) from exhausting the stack or sending the server a huge condition.
constexpr int kMaxFormulaLength = 16000;
// Example: 33 opening parentheses in a row fail at the 33rd; so does any mix of parentheses and
// NOT that is 33 deep.
constexpr int kMaxNesting = 32;  // parentheses and NOT inside one another; SQLite parses a few dozen

// Every parse error goes through here, so all messages share one prefix and end with the 1-based
// position.
[[noreturn]] void fail(const QString& why, int pos) {
    throw ReportError(QStringLiteral("La fórmula de selección no es válida: %1 (posición %2).").arg(why).arg(pos));
}

bool isIdentStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool isIdentChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

QList<Token> tokenize(const QString& s) {
    static const QRegularExpression column(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    QList<Token> out;
    int i = 0;
    const int n = s.size();
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        Token t;
        t.pos = i + 1;
        // The field runs to the first '}' after the brace. "{Alumnos.Nombre}" yields Field
        // "Nombre", while "{a.b.c}" fails because its table part "a.b" contains a dot and does not
        // match the pattern.
        if (c == QLatin1Char('{')) {
            const int close = s.indexOf(QLatin1Char('}'), i);
            if (close < 0) fail(QStringLiteral("falta '}'"), t.pos);
            const QString inside = s.mid(i + 1, close - i - 1).trimmed();
            // Contents starting with '@' or '?' are refused before any name check.
            if (inside.startsWith(QLatin1Char('@')) || inside.startsWith(QLatin1Char('?')))
                fail(QStringLiteral("solo se admiten campos de tabla, no '%1'").arg(inside), t.pos);
            // The table part names the report's table; the condition reads the
            // column of the same name in the report's result.
            const QString col = inside.section(QLatin1Char('.'), -1).trimmed();
            const QString table = inside.contains(QLatin1Char('.')) ? inside.section(QLatin1Char('.'), 0, -2).trimmed() : QString();
            if (!column.match(col).hasMatch() || (!table.isEmpty() && !column.match(table).hasMatch()))
                fail(QStringLiteral("campo '%1' no válido").arg(inside), t.pos);
            t.kind = Tok::Field;
            t.text = col;
            i = close + 1;
        } else if (c.isDigit() || ((c == QLatin1Char('-') || c == QLatin1Char('+')) && i + 1 < n && s[i + 1].isDigit() &&
                                   (out.isEmpty() || out.last().kind == Tok::Op || out.last().kind == Tok::LParen ||
                                    out.last().kind == Tok::Comma))) {
            // A sign belongs to the number only at the start of the formula or after an operator,
            // '(' or ','. So "{x}>-3" gives Op ">" and Int "-3", while "{x} -3" reaches the
            // unexpected-character error.
            int j = i + 1;
            while (j < n && s[j].isDigit()) ++j;
            bool dec = false;
            // A decimal needs a digit after the dot: "12." yields Int "12", and then the lone '.'
            // fails as an unexpected character.
            if (j < n && s[j] == QLatin1Char('.') && j + 1 < n && s[j + 1].isDigit()) {
                dec = true;
                ++j;
                while (j < n && s[j].isDigit()) ++j;
            }
            t.kind = dec ? Tok::Dec : Tok::Int;
            t.text = s.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            QString v;
            int j = i + 1;
            bool closed = false;
            while (j < n) {
                // Only the opening quote character closes the text, so "it's" inside double quotes
                // keeps its apostrophe, and 'it''s' becomes it's.
                if (s[j] == c) {
                    if (j + 1 < n && s[j + 1] == c) {  // a doubled quote stands for one
                        v += c;
                        j += 2;
                        continue;
                    }
                    closed = true;
                    ++j;
                    break;
                }
                v += s[j++];
            }
            if (!closed) fail(QStringLiteral("texto sin cerrar"), t.pos);
            t.kind = Tok::Text;
            t.text = v;
            i = j;
        } else if (isIdentStart(c)) {
            int j = i + 1;
            while (j < n && isIdentChar(s[j])) ++j;
            t.kind = Tok::Ident;
            // Identifiers are lowercased, so AND, True and DATE are read the same as and, true and
            // date.
            t.text = s.mid(i, j - i).toLower();
            i = j;
        } else if (c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('=')) {
            QString op(c);
            // '<' may take '=' or '>', '>' may take only '=', and '=' always stands alone. So "=<"
            // becomes two operators and fails later in the parser.
            if (i + 1 < n && c != QLatin1Char('=') && (s[i + 1] == QLatin1Char('=') || (c == QLatin1Char('<') && s[i + 1] == QLatin1Char('>'))))
                op += s[i + 1];
            t.kind = Tok::Op;
            t.text = op;
            i += op.size();
        } else if (c == QLatin1Char('(')) {
            t.kind = Tok::LParen;
            ++i;
        } else if (c == QLatin1Char(')')) {
            t.kind = Tok::RParen;
            ++i;
        } else if (c == QLatin1Char(',')) {
            t.kind = Tok::Comma;
            ++i;
        } else {
            fail(QStringLiteral("carácter inesperado '%1'").arg(c), t.pos);
        }
        out.push_back(t);
    }
    Token end;
    // End sits one past the last character, so an error at the end of input points just after it.
    // The parser's cur() always has a token to read.
    end.pos = n + 1;
    out.push_back(end);
    return out;
}

// An operand of a comparison.
struct Operand {
    // Bool, Date and DateTime come from identifiers. decText keeps a decimal's own text for
    // decimalBound, while value holds the double used by constant comparisons.
    enum Kind { Field, Int, Dec, Text, Bool, Date, DateTime } kind = Int;
    QString column;
    QVariant value;
    QString decText;
    int pos = 0;
    bool literal() const { return kind != Field; }
};

class Parser {
public:
    // checkedLength runs inside the initializer, so an over-long formula is refused before
    // tokenize scans it.
    Parser(const QString& f, db::Backend backend) : toks_(tokenize(checkedLength(f))), backend_(backend) {}

    Condition run() {
        Condition c;
        c.sql = orExpr(c.values);
        // Every token must be used: "{a} = 1 )" fails with "sobra ')'" at the parenthesis.
        if (cur().kind != Tok::End) fail(QStringLiteral("sobra '%1'").arg(describe(cur())), cur().pos);
        return c;
    }

    // Returns nullopt for an empty formula, a field, or anything after the literal, such as "5 =
    // 5". Errors still throw to the caller.
    std::optional<Operand> singleLiteral() {
        if (cur().kind == Tok::End) return std::nullopt;
        Operand o;
        if (!tryOperand(o) || !o.literal() || cur().kind != Tok::End) return std::nullopt;
        return o;
    }

private:
    static const QString& checkedLength(const QString& f) {
        if (f.size() > kMaxFormulaLength)
            throw ReportError(QStringLiteral("La fórmula de selección no es válida: es demasiado larga (%1 caracteres; "
                                             "el máximo es %2).")
                                  .arg(f.size())
                                  .arg(kMaxFormulaLength));
        return f;
    }

    // One level deeper into a parenthesis or a NOT; refused past the bound.
    class Nesting {
    public:
        Nesting(Parser& p, int pos) : p_(p) {
            // The depth counts the current chain of open parentheses and NOTs; the destructor
            // gives the level back on return or throw.
            if (++p_.depth_ > kMaxNesting)
                fail(QStringLiteral("anida más de %1 paréntesis o negaciones").arg(kMaxNesting), pos);
        }
        ~Nesting() { --p_.depth_; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        Parser& p_;
    };

    const Token& cur() const { return toks_[i_]; }
    Token take() { return toks_[i_++]; }
    bool isIdent(const char* w) const { return cur().kind == Tok::Ident && cur().text == QLatin1String(w); }

    static QString describe(const Token& t) {
        switch (t.kind) {
        case Tok::End: return QStringLiteral("fin");
        case Tok::LParen: return QStringLiteral("(");
        case Tok::RParen: return QStringLiteral(")");
        case Tok::Comma: return QStringLiteral(",");
        case Tok::Field: return QStringLiteral("{") + t.text + QStringLiteral("}");
        default: return t.text;
        }
    }

    // "and" binds closer than "or".
    QString orExpr(QVariantList& vals) { return chain("or", &Parser::andExpr, vals); }
    QString andExpr(QVariantList& vals) { return chain("and", &Parser::notExpr, vals); }
    // Chains are left-to-right, with the keyword written in upper case. Because or calls and for
    // its operands, "a or b and c" groups the and first, the same way SQL reads the produced text.
    QString chain(const char* word, QString (Parser::*next)(QVariantList&), QVariantList& vals) {
        QString s = (this->*next)(vals);
        while (isIdent(word)) {
            take();
            s += QLatin1Char(' ') + QString::fromLatin1(word).toUpper() + QLatin1Char(' ') + (this->*next)(vals);
        }
        return s;
    }
    QString notExpr(QVariantList& vals) {
        if (isIdent("not")) {
            const Nesting deeper(*this, take().pos);
            // NOT wraps its operand in parentheses, so "not {a} = 1" becomes NOT (q.a = ?) and
            // repeated NOTs nest.
            return QStringLiteral("NOT (") + notExpr(vals) + QStringLiteral(")");
        }
        return comparison(vals);
    }

    QString comparison(QVariantList& vals) {
        if (cur().kind == Tok::LParen) {
            const Nesting deeper(*this, take().pos);
            const QString inner = orExpr(vals);
            if (cur().kind != Tok::RParen) fail(QStringLiteral("falta ')'"), cur().pos);
            take();
            return QStringLiteral("(") + inner + QStringLiteral(")");
        }
        Operand a;
        if (!tryOperand(a)) fail(QStringLiteral("se esperaba un campo o un valor y hay '%1'").arg(describe(cur())), cur().pos);
        if (cur().kind != Tok::Op) {
            // A condition made of one term: a yes/no field or True/False.
            if (a.kind == Operand::Field) return QStringLiteral("(q.%1 <> 0)").arg(a.column);
            if (a.kind == Operand::Bool) return a.value.toBool() ? QStringLiteral("1 = 1") : QStringLiteral("1 = 0");
            // A number, text or date standing alone has no truth value and is refused.
            fail(QStringLiteral("falta un operador de comparación"), cur().pos);
        }
        const Token op = take();
        Operand b;
        if (!tryOperand(b)) fail(QStringLiteral("se esperaba un campo o un valor después de '%1'").arg(op.text), cur().pos);
        // "1 < {a} < 3" is refused here rather than read as two comparisons.
        if (cur().kind == Tok::Op) fail(QStringLiteral("comparación encadenada"), cur().pos);
        return compare(a, op, b, vals);
    }

    // Returns false without consuming anything when the token cannot start an operand, including
    // and, or and not. An unknown word such as "foo" throws instead.
    bool tryOperand(Operand& o) {
        const Token t = cur();
        o.pos = t.pos;
        switch (t.kind) {
        case Tok::Field:
            take();
            o.kind = Operand::Field;
            o.column = t.text;
            return true;
        case Tok::Int: {
            take();
            bool ok = false;
            const qint64 v = t.text.toLongLong(&ok);
            // Digits beyond the qint64 range fail here, not in the tokenizer.
            if (!ok) fail(QStringLiteral("número fuera de rango"), t.pos);
            o.kind = Operand::Int;
            o.value = v;
            return true;
        }
        case Tok::Dec:
            take();
            o.kind = Operand::Dec;
            // A leading '+' is dropped, so decText is either plain digits or starts with '-'.
            o.decText = t.text.startsWith(QLatin1Char('+')) ? t.text.mid(1) : t.text;
            o.value = o.decText.toDouble();
            return true;
        case Tok::Text:
            take();
            o.kind = Operand::Text;
            o.value = t.text;
            return true;
        case Tok::Ident:
            if (t.text == QLatin1String("true") || t.text == QLatin1String("false")) {
                take();
                o.kind = Operand::Bool;
                o.value = t.text == QLatin1String("true");
                return true;
            }
            if (t.text == QLatin1String("date") || t.text == QLatin1String("datetime")) {
                take();
                const bool withTime = t.text == QLatin1String("datetime");
                // Date takes exactly three whole numbers and DateTime six, each an Int token;
                // "Date(1.5, ...)" fails at the decimal.
                const QList<int> a = arguments(withTime ? 6 : 3, t.pos);
                const QDate d(a[0], a[1], a[2]);
                // Impossible values such as month 13 or day 0, and negative arguments, make an
                // invalid QDate and are refused.
                if (!d.isValid()) fail(QStringLiteral("fecha inexistente"), t.pos);
                if (withTime) {
                    const QTime tm(a[3], a[4], a[5]);
                    if (!tm.isValid()) fail(QStringLiteral("hora inexistente"), t.pos);
                    o.kind = Operand::DateTime;
                    o.value = QDateTime(d, tm);
                } else {
                    o.kind = Operand::Date;
                    o.value = d;
                }
                return true;
            }
            if (t.text == QLatin1String("and") || t.text == QLatin1String("or") || t.text == QLatin1String("not")) return false;
            fail(QStringLiteral("palabra desconocida '%1'").arg(t.text), t.pos);
        default:
            return false;
        }
    }

    QList<int> arguments(int count, int pos) {
        if (cur().kind != Tok::LParen) fail(QStringLiteral("falta '('"), cur().pos);
        take();
        QList<int> out;
        for (int k = 0; k < count; ++k) {
            if (k > 0) {
                if (cur().kind != Tok::Comma) fail(QStringLiteral("faltan argumentos de la fecha"), cur().pos);
                take();
            }
            if (cur().kind != Tok::Int) fail(QStringLiteral("se esperaba un número entero"), cur().pos);
            out << take().text.toInt();
        }
        if (cur().kind != Tok::RParen) fail(QStringLiteral("falta ')'"), cur().pos);
        take();
        return out;
    }

    QString literalSql(const Operand& o, QVariantList& vals) const {
        switch (o.kind) {
        case Operand::Date:
            vals << o.value;
            // Dates, datetimes and decimals get a backend-specific placeholder expression from db,
            // with their value bound. Booleans are bound as 1 or 0, and integers and text are
            // bound as they are.
            return db::typedAs(backend(), QStringLiteral("?"), db::SqlType::Date);
        case Operand::DateTime:
            vals << o.value;
            return db::typedAs(backend(), QStringLiteral("?"), db::SqlType::DateTime);
        case Operand::Dec: {
            const db::BoundValue bound = db::decimalBound(backend(), o.decText);
            vals << bound.value;
            return bound.sql;
        }
        case Operand::Bool:
            vals << (o.value.toBool() ? 1 : 0);
            return QStringLiteral("?");
        default:
            vals << o.value;
            return QStringLiteral("?");
        }
    }

    // A column compared with a date: SQLite keeps dates as text, with or
    // without a time, so both sides are brought to the same form.
    QString columnSql(const Operand& col, const Operand& other) const {
        const QString c = QStringLiteral("q.") + col.column;
        // The column is converted only when the other side is a date or datetime; every other
        // comparison reads q.<column> unchanged.
        if (other.kind == Operand::Date) return db::storedAs(backend(), c, db::SqlType::Date);
        if (other.kind == Operand::DateTime) return db::storedAs(backend(), c, db::SqlType::DateTime);
        return c;
    }
    db::Backend backend() const { return backend_; }

    QString compare(const Operand& a, const Token& op, const Operand& b, QVariantList& vals) {
        const QString sqlOp = op.text;
        // Two literals produce a fixed 1 = 1 or 1 = 0 and bind nothing, so "1 = 1" adds no values.
        if (a.literal() && b.literal()) return constant(a, op, b) ? QStringLiteral("1 = 1") : QStringLiteral("1 = 0");
        const QString left = a.literal() ? literalSql(a, vals) : columnSql(a, b);
        QVariantList rightVals;
        const QString right = b.literal() ? literalSql(b, rightVals) : columnSql(b, a);
        // The left side's values were appended first, so the bound list follows the placeholders
        // from left to right.
        vals << rightVals;
        // The operator text is passed through unchanged; the tokenizer only ever produces the six
        // comparison operators.
        return left + QLatin1Char(' ') + sqlOp + QLatin1Char(' ') + right;
    }

    // Two values compared with each other: decided here, nothing to bind.
    static bool constant(const Operand& a, const Token& op, const Operand& b) {
        auto numeric = [](const Operand& o) { return o.kind == Operand::Int || o.kind == Operand::Dec; };
        int cmp = 0;
        if (numeric(a) && numeric(b)) {
            // Integers and decimals are compared as doubles, so 2 = 2.0 is true.
            const double x = a.value.toDouble(), y = b.value.toDouble();
            cmp = x < y ? -1 : (x > y ? 1 : 0);
        } else if (a.kind == b.kind && a.kind == Operand::Text) {
            // Text is compared with QString::compare's default, which is case-sensitive, so 'a' =
            // 'A' is false.
            cmp = a.value.toString().compare(b.value.toString());
        } else if (a.kind == b.kind && a.kind == Operand::Bool) {
            cmp = int(a.value.toBool()) - int(b.value.toBool());
        } else if ((a.kind == Operand::Date || a.kind == Operand::DateTime) &&
                   (b.kind == Operand::Date || b.kind == Operand::DateTime)) {
            // A Date counts as the start of its day, so Date(y,m,d) equals DateTime(y,m,d,0,0,0).
            const QDateTime x = a.kind == Operand::Date ? a.value.toDate().startOfDay() : a.value.toDateTime();
            const QDateTime y = b.kind == Operand::Date ? b.value.toDate().startOfDay() : b.value.toDateTime();
            cmp = x < y ? -1 : (x > y ? 1 : 0);
        } else {
            // Mixed kinds, such as text against a number or True against 1, are refused at the
            // operator's position.
            fail(QStringLiteral("se comparan valores de tipos distintos"), op.pos);
        }
        const QString& o = op.text;
        if (o == QLatin1String("=")) return cmp == 0;
        if (o == QLatin1String("<>")) return cmp != 0;
        if (o == QLatin1String("<")) return cmp < 0;
        if (o == QLatin1String(">")) return cmp > 0;
        if (o == QLatin1String("<=")) return cmp <= 0;
        // Only ">=" is left at this point.
        return cmp >= 0;
    }

    QList<Token> toks_;
    int i_ = 0;
    int depth_ = 0;
    db::Backend backend_;
};

}  // namespace

Condition parseSelection(const QString& formula, db::Backend backend) {
    // A formula of only spaces gives an empty Condition, whose empty() is true.
    if (formula.trimmed().isEmpty()) return {};
    return Parser(formula, backend).run();
}

QVariant formulaValue(const QString& formula) {
    try {
        // The backend does not matter here: singleLiteral never builds SQL, so no date or decimal
        // conversion runs.
        Parser p(formula, db::Backend::SQLite);
        if (auto o = p.singleLiteral()) return o->value;
    } catch (const ReportError&) {
    }
    // Any ReportError, including an over-long formula, and any non-literal formula fall back to
    // the formula text itself.
    return formula;
}

}  // namespace kelba::report
