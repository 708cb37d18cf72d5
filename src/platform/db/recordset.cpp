// A result's rows as the callers read them (Recordset), and the values read
// from a column: whole numbers, numbers and money, as both backends hand
// them over.
#include "platform/db/db.h"

#include "core/money.h"
#include "platform/db/internal.h"

#include <cmath>

namespace kelba::db {

// ---------------------------------------------------------------- recordset

Recordset::Recordset(QStringList columns, QVector<QVector<QVariant>> rows)
    : columns_(std::move(columns)), rows_(std::move(rows)), open_(true) {
    // Names are keyed in lower case and the first of two equal names wins: columns Id and id both
    // map to 0.
    for (int i = 0; i < columns_.size(); ++i) {
        const QString k = columns_[i].toLower();
        if (!index_.contains(k)) index_.insert(k, i);
    }
}

// The lookup ignores case; -1 marks a name the result does not have.
int Recordset::indexOf(const QString& name) const { return index_.value(name.toLower(), -1); }

QVariant Recordset::field(const QString& name) const {
    const int i = indexOf(name);
    // An unknown column throws rather than reading as null, so a misspelt name is not taken for an
    // empty value.
    if (i < 0) {
        ProviderError e;
        e.number = -1;
        e.description = QStringLiteral("No se encontró el campo '%1' en el resultado.").arg(name);
        e.source = QStringLiteral("kelba");
        throw DbError(e);
    }
    return field(i);
}

QVariant Recordset::field(int index) const {
    // Reading before the first row (pos_ < 0) or past the last throws error -2.
    if (eof() || pos_ < 0) {
        ProviderError e;
        e.number = -2;
        e.description = QStringLiteral("No hay un registro actual (fin del resultado).");
        e.source = QStringLiteral("kelba");
        throw DbError(e);
    }
    // An index past the row's end yields an empty QVariant instead of throwing.
    return rows_[pos_].value(index);
}

bool Recordset::isNull(const QString& name) const { return field(name).isNull(); }
QString Recordset::text(const QString& name) const {
    const QVariant v = field(name);
    return v.isNull() ? QString() : v.toString();
}
qint64 Recordset::toInt(const QString& name) const {
    const QVariant v = field(name);
    if (v.isNull()) return 0;
    bool ok = false;
    qint64 n = v.toLongLong(&ok);
    // Text that is not a whole number is rounded as a double: "2.5" gives 3, and null gives 0.
    if (!ok) n = static_cast<qint64>(std::llround(v.toDouble()));
    return n;
}
double Recordset::toDouble(const QString& name) const {
    const QVariant v = field(name);
    return v.isNull() ? 0.0 : v.toDouble();
}
QDate Recordset::date(const QString& name) const {
    const QVariant v = field(name);
    if (v.isNull()) return {};
    if (v.metaType().id() == QMetaType::QDate) return v.toDate();
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime().date();
    // Dates of the native types are taken as they are; anything else is read as text through
    // parseDateTime.
    return parseDateTime(v.toString()).date();
}
QTime Recordset::time(const QString& name) const {
    const QVariant v = field(name);
    if (v.isNull()) return {};
    if (v.metaType().id() == QMetaType::QTime) return v.toTime();
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime().time();
    const QString s = v.toString().trimmed();
    // Only the first eight characters are read, so "14:05:30.123" gives 14:05:30; other forms go
    // through parseDateTime.
    QTime t = QTime::fromString(s.left(8), QStringLiteral("HH:mm:ss"));
    if (!t.isValid()) t = parseDateTime(s).time();
    return t;
}
Money Recordset::money(const QString& name) const { return moneyFromVariant(field(name)); }
qint64 Recordset::centavos(const QString& name) const { return centavosFromVariant(field(name)); }

// ---------------------------------------------------------------- money

bool isIntegerValue(const QVariant& v) {
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

bool isNumberValue(const QVariant& v) {
    const int t = v.metaType().id();
    return isIntegerValue(v) || t == QMetaType::Double || t == QMetaType::Float;
}

Money moneyFromVariant(const QVariant& v) { return Money::centavos(centavosFromVariant(v)); }

qint64 centavosFromVariant(const QVariant& v) {
    if (v.isNull()) return 0;
    // A whole number counts whole units: 12 gives 1200 centavos.
    if (isIntegerValue(v)) return v.toLongLong() * 100;
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // SQLite keeps NUMERIC as a double; two decimals survive the trip exactly
        // once rounded to the nearest centavo.
        return static_cast<qint64>(std::llround(v.toDouble() * 100.0));
    default: {
        // Text goes through Money::parse first; when that yields nothing the text is read as a
        // double, and text that is not a number then gives 0 centavos.
        const auto m = Money::parse(v.toString());
        return m ? m->centavos() : static_cast<qint64>(std::llround(v.toDouble() * 100.0));
    }
    }
}

}  // namespace kelba::db
