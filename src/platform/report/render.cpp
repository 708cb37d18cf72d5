/*
 * Lays a report's Result out into a Document of pages whose items (texts, rules and the logo
 * image) sit at millimetre positions on letter paper, then paints those pages onto a QPainter, an
 * image or a PDF. Layouter walks the main result and then each subreport, keeping a running
 * vertical position; ensure() opens a new page with its header, footer and column headings
 * whenever the next block would pass the body's bottom. Texts are wrapped by measured width, so a
 * row is as tall as its tallest cell. Page-number fields stay in header and footer texts until
 * every page exists, then run() fills them. Totals are summed as integers scaled by 10^decimals,
 * so amounts stay exact.
 */
#include "platform/report/render.h"

#include "core/money.h"
#include "platform/db/db.h"
#include "platform/file/write.h"
#include "platform/print/fonts.h"
#include "platform/report/export.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <cmath>

namespace kelba::report {

namespace {

// Letter paper in millimetres, upright; landscape swaps the two.
constexpr double kLetterW = 215.9;
constexpr double kLetterH = 279.4;
constexpr double kMarginX = 12;
constexpr double kMarginTop = 10;
constexpr double kMarginBottom = 12;
// Size in points of the rows, headings and totals.
constexpr double kBody = kBodyPoints;
constexpr double kLogoW = 30;
constexpr double kLogoH = 18;
constexpr double kLogoGap = 3;  // between the logo and the header lines beside it
const QString kFont = QStringLiteral("Arial");  // drawn with Liberation Sans

double lineHeight(double pt) { return pt * 25.4 / 72.0 * 1.35; }

// 10^d by repeated multiplication; d of zero or less gives 1.
qint64 pow10(int d) {
    qint64 p = 1;
    while (d-- > 0) p *= 10;
    return p;
}

// An exact decimal as an integer scaled by 10^d; further digits round half to even.
qint64 scaledFromText(const QString& text, int d, bool* ok) {
    // Separators and the sign go first; what is left must be digits around at most one dot.
    QString t = text.trimmed();
    t.remove(QLatin1Char(','));
    bool neg = false;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        neg = t.startsWith(QLatin1Char('-'));
        t = t.mid(1);
    }
    // Text without a dot has an empty fraction; a second dot stays in the fraction and fails the
    // digit check below.
    const QString whole = t.section(QLatin1Char('.'), 0, 0);
    const QString frac = t.contains(QLatin1Char('.')) ? t.section(QLatin1Char('.'), 1) : QString();
    // Any other character rejects the text: ok is false and the value 0.
    for (const QChar c : whole + frac) {
        if (!c.isDigit()) {
            if (ok) *ok = false;
            return 0;
        }
    }
    qint64 v = (whole.isEmpty() ? 0 : whole.toLongLong()) * pow10(d);
    // The fraction padded with zeros, then cut to d digits: with d = 2, "1.5" gives 100 + 50 =
    // 150.
    v += (frac + QString(d, QLatin1Char('0'))).left(d).toLongLong();
    if (frac.size() > d) {
        const QString rest = frac.mid(d);
        const int first = rest[0].digitValue();
        bool beyond = false;
        for (const QChar c : rest.mid(1)) beyond = beyond || c != QLatin1Char('0');
        // With d = 2: "0.125" stays 12 (even), "0.135" becomes 14 (13 is odd), "0.1251" becomes 13
        // because a digit beyond the 5 is not zero.
        if (first > 5 || (first == 5 && (beyond || v % 2 != 0))) ++v;
    }
    if (ok) *ok = true;
    return neg ? -v : v;
}

// A value as an integer scaled by 10^d: null is 0, two decimals go through the database's centavo
// conversion, integers are multiplied.
qint64 scaled(const QVariant& v, int d) {
    if (v.isNull()) return 0;
    if (d == 2) return db::centavosFromVariant(v);
    if (isIntegerValue(v)) return v.toLongLong() * pow10(d);
    // A double is first printed with six more decimals than kept, so the rounding of the decimal
    // text decides the kept digits rather than the binary fraction.
    const QString text = v.metaType().id() == QMetaType::Double ? QString::number(v.toDouble(), 'f', d + 6) : v.toString();
    bool ok = false;
    const qint64 r = scaledFromText(text, d, &ok);
    // Text that fails the digit check falls back to rounding the double's scaled value.
    return ok ? r : qint64(std::llround(v.toDouble() * double(pow10(d))));
}

// A scaled integer as text with d decimals: v = -123456789, d = 2 and groups give "-1,234,567.89".
QString grouped(qint64 v, int d, bool groups) {
    const bool neg = v < 0;
    const quint64 a = neg ? quint64(-v) : quint64(v);
    const quint64 p = quint64(pow10(d));
    QString whole = QString::number(a / p);
    if (groups)
        for (int i = whole.size() - 3; i > 0; i -= 3) whole.insert(i, QLatin1Char(','));
    QString out = (neg ? QStringLiteral("-") : QString()) + whole;
    if (d > 0) out += QLatin1Char('.') + QStringLiteral("%1").arg(a % p, d, 10, QLatin1Char('0'));
    return out;
}

// Decimals a column's totals are kept at: money 2, numbers their own decimals, anything else
// whole.
int scaleOf(const ColumnDef& c) {
    switch (c.format) {
    case Format::Money: return 2;
    case Format::Number: return c.decimals;
    default: return 0;
    }
}

// Case-insensitive lookup of a definition's column by field; the first match, or nullptr when
// none.
const ColumnDef* columnDef(const Definition& d, const QString& field) {
    for (const auto& c : d.columns)
        if (c.field.compare(field, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

// A parameter or formula value as headers show it: money grouped with two decimals, dates day
// first, anything else its plain text.
QString paramText(const QVariant& v) {
    if (v.metaType() == QMetaType::fromType<Money>()) return grouped(v.value<Money>().centavos(), 2, true);
    if (v.metaType().id() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    return v.toString();
}

// Texts of page headers, footers and group headers.
QString expand(const QString& t, const Result& r, const QVector<QVariant>* row) {
    // Each "{name}" is replaced; text after an opening brace with no closing one is copied as it
    // stands.
    QString out;
    int i = 0;
    while (i < t.size()) {
        const int open = t.indexOf(QLatin1Char('{'), i);
        if (open < 0) {
            out += t.mid(i);
            break;
        }
        const int close = t.indexOf(QLatin1Char('}'), open);
        if (close < 0) {
            out += t.mid(i);
            break;
        }
        out += t.mid(i, open - i);
        const QString key = t.mid(open + 1, close - open - 1).trimmed();
        QString value = t.mid(open, close - open + 1);  // unknown names stay as written
        // Title, PrintDate and PrintTime come from the result; a name with '?' reads a parameter
        // and one with '@' a formula, each matched without case and the last match winning.
        if (key == QLatin1String("Title")) {
            value = r.def->title;
        } else if (key == QLatin1String("PrintDate")) {
            value = r.printed.date().toString(QStringLiteral("dd/MM/yyyy"));
        } else if (key == QLatin1String("PrintTime")) {
            value = r.printed.time().toString(QStringLiteral("HH:mm:ss"));
        } else if (key.startsWith(QLatin1Char('?'))) {
            // Trimmed: the line sets the value off itself, so that the cuts'
            // week, given as " (23)", reads "Semana (23)" as a plain 23 reads "Semana 23".
            for (auto it = r.parameters.cbegin(); it != r.parameters.cend(); ++it)
                if (it.key().compare(key.mid(1), Qt::CaseInsensitive) == 0) value = paramText(it.value()).trimmed();
        } else if (key.startsWith(QLatin1Char('@'))) {
            for (auto it = r.formulas.cbegin(); it != r.formulas.cend(); ++it)
                if (it.key().compare(key.mid(1), Qt::CaseInsensitive) == 0) value = paramText(it.value());
        } else if (row && r.column(key) >= 0) {
            const QVariant v = row->value(r.column(key));
            const ColumnDef* c = columnDef(*r.def, key);
            value = c ? formatValue(v, *c) : paramText(v);
        }
        out += value;
        i = close + 1;
    }
    return out;
}

// One running total: count counts the non-null values seen, sum adds their scaled values unless
// the total is a count. col is always set by accumulators().
struct Acc {
    TotalDef def;
    const ColumnDef* col = nullptr;
    qint64 sum = 0;
    qint64 count = 0;
    void add(const QVariant& v) {
        if (v.isNull()) return;
        ++count;
        if (!def.count) sum += scaled(v, scaleOf(*col));
    }
    // A count shows as a plain number; a sum keeps its column's decimals and is grouped unless the
    // column is Integer.
    QString text() const { return def.count ? QString::number(count) : grouped(sum, scaleOf(*col), col->format != Format::Integer); }
};

}  // namespace

// Case-insensitive index of a result column; ReportError naming the report and field when the
// query does not give it.
int resultColumn(const Result& r, const QString& field) {
    const int k = r.column(field);
    if (k < 0)
        throw ReportError(QStringLiteral("El archivo del reporte '%1' no es válido: la consulta no da la columna '%2'.")
                              .arg(r.def->name, field));
    return k;
}

namespace {

// Fresh totals for a list of TotalDefs, each tied to its column; called again to restart a group's
// totals at zero.
QList<Acc> accumulators(const Definition& d, const QList<TotalDef>& totals) {
    QList<Acc> out;
    for (const auto& t : totals) {
        Acc a;
        a.def = t;
        a.col = columnDef(d, t.field);
        if (!a.col)
            throw ReportError(QStringLiteral("El archivo del reporte '%1' no es válido: el total de '%2' no tiene columna.")
                                  .arg(d.name, t.field));
        out.push_back(a);
    }
    return out;
}

// Places one Result and its subreports into doc_, top to bottom. y_ is the next free position in
// millimetres on the last page; def_, xs_, ws_ and sectionTitle_ describe the section being laid
// out.
class Layouter {
public:
    // The footer is measured first so that bottom_, the lowest point rows may reach, is known
    // before the first page.
    explicit Layouter(const Result& main) : main_(main) {
        doc_.title = main.def->title;
        doc_.landscape = main.def->landscape;
        doc_.size = main.def->landscape ? QSizeF(kLetterH, kLetterW) : QSizeF(kLetterW, kLetterH);
        width_ = bodyWidth(main.def->landscape);
        footerHeight_ = 0;
        for (const auto& l : main.def->pageFooter) {
            const QString t = expand(l.text, main, nullptr);
            // A footer line with page numbers counts as one line, since text() never wraps such a
            // line.
            const qsizetype lines = hasPageNumbers(t) ? 1 : wrapped(t, width_, l.bold, l.size).size();
            footerHeight_ += lines * lineHeight(l.size);
        }
        // A 2 mm gap above any footer: upright with a footer 8.1 mm high, 279.4 - 12 - 8.1 - 2 =
        // 257.3.
        bottom_ = doc_.size.height() - kMarginBottom - footerHeight_ - (footerHeight_ > 0 ? 2 : 0);
        const QString logo = QDir(main.def->folder()).filePath(QStringLiteral("logo.bmp"));
        // The logo.bmp of the report's folder comes first, then the result's own logo, each only
        // when the definition asks for one and the file exists.
        if (main.def->logo && !main.def->folder().isEmpty() && QFileInfo::exists(logo))
            logo_ = logo;
        else if (main.def->logo && !main.logo.isEmpty() && QFileInfo::exists(main.logo))
            logo_ = main.logo;
    }

    Document run() {
        // The main result first, then each subreport as its own section, headed by its title, on
        // the same pages.
        section(main_, false);
        for (const auto& s : main_.subreports) section(s, true);
        // Page numbers are known only now.
        const QString total = QString::number(doc_.pages.size());
        for (int p = 0; p < doc_.pages.size(); ++p)
            for (int k : paged_[p]) {
                QString& t = doc_.pages[p].items[k].text;
                t.replace(QStringLiteral("{PageNumber}"), QString::number(p + 1));
                t.replace(QStringLiteral("{TotalPageCount}"), total);
            }
        return doc_;
    }

private:
    // Draws `t` in the box from x, `w` wide, from the current line down: a
    // text longer than its box goes on in the lines below, never cut.
    // Returns the lines it took.
    int text(double x, double w, double h, const QString& t, Align a, bool bold, double size, bool pagedText = false) {
        // A text with page numbers stays on one line, since its length is known only once run()
        // fills it.
        const QStringList parts = pagedText && hasPageNumbers(t) ? QStringList{t} : wrapped(t, w, bold, size);
        for (int k = 0; k < parts.size(); ++k) {
            Item it;
            it.kind = Item::Text;
            it.rect = QRectF(x, y_ + k * h, w, h);
            it.text = parts[k];
            it.align = a;
            it.bold = bold;
            it.size = size;
            // Recorded before the push, so the index is that of the item about to be added.
            if (pagedText) paged_.last() << page().items.size();
            page().items.push_back(it);
        }
        return int(parts.size());
    }
    // A column's cell keeps a little room on both sides, so that a number
    // aligned right never touches the text of the next column.
    double cellWidth(int i) const { return ws_[i] - 2 * kCellPadding; }
    // Cells draw at the body size, inset by the padding and aligned as their column asks.
    int cell(int i, double h, const QString& t, bool bold) {
        return text(xs_[i] + kCellPadding, cellWidth(i), h, t, def_->columns[i].align, bold, kBody);
    }
    // Lines the tallest of these values needs in its column, never fewer than one.
    int rowLines(const QStringList& values, bool bold) const {
        int lines = 1;
        for (int i = 0; i < values.size(); ++i)
            lines = std::max(lines, int(wrapped(values[i], cellWidth(i), bold, kBody).size()));
        return lines;
    }
    // One row of cells: as high as its longest cell, on one page.
    void cells(const QStringList& values, bool bold) {
        const double h = lineHeight(kBody);
        const int lines = rowLines(values, bold);
        // Room is made for the whole row before drawing, so a row is never split over two pages.
        ensure(lines * h);
        for (int i = 0; i < values.size(); ++i) cell(i, h, values[i], bold);
        y_ += lines * h;
    }
    // A horizontal rule across the body width at height yy.
    void rule(double yy) {
        Item it;
        it.kind = Item::Line;
        it.rect = QRectF(QPointF(kMarginX, yy), QPointF(kMarginX + width_, yy));
        page().items.push_back(it);
    }
    // Requires at least one page; ensure() and newPage() create it.
    Page& page() { return doc_.pages.last(); }

    static bool hasPageNumbers(const QString& t) {
        return t.contains(QLatin1String("{PageNumber}")) || t.contains(QLatin1String("{TotalPageCount}"));
    }

    // The lines a text takes in a box `w` millimetres wide: broken after the
    // last blank that fits, or inside a word longer than the whole box.
    static QStringList wrapped(const QString& t, double w, bool bold, double size) {
        const print::FontChoice f{kFont, size, bold};
        // Boxes narrower than 1 mm are measured as 1 mm wide.
        const double maxInches = std::max(w, 1.0) / 25.4;
        auto fits = [&](QStringView s) { return print::textWidthInches(f, s.toString()) <= maxInches; };
        QStringList out;
        QString rest = t;
        while (!fits(rest)) {
            // The longest start of `rest` that fits, one character at least.
            qsizetype lo = 1, hi = rest.size() - 1;
            // Binary search; hi starts one short of the whole text, which is known not to fit.
            while (lo < hi) {
                const qsizetype mid = (lo + hi + 1) / 2;
                if (fits(QStringView(rest).left(mid))) lo = mid;
                else hi = mid - 1;
            }
            // A blank just after the part that fits still counts as a break; a blank at position 0
            // does not, so the word is cut. "total general" fitting to "total ge" breaks as
            // "total" and "general".
            const qsizetype blank = rest.left(lo + 1).lastIndexOf(QLatin1Char(' '));
            const qsizetype cut = blank > 0 ? blank : lo;
            QString line = rest.left(cut);
            while (line.endsWith(QLatin1Char(' '))) line.chop(1);
            if (!line.isEmpty()) out << line;
            rest = rest.mid(cut);
            while (rest.startsWith(QLatin1Char(' '))) rest.remove(0, 1);
        }
        // An empty text still gives one empty line, so its cell takes a line.
        if (!rest.isEmpty() || out.isEmpty()) out << rest;
        return out;
    }

    // paged_ gains an entry with each page, keeping the two lists in step.
    void newPage() {
        doc_.pages.push_back(Page{});
        paged_.push_back({});
        y_ = kMarginTop;
        double top = y_;
        if (!logo_.isEmpty()) {
            Item it;
            it.kind = Item::Image;
            it.rect = QRectF(kMarginX, y_, kLogoW, kLogoH);
            it.text = logo_;
            page().items.push_back(it);
        }
        for (const auto& l : main_.def->pageHeader) {
            const double h = lineHeight(l.size);
            // Beside the logo a line keeps clear of it, and as clear of the
            // other side, so that a centred line stays centred on the page.
            const double aparte = !logo_.isEmpty() && y_ < top + kLogoH ? kLogoW + kLogoGap : 0;
            // text() returns how many lines it took, each h high.
            y_ += h * text(kMarginX + aparte, width_ - 2 * aparte, h, expand(l.text, main_, nullptr), l.align, l.bold,
                           l.size, true);
        }
        // The body starts below the logo even when the header lines end above it.
        if (!logo_.isEmpty()) y_ = std::max(y_, top + kLogoH);
        y_ += 2;
        // Footer lines at the bottom of every page.
        const double keep = y_;
        // Footers are placed from the fixed height the constructor measured for; y_ is restored
        // afterwards for the body.
        y_ = doc_.size.height() - kMarginBottom - footerHeight_;
        for (const auto& l : main_.def->pageFooter) {
            const double h = lineHeight(l.size);
            y_ += h * text(kMarginX, width_, h, expand(l.text, main_, nullptr), l.align, l.bold, l.size, true);
        }
        y_ = keep;
    }

    // Column lefts and widths; a set wider than the body shrinks in proportion, never widens.
    // Columns summing 240 mm upright, where the body is 191.9 mm, all scale by about 0.8.
    QList<double> columnX(const Definition& d, QList<double>* widths) const {
        double sum = 0;
        for (const auto& c : d.columns) sum += c.width;
        const double k = sum > width_ ? width_ / sum : 1.0;
        QList<double> xs;
        double x = kMarginX;
        for (const auto& c : d.columns) {
            xs << x;
            *widths << c.width * k;
            x += c.width * k;
        }
        return xs;
    }

    // A subreport's title in 10 pt bold, then the bold headings as one row as tall as the tallest,
    // then a rule and 0.8 mm of space.
    void headings() {
        const double h = lineHeight(kBody);
        if (!sectionTitle_.isEmpty())
            y_ += lineHeight(10) * text(kMarginX, width_, lineHeight(10), sectionTitle_, Align::Left, true, 10);
        int lines = 1;
        for (int i = 0; i < def_->columns.size(); ++i) lines = std::max(lines, cell(i, h, def_->columns[i].heading, true));
        y_ += lines * h;
        rule(y_);
        y_ += 0.8;
    }

    void ensure(double h) {
        // The first call opens the first page; each page break repeats the column headings.
        if (doc_.pages.isEmpty() || y_ + h > bottom_) {
            newPage();
            headings();
        }
    }

    void totalsLine(const QString& label, const QList<Acc>& accs) {
        const double h = lineHeight(kBody);
        // The label sits left of the first column that carries a total, or on
        // lines of its own when it does not fit there.
        double firstX = kMarginX + width_;
        QStringList values;
        // One value per column, left empty where no total falls.
        for (int i = 0; i < def_->columns.size(); ++i) {
            values << QString();
            for (const auto& a : accs)
                if (&def_->columns[i] == a.col) {
                    firstX = std::min(firstX, xs_[i]);
                    values[i] = a.text();
                }
        }
        // The label goes on lines of its own when its bold width plus 1 mm runs past the first
        // total column.
        const bool apart = !accs.isEmpty() && !label.isEmpty() &&
                           kMarginX + print::textWidthInches({kFont, kBody, true}, label) * 25.4 + 1 > firstX;
        if (apart) {
            ensure(wrapped(label, width_, true, kBody).size() * h);
            y_ += h * text(kMarginX, width_, h, label, Align::Left, true, kBody);
        }
        const double labelWidth = firstX - kMarginX;
        // The line is as tall as its tallest total or the label wrapped into the room left of the
        // first total.
        const int lines = std::max(rowLines(values, true), apart || label.isEmpty()
                                                               ? 1
                                                               : int(wrapped(label, labelWidth, true, kBody).size()));
        ensure(lines * h);
        if (!apart && !label.isEmpty()) text(kMarginX, labelWidth, h, label, Align::Left, true, kBody);
        for (int i = 0; i < values.size(); ++i)
            if (!values[i].isEmpty()) cell(i, h, values[i], true);
        y_ += lines * h;
    }

    void section(const Result& r, bool sub) {
        // Column geometry is recomputed for each section's own definition.
        def_ = r.def.get();
        ws_.clear();
        xs_ = columnX(*def_, &ws_);
        sectionTitle_ = sub ? r.def->title : QString();
        const double h = lineHeight(kBody);
        // The first section opens the first page; later ones continue 4 mm lower, on a new page if
        // fewer than three rows would fit.
        if (doc_.pages.isEmpty()) {
            ensure(h);
        } else {
            y_ += 4;
            if (y_ + 3 * h > bottom_) newPage();
            headings();
        }
        QList<int> cols;
        // Every column is resolved before drawing, so a missing column throws before any row is
        // placed.
        for (const auto& c : def_->columns) cols << resultColumn(r, c.field);
        QList<int> groupCols;
        QList<QList<Acc>> groupAccs;
        for (const auto& g : def_->groups) {
            groupCols << resultColumn(r, g.field);
            groupAccs << accumulators(*def_, g.totals);
        }
        QList<Acc> grand = accumulators(*def_, def_->totals);
        auto addTo = [&](QList<Acc>& accs, const QVector<QVariant>& row) {
            // Each total reads its field by name; a field the result lacks yields a null value,
            // which adds nothing.
            for (auto& a : accs) a.add(row.value(r.column(a.def.field)));
        };
        auto closeGroups = [&](int from) {
            // Innermost group first, down to `from`; each prints its footer line when it has
            // totals or footer text, then restarts its totals.
            for (int g = def_->groups.size() - 1; g >= from; --g) {
                if (!groupAccs[g].isEmpty() || !def_->groups[g].footer.isEmpty())
                    totalsLine(def_->groups[g].footer, groupAccs[g]);
                groupAccs[g] = accumulators(*def_, def_->groups[g].totals);
                y_ += 1;
            }
        };
        for (int i = 0; i < r.rows.size(); ++i) {
            const auto& row = r.rows[i];
            int changed = -1;
            // The outermost group whose value differs from the previous row; the first row opens
            // every group. With groups region then branch, a new region closes branch and region
            // and heads both again.
            for (int g = 0; g < groupCols.size() && changed < 0; ++g)
                if (i == 0 || row.value(groupCols[g]) != r.rows[i - 1].value(groupCols[g])) changed = g;
            if (changed >= 0) {
                if (i > 0) closeGroups(changed);
                for (int g = changed; g < groupCols.size(); ++g) {
                    // Two lines of room, so a group header is not left at a page's foot with no
                    // row under it.
                    ensure(2 * h);
                    const auto& gd = def_->groups[g];
                    const ColumnDef* c = columnDef(*def_, gd.field);
                    const QString title = gd.header.isEmpty()
                                              ? (c ? formatValue(row.value(groupCols[g]), *c) : paramText(row.value(groupCols[g])))
                                              : expand(gd.header, r, &row);
                    // Each nesting level indents its header 2 mm more.
                    y_ += h * text(kMarginX + 2 * g, width_ - 2 * g, h, title, Align::Left, true, kBody);
                }
            }
            QStringList values;
            for (int k = 0; k < cols.size(); ++k) values << formatValue(row.value(cols[k]), def_->columns[k]);
            cells(values, false);
            for (auto& accs : groupAccs) addTo(accs, row);
            addTo(grand, row);
        }
        // The last rows' groups close at the end, innermost first.
        if (!r.rows.isEmpty()) closeGroups(0);
        if (!grand.isEmpty()) {
            // Room for the rule and at least a line before the grand total.
            ensure(h + 1);
            rule(y_);
            y_ += 0.8;
            totalsLine(def_->totalsLabel, grand);
        }
    }

    // Held by reference: the Result must outlive the Layouter, as it does inside layOut().
    const Result& main_;
    Document doc_;
    QList<QList<int>> paged_;  // per page: items whose text carries page numbers
    QString logo_;
    double width_ = 0;
    double footerHeight_ = 0;
    double bottom_ = 0;
    double y_ = 0;
    const Definition* def_ = nullptr;
    QList<double> xs_;
    QList<double> ws_;
    QString sectionTitle_;
};

}  // namespace

// Only Text items, in the order they were placed.
QStringList Page::texts() const {
    QStringList out;
    for (const auto& it : items)
        if (it.kind == Item::Text) out << it.text;
    return out;
}

// Date or date-time values pass through; ISO text, with 'T' or a blank before the time, is tried
// with seconds, then minutes, then date only, each against a prefix of the format's length so
// trailing text is ignored.
QDateTime dateTimeOf(const QVariant& v) {
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime();
    if (v.metaType().id() == QMetaType::QDate) return v.toDate().startOfDay();
    QString t = v.toString().trimmed();
    t.replace(QLatin1Char('T'), QLatin1Char(' '));
    for (const char* f : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd"}) {
        const QString fmt = QString::fromLatin1(f);
        const QDateTime d = QDateTime::fromString(t.left(fmt.size()), fmt);
        if (d.isValid()) return d;
    }
    return {};
}

// Null shows as empty. Integer columns round values that do not read as integers; date columns
// whose text is not ISO show it unchanged.
QString formatValue(const QVariant& v, const ColumnDef& c, bool forData) {
    if (v.isNull()) return {};
    switch (c.format) {
    case Format::Text:
        if (v.metaType().id() == QMetaType::QDate || v.metaType().id() == QMetaType::QDateTime) return paramText(v);
        return v.toString();
    case Format::Integer: {
        bool ok = false;
        const qint64 n = v.toLongLong(&ok);
        return QString::number(ok ? n : qint64(std::llround(v.toDouble())));
    }
    case Format::Number: return grouped(scaled(v, c.decimals), c.decimals, !forData);
    case Format::Money: return grouped(db::centavosFromVariant(v), 2, !forData);
    case Format::Date: {
        const QDateTime d = dateTimeOf(v);
        return d.isValid() ? d.date().toString(QStringLiteral("dd/MM/yyyy")) : v.toString();
    }
    case Format::DateTime: {
        const QDateTime d = dateTimeOf(v);
        return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) : v.toString();
    }
    }
    return v.toString();
}

Document layOut(const Result& r) { return Layouter(r).run(); }

// Letter width less both side margins: 191.9 mm upright, 255.4 mm landscape.
double bodyWidth(bool landscape) { return (landscape ? kLetterH : kLetterW) - 2 * kMarginX; }

double bodyTextWidth(const QString& text, bool bold) {
    // Measured in inches, returned in millimetres.
    return print::textWidthInches({kFont, kBody, bold}, text) * 25.4;
}

// k is dots per millimetre of the painter's device; the pen is 0.2 mm wide, but never under one
// dot.
void paintPage(QPainter& p, const Document& d, int page, double k) {
    if (page < 0 || page >= d.pages.size()) return;
    p.save();
    QPen pen(Qt::black);
    pen.setWidthF(std::max(1.0, 0.2 * k));
    p.setPen(pen);
    for (const auto& it : d.pages[page].items) {
        const QRectF r(it.rect.x() * k, it.rect.y() * k, it.rect.width() * k, it.rect.height() * k);
        switch (it.kind) {
        case Item::Text: {
            const QFont f = print::qfont({kFont, it.size, it.bold});
            p.setFont(f);
            const int h = it.align == Align::Right ? Qt::AlignRight : (it.align == Align::Center ? Qt::AlignHCenter : Qt::AlignLeft);
            // The lines were broken at the measuring device's widths; on a
            // screen at a small zoom the hinted face can draw a few dots
            // wider, and a line that fits its column must not run into the next.
            const double ancho = QFontMetricsF(f, p.device()).horizontalAdvance(it.text);
            if (ancho > r.width() && r.width() > 0) {
                p.save();
                p.translate(r.left(), 0);
                // The line is squeezed horizontally to its box rather than wrapped again or cut.
                p.scale(r.width() / ancho, 1);
                p.drawText(QRectF(0, r.top(), ancho, r.height()), h | Qt::AlignVCenter | Qt::TextSingleLine, it.text);
                p.restore();
            } else {
                p.drawText(r, h | Qt::AlignVCenter | Qt::TextSingleLine, it.text);
            }
            break;
        }
        case Item::Line: p.drawLine(r.topLeft(), r.bottomRight()); break;
        case Item::Image: {
            const QImage img(it.text);
            if (img.isNull()) break;
            // The image keeps its proportions within the logo box, anchored at its top left; an
            // unreadable file draws nothing.
            const QSizeF s = QSizeF(img.size()).scaled(r.size(), Qt::KeepAspectRatio);
            p.drawImage(QRectF(r.topLeft(), s), img);
            break;
        }
        }
    }
    p.restore();
}

QImage pageImage(const Document& d, int page, double zoom) {
    // Zoom 1 is 96 dpi, about 3.78 dots per millimetre, so an upright letter page is about 816 by
    // 1056 pixels.
    const double dpi = 96.0 * zoom;
    const double k = dpi / 25.4;
    QImage img(QSize(int(d.size.width() * k), int(d.size.height() * k)), QImage::Format_RGB32);
    // The image carries its resolution in dots per metre, as QImage keeps it.
    img.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    img.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    paintPage(p, d, page, k);
    return img;
}

void writePdf(const Document& d, const QString& path) {
    // The lambda writes to the target it is given and returns an error text, or an empty one on
    // success.
    throwIfNotWritten(path, file::writeWhole(path, [&](const QString& target) -> QString {
        QPdfWriter w(target);
        w.setTitle(d.title);
        w.setCreator(QStringLiteral("kelba"));
        w.setPageSize(QPageSize(QPageSize::Letter));
        w.setPageOrientation(d.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        // No margins, so item millimetres count from the paper's corner as in the layout.
        w.setPageMargins(QMarginsF(0, 0, 0, 0));
        w.setResolution(300);
        QPainter p;
        if (!p.begin(&w)) return QStringLiteral("no se pudo crear el archivo");
        for (int i = 0; i < d.pages.size(); ++i) {
            if (i > 0) w.newPage();
            // 300 dpi is 300/25.4 ≈ 11.8 dots per millimetre.
            paintPage(p, d, i, 300 / 25.4);
        }
        p.end();
        // The PDF engine does not report a failed write: what it left tells.
        return file::isWholePdf(target) ? QString() : QStringLiteral("la escritura no se completó");
    }));
}

}  // namespace kelba::report
