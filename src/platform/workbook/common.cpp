// Addresses, Excel's serial dates and number formats, and the choice of reader.
#include "platform/workbook/reader_impl.h"

#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace kelba::workbook {

// Reads the letters as base 26 with no zero digit, so "XFD" is 24·676 + 6·26 + 4 = 16384, the last
// column. An empty text, more than three letters, any non-letter, or a result past 16384 (as "XFE"
// is) all give 0.
int columnNumber(const QString& letters) {
    if (letters.isEmpty() || letters.size() > 3) return 0;
    int n = 0;
    for (const QChar ch : letters) {
        const QChar u = ch.toUpper();
        if (u < QLatin1Char('A') || u > QLatin1Char('Z')) return 0;
        n = n * 26 + (u.unicode() - 'A' + 1);
    }
    return n <= 16384 ? n : 0;
}

// Subtracting 1 before each step makes the digits run 1 to 26 instead of 0 to 25. For 27: rem 0
// gives "A", col becomes 1, rem 0 gives "A" again, so the result is "AA". A column of 0 or less
// gives an empty text.
QString columnLetters(int col) {
    QString s;
    while (col > 0) {
        const int rem = (col - 1) % 26;
        s.prepend(QChar('A' + rem));
        col = (col - 1) / 26;
    }
    return s;
}

QString cellAddress(int row, int col) { return columnLetters(col) + QString::number(row); }

CellRef parseCell(const QString& address) {
    // Accepts an optional "$" before the letters and before the digits, after trimming spaces. The
    // letter and digit counts here only screen the text: columnNumber and the row test below do
    // the real bounds check, and any failure throws with the untrimmed text.
    static const QRegularExpression re(QStringLiteral("^\\$?([A-Za-z]{1,3})\\$?([0-9]{1,7})$"));
    const auto m = re.match(address.trimmed());
    if (m.hasMatch()) {
        const int col = columnNumber(m.captured(1));
        const int row = m.captured(2).toInt();
        if (col > 0 && row >= 1 && row <= 1048576) return {row, col};
    }
    throw Error(QStringLiteral("Dirección de celda no válida: \"%1\"").arg(address));
}

// An empty text splits into one empty part, and parseCell then throws.
Range Range::parse(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() == 1) {
        const CellRef a = parseCell(parts[0]);
        return Range(a.row, a.col, a.row, a.col);
    }
    if (parts.size() != 2) throw Error(QStringLiteral("Rango no válido: \"%1\"").arg(text));
    const CellRef a = parseCell(parts[0]);
    const CellRef b = parseCell(parts[1]);
    // The two corners may come in either order: "C3:A1" gives rows 1 to 3 and columns 1 to 3.
    return Range(std::min(a.row, b.row), std::min(a.col, b.col), std::max(a.row, b.row), std::max(a.col, b.col));
}

// Gives an invalid QDateTime for NaN, infinity, negatives and serials from 2958466 on. The
// fraction of a day is rounded to whole milliseconds.
QDateTime dateFromSerial(double serial, bool date1904) {
    if (!std::isfinite(serial) || serial < 0 || serial >= 2958466) return {};
    const double whole = std::floor(serial);
    qint64 ms = std::llround((serial - whole) * 86400000.0);
    qint64 days = qint64(whole);
    // Rounding can reach a full day (for example a fraction of 0.9999999999), so it carries into
    // the next day instead of giving a 24:00 time.
    if (ms >= 86400000) {
        ms -= 86400000;
        ++days;
    }
    QDate d;
    // In the 1904 system serial 0 is 1 January 1904. In the 1900 system serials 1 to 59 count from
    // 31 Dec 1899, so 1 is 1 January 1900 and 0 is 31 Dec 1899. From 61 on they count from 30 Dec
    // 1899, so 61 is 1 March 1900.
    if (date1904) d = QDate(1904, 1, 1).addDays(days);
    else if (days < 60) d = QDate(1899, 12, 31).addDays(days);
    else if (days == 60) d = QDate(1900, 2, 28);  // Excel's 29 February 1900, which never was
    else d = QDate(1899, 12, 30).addDays(days);
    return QDateTime(d, QTime(0, 0).addMSecs(int(ms)));
}

DateKind dateKindOfFormat(int id, const QString& code) {
    if (code.isEmpty()) {
        // Without a format code, only the built-in format number decides.
        if ((id >= 14 && id <= 17) || (id >= 27 && id <= 36) || (id >= 50 && id <= 58)) return DateKind::Date;
        if (id == 22) return DateKind::DateTime;
        if ((id >= 18 && id <= 21) || (id >= 45 && id <= 47)) return DateKind::Time;
        return DateKind::None;
    }
    // Only the first section counts (positive numbers); quoted texts, escaped
    // and padding characters, colours and locales are not date parts.
    QString s;
    bool quoted = false;
    // Text in quotes is skipped up to its closing quote. A backslash, "_" or "*" skips itself and
    // the character after it. The first ";" ends the scan, and everything else is kept in lower
    // case.
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar ch = code[i];
        if (quoted) {
            if (ch == QLatin1Char('"')) quoted = false;
            continue;
        }
        if (ch == QLatin1Char('"')) quoted = true;
        else if (ch == QLatin1Char('\\') || ch == QLatin1Char('_') || ch == QLatin1Char('*')) ++i;
        else if (ch == QLatin1Char(';')) break;
        else s += ch.toLower();
    }
    bool time = false;
    // Elapsed-time brackets ([h], [mm], [ss]) must be seen before all bracketed parts are removed;
    // that removal also drops colours and locales.
    static const QRegularExpression elapsed(QStringLiteral("\\[(h+|m+|s+)\\]"));
    if (s.contains(elapsed)) time = true;
    static const QRegularExpression bracket(QStringLiteral("\\[[^\\]]*\\]"));
    s.remove(bracket);
    if (s == QLatin1String("general") || s.isEmpty()) return time ? DateKind::Time : DateKind::None;
    // The AM/PM markers are removed so that their "m" is not later taken for months.
    if (s.contains(QLatin1String("am/pm")) || s.contains(QLatin1String("a/p"))) {
        time = true;
        s.remove(QLatin1String("am/pm")).remove(QLatin1String("a/p"));
    }
    bool date = s.contains(QLatin1Char('d')) || s.contains(QLatin1Char('y'));
    if (s.contains(QLatin1Char('h')) || s.contains(QLatin1Char('s'))) time = true;
    // "m" is minutes beside hours or seconds, else months.
    if (s.contains(QLatin1Char('m')) && !time) date = true;
    if (date && time) return DateKind::DateTime;
    if (date) return DateKind::Date;
    return time ? DateKind::Time : DateKind::None;
}

// A serial out of dateFromSerial's range stays a plain number, even under a date format.
QVariant serialValue(double serial, DateKind kind, bool date1904) {
    if (kind == DateKind::None) return serial;
    const QDateTime dt = dateFromSerial(serial, date1904);
    if (!dt.isValid()) return serial;
    switch (kind) {
    case DateKind::Date: return dt.date();
    case DateKind::Time: return dt.time();
    default: return dt;
    }
}

// Names are matched without regard to case, and the first matching sheet wins.
void Reader::selectSheet(const QString& name) {
    const QStringList names = sheetNames();
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0) return selectSheet(i);
    throw Error(QStringLiteral("El libro no tiene la hoja \"%1\"").arg(name));
}

QVariant Reader::cell(const QString& address) const {
    const CellRef r = parseCell(address);
    return cell(r.row, r.col);
}

// Only text values can be error values. They are compared after trimming and without regard to
// case.
bool isErrorValue(const QVariant& value) {
    if (value.metaType().id() != QMetaType::QString) return false;
    static const QStringList errors{QStringLiteral("#N/A"),  QStringLiteral("#DIV/0!"), QStringLiteral("#VALUE!"),
                                    QStringLiteral("#REF!"), QStringLiteral("#NAME?"),  QStringLiteral("#NUM!"),
                                    QStringLiteral("#NULL!"), QStringLiteral("#GETTING_DATA")};
    return errors.contains(value.toString().trimmed(), Qt::CaseInsensitive);
}

// The kind is decided by the file's first eight bytes, never by its extension. A file shorter than
// that matches neither signature and throws.
std::unique_ptr<Reader> openWorkbook(const QString& path) {
    QFile f(path);
    if (!f.exists()) throw Error(QStringLiteral("No se encontró el archivo %1").arg(path));
    if (!f.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("No se pudo abrir el archivo %1: %2").arg(path, f.errorString()));
    const QByteArray head = f.read(8);
    // The zip signature means an .xlsx package. Seeking back is needed because read(8) moved past
    // the bytes readAll must also return.
    if (head.startsWith("PK\x03\x04")) {
        f.seek(0);
        return openXlsx(path, f.readAll());
    }
    f.close();
    // openXls receives only the path, so this file is closed before it is called.
    if (head == QByteArray::fromHex("D0CF11E0A1B11AE1")) return openXls(path);
    throw Error(QStringLiteral("El archivo %1 no es un libro de Excel").arg(path));
}

}  // namespace kelba::workbook
