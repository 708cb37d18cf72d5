/*
 * Writes and reads back the journal values of a save: wide integers as digit strings, small
 * numbers as JSON numbers, and money, dates and times as text in fixed formats. Every reader
 * returns nullopt when the key is absent, of the wrong JSON type or not of its form; the
 * text-based readers go through texto, so a NUL rejects them too.
 */
#include "cashier/datos_obra.h"

#include <QJsonArray>
#include <cmath>
#include <limits>

namespace kelba::cashier::datos {

namespace {
std::optional<qint64> digitos(const QJsonValue& v) {
    if (!v.isString()) return std::nullopt;
    const QString t = v.toString();
    // Nineteen digits is the length of the largest qint64; digits only, so a sign, a space or a
    // decimal point is refused.
    if (t.isEmpty() || t.size() > 19) return std::nullopt;
    for (const QChar c : t)
        if (!c.isDigit()) return std::nullopt;
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    // Catches a 19-digit string above the qint64 maximum, such as "9999999999999999999", which
    // passes the length check.
    if (!ok) return std::nullopt;
    return n;
}
}  // namespace

QJsonValue entero(qint64 n) { return QString::number(n); }

std::optional<qint64> entero(const QJsonObject& d, const QString& clave) { return digitos(d.value(clave)); }

std::optional<int> numero(const QJsonObject& d, const QString& clave) {
    const QJsonValue v = d.value(clave);
    if (!v.isDouble()) return std::nullopt;
    const double x = v.toDouble();
    // Refuses a fraction such as 3.5 and any whole number outside int before the cast, which would
    // otherwise truncate or overflow.
    if (x != std::floor(x) || x < std::numeric_limits<int>::min() || x > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(x);
}

std::optional<QString> texto(const QJsonObject& d, const QString& clave) {
    const QJsonValue v = d.value(clave);
    // No column holds a NUL, and one backend would refuse to bind it.
    if (!v.isString() || v.toString().contains(QChar(0))) return std::nullopt;
    return v.toString();
}

QJsonValue enteros(const QList<qint64>& n) {
    QJsonArray a;
    for (const qint64 x : n) a.append(entero(x));
    return a;
}

std::optional<QList<qint64>> enteros(const QJsonObject& d, const QString& clave) {
    const QJsonValue v = d.value(clave);
    // Unlike the previas reader, an empty array counts as missing here.
    if (!v.isArray() || v.toArray().isEmpty()) return std::nullopt;
    QList<qint64> out;
    for (const QJsonValue& x : v.toArray()) {
        const std::optional<qint64> n = digitos(x);
        if (!n) return std::nullopt;
        out << *n;
    }
    return out;
}

QJsonValue previas(const db::Recordset& filas) {
    QJsonArray a;
    const int id = filas.indexOf(QStringLiteral("id"));
    // Without an `id` column the loop never runs and an empty array is written.
    for (int i = 0; id >= 0 && i < filas.recordCount(); ++i) a.append(entero(filas.value(i, id).toLongLong()));
    return a;
}

std::optional<QSet<qint64>> previas(const QJsonObject& d) {
    const QJsonValue v = d.value(kPrevias);
    // Only a non-array is refused: an empty array reads back as an empty set, distinct from the
    // nullopt of a save that kept none.
    if (!v.isArray()) return std::nullopt;
    QSet<qint64> out;
    for (const QJsonValue& x : v.toArray()) {
        const std::optional<qint64> n = digitos(x);
        if (!n) return std::nullopt;
        out << *n;
    }
    return out;
}

QJsonValue dinero(const Money& m) { return m.decimal(); }

std::optional<Money> dinero(const QJsonObject& d, const QString& clave) {
    const std::optional<QString> t = texto(d, clave);
    if (!t) return std::nullopt;
    return Money::parse(*t);
}

QJsonValue fecha(const QDate& f) { return f.toString(QStringLiteral("yyyy-MM-dd")); }

std::optional<QDate> fecha(const QJsonObject& d, const QString& clave) {
    const std::optional<QString> t = texto(d, clave);
    if (!t) return std::nullopt;
    const QDate f = QDate::fromString(*t, QStringLiteral("yyyy-MM-dd"));
    // fromString gives an invalid date for a text off the format or a day past its month's end,
    // and that becomes nullopt here.
    if (!f.isValid()) return std::nullopt;
    return f;
}

QJsonValue hora(const QTime& h) { return h.toString(QStringLiteral("HH:mm:ss")); }

std::optional<QTime> hora(const QJsonObject& d, const QString& clave) {
    const std::optional<QString> t = texto(d, clave);
    if (!t) return std::nullopt;
    const QTime h = QTime::fromString(*t, QStringLiteral("HH:mm:ss"));
    if (!h.isValid()) return std::nullopt;
    return h;
}

}  // namespace kelba::cashier::datos
