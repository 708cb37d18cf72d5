#pragma once
// The workbook bridge. Writing: a workbook is built in memory the way Excel is
// driven (values into cells, then fonts, fills, borders and alignments laid over
// ranges, column widths, page setup) and saved as .xlsx through libxlsxwriter.
// Reading: one small interface over .xlsx (our own reader) and .xls (libfreexl)
// that returns cell values by address.
//
// Rows and columns count from 1, as Excel's Cells(row, column) does.
#include <QColor>
#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace kelba::workbook {

class Error : public std::runtime_error {
public:
    explicit Error(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    QString text() const { return text_; }

private:
    QString text_;
};

// ---- addresses -------------------------------------------------------------
struct CellRef {
    int row = 0;
    int col = 0;
};
// "A" -> 1, "AA" -> 27; 0 when the text is not a column name.
int columnNumber(const QString& letters);
QString columnLetters(int col);  // 1 -> "A", 27 -> "AA"
QString cellAddress(int row, int col);  // (7, 2) -> "B7"
// "B7" or "$B$7"; throws Error on anything else.
CellRef parseCell(const QString& address);

struct Range {
    int row1 = 1, col1 = 1, row2 = 1, col2 = 1;
    Range() = default;
    Range(int r1, int c1, int r2, int c2) : row1(r1), col1(c1), row2(r2), col2(c2) {}
    // "A1:C3" or a single cell "B7".
    static Range parse(const QString& text);
};

// ---- styles ----------------------------------------------------------------
enum class HAlign { General, Left, Center, Right, Fill, Justify, CenterAcross };
enum class VAlign { Bottom, Top, Center };
enum class Line { None, Thin, Medium, Thick, Dashed, Dotted, Double, Hair };

// Edges of a range, as Excel's Borders(xlEdgeLeft ...) collection names them.
enum Edge : unsigned {
    EdgeLeft = 1,
    EdgeTop = 2,
    EdgeBottom = 4,
    EdgeRight = 8,
    InsideVertical = 16,
    InsideHorizontal = 32,
    Outline = EdgeLeft | EdgeTop | EdgeBottom | EdgeRight,
    AllBorders = Outline | InsideVertical | InsideHorizontal,
};

struct Style {
    QString font;       // empty: the workbook's default font
    double size = 0;    // points; 0: the default size
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color;       // font colour; invalid: automatic
    QColor fill;        // solid fill; invalid: none
    HAlign align = HAlign::General;
    VAlign valign = VAlign::Bottom;
    bool wrap = false;
    QString numberFormat;  // empty: General (dates get a date format of their own)
    Line left = Line::None;
    Line top = Line::None;
    Line right = Line::None;
    Line bottom = Line::None;

    bool operator==(const Style&) const = default;
};

// ---- page setup ------------------------------------------------------------
enum class Orientation { Default, Portrait, Landscape };

struct PageSetup {
    Orientation orientation = Orientation::Default;
    int paper = 0;  // Excel's paper code: 0 printer default, 1 Letter, 5 Legal, 9 A4
    // Margins in inches; a negative value keeps Excel's default.
    double leftMargin = -1, rightMargin = -1, topMargin = -1, bottomMargin = -1;
    double headerMargin = -1, footerMargin = -1;
    // Header and footer with Excel's codes (&L &C &R sections, &P &N &D &T);
    // build them with headerFooter() so that texts of our own are escaped.
    QString header;
    QString footer;
    bool centerHorizontally = false;
    bool centerVertically = false;
    bool printGridlines = false;
    // Fit to pages: 0 for a dimension means as many pages as needed;
    // both negative means no fitting (the zoom applies).
    int fitWidth = -1;
    int fitHeight = -1;
    // Rows repeated at the top of each printed page ($first:$last); 0: none.
    int repeatFirstRow = 0;
    int repeatLastRow = 0;
    std::optional<Range> printArea;
};

// Plain text for a header or footer section: "&" doubled so Excel shows it.
QString headerText(const QString& plain);
// "&L" left "&C" centre "&R" right, leaving out empty sections. The sections
// are taken as they are (codes allowed); pass texts of our own through headerText.
QString headerFooter(const QString& left, const QString& center, const QString& right);

// ---- writing ---------------------------------------------------------------
class Sheet {
public:
    explicit Sheet(QString name) : name_(std::move(name)) {}

    QString name() const { return name_; }
    // Checked when the workbook is saved, as Excel checks a sheet's name.
    void setName(const QString& name) { name_ = name; }

    // Text, number, bool, QDate / QDateTime / QTime (written as Excel dates), or
    // a null value for an empty cell. The cell's style stays as it was.
    void setValue(int row, int col, const QVariant& value);
    void setValue(const QString& address, const QVariant& value);
    // "=SUM(A1:A3)" or "SUM(A1:A3)"; the cached result is what readers that do
    // not calculate will see.
    void setFormula(int row, int col, const QString& formula, const QVariant& cachedResult = {});
    QVariant value(int row, int col) const;  // as stored (formulas: the cached result)

    // Changes the style of every cell of the range, as Excel's Range.Font /
    // Interior / HorizontalAlignment do (cells without a value become styled blanks).
    void format(const Range& range, const std::function<void(Style&)>& change);
    void format(const QString& range, const std::function<void(Style&)>& change) {
        format(Range::parse(range), change);
    }
    // Lines on the chosen edges of the range (Excel's Range.Borders(edge)).
    void borders(const Range& range, unsigned edges, Line line);
    void borders(const QString& range, unsigned edges, Line line) { borders(Range::parse(range), edges, line); }
    Style style(int row, int col) const;

    void setColumnWidth(int first, int last, double width);  // Excel character widths
    void setColumnWidth(int col, double width) { setColumnWidth(col, col, width); }
    void setRowHeight(int row, double points);
    // Column widths fitted to the shown texts (an estimate in character widths,
    // as wide as the longest text at the default font).
    void autofitColumns(int first, int last);
    double columnWidth(int col) const;  // -1: Excel's default

    PageSetup& page() { return page_; }
    const PageSetup& page() const { return page_; }

    int lastRow() const;
    int lastColumn() const;

    struct Cell {
        QVariant value;
        QString formula;
        Style style;
    };
    const QMap<quint64, Cell>& cells() const { return cells_; }
    const QMap<int, double>& columnWidths() const { return widths_; }
    const QMap<int, double>& rowHeights() const { return heights_; }

private:
    Cell& cell(int row, int col);

    QString name_;
    QMap<quint64, Cell> cells_;
    QMap<int, double> widths_;
    QMap<int, double> heights_;
    PageSetup page_;
};

class Writer {
public:
    Writer();
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // An empty name takes Excel's default ("Sheet1", "Sheet2" ...).
    Sheet& addSheet(const QString& name = {});
    Sheet& sheet(int index);
    // The sheet shown when the file is opened (index from 0).
    void setActiveSheet(int index) { active_ = index; }

    // Writes the .xlsx file, replacing one of that name; throws Error (in
    // Spanish) when it cannot, and then leaves any earlier file as it was.
    void save(const QString& path) const;

private:
    std::vector<std::unique_ptr<Sheet>> sheets_;
    int active_ = 0;
};

// ---- reading ---------------------------------------------------------------
// Cell values: QString (text), double (numbers), bool, QDate / QDateTime / QTime
// (numbers whose cell format is a date or time format), an invalid QVariant for
// an empty cell. Error values (#N/A ...) come as their text.
class Reader {
public:
    virtual ~Reader() = default;
    virtual QStringList sheetNames() const = 0;
    // The sheet that cell() reads; at first the workbook's active sheet.
    virtual int currentSheet() const = 0;
    virtual void selectSheet(int index) = 0;  // throws Error on a bad index
    void selectSheet(const QString& name);    // throws Error when there is none
    virtual QVariant cell(int row, int col) const = 0;
    QVariant cell(const QString& address) const;
    // The used range of the current sheet (0 when it is empty).
    virtual int lastRow() const = 0;
    virtual int lastColumn() const = 0;
};

// Whether a value a reader gave is one of Excel's error values (#N/A,
// #DIV/0!, #VALUE!, #REF!, #NAME?, #NUM!, #NULL!, #GETTING_DATA), which the
// readers hand over as their text.
bool isErrorValue(const QVariant& value);

// Opens .xlsx / .xlsm (a zip package) or .xls (BIFF, through libfreexl) by the
// file's content; throws Error (in Spanish) when it cannot be read.
std::unique_ptr<Reader> openWorkbook(const QString& path);

// Excel's serial day numbers. The 1900 system keeps Excel's phantom
// 29 February 1900 (serial 60), so serials from 61 on count from 30 Dec 1899.
QDateTime dateFromSerial(double serial, bool date1904);
// Whether an Excel number format shows a date and/or a time.
enum class DateKind { None, Date, Time, DateTime };
DateKind dateKindOfFormat(int builtinId, const QString& code);

}  // namespace kelba::workbook
