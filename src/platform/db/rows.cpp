// Rows sent as one bound value: a JSON array (PostgreSQL) or a VALUES list
// (SQLite) a statement reads as a table, so that many rows travel in one
// statement (Connection::rowsSource, rowsValues, insertRows).
#include "platform/db/db.h"
#include "platform/db/internal.h"

namespace kelba::db {

namespace {

// Maps a column's type to the PostgreSQL array type its bound text is cast to; a value outside the
// switch falls back to TEXT[].
QString pgArrayType(SqlType t) {
    switch (t) {
    case SqlType::Date: return QStringLiteral("DATE[]");
    case SqlType::Time: return QStringLiteral("TIME[]");
    case SqlType::DateTime: return QStringLiteral("TIMESTAMP[]");
    case SqlType::Numeric: return QStringLiteral("NUMERIC[]");
    case SqlType::Integer: return QStringLiteral("BIGINT[]");
    case SqlType::Text: return QStringLiteral("TEXT[]");
    }
    return QStringLiteral("TEXT[]");
}

// A value as the text both backends read for its type (dates ISO).
QString rowValueText(const QVariant& v) {
    // Date and time values use fixed ISO patterns (a QDateTime drops its milliseconds), and a bool
    // becomes 1 or 0; every other type goes through QVariant::toString.
    switch (v.metaType().id()) {
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QTime: return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default: return v.toString();
    }
}

// An integer written straight into the text being built: bulk rows carry
// thousands of them, and going through a text of each cost more than the rest.
bool appendInteger(QString& out, const QVariant& v) {
    // Signed kinds widen through toLongLong and unsigned ones through toULongLong, so a ULongLong
    // above the signed range keeps its value; any other type appends nothing and returns false,
    // leaving the caller to write it as text.
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::LongLong: out += QString::number(v.toLongLong()); return true;
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULongLong: out += QString::number(v.toULongLong()); return true;
    default: return false;
    }
}

// One element of a PostgreSQL array literal: NULL, an integer, or the text
// quoted.
void appendArrayElement(QString& out, const QVariant& v) {
    if (boundAsNull(v)) {
        out += QStringLiteral("NULL");
        return;
    }
    if (appendInteger(out, v)) return;
    out += QLatin1Char('"');
    for (const QChar ch : rowValueText(v)) {
        if (ch == QLatin1Char('"') || ch == QLatin1Char('\\')) out += QLatin1Char('\\');
        out += ch;
    }
    out += QLatin1Char('"');
}

// One value of a JSON row: numbers stay numbers, the rest is JSON text.
void appendJsonValue(QString& out, const QVariant& v, SqlType t) {
    if (boundAsNull(v)) {
        out += QStringLiteral("null");
        return;
    }
    // An Integer column first tries the variant's own integer type; a value held as text such as
    // "42" is then parsed and written bare, while text that does not parse, such as "4x", falls
    // through and is quoted as a JSON string.
    if (t == SqlType::Integer && appendInteger(out, v)) return;
    const QString text = rowValueText(v);
    if (t == SqlType::Integer) {
        bool ok = false;
        const qlonglong n = text.toLongLong(&ok);
        if (ok) {
            out += QString::number(n);
            return;
        }
    }
    out += QLatin1Char('"');
    for (const QChar ch : text) {
        switch (ch.unicode()) {
        case '"': out += QStringLiteral("\\\""); break;
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        default:
            if (ch.unicode() < 0x20) out += QStringLiteral("\\u%1").arg(ch.unicode(), 4, 16, QLatin1Char('0'));
            else out += ch;
        }
    }
    out += QLatin1Char('"');
}

}  // namespace

QString Connection::rowsSource(const QList<SqlType>& types, const QString& alias) const {
    QStringList columns;
    // Output columns are named by position, c1 to cN, for both backends.
    for (qsizetype i = 0; i < types.size(); ++i) columns << QStringLiteral("c%1").arg(i + 1);
    if (isPg()) {
        QStringList arrays;
        // One placeholder per column, each bound to a whole array that unnest spreads into rows:
        // for (Integer, Text) with alias v this gives "unnest(CAST(? AS BIGINT[]), CAST(? AS
        // TEXT[])) AS v(c1, c2)".
        for (SqlType t : types) arrays << QStringLiteral("CAST(? AS %1)").arg(pgArrayType(t));
        return QStringLiteral("unnest(%1) AS %2(%3)")
            .arg(arrays.join(QStringLiteral(", ")), alias, columns.join(QStringLiteral(", ")));
    }
    // SQLite takes one placeholder bound to a JSON array of rows; json_each yields each row as
    // value, and the zero-based index i is read into column c(i+1).
    QStringList values;
    for (qsizetype i = 0; i < types.size(); ++i)
        values << QStringLiteral("json_extract(value, '$[%1]') AS %2").arg(i).arg(columns[i]);
    return QStringLiteral("(SELECT %1 FROM json_each(?)) AS %2").arg(values.join(QStringLiteral(", ")), alias);
}

QVariantList Connection::rowsValues(const QList<SqlType>& types, const QList<QVariantList>& rows) const {
    if (isPg()) {
        QVariantList out;
        // Each column gets one array text with exactly rows.size() elements, in row order, so
        // element r of every array belongs to row r; the reserve is only a capacity estimate.
        for (qsizetype col = 0; col < types.size(); ++col) {
            QString array = QStringLiteral("{");
            array.reserve(rows.size() * 12 + 2);
            for (qsizetype r = 0; r < rows.size(); ++r) {
                if (r) array += QLatin1Char(',');
                appendArrayElement(array, rows[r].value(col));
            }
            array += QLatin1Char('}');
            out << array;
        }
        return out;
    }
    // Rows go into one JSON text, each row an array in column order, returned as the single value
    // that matches rowsSource's one '?'.
    QString json = QStringLiteral("[");
    json.reserve(rows.size() * types.size() * 10 + 2);
    for (qsizetype r = 0; r < rows.size(); ++r) {
        if (r) json += QLatin1Char(',');
        json += QLatin1Char('[');
        for (qsizetype col = 0; col < types.size(); ++col) {
            if (col) json += QLatin1Char(',');
            appendJsonValue(json, rows[r].value(col), types[col]);
        }
        json += QLatin1Char(']');
    }
    json += QLatin1Char(']');
    return {json};
}

// Column names fill the INSERT list while types build the SELECT list and the bound values, so
// both lists must match in length and order; with no rows, the arrays are "{}" and the JSON "[]",
// so nothing is inserted.
Statement Connection::insertRows(const QString& table, const QStringList& columns, const QList<SqlType>& types,
                                 const QList<QVariantList>& rows, std::source_location builtAt) const {
    QStringList values;
    for (qsizetype i = 0; i < types.size(); ++i) values << QStringLiteral("v.c%1").arg(i + 1);
    return {QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
                .arg(table, columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")),
                     rowsSource(types, QStringLiteral("v"))),
            rowsValues(types, rows), false, builtAt};
}

}  // namespace kelba::db
