// A mark written on a document's pages where nothing else is drawn.
#include "platform/print/fonts.h"
#include "platform/print/print.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace kelba::print {

namespace {

// No paper the program draws on is narrower than a 35-column receipt.
constexpr double kNarrowestPaperInches = 35.0 / 12.0;
// A rule is drawn with a width of its own: a mark on it would be crossed out.
constexpr double kRuleInches = 1.0 / 72.0;

// Everything a page draws, as the boxes it covers.
QList<QRectF> drawnOn(const Page& p) {
    QList<QRectF> boxes;
    for (const TextItem& t : p.texts) boxes << textBox(t);
    for (const LineItem& l : p.lines)
        boxes << QRectF(l.fromInches, l.toInches).normalized().adjusted(-kRuleInches, -kRuleInches, kRuleInches, kRuleInches);
    for (const BarcodeItem& b : p.barcodes) boxes << b.inches.normalized();
    for (const ImageItem& i : p.images) boxes << i.inches.normalized();
    return boxes;
}

// The mark's words broken into lines no wider than `width` (a word longer
// than a line keeps its own).
QStringList linesOf(const QString& marca, const FontChoice& face, double width) {
    QStringList lines;
    for (const QString& word : marca.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!lines.isEmpty() && textWidthInches(face, lines.last() + QLatin1Char(' ') + word) <= width)
            lines.last() += QLatin1Char(' ') + word;
        else
            lines << word;
    }
    return lines;
}

// Units of an item's scale down the page per inch: fixed for the fixed
// scales; a user scale's is read from an item of the page drawn in it.
double unitsPerInchDown(ScaleMode m, double userScale) {
    switch (m) {
    case ScaleMode::Characters: return 6.0;
    case ScaleMode::Millimeters: return 25.4;
    case ScaleMode::Centimeters: return 2.54;
    case ScaleMode::User: break;
    }
    return userScale;
}

double userScaleOf(const Page& p) {
    for (const TextItem& t : p.texts)
        if (t.mode == ScaleMode::User && t.inches.y() != 0) return t.at.y() / t.inches.y();
    for (const LineItem& l : p.lines)
        if (l.mode == ScaleMode::User && l.fromInches.y() != 0) return l.from.y() / l.fromInches.y();
    return 0;
}

// Everything the page draws moved `inches` down, in every unit it keeps.
void moveDown(Page& p, double inches) {
    const double user = userScaleOf(p);
    for (TextItem& t : p.texts) {
        t.inches.ry() += inches;
        t.cells.ry() += inches * 6.0;
        t.at.ry() += inches * unitsPerInchDown(t.mode, user);
    }
    for (LineItem& l : p.lines) {
        const double units = inches * unitsPerInchDown(l.mode, user);
        l.from.ry() += units;
        l.to.ry() += units;
        l.fromInches.ry() += inches;
        l.toInches.ry() += inches;
        l.fromCells.ry() += inches * 6.0;
        l.toCells.ry() += inches * 6.0;
    }
    for (BarcodeItem& b : p.barcodes) {
        b.inches.translate(0, inches);
        for (QRectF& bar : b.bars) bar.translate(0, inches);
    }
    for (ImageItem& i : p.images) i.inches.translate(0, inches);
}

// The top of the first band across the page, `height` high, that nothing
// drawn crosses, within `pageHeight`; nullopt when there is none.
std::optional<double> freeBand(QList<QRectF> boxes, double height, double pageHeight) {
    std::sort(boxes.begin(), boxes.end(), [](const QRectF& a, const QRectF& b) { return a.top() < b.top(); });
    double from = 0;
    for (const QRectF& b : boxes) {
        if (b.top() - from >= height) return from;
        from = std::max(from, b.bottom());
    }
    if (pageHeight - from >= height) return from;
    return std::nullopt;
}

}  // namespace

QRectF textBox(const TextItem& t) {
    const FontChoice face{t.fontName, t.size, t.bold};
    return {t.inches, QSizeF(textWidthInches(face, t.text), textHeightInches(face))};
}

Document markedAs(Document d, const QString& marca) {
    const double pageHeight = d.geometry.printable.height();
    for (Page& p : d.pages) {
        if (p.empty()) continue;
        const QList<QRectF> boxes = drawnOn(p);
        double top = std::numeric_limits<double>::max(), bottom = 0, left = std::numeric_limits<double>::max(), right = 0;
        for (const QRectF& b : boxes) {
            top = std::min(top, b.top());
            bottom = std::max(bottom, b.bottom());
            left = std::min(left, b.left());
            right = std::max(right, b.right());
        }
        left = std::max(0.0, left);
        // In the face of the page's top line (a readable one: never the bars'), bold.
        FontChoice face{QStringLiteral("Courier New"), 9, true};
        const TextItem* first = nullptr;
        for (const TextItem& t : p.texts)
            if (!first || t.inches.y() < first->inches.y()) first = &t;
        if (first && !mapFont({first->fontName, first->size, true}).barcode)
            face = FontChoice{first->fontName, std::max(first->size, 8.0), true};
        const QStringList lines = linesOf(marca, face, std::max(right - left, kNarrowestPaperInches));
        const double line = textHeightInches(face);
        const double height = line * lines.size();

        double y = top - height;
        if (top < height) {
            const double room = height - top;
            const std::optional<double> band = bottom + room > pageHeight ? freeBand(boxes, height, pageHeight) : std::nullopt;
            if (band) {
                y = *band;
            } else {
                // At the top, on lines of its own (a paper that runs past its
                // area gains them all the same: it is never drawn over).
                moveDown(p, room);
                y = 0;
            }
        }
        const MappedFont mapped = mapFont(face);
        QList<TextItem> mark;
        for (const QString& text : lines) {
            TextItem t;
            t.text = text;
            t.mode = ScaleMode::Characters;
            t.inches = QPointF(left, y);
            t.cells = QPointF(left * 12.0, y * 6.0);
            t.at = t.cells;
            t.fontName = face.name;
            t.family = mapped.family;
            t.size = face.size;
            t.bold = mapped.bold;
            t.width = textWidthInches(face, text) * 12.0;
            mark << t;
            y += line;
        }
        p.texts = mark + p.texts;
    }
    return d;
}

}  // namespace kelba::print
