// A statement's words as the backend's own reader splits them (internal.h).
#include "platform/db/internal.h"

namespace kelba::db {

namespace {

bool wordStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool wordPart(QChar c, bool pg) {
    // PostgreSQL's names may hold '$' after their first character.
    return c.isLetterOrNumber() || c == QLatin1Char('_') || (pg && c == QLatin1Char('$'));
}

}  // namespace

// Walks the text once, skipping spaces and comments, and gives each word as written, each number
// as "0", each quoted text as "'", each quoted name as "\"", and every other character alone;
// "SELECT 12, 'x' -- c" gives SELECT, 0, ",", "'".
QStringList sqlTokens(const QString& sql, bool pg) {
    QStringList out;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    // Past the end this yields a null QChar, so lookahead needs no bounds check.
    const auto at = [&](qsizetype k) { return k < n ? sql[k] : QChar(); };
    // A quoted run from `i` (at its opening) to past its closing `close`,
    // the closing doubled standing for itself; with `backslash`, a
    // backslash escapes the next character.
    const auto quoted = [&](QChar close, bool backslash) {
        ++i;
        while (i < n) {
            if (backslash && sql[i] == QLatin1Char('\\')) {
                // This may step past n; the loop then ends, and an unclosed quote takes the rest
                // of the text.
                i += 2;
                continue;
            }
            if (sql[i] == close) {
                // A doubled closing character stays inside the run: 'it''s' is one quoted text.
                if (at(i + 1) == close) {
                    i += 2;
                    continue;
                }
                ++i;
                return;
            }
            ++i;
        }
    };
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == QLatin1Char('-') && at(i + 1) == QLatin1Char('-')) {
            while (i < n && sql[i] != QLatin1Char('\n')) ++i;
            continue;
        }
        if (c == QLatin1Char('/') && at(i + 1) == QLatin1Char('*')) {
            // PostgreSQL's comments nest; SQLite's end at the first "*/".
            int depth = 0;
            do {
                if (at(i) == QLatin1Char('/') && at(i + 1) == QLatin1Char('*') && (pg || depth == 0)) {
                    ++depth;
                    i += 2;
                } else if (at(i) == QLatin1Char('*') && at(i + 1) == QLatin1Char('/')) {
                    --depth;
                    i += 2;
                } else {
                    ++i;
                }
            } while (i < n && depth > 0);
            continue;
        }
        if (wordStart(c)) {
            const qsizetype start = i;
            while (i < n && wordPart(sql[i], pg)) ++i;
            const QString word = sql.mid(start, i - start);
            // PostgreSQL's E'…' reads backslashes as escapes.
            if (pg && at(i) == QLatin1Char('\'') && word.compare(QLatin1String("E"), Qt::CaseInsensitive) == 0) {
                quoted(QLatin1Char('\''), true);
                out << QStringLiteral("'");
                continue;
            }
            out << word;
            continue;
        }
        if (c.isDigit()) {
            while (i < n && (sql[i].isLetterOrNumber() || sql[i] == QLatin1Char('.'))) ++i;
            out << QStringLiteral("0");
            continue;
        }
        if (c == QLatin1Char('\'')) {
            quoted(c, false);
            out << QStringLiteral("'");
            continue;
        }
        if (c == QLatin1Char('"') || (!pg && c == QLatin1Char('`'))) {
            quoted(c, false);
            out << QStringLiteral("\"");
            continue;
        }
        if (!pg && c == QLatin1Char('[')) {
            quoted(QLatin1Char(']'), false);
            out << QStringLiteral("\"");
            continue;
        }
        // A '$' followed by a digit, such as $1, falls through to the single-character case.
        if (pg && c == QLatin1Char('$') && !at(i + 1).isDigit()) {
            // A dollar-quoted text: $tag$ … $tag$.
            qsizetype k = i + 1;
            while (k < n && (sql[k].isLetterOrNumber() || sql[k] == QLatin1Char('_'))) ++k;
            // Without a closing '$' after the tag characters, the '$' falls through and is given
            // alone.
            if (at(k) == QLatin1Char('$')) {
                const QString tag = sql.mid(i, k - i + 1);
                const qsizetype end = sql.indexOf(tag, k + 1);
                // An unclosed tag takes the rest of the text.
                i = end < 0 ? n : end + tag.size();
                out << QStringLiteral("'");
                continue;
            }
        }
        // Operators of two characters, such as "<=", come out as two tokens.
        out << QString(c);
        ++i;
    }
    return out;
}

}  // namespace kelba::db
