/*
 * Writes a report's result rows as CSV text or as an xlsx workbook. csvText emits a heading line
 * and one line per row for the main result, then, on request, each subreport's block after a blank
 * line, recursively. xlsxTo opens a workbook at a target path, defines four shared cell formats,
 * and writes one sheet for the main result and one for each subreport through sheet. writeCsv and
 * writeXlsx hand the bytes or the workbook writer to the file helpers and turn a non-empty reason
 * into a ReportError.
 */
#include "platform/report/export.h"

#include "platform/db/db.h"
#include "platform/file/write.h"
#include "platform/report/render.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <cerrno>
#include <xlsxwriter.h>

namespace kelba::report {

namespace {

// A field is quoted only when it holds a comma, a quote or a line break, with its inner quotes
// doubled: a"b,c becomes "a""b,c".
QString csvField(const QString& s) {
    if (s.contains(QLatin1Char(',')) || s.contains(QLatin1Char('"')) || s.contains(QLatin1Char('\n')) ||
        s.contains(QLatin1Char('\r'))) {
        QString q = s;
        q.replace(QLatin1String("\""), QLatin1String("\"\""));
        return QLatin1Char('"') + q + QLatin1Char('"');
    }
    return s;
}

void sheet(lxw_workbook* wb, const Result& r, const QString& name, lxw_format* bold, lxw_format* money,
           lxw_format* date, lxw_format* datetime) {
    QString n = name;
    // Characters that sheet names may not hold become underscores, and the name is cut to 31
    // characters: "a/b" becomes "a_b".
    n.replace(QRegularExpression(QStringLiteral("[\\[\\]:*?/\\\\]")), QStringLiteral("_"));
    n = n.left(31);
    lxw_worksheet* ws = workbook_add_worksheet(wb, n.toUtf8().constData());
    if (!ws) ws = workbook_add_worksheet(wb, nullptr);  // a repeated name: the workbook picks one
    const auto& cols = r.def->columns;
    // Row 0 holds the title, row 2 the headings, and data starts at row 3, so row 1 stays blank.
    worksheet_write_string(ws, 0, 0, r.def->title.toUtf8().constData(), bold);
    for (int c = 0; c < cols.size(); ++c) {
        // A column's sheet width is half its millimetre width, at least 8: a 25 mm column gives
        // 12.5.
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), std::max(8.0, cols[c].width / 2.0), nullptr);
        worksheet_write_string(ws, 2, lxw_col_t(c), cols[c].heading.toUtf8().constData(), bold);
    }
    QList<int> idx;
    for (const auto& c : cols) idx << r.column(c.field);
    for (int i = 0; i < r.rows.size(); ++i) {
        const lxw_row_t row = lxw_row_t(3 + i);
        for (int c = 0; c < cols.size(); ++c) {
            const QVariant v = r.rows[i].value(idx[c]);
            // A field the result lacks gives index -1 and thus a null value; both that case and a
            // null value leave the cell empty.
            if (v.isNull() || idx[c] < 0) continue;
            const ColumnDef& col = cols[c];
            switch (col.format) {
            case Format::Integer:
                worksheet_write_number(ws, row, lxw_col_t(c), double(v.toLongLong()), nullptr);
                break;
            case Format::Money:
                // Money is read as centavos and divided by 100, so 12345 centavos is written as
                // 123.45 with the money format.
                worksheet_write_number(ws, row, lxw_col_t(c), double(db::centavosFromVariant(v)) / 100.0, money);
                break;
            case Format::Number:
                // A number goes through formatValue's text, with its third argument true, and is
                // read back as a double; text that does not parse gives 0.
                worksheet_write_number(ws, row, lxw_col_t(c), formatValue(v, col, true).toDouble(), nullptr);
                break;
            case Format::Date:
            case Format::DateTime: {
                const QDateTime d = dateTimeOf(v);
                // A value that does not read as a date is written as its plain text rather than
                // dropped.
                if (!d.isValid()) {
                    worksheet_write_string(ws, row, lxw_col_t(c), v.toString().toUtf8().constData(), nullptr);
                    break;
                }
                // Only whole seconds are kept; the value's milliseconds are dropped.
                lxw_datetime dt{d.date().year(), d.date().month(), d.date().day(), d.time().hour(), d.time().minute(),
                                double(d.time().second())};
                worksheet_write_datetime(ws, row, lxw_col_t(c), &dt, col.format == Format::Date ? date : datetime);
                break;
            }
            case Format::Text:
                worksheet_write_string(ws, row, lxw_col_t(c), formatValue(v, col).toUtf8().constData(), nullptr);
                break;
            }
        }
    }
}

// The report's workbook written to `target`: empty, or the reason it was not.
QString xlsxTo(const Result& r, const QString& target) {
    // errno is cleared so that a value left over from earlier calls is not reported; when the open
    // fails without setting errno, permission denied is assumed.
    errno = 0;
    lxw_workbook* wb = workbook_new(QFile::encodeName(target).constData());
    if (!wb) return file::reason(errno != 0 ? errno : EACCES);
    lxw_format* bold = workbook_add_format(wb);
    format_set_bold(bold);
    lxw_format* money = workbook_add_format(wb);
    format_set_num_format(money, "#,##0.00");
    lxw_format* date = workbook_add_format(wb);
    format_set_num_format(date, "dd/mm/yyyy");
    lxw_format* datetime = workbook_add_format(wb);
    format_set_num_format(datetime, "dd/mm/yyyy hh:mm:ss");
    // The main result's sheet is named Reporte; each subreport's sheet uses its name without a
    // trailing ".rpt".
    sheet(wb, r, QStringLiteral("Reporte"), bold, money, date, datetime);
    for (const auto& s : r.subreports) {
        QString n = s.def->name.trimmed();
        if (n.endsWith(QLatin1String(".rpt"), Qt::CaseInsensitive)) n.chop(4);
        sheet(wb, s, n, bold, money, date, datetime);
    }
    errno = 0;
    const lxw_error err = workbook_close(wb);
    if (err == LXW_NO_ERROR) return {};
    // A system error set during the close takes precedence over the library's own error text.
    return errno != 0 ? file::reason(errno) : QString::fromUtf8(lxw_strerror(err));
}

}  // namespace

// An empty reason means the file was written; any other reason throws, with the path in native
// form.
void throwIfNotWritten(const QString& path, const QString& why) {
    if (!why.isEmpty())
        throw ReportError(QStringLiteral("No se pudo escribir el archivo '%1': %2.").arg(QDir::toNativeSeparators(path), why));
}

QString csvText(const Result& r, bool withSubreports) {
    QString out;
    QStringList head;
    for (const auto& c : r.def->columns) head << csvField(c.heading);
    out += head.join(QLatin1Char(',')) + QLatin1Char('\n');
    QList<int> idx;
    // Each column's index is looked up once, not once per row.
    for (const auto& c : r.def->columns) idx << resultColumn(r, c.field);
    for (const auto& row : r.rows) {
        QStringList f;
        for (int c = 0; c < idx.size(); ++c) f << csvField(formatValue(row.value(idx[c]), r.def->columns[c], true));
        out += f.join(QLatin1Char(',')) + QLatin1Char('\n');
    }
    // Each subreport block follows a blank line and brings its own subreports with it.
    if (withSubreports)
        for (const auto& sub : r.subreports) out += QLatin1Char('\n') + csvText(sub, true);
    return out;
}

void writeCsv(const Result& r, const QString& path, bool withSubreports) {
    throwIfNotWritten(path, file::writeData(path, csvText(r, withSubreports).toUtf8()));
}

void writeXlsx(const Result& r, const QString& path) {
    // writeWhole hands xlsxTo a target path, and whatever reason comes back goes to
    // throwIfNotWritten.
    throwIfNotWritten(path, file::writeWhole(path, [&](const QString& target) { return xlsxTo(r, target); }));
}

}  // namespace kelba::report
