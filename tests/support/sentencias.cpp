/*
 * Scans the program's .cpp sources for SQL written inside QStringLiteral and keeps only complete
 * statements, each tagged "file:line". Pieces that are concatenated, filled by .arg or left
 * unfinished go to `partes`. PrepararSinEjecutar then has each backend compile a statement without
 * running it. On PostgreSQL the '?' marks are renumbered to $n first; on SQLite EXPLAIN is bound
 * with one null per mark.
 */
#include "support/sentencias.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

namespace kelba::test {

namespace {

// The \b keeps words that merely start with a keyword, such as "selection", from counting.
bool esSentencia(const QString& s) {
    static const QRegularExpression inicio(QStringLiteral("^\\s*(select|insert|update|delete|with)\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    return inicio.match(s).hasMatch();
}

// Parentheses balanced outside quoted texts, and no dangling keyword at the end.
bool completa(const QString& s) {
    // A doubled quote '' inside a text flips the state twice, so it leaves it unchanged. Example:
    // "(a)" goes to level 1 and back to 0; ") (" drops below 0 and fails at once.
    int nivel = 0;
    bool comillas = false;
    for (const QChar ch : s) {
        if (ch == QLatin1Char('\'')) comillas = !comillas;
        if (comillas) continue;
        if (ch == QLatin1Char('(')) ++nivel;
        if (ch == QLatin1Char(')') && --nivel < 0) return false;
    }
    if (nivel != 0 || comillas) return false;
    // A statement ending in a joining word or sign, such as "WHERE a =", wants more text and is
    // treated as a piece.
    static const QRegularExpression colgante(
        QStringLiteral("(\\b(and|or|where|set|from|join|on|by|values|select|into|in|not|like)|[,=(<>+-])\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    return !colgante.match(s).hasMatch();
}

// Reads the literals after "QStringLiteral(" at `i` (adjacent literals join);
// `i` ends after the closing parenthesis.
std::optional<QString> literales(const QString& t, int& i) {
    QString out;
    const auto blancos = [&] {
        while (i < t.size() && t.at(i).isSpace()) ++i;
    };
    for (;;) {
        blancos();
        // A raw literal runs to the first )" after it; its text is taken as is, with no escapes.
        if (t.mid(i, 3) == QLatin1String("R\"(")) {
            const int fin = t.indexOf(QLatin1String(")\""), i + 3);
            if (fin < 0) return std::nullopt;
            out += t.mid(i + 3, fin - i - 3);
            i = fin + 2;
            continue;
        }
        if (i < t.size() && t.at(i) == QLatin1Char('"')) {
            ++i;
            while (i < t.size() && t.at(i) != QLatin1Char('"')) {
                if (t.at(i) == QLatin1Char('\\') && i + 1 < t.size()) {
                    const QChar e = t.at(i + 1);
                    out += e == QLatin1Char('n') ? QChar(QLatin1Char('\n')) : e == QLatin1Char('t') ? QChar(QLatin1Char('\t')) : e;
                    i += 2;
                } else {
                    out += t.at(i++);
                }
            }
            ++i;
            continue;
        }
        break;
    }
    // Anything after the literals other than ')' means the macro held more than literals, and the
    // statement is skipped.
    if (i >= t.size() || t.at(i) != QLatin1Char(')')) return std::nullopt;
    ++i;
    return out;
}

// '?' outside quoted texts, in order.
int marcas(const QString& sql) {
    int n = 0;
    bool comillas = false;
    for (const QChar ch : sql) {
        if (ch == QLatin1Char('\'')) comillas = !comillas;
        else if (!comillas && ch == QLatin1Char('?')) ++n;
    }
    return n;
}

// Example: "a = ? and b = '?'" becomes "a = $1 and b = '?'", since a mark inside quotes is left
// alone.
QString numerarMarcas(const QString& sql) {
    QString out;
    int n = 0;
    bool comillas = false;
    for (const QChar ch : sql) {
        if (ch == QLatin1Char('\'')) comillas = !comillas;
        if (!comillas && ch == QLatin1Char('?')) out += QStringLiteral("$%1").arg(++n);
        else out += ch;
    }
    return out;
}

}  // namespace

QList<SentenciaFuente> SentenciasEnFuentes(const QString& carpeta, const QStringList& excluir, QStringList* partes) {
    QList<SentenciaFuente> out;
    QStringList archivos;
    QDirIterator it(carpeta, {QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString a = it.next();
        // Only the first folder under `carpeta` is compared, so excluding "tests" drops every file
        // beneath carpeta/tests.
        if (!excluir.contains(QDir(carpeta).relativeFilePath(a).section(QLatin1Char('/'), 0, 0))) archivos << a;
    }
    // Sorting fixes the order of the results, whatever order the directory yields.
    archivos.sort();
    // %1-style or %ID% markers mean the text is completed at run time.
    static const QRegularExpression argumento(QStringLiteral("%\\d|%ID%"));
    for (const QString& archivo : archivos) {
        QFile f(archivo);
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QString t = QString::fromUtf8(f.readAll());
        const QString nombre = QDir(carpeta).relativeFilePath(archivo);
        for (int i = t.indexOf(QLatin1String("QStringLiteral(")); i >= 0;
             i = t.indexOf(QLatin1String("QStringLiteral("), i)) {
            const int linea = t.left(i).count(QLatin1Char('\n')) + 1;
            // 15 is the length of "QStringLiteral(", so `i` lands on the first literal.
            i += 15;
            const std::optional<QString> sql = literales(t, i);
            if (!sql || !esSentencia(*sql)) continue;
            int j = i;
            while (j < t.size() && t.at(j).isSpace()) ++j;
            // "+=" is excluded because it appends to another string rather than extending this
            // literal.
            const bool sigue = t.mid(j, 5) == QLatin1String(".arg(") ||
                               (t.mid(j, 1) == QLatin1String("+") && t.mid(j, 2) != QLatin1String("+="));
            const QString origen = QStringLiteral("%1:%2").arg(nombre).arg(linea);
            if (sigue || argumento.match(*sql).hasMatch() || !completa(*sql)) {
                if (partes) *partes << origen;
                continue;
            }
            // simplified() folds line breaks and runs of spaces into single spaces.
            out.push_back({origen, sql->simplified()});
        }
    }
    return out;
}

void PrepararSinEjecutar(db::Connection& c, const QString& sql) {
    if (c.isPg()) {
        // The fixed name must be freed before the next call, or PREPARE would fail on a name
        // already in use.
        c.exec(QStringLiteral("PREPARE kelba_revision AS ") + numerarMarcas(sql));
        c.exec(QStringLiteral("DEALLOCATE kelba_revision"));
        return;
    }
    QVariantList nulos;
    // One null per mark, so the bound count matches the statement's placeholders.
    for (int i = 0, n = marcas(sql); i < n; ++i) nulos << QVariant();
    c.query(QStringLiteral("EXPLAIN ") + sql, nulos);
}

}  // namespace kelba::test
