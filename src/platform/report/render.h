#pragma once
// Lays a report's result out into pages of our own: texts, lines and the logo
// at positions in millimetres. The viewer paints them, the PDF export and the
// printer draw them with QPainter, and tests read them.
#include "platform/report/report.h"

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;

namespace kelba::report {

struct Item {
    enum Kind { Text, Line, Image } kind = Text;
    QRectF rect;  // millimetres from the page's top left corner; a line runs from topLeft to bottomRight
    QString text; // Image: the file
    Align align = Align::Left;
    bool bold = false;
    double size = 9;  // points
};

struct Page {
    QList<Item> items;
    QStringList texts() const;  // every text in drawing order
};

struct Document {
    QString title;
    bool landscape = false;
    QSizeF size;  // millimetres (letter paper)
    QList<Page> pages;
};

Document layOut(const Result& r);

// What a definition's columns share on its page, in millimetres (letter paper,
// upright or landscape); texts of the rows and headings are of kBodyPoints,
// and each cell keeps kCellPadding free on either side.
double bodyWidth(bool landscape);
inline constexpr double kBodyPoints = 8.5;
inline constexpr double kCellPadding = 0.8;
// How wide a row's or heading's text is drawn, in millimetres.
double bodyTextWidth(const QString& text, bool bold);

// A value as the report shows it. `forData` leaves out thousands separators
// (CSV). Money is exact: integer centavos all the way.
// Index of a result column the definition names; ReportError when the
// query does not give it.
int resultColumn(const Result& r, const QString& field);
// A date or date-time value, or ISO text of one; invalid otherwise.
QDateTime dateTimeOf(const QVariant& v);
QString formatValue(const QVariant& v, const ColumnDef& c, bool forData = false);

// Draws one page on a painter whose device has `dotsPerMm` dots per millimetre.
void paintPage(QPainter& p, const Document& d, int page, double dotsPerMm);
QImage pageImage(const Document& d, int page, double zoom);  // zoom 1.0 = 96 dots per inch
void writePdf(const Document& d, const QString& path);          // ReportError on failure

}  // namespace kelba::report
