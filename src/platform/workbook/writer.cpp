// The in-memory sheet model and its saving through libxlsxwriter.
#include "platform/db/db.h"
#include "platform/file/write.h"
#include "platform/workbook/reader_impl.h"
#include "platform/workbook/workbook.h"

#include <QFile>
#include <QHash>
#include <cerrno>
#include <cmath>
#include <xlsxwriter.h>

namespace kelba::workbook {

namespace {


// Packs the row above the low 16 bits and the column into them; 16384 columns fit. Because QMap
// orders by key, cells run row by row with ascending columns. keyRow and keyCol undo the packing.
// This holds only for cells checked by checkCell.
quint64 key(int row, int col) { return (quint64(row) << 16) | quint64(col); }
int keyRow(quint64 k) { return int(k >> 16); }
int keyCol(quint64 k) { return int(k & 0xFFFF); }

// Both row and column are 1-based and limited to Excel's sheet size.
void checkCell(int row, int col) {
    if (row < 1 || row > kMaxRow || col < 1 || col > kMaxCol)
        throw Error(QStringLiteral("Celda fuera de la hoja: fila %1, columna %2").arg(row).arg(col));
}

// Also rejects reversed corners. Range::parse orders them, but a Range built directly may not be
// ordered.
void checkRange(const Range& r) {
    checkCell(r.row1, r.col1);
    checkCell(r.row2, r.col2);
    if (r.row2 < r.row1 || r.col2 < r.col1)
        throw Error(QStringLiteral("Rango no válido: %1:%2")
                        .arg(cellAddress(r.row1, r.col1), cellAddress(r.row2, r.col2)));
}

// A null value (a null QString, for example) counts as empty, just like an invalid one.
int typeOf(const QVariant& v) { return v.isValid() && !v.isNull() ? v.metaType().id() : QMetaType::UnknownType; }

// The text a cell shows, for fitting its column.
QString shownText(const Sheet::Cell& c) {
    const QVariant& v = c.value;
    switch (typeOf(v)) {
    case QMetaType::UnknownType: return {};
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case QMetaType::QDate: return QStringLiteral("00/00/0000");
    case QMetaType::QDateTime: return QStringLiteral("00/00/0000 00:00:00");
    case QMetaType::QTime: return QStringLiteral("00:00:00");
    default:
        if (db::isNumberValue(v)) return QString::number(v.toDouble(), 'g', 11);
        return v.toString();
    }
}

// Packs the colour as 0xRRGGBB; alpha is dropped.
lxw_color_t rgb(const QColor& c) { return lxw_color_t((c.red() << 16) | (c.green() << 8) | c.blue()); }

uint8_t lineStyle(Line l) {
    switch (l) {
    case Line::None: return LXW_BORDER_NONE;
    case Line::Thin: return LXW_BORDER_THIN;
    case Line::Medium: return LXW_BORDER_MEDIUM;
    case Line::Thick: return LXW_BORDER_THICK;
    case Line::Dashed: return LXW_BORDER_DASHED;
    case Line::Dotted: return LXW_BORDER_DOTTED;
    case Line::Double: return LXW_BORDER_DOUBLE;
    case Line::Hair: return LXW_BORDER_HAIR;
    }
    return LXW_BORDER_NONE;
}

uint8_t horizontal(HAlign a) {
    switch (a) {
    case HAlign::General: return LXW_ALIGN_NONE;
    case HAlign::Left: return LXW_ALIGN_LEFT;
    case HAlign::Center: return LXW_ALIGN_CENTER;
    case HAlign::Right: return LXW_ALIGN_RIGHT;
    case HAlign::Fill: return LXW_ALIGN_FILL;
    case HAlign::Justify: return LXW_ALIGN_JUSTIFY;
    case HAlign::CenterAcross: return LXW_ALIGN_CENTER_ACROSS;
    }
    return LXW_ALIGN_NONE;
}

uint8_t vertical(VAlign a) {
    switch (a) {
    // Bottom is Excel's default, so it sets no alignment.
    case VAlign::Bottom: return LXW_ALIGN_NONE;
    case VAlign::Top: return LXW_ALIGN_VERTICAL_TOP;
    case VAlign::Center: return LXW_ALIGN_VERTICAL_CENTER;
    }
    return LXW_ALIGN_NONE;
}

// Every Style field goes into the key, joined by the 0x1F control character. Flags are packed as
// bits: bold 1, italic 2, underline 4, wrap 8, so bold with wrap gives "9". A field left out of
// the key would let two different styles share one format.
QString styleKey(const Style& s) {
    return QStringList{s.font,
                       QString::number(s.size),
                       QString::number(int(s.bold) | int(s.italic) << 1 | int(s.underline) << 2 | int(s.wrap) << 3),
                       s.color.isValid() ? s.color.name() : QString(),
                       s.fill.isValid() ? s.fill.name() : QString(),
                       QString::number(int(s.align)),
                       QString::number(int(s.valign)),
                       QString::number(int(s.left)),
                       QString::number(int(s.top)),
                       QString::number(int(s.right)),
                       QString::number(int(s.bottom)),
                       s.numberFormat}
        .join(QChar(0x1F));
}

QByteArray utf8(const QString& s) { return s.toUtf8(); }

// Saving state of one workbook: libxlsxwriter formats belong to the workbook,
// one per distinct style.
class Saver {
public:
    Saver(lxw_workbook* wb) : wb_(wb) {}

    // The default style returns nullptr, so the cell gets libxlsxwriter's default format. Each
    // distinct key creates one format, owned by the workbook, and reuses it for every later cell.
    // The cache lives for a single save only.
    lxw_format* format(const Style& s) {
        if (s == Style{}) return nullptr;
        const QString k = styleKey(s);
        if (auto it = cache_.constFind(k); it != cache_.constEnd()) return *it;
        lxw_format* f = workbook_add_format(wb_);
        if (!s.font.isEmpty()) format_set_font_name(f, utf8(s.font).constData());
        if (s.size > 0) format_set_font_size(f, s.size);
        if (s.bold) format_set_bold(f);
        if (s.italic) format_set_italic(f);
        if (s.underline) format_set_underline(f, LXW_UNDERLINE_SINGLE);
        if (s.color.isValid()) format_set_font_color(f, rgb(s.color));
        if (s.fill.isValid()) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, rgb(s.fill));
        }
        if (s.align != HAlign::General) format_set_align(f, horizontal(s.align));
        // The same call sets the vertical alignment; it adds to the horizontal one instead of
        // replacing it.
        if (s.valign != VAlign::Bottom) format_set_align(f, vertical(s.valign));
        if (s.wrap) format_set_text_wrap(f);
        if (!s.numberFormat.isEmpty()) format_set_num_format(f, utf8(s.numberFormat).constData());
        if (s.left != Line::None) format_set_left(f, lineStyle(s.left));
        if (s.top != Line::None) format_set_top(f, lineStyle(s.top));
        if (s.right != Line::None) format_set_right(f, lineStyle(s.right));
        if (s.bottom != Line::None) format_set_bottom(f, lineStyle(s.bottom));
        cache_.insert(k, f);
        return f;
    }

private:
    lxw_workbook* wb_;
    QHash<QString, lxw_format*> cache_;
};

// Turns any libxlsxwriter error into an Error prefixed with the given context.
void check(lxw_error err, const QString& what) {
    if (err != LXW_NO_ERROR)
        throw Error(QStringLiteral("%1: %2").arg(what, QString::fromUtf8(lxw_strerror(err))));
}

// An invalid date or time leaves its fields at zero; milliseconds are kept as fractional seconds.
lxw_datetime lxwDate(const QDate& d, const QTime& t) {
    lxw_datetime x{};
    if (d.isValid()) {
        x.year = d.year();
        x.month = d.month();
        x.day = d.day();
    }
    if (t.isValid()) {
        x.hour = t.hour();
        x.min = t.minute();
        x.sec = t.second() + t.msec() / 1000.0;
    }
    return x;
}

void writeCell(lxw_worksheet* ws, Saver& saver, int row, int col, const Sheet::Cell& c,
               const QString& sheetName) {
    // The model is 1-based; libxlsxwriter counts rows and columns from 0.
    const lxw_row_t r = lxw_row_t(row - 1);
    const lxw_col_t k = lxw_col_t(col - 1);
    const QString where = QStringLiteral("No se pudo escribir la celda %1 de la hoja \"%2\"")
                              .arg(cellAddress(row, col), sheetName);
    Style style = c.style;
    const QVariant& v = c.value;
    const int type = typeOf(v);
    // A formula cell stores its cached result as text when the value is a QString, else as a
    // number. A missing or non-numeric value becomes 0.
    if (!c.formula.isEmpty()) {
        const QByteArray f = utf8(c.formula);
        lxw_format* fmt = saver.format(style);
        if (type == QMetaType::QString)
            check(worksheet_write_formula_str(ws, r, k, f.constData(), fmt, utf8(v.toString()).constData()), where);
        else
            check(worksheet_write_formula_num(ws, r, k, f.constData(), fmt, db::isNumberValue(v) ? v.toDouble() : 0.0),
                  where);
        return;
    }
    switch (type) {
    case QMetaType::UnknownType:
        // Empty cells are written only when they carry a style. Cells that format() or borders()
        // left at the default style write nothing.
        if (lxw_format* fmt = saver.format(style)) check(worksheet_write_blank(ws, r, k, fmt), where);
        return;
    case QMetaType::Bool:
        check(worksheet_write_boolean(ws, r, k, v.toBool() ? 1 : 0, saver.format(style)), where);
        return;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime: {
        QDate d;
        QTime t;
        if (type == QMetaType::QDate) d = v.toDate();
        else if (type == QMetaType::QTime) t = v.toTime();
        else {
            d = v.toDateTime().date();
            t = v.toDateTime().time();
        }
        // Only this local copy of the style gets the default date format, so dates do not show as
        // bare serial numbers while the sheet model stays unchanged.
        if (style.numberFormat.isEmpty())
            style.numberFormat = type == QMetaType::QDate   ? QStringLiteral("dd/mm/yyyy")
                                 : type == QMetaType::QTime ? QStringLiteral("hh:mm:ss")
                                                            : QStringLiteral("dd/mm/yyyy hh:mm:ss");
        lxw_datetime x = lxwDate(d, t);
        check(worksheet_write_datetime(ws, r, k, &x, saver.format(style)), where);
        return;
    }
    default:
        if (db::isNumberValue(v)) {
            const double n = v.toDouble();
            // NaN and infinity are refused, since no cell can hold them.
            if (!std::isfinite(n)) throw Error(where + QStringLiteral(": número no válido"));
            check(worksheet_write_number(ws, r, k, n, saver.format(style)), where);
        } else {
            // Any other type is written as its text.
            check(worksheet_write_string(ws, r, k, utf8(v.toString()).constData(), saver.format(style)), where);
        }
    }
}

void writePage(lxw_worksheet* ws, const PageSetup& p, const QString& sheetName) {
    const QString where = QStringLiteral("Configuración de página de la hoja \"%1\"").arg(sheetName);
    if (p.orientation == Orientation::Portrait) worksheet_set_portrait(ws);
    if (p.orientation == Orientation::Landscape) worksheet_set_landscape(ws);
    if (p.paper > 0) worksheet_set_paper(ws, uint8_t(p.paper));
    // Negative margins are passed as they are; libxlsxwriter keeps its default for them.
    worksheet_set_margins(ws, p.leftMargin, p.rightMargin, p.topMargin, p.bottomMargin);
    // A header is written when it has text or a margin is set. A margin not above 0 becomes 0.3
    // inches.
    if (!p.header.isEmpty() || p.headerMargin >= 0) {
        lxw_header_footer_options o{};
        o.margin = p.headerMargin > 0 ? p.headerMargin : 0.3;
        check(worksheet_set_header_opt(ws, utf8(p.header).constData(), &o), where);
    }
    if (!p.footer.isEmpty() || p.footerMargin >= 0) {
        lxw_header_footer_options o{};
        o.margin = p.footerMargin > 0 ? p.footerMargin : 0.3;
        check(worksheet_set_footer_opt(ws, utf8(p.footer).constData(), &o), where);
    }
    if (p.centerHorizontally) worksheet_center_horizontally(ws);
    if (p.centerVertically) worksheet_center_vertically(ws);
    if (p.printGridlines) worksheet_gridlines(ws, LXW_SHOW_ALL_GRIDLINES);
    // Fitting is on when either dimension is non-negative; a negative one becomes 0 (as many pages
    // as needed). For example, fitWidth 1 with fitHeight -1 gives one page wide.
    if (p.fitWidth >= 0 || p.fitHeight >= 0)
        worksheet_fit_to_pages(ws, uint16_t(std::max(0, p.fitWidth)), uint16_t(std::max(0, p.fitHeight)));
    if (p.repeatFirstRow > 0 || p.repeatLastRow > 0) {
        // Setting only repeatLastRow leaves repeatFirstRow at 0, which fails the test and throws.
        if (p.repeatFirstRow < 1 || p.repeatLastRow < p.repeatFirstRow || p.repeatLastRow > kMaxRow)
            throw Error(QStringLiteral("Filas de títulos no válidas: $%1:$%2").arg(p.repeatFirstRow).arg(p.repeatLastRow));
        check(worksheet_repeat_rows(ws, lxw_row_t(p.repeatFirstRow - 1), lxw_row_t(p.repeatLastRow - 1)), where);
    }
    if (p.printArea) {
        const Range& a = *p.printArea;
        checkRange(a);
        check(worksheet_print_area(ws, lxw_row_t(a.row1 - 1), lxw_col_t(a.col1 - 1), lxw_row_t(a.row2 - 1),
                                   lxw_col_t(a.col2 - 1)),
              where);
    }
}

}  // namespace

// ---- header and footer texts ------------------------------------------------
QString headerText(const QString& plain) {
    QString s = plain;
    // Doubling turns "A&B" into "A&&B", which Excel shows as "A&B".
    return s.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// For example, ("Página", "", "&P") gives "&LPágina&R&P"; the empty centre is left out.
QString headerFooter(const QString& left, const QString& center, const QString& right) {
    QString out;
    if (!left.isEmpty()) out += QStringLiteral("&L") + left;
    if (!center.isEmpty()) out += QStringLiteral("&C") + center;
    if (!right.isEmpty()) out += QStringLiteral("&R") + right;
    return out;
}

// ---- sheet model -------------------------------------------------------------
Sheet::Cell& Sheet::cell(int row, int col) {
    // Creates the cell on first use, after the bounds check. value() and style() read through
    // cells_.value() instead, which creates nothing and gives a default Cell for a missing one.
    checkCell(row, col);
    return cells_[key(row, col)];
}

// Clears any formula so that the plain value replaces it; the style is kept.
void Sheet::setValue(int row, int col, const QVariant& value) {
    Cell& c = cell(row, col);
    c.value = value;
    c.formula.clear();
}

void Sheet::setValue(const QString& address, const QVariant& value) {
    const CellRef r = parseCell(address);
    setValue(r.row, r.col, value);
}

void Sheet::setFormula(int row, int col, const QString& formula, const QVariant& cachedResult) {
    Cell& c = cell(row, col);
    c.formula = formula;
    c.value = cachedResult;
}

QVariant Sheet::value(int row, int col) const { return cells_.value(key(row, col)).value; }

Style Sheet::style(int row, int col) const { return cells_.value(key(row, col)).style; }

// Every cell of the range enters the map, even an empty one, which becomes a styled blank when
// saved.
void Sheet::format(const Range& range, const std::function<void(Style&)>& change) {
    checkRange(range);
    for (int r = range.row1; r <= range.row2; ++r)
        for (int c = range.col1; c <= range.col2; ++c) change(cell(r, c).style);
}

// Inside lines are set on both cells that share an edge. For A1:C1 with InsideVertical: A1 right,
// B1 left, B1 right and C1 left. Line::None clears the chosen edges.
void Sheet::borders(const Range& g, unsigned edges, Line line) {
    checkRange(g);
    for (int r = g.row1; r <= g.row2; ++r) {
        if (edges & EdgeLeft) cell(r, g.col1).style.left = line;
        if (edges & EdgeRight) cell(r, g.col2).style.right = line;
        if (edges & InsideVertical)
            for (int c = g.col1; c < g.col2; ++c) {
                cell(r, c).style.right = line;
                cell(r, c + 1).style.left = line;
            }
    }
    for (int c = g.col1; c <= g.col2; ++c) {
        if (edges & EdgeTop) cell(g.row1, c).style.top = line;
        if (edges & EdgeBottom) cell(g.row2, c).style.bottom = line;
        if (edges & InsideHorizontal)
            for (int r = g.row1; r < g.row2; ++r) {
                cell(r, c).style.bottom = line;
                cell(r + 1, c).style.top = line;
            }
    }
}

void Sheet::setColumnWidth(int first, int last, double width) {
    // Row 1 is only a placeholder here; the check validates the column bounds and their order.
    checkRange(Range(1, first, 1, last));
    for (int c = first; c <= last; ++c) widths_[c] = width;
}

void Sheet::setRowHeight(int row, double points) {
    checkCell(row, 1);
    heights_[row] = points;
}

double Sheet::columnWidth(int col) const { return widths_.value(col, -1); }

// Only cells with shown text count, and multi-line text uses its longest line. Each width is
// characters × size/11 × 1.1 if bold, plus 1. For example, bold "Total" at the default size gives
// 5 × 1 × 1.1 + 1 = 6.5. The result is capped at 255, and columns with no text keep their width.
void Sheet::autofitColumns(int first, int last) {
    checkRange(Range(1, first, 1, last));
    QMap<int, double> wide;
    for (auto it = cells_.cbegin(); it != cells_.cend(); ++it) {
        const int c = keyCol(it.key());
        if (c < first || c > last) continue;
        const QString text = shownText(it.value());
        if (text.isEmpty()) continue;
        qsizetype longest = 0;
        for (const QString& line : text.split(QLatin1Char('\n'))) longest = std::max(longest, line.size());
        const Style& s = it.value().style;
        double w = double(longest) * (s.size > 0 ? s.size / 11.0 : 1.0) * (s.bold ? 1.1 : 1.0) + 1.0;
        wide[c] = std::max(wide.value(c, 0.0), w);
    }
    for (auto it = wide.cbegin(); it != wide.cend(); ++it) widths_[it.key()] = std::min(255.0, it.value());
}

// Styled blanks count, since any cell in the map does; 0 when there are none.
int Sheet::lastRow() const {
    int last = 0;
    for (auto it = cells_.cbegin(); it != cells_.cend(); ++it) last = std::max(last, keyRow(it.key()));
    return last;
}

int Sheet::lastColumn() const {
    int last = 0;
    for (auto it = cells_.cbegin(); it != cells_.cend(); ++it) last = std::max(last, keyCol(it.key()));
    return last;
}

// ---- the workbook ------------------------------------------------------------
Writer::Writer() = default;
Writer::~Writer() = default;

Sheet& Writer::addSheet(const QString& name) {
    // Sheets are held by pointer, so references returned earlier stay valid as more sheets are
    // added.
    sheets_.push_back(std::make_unique<Sheet>(name));
    return *sheets_.back();
}

Sheet& Writer::sheet(int index) {
    if (index < 0 || index >= int(sheets_.size()))
        throw Error(QStringLiteral("El libro no tiene la hoja %1").arg(index + 1));
    return *sheets_[size_t(index)];
}


void Writer::save(const QString& path) const {
    if (sheets_.empty()) throw Error(QStringLiteral("El libro no tiene hojas"));
    // Written beside the destination first (file::writeWhole), so that a failed
    // save never leaves a half-written file nor destroys the one it was to replace.
    const QString why = file::writeWhole(path, [&](const QString& target) -> QString {
        // errno is cleared so that a stale value is not reported. If workbook_new fails without
        // setting errno, EACCES is used.
        errno = 0;
        lxw_workbook* wb = workbook_new(QFile::encodeName(target).constData());
        if (!wb) return file::reason(errno != 0 ? errno : EACCES);
        try {
            Saver saver(wb);
            for (size_t i = 0; i < sheets_.size(); ++i) {
                const Sheet& sh = *sheets_[i];
                const QByteArray name = utf8(sh.name());
                // A named sheet is validated first so that a bad name gets its own message. An
                // empty name passes nullptr, which makes libxlsxwriter choose the default name.
                if (!sh.name().isEmpty())
                    check(workbook_validate_sheet_name(wb, name.constData()),
                          QStringLiteral("Nombre de hoja no válido \"%1\"").arg(sh.name()));
                lxw_worksheet* ws = workbook_add_worksheet(wb, sh.name().isEmpty() ? nullptr : name.constData());
                if (!ws) throw Error(QStringLiteral("Nombre de hoja no válido \"%1\"").arg(sh.name()));
                for (auto it = sh.columnWidths().cbegin(); it != sh.columnWidths().cend(); ++it)
                    check(worksheet_set_column(ws, lxw_col_t(it.key() - 1), lxw_col_t(it.key() - 1), it.value(), nullptr),
                          QStringLiteral("Ancho de la columna %1").arg(columnLetters(it.key())));
                for (auto it = sh.rowHeights().cbegin(); it != sh.rowHeights().cend(); ++it)
                    check(worksheet_set_row(ws, lxw_row_t(it.key() - 1), it.value(), nullptr),
                          QStringLiteral("Alto de la fila %1").arg(it.key()));
                for (auto it = sh.cells().cbegin(); it != sh.cells().cend(); ++it)
                    writeCell(ws, saver, keyRow(it.key()), keyCol(it.key()), it.value(), sh.name());
                writePage(ws, sh.page(), sh.name());
                // An active_ index that matches no sheet activates nothing.
                if (int(i) == active_) worksheet_activate(ws);
            }
        } catch (...) {
            lxw_workbook_free(wb);  // nothing has been written to the file yet
            throw;
        }
        errno = 0;
        // Closing writes the file and frees the workbook. The errno reason is preferred over the
        // library's message, and an empty text tells writeWhole that the save succeeded.
        const lxw_error err = workbook_close(wb);
        if (err == LXW_NO_ERROR) return {};
        return errno != 0 ? file::reason(errno) : QString::fromUtf8(lxw_strerror(err));
    });
    // Errors thrown inside the lambda keep their own message; only failures reported by writeWhole
    // get this prefix.
    if (!why.isEmpty()) throw Error(QStringLiteral("No se pudo guardar el libro %1: %2").arg(path, why));
}

}  // namespace kelba::workbook
