/*
 * Implements the buffered Printer. Each drawing call converts its coordinates from the current
 * scale's units into inches and character cells, then appends an item to the last page of doc_.
 * The scale is two units-per-inch factors; the current position pos_ is kept in inches, so
 * changing the scale never moves it. endDoc hands a trimmed copy of the document to the Device and
 * always resets first. The file also holds Page lookups, the document-name joiner, PageGeometry
 * rotation and the PrinterNotReady message.
 */
#include "platform/print/print.h"

#include "platform/print/code39.h"
#include "platform/print/fonts.h"

#include <cmath>

namespace kelba::print {

namespace {

constexpr double kColumnsPerInch = 12.0;
constexpr double kLinesPerInch = 6.0;

// User gives 1.0 here, but setScaleMode returns before asking for it.
double unitsPerInch(ScaleMode m, bool vertical) {
    switch (m) {
    case ScaleMode::Characters: return vertical ? kLinesPerInch : kColumnsPerInch;
    case ScaleMode::Millimeters: return 25.4;
    case ScaleMode::Centimeters: return 2.54;
    case ScaleMode::User: break;
    }
    return 1.0;
}

}  // namespace

// The message is built twice: once for what(), once for mensaje(). A detail of "sin papel" gives
// "La impresora no esta lista: sin papel".
PrinterNotReady::PrinterNotReady(const QString& detail)
    : std::runtime_error((detail.isEmpty() ? kImpresoraNoLista : kImpresoraNoLista + QStringLiteral(": ") + detail)
                             .toStdString()),
      mensaje_(detail.isEmpty() ? kImpresoraNoLista : kImpresoraNoLista + QStringLiteral(": ") + detail),
      detalle_(detail) {}

// ---- Page -------------------------------------------------------------------

const TextItem* Page::find(const QString& text) const {
    // The first match in drawing order wins.
    for (const TextItem& t : texts)
        if (t.text == text) return &t;
    return nullptr;
}

const TextItem* Page::findStartingWith(const QString& prefix) const {
    for (const TextItem& t : texts)
        if (t.text.startsWith(prefix)) return &t;
    return nullptr;
}

// {" recibo ", "", "12"} gives "recibo 12"; whitespace-only parts are dropped as well.
QString nombreDocumento(const QStringList& partes) {
    QStringList dichas;
    for (const QString& p : partes)
        if (!p.trimmed().isEmpty()) dichas << p.trimmed();
    return dichas.join(QLatin1Char(' '));
}

// With the defaults (8.5×11 paper, quarter-inch margins), the turned page is 11×8.5 with printable
// corners (0.25, 0.25) and (10.75, 8.25).
PageGeometry PageGeometry::turned() const {
    const double right = paper.width() - printable.right();
    const double bottom = paper.height() - printable.bottom();
    PageGeometry g;
    g.paper = paper.transposed();
    // Clockwise: the left margin goes on top, the top one to the right, and so on.
    g.printable = QRectF(QPointF(bottom, printable.left()), QPointF(g.paper.width() - printable.top(), g.paper.height() - right));
    return g;
}

QStringList Page::allTexts() const {
    QStringList out;
    for (const TextItem& t : texts) out << t.text;
    return out;
}

// ---- Printer ----------------------------------------------------------------

Printer::Printer() : Printer(currentDevice()) {}

Printer::Printer(std::shared_ptr<Device> device) : device_(std::move(device)) {
    // With no device, the default letter geometry is used. resetDocument then leaves exactly one
    // empty page, which currentPage relies on.
    doc_.geometry = device_ ? device_->geometry() : PageGeometry{};
    resetDocument();
}

Printer::~Printer() = default;

void Printer::setScaleMode(ScaleMode m) {
    mode_ = m;
    // Choosing User keeps the factors already in force, so a user scale starts from the previous
    // mode's.
    if (m == ScaleMode::User) return;  // keeps the scale in force
    unitsPerInchX_ = unitsPerInch(m, false);
    unitsPerInchY_ = unitsPerInch(m, true);
}

void Printer::setLandscape(bool landscape) {
    // Nothing changes when the orientation is already the one asked for. With no device, the
    // default page, turned for landscape, is used.
    if (landscape == doc_.landscape) return;
    doc_.landscape = landscape;
    doc_.geometry = !device_ ? (landscape ? PageGeometry{}.turned() : PageGeometry{})
                             : (landscape ? device_->landscapeGeometry() : device_->geometry());
}

void Printer::setScaleWidth(double w) {
    // Zero is ignored: the factor would be zero, and toInchesX divides by it.
    if (w == 0) return;
    mode_ = ScaleMode::User;
    // 100 units over the default 8.0 in width give 12.5 units per inch. The width is read now, so
    // a later setLandscape does not rescale.
    unitsPerInchX_ = w / doc_.geometry.printable.width();
}

void Printer::setScaleHeight(double h) {
    if (h == 0) return;
    mode_ = ScaleMode::User;
    unitsPerInchY_ = h / doc_.geometry.printable.height();
}

// In Characters on the default 8.0 in width, this gives 96 columns.
double Printer::scaleWidth() const { return fromInchesX(doc_.geometry.printable.width()); }
double Printer::scaleHeight() const { return fromInchesY(doc_.geometry.printable.height()); }

double Printer::toInchesX(double units) const { return units / unitsPerInchX_; }
double Printer::toInchesY(double units) const { return units / unitsPerInchY_; }
double Printer::fromInchesX(double inches) const { return inches * unitsPerInchX_; }
double Printer::fromInchesY(double inches) const { return inches * unitsPerInchY_; }

// Cells are always 12 columns and 6 lines per inch, whatever the scale mode.
QPointF Printer::cellsOf(QPointF inches) const {
    return {inches.x() * kColumnsPerInch, inches.y() * kLinesPerInch};
}

double Printer::currentX() const { return fromInchesX(pos_.x()); }
double Printer::currentY() const { return fromInchesY(pos_.y()); }
void Printer::setCurrentX(double x) { pos_.setX(toInchesX(x)); }
void Printer::setCurrentY(double y) { pos_.setY(toInchesY(y)); }

// This assumes at least one page, which resetDocument and newPage guarantee.
Page& Printer::currentPage() { return doc_.pages.last(); }

void Printer::print(const QString& text, bool stayOnLine) {
    const MappedFont mapped = mapFont(font_);
    const double widthIn = textWidthInches(font_, text);

    TextItem t;
    t.text = text;
    t.mode = mode_;
    t.at = QPointF(fromInchesX(pos_.x()), fromInchesY(pos_.y()));
    t.inches = pos_;
    t.cells = cellsOf(pos_);
    t.fontName = font_.name;
    // A bar-code text records "Code 39" as its family instead of the mapped monospace one.
    t.family = mapped.barcode ? QStringLiteral("Code 39") : mapped.family;
    t.size = font_.size;
    t.bold = mapped.bold;
    t.width = fromInchesX(widthIn);
    Page& page = currentPage();
    page.texts << t;

    // The text item is still recorded; the bar symbol is added beside it.
    if (mapped.barcode) {
        // The bar-code face: bars most of the face's height, the text under them.
        const double narrow = code39NarrowInches(font_.size);
        // 10 pt gives bars 10 × 0.7 / 72 ≈ 0.097 in high, with the text under them at 2.5 pt.
        const double height = font_.size * 0.7 / 72.0;
        BarcodeItem b;
        b.text = text;
        b.bars = code39Bars(text, pos_.x(), pos_.y(), narrow, height);
        b.inches = QRectF(pos_.x(), pos_.y(), widthIn, height);
        b.humanReadable = text;
        b.humanReadableSize = font_.size * 0.25;
        page.barcodes << b;
    }

    // After the text, the position either moves past its width on the same line, or goes to x = 0
    // one line of this font lower.
    if (stayOnLine) {
        pos_.setX(pos_.x() + widthIn);
    } else {
        pos_.setX(0);
        pos_.setY(pos_.y() + textHeightInches(font_));
    }
}

void Printer::printAt(double x, double y, const QString& text) {
    setCurrentX(x);
    setCurrentY(y);
    print(text);
}

double Printer::textWidth(const QString& text) const { return fromInchesX(textWidthInches(font_, text)); }
double Printer::textHeight() const { return fromInchesY(textHeightInches(font_)); }

// The position moves to the line's end point.
void Printer::line(double x1, double y1, double x2, double y2) {
    LineItem l;
    l.mode = mode_;
    l.from = QPointF(x1, y1);
    l.to = QPointF(x2, y2);
    l.fromInches = QPointF(toInchesX(x1), toInchesY(y1));
    l.toInches = QPointF(toInchesX(x2), toInchesY(y2));
    l.fromCells = cellsOf(l.fromInches);
    l.toCells = cellsOf(l.toInches);
    currentPage().lines << l;
    pos_ = l.toInches;
}

void Printer::box(double x1, double y1, double x2, double y2, bool filled) {
    // The outline is four lines drawn in order, ending back at (x1, y1), which becomes the
    // position. A filled box is one flagged diagonal that leaves the position at (x2, y2).
    if (!filled) {
        line(x1, y1, x2, y1);
        line(x2, y1, x2, y2);
        line(x2, y2, x1, y2);
        line(x1, y2, x1, y1);
        return;
    }
    line(x1, y1, x2, y2);
    currentPage().lines.last().filledBox = true;
}

// The bar width is the fixed kCode39Narrow, not derived from a font. Neither the position nor the
// page's texts change, and no text is set under the bars.
void Printer::code39(double x, double y, double height, const QString& text) {
    BarcodeItem b;
    b.text = text;
    const QPointF at(toInchesX(x), toInchesY(y));
    const double h = toInchesY(height);
    b.bars = code39Bars(text, at.x(), at.y(), kCode39Narrow, h);
    b.inches = QRectF(at.x(), at.y(), code39Modules(text) * kCode39Narrow, h);
    currentPage().barcodes << b;
}

// Only the file path is stored here; documentToJson reads the bytes later.
void Printer::picture(double x, double y, double w, double h, const QString& file) {
    const QPointF at(toInchesX(x), toInchesY(y));
    currentPage().images << ImageItem{file, QRectF(at, QPointF(toInchesX(x + w), toInchesY(y + h)))};
}

// The position returns to the corner; the scale and font carry over.
void Printer::newPage() {
    doc_.pages << Page{};
    pos_ = QPointF();
}

bool Printer::hasContent() const {
    for (const Page& p : doc_.pages)
        if (!p.empty()) return true;
    return false;
}

void Printer::resetDocument() {
    doc_.pages = {Page{}};
    pos_ = QPointF();
}

void Printer::endDoc() {
    if (!hasContent()) {
        resetDocument();
        return;
    }
    // Pages [A, empty, empty] are sent as [A]; empty pages between drawn ones are kept.
    Document doc = doc_;
    // A page asked for and never drawn on is not fed out.
    while (doc.pages.size() > 1 && doc.pages.last().empty()) doc.pages.removeLast();
    // The buffer is reset before the device is checked or sent to, so a failure still discards the
    // document.
    resetDocument();
    if (!device_) throw PrinterNotReady();
    device_->send(doc);
}

// The scale, font and orientation are not touched; only the pages and position are reset.
void Printer::killDoc() { resetDocument(); }

}  // namespace kelba::print
