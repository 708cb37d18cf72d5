#pragma once
// Pieces of SQL and values the two backends share, for code that knows the
// backend but holds no connection, and what a driver's values become
// (platform/db/db.h, which includes this header, holds the connection).
#include "platform/db/db.h"

namespace kelba::db {

// Whether a value holds a whole number (any integer type) or any number.
bool isIntegerValue(const QVariant& v);
bool isNumberValue(const QVariant& v);

// Dialect pieces for code that knows the backend but holds no connection
// (the report formula): an expression read as `type`, and a stored column
// brought to the form it is compared in.
QString typedAs(Backend b, const QString& expr, SqlType type);
QString storedAs(Backend b, const QString& column, SqlType type);
// A decimal number written as text ("12345678.91", "-0.30") in the place of
// a value: the SQL that stands there and the value bound to it. The text
// reaches the server whole, never as a double: PostgreSQL reads it as an
// exact NUMERIC, SQLite with the same conversion its NUMERIC columns gave
// the stored amounts, so a typed 0.3 equals a stored 0.30 on both.
struct BoundValue {
    QString sql;
    QVariant value;
};
BoundValue decimalBound(Backend b, const QString& decimalText);

// An optional text, on both backends: a QString bound is stored as its text,
// an empty one (null or not) as '' and never as NULL; NULL is written only by
// a value that holds none (QVariant(), or QVariant(QMetaType::fromType<QString>())
// where a caller means NULL). Rows of older databases still hold NULL (SQLite)
// where PostgreSQL holds ''; both read back as an empty QString.
// sameText(column) is the condition of a save's guard that `column` still
// holds the value the user saw, bound in place of its one '?': NULL and ''
// count as the same empty text, whatever form the row or the value has.
QString sameText(const QString& column);

// A name a person typed to find it (a student's, an employee's, a catalogue
// entry of a pick list), compared with or without its accents: `expr` folded
// as kelba::PlegarNombre (core/acentos.h) folds the typed text, which is what
// the caller binds against it. One text for both backends: PostgreSQL's own
// translate(), which SQLite lacks and gets on every connection the program
// opens. A query's fold only: an index of the schema folds with
// Connection::indexedFoldedName, which any tool on a SQLite file can compute.
QString foldedName(const QString& expr);

// Connection::indexedFoldedName in the form of a database of these settings:
// for a schema object written before any connection to that database is at
// hand (the reference a database's objects are held against).
QString indexedFoldedName(const ConnectionSettings& s, const QString& expr);

// An ORDER BY term that puts first, of the rows whose folded name matched,
// the one spelt exactly as typed (bound in place of its '?'): a name that was
// always found by its spelling still finds the same row.
QString exactNameFirst(const QString& expr);

// A catalogue row picked by the name a person typed or a pick list shows:
// the end of its WHERE clause, "<column folded> = ? ORDER BY <spelt as
// typed first>, <key> LIMIT 1", binding typedName(text). Of rows alike but
// for their accents the one spelt as typed comes first, then the lowest key.
QString pickedByName(const QString& column, const QString& key = QStringLiteral("bdno"));
QVariantList typedName(const QString& text);

// '?' placeholders as PostgreSQL's $1..$n, outside quotes, identifiers and
// comments; `count` receives how many there were.
QString numberedPlaceholders(const QString& sql, int* count = nullptr);

// Money: exact integer centavos in C++ (core/money.h), NUMERIC(12,2) in the
// database, whatever type the driver hands back (Null -> 0). A value of a
// result read by position (a batch's rows, a grid cell) becomes Money here,
// so that no caller builds one from a bare number.
Money moneyFromVariant(const QVariant& v);
qint64 centavosFromVariant(const QVariant& v);

}  // namespace kelba::db
