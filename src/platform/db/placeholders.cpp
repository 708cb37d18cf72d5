#include "platform/db/db.h"

namespace kelba::db {

QString numberedPlaceholders(const QString& sql, int* count) {
    QString out;
    out.reserve(sql.size() + 16);
    int n = 0;
    const int len = int(sql.size());
    int i = 0;
    // Copies a quoted run that starts at i (quote char q) up to its closing
    // quote; a doubled quote stays inside. `backslash`: E'...' escapes.
    auto quoted = [&](QChar q, bool backslash) {
        out += sql[i++];
        while (i < len) {
            const QChar c = sql[i];
            out += c;
            ++i;
            // Only in E'...' does a backslash take the next character with it, so E'a\'b' does not
            // close at the escaped quote.
            if (backslash && c == QLatin1Char('\\') && i < len) {
                out += sql[i++];
                continue;
            }
            if (c == q) {
                // A doubled quote stays inside the run: 'it''s' is copied as one string.
                if (i < len && sql[i] == q) {
                    out += sql[i++];
                    continue;
                }
                return;
            }
        }
    };
    while (i < len) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'')) {
            // The quote is an E string only when the E or e before it does not end a longer word;
            // in name'x' the e belongs to the name, so the quotes are plain.
            const bool e = i > 0 && (sql[i - 1] == QLatin1Char('E') || sql[i - 1] == QLatin1Char('e')) &&
                           (i < 2 || !(sql[i - 2].isLetterOrNumber() || sql[i - 2] == QLatin1Char('_')));
            quoted(c, e);
        } else if (c == QLatin1Char('"')) {
            quoted(c, false);
        } else if (c == QLatin1Char('-') && i + 1 < len && sql[i + 1] == QLatin1Char('-')) {
            // The newline is not copied here; the main loop copies it as an ordinary character.
            const int end = sql.indexOf(QLatin1Char('\n'), i);
            const int stop = end < 0 ? len : end;
            out += QStringView(sql).mid(i, stop - i);
            i = stop;
        } else if (c == QLatin1Char('/') && i + 1 < len && sql[i + 1] == QLatin1Char('*')) {
            const int end = sql.indexOf(QStringLiteral("*/"), i + 2);
            const int stop = end < 0 ? len : end + 2;
            out += QStringView(sql).mid(i, stop - i);
            i = stop;
        } else if (c == QLatin1Char('$') && i + 1 < len &&
                   (sql[i + 1] == QLatin1Char('$') || sql[i + 1].isLetter() || sql[i + 1] == QLatin1Char('_')) &&
                   (i == 0 || !(sql[i - 1].isLetterOrNumber() || sql[i - 1] == QLatin1Char('_')))) {
            // A dollar-quoted text: $tag$ ... $tag$.
            const int close = sql.indexOf(QLatin1Char('$'), i + 1);
            // The tag between the two dollars may be empty ($$) or letters, digits and _; "$a b$"
            // or a $ with no later $ fails, and the $ is copied alone.
            bool tag = close > i;
            for (int k = i + 1; tag && k < close; ++k)
                tag = sql[k].isLetterOrNumber() || sql[k] == QLatin1Char('_');
            if (!tag) {
                out += c;
                ++i;
                continue;
            }
            const QString delim = sql.mid(i, close - i + 1);
            const int end = sql.indexOf(delim, close + 1);
            // With no closing delimiter, the rest of the text is taken as the quoted body.
            const int stop = end < 0 ? len : end + int(delim.size());
            out += QStringView(sql).mid(i, stop - i);
            i = stop;
        } else if (c == QLatin1Char('?')) {
            out += QLatin1Char('$') + QString::number(++n);
            ++i;
        } else {
            out += c;
            ++i;
        }
    }
    // count may be null when the caller only wants the text.
    if (count) *count = n;
    return out;
}

}  // namespace kelba::db
