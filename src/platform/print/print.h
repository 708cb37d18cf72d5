#pragma once
// The page-drawing printer the windows print with. A document is drawn into
// a buffer: nothing reaches the device until endDoc() sends the whole
// document, and killDoc() (or destroying the Printer unsent) throws it away.
// That is what lets a window draw a receipt inside its transaction and send
// it only after the commit.
//
// Positions are in the units of the scale mode in force: character cells
// (a column is 1/12 in and a line 1/6 in whatever the font), millimetres,
// centimetres, or a user scale spread over the printable area. The origin is
// the top-left corner of the printable area; fractional and negative
// positions are allowed. Texts are placed by the top-left corner of their
// character cell.
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <stdexcept>

namespace kelba::print {

enum class ScaleMode { User, Characters, Millimeters, Centimeters };

// Print quality hints (positive values are dots per inch).
inline constexpr int kQualityHigh = -4;

// The device could not take the document (no printer, printer off line,
// PDF folder not writable). The document was not printed.
class PrinterNotReady : public std::runtime_error {
public:
    explicit PrinterNotReady(const QString& detail = {});
    // "La impresora no esta lista", with the device's reason when known.
    QString mensaje() const { return mensaje_; }
    QString detalle() const { return detalle_; }

private:
    QString mensaje_;
    QString detalle_;
};
inline const QString kImpresoraNoLista = QStringLiteral("La impresora no esta lista");

struct FontChoice {
    QString name = QStringLiteral("Courier New");  // the face the document asks for
    double size = 9;                                // points
    bool bold = false;
};

// What a document holds. Every item keeps its place in inches from the
// printable area's corner (what the devices draw), in the units it was given
// in, and in character cells, so that tests can check any of them.
struct TextItem {
    QString text;
    ScaleMode mode = ScaleMode::Characters;
    QPointF at;       // in the units of `mode` when it was drawn
    QPointF inches;
    QPointF cells;    // column (1/12 in) and line (1/6 in)
    QString fontName;  // as requested
    QString family;    // the face actually used
    double size = 0;
    bool bold = false;  // as drawn (the requested face may force it)
    double width = 0;   // width in the units of `mode`
};

struct LineItem {
    ScaleMode mode = ScaleMode::Characters;
    QPointF from, to;               // in the units of `mode`
    QPointF fromInches, toInches;
    QPointF fromCells, toCells;
    bool filledBox = false;         // a solid rectangle with these corners
};

// A Code 39 symbol: the text it encodes and the bars as rectangles in inches.
struct BarcodeItem {
    QString text;
    QRectF inches;
    QList<QRectF> bars;
    QString humanReadable;   // printed under the bars when not empty
    double humanReadableSize = 0;
};

// A picture file (a campus logo) drawn within a box in inches, its shape
// kept; an unreadable file draws nothing.
struct ImageItem {
    QString file;
    QRectF inches;
    // The picture's own bytes, where a document kept to be printed later
    // carries them (documentFromJson): then no file is read to print it.
    QByteArray data{};
};

struct Page {
    QList<TextItem> texts;
    QList<LineItem> lines;
    QList<BarcodeItem> barcodes;
    QList<ImageItem> images;
    bool empty() const { return texts.isEmpty() && lines.isEmpty() && barcodes.isEmpty() && images.isEmpty(); }
    // First text equal to `text` (nullptr when absent).
    const TextItem* find(const QString& text) const;
    // First text that starts with `prefix` (nullptr when absent).
    const TextItem* findStartingWith(const QString& prefix) const;
    QStringList allTexts() const;
};

// The paper and its printable area, in inches, as the page is read: a
// landscape page is wider than high.
struct PageGeometry {
    QSizeF paper{8.5, 11.0};
    QRectF printable{0.25, 0.25, 8.0, 10.5};
    // The same sheet turned a quarter clockwise: its left margin becomes the top one.
    PageGeometry turned() const;
};

struct Document {
    // What the document is and whom it is for ("recibo SEP folio 12
    // 250101A01", "CORTE DEL DÍA 2025-03-10"): what the file of a PDF folder
    // is named after. Every document the program prints is named
    // (nombreDocumento); an unnamed one would be filed as "documento".
    QString name;
    QList<Page> pages;
    int printQuality = 0;  // 0: the device's own
    // Wide reports are drawn on the sheet turned on its side; `geometry` is
    // then that of the turned sheet, and the device feeds it so.
    bool landscape = false;
    PageGeometry geometry;
};

// The same document with `marca` written on every page where nothing else is
// drawn (a paper printed again where it may have been printed already:
// "COPIA"), in bold, in the face of the page's top line: on the lines just
// above what the page draws where it has room there; else on lines of its
// own at the top, what the page draws moved down to make room (a receipt
// begins at the very top of its paper); a page that would then run past its
// printable area takes it in the first free band across it. A mark wider
// than what the page draws (and than a 35-column receipt, the narrowest
// paper) is broken between words, a line each.
Document markedAs(Document d, const QString& marca);
// The box a text of a page covers, in inches from the printable area's
// corner: its place, its width and a line of its face.
QRectF textBox(const TextItem& t);

// A drawn document as data and back, every item in its place (a receipt
// whose save is in doubt is kept so on the workstation until it is known
// recorded, and then sent as it was drawn).
QJsonObject documentToJson(const Document& d);
Document documentFromJson(const QJsonObject& o);

// A document's name from its parts (what it is, its folio, whom it is for):
// each part trimmed, the empty ones left out, one blank between the others.
QString nombreDocumento(const QStringList& partes);

// Where documents go: the default printer, PDF files, or the test recorder.
class Device {
public:
    virtual ~Device() = default;
    virtual PageGeometry geometry() const { return {}; }
    // The page of a landscape document: by default the upright one turned.
    virtual PageGeometry landscapeGeometry() const { return geometry().turned(); }
    // Throws PrinterNotReady when the document could not be sent.
    virtual void send(const Document& doc) = 0;
};

class Printer {
public:
    // A document on the configured device (see setDeviceFactory).
    Printer();
    explicit Printer(std::shared_ptr<Device> device);
    ~Printer();  // an unsent document is discarded
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    // ---- scale --------------------------------------------------------------
    void setScaleMode(ScaleMode m);
    ScaleMode scaleMode() const { return mode_; }
    // A user scale: the printable area's width (height) counts `w` (`h`) units.
    // Setting one keeps the other axis as it was, as the original printer did.
    void setScaleWidth(double w);
    void setScaleHeight(double h);
    double scaleWidth() const;   // printable width in current units
    double scaleHeight() const;
    void setPrintQuality(int q) { doc_.printQuality = q; }
    // Turns the sheet on its side (or back upright) for the document being
    // drawn: the printable area becomes the turned page's. Set before the
    // scale and the drawing; a document keeps one orientation for all its pages.
    void setLandscape(bool landscape);
    bool landscape() const { return doc_.landscape; }
    // Names the document being drawn (see Document::name); kept until it is sent.
    void setDocumentName(const QString& name) { doc_.name = name; }
    int printQuality() const { return doc_.printQuality; }

    // ---- position -----------------------------------------------------------
    double currentX() const;
    double currentY() const;
    void setCurrentX(double x);
    void setCurrentY(double y);

    // ---- font ---------------------------------------------------------------
    void setFontName(const QString& name) { font_.name = name; }
    void setFontSize(double points) { font_.size = points; }
    void setFontBold(bool bold) { font_.bold = bold; }
    const QString& fontName() const { return font_.name; }
    const FontChoice& font() const { return font_; }

    // ---- drawing ------------------------------------------------------------
    // Prints at the current position. Afterwards the position goes to the start
    // of the next line (currentY grows by textHeight()), or, with stayOnLine,
    // just after the text.
    void print(const QString& text, bool stayOnLine = false);
    void printAt(double x, double y, const QString& text);
    double textWidth(const QString& text) const;  // current units, current font
    double textHeight() const;                    // current units, current font
    void line(double x1, double y1, double x2, double y2);
    void box(double x1, double y1, double x2, double y2, bool filled);
    // A Code 39 bar code of `text` (start and stop "*" included by the caller)
    // with its top-left corner at (x, y) and bars `height` high, current units.
    void code39(double x, double y, double height, const QString& text);
    // The picture in `file` within the box at (x, y), `w` by `h`, current units.
    void picture(double x, double y, double w, double h, const QString& file);

    // ---- document -----------------------------------------------------------
    void newPage();
    int page() const { return doc_.pages.size(); }
    // Sends the document and starts a new one. A document with nothing drawn
    // is not sent. Throws PrinterNotReady when the device refuses it (the
    // document is then discarded; a reprint draws it again).
    void endDoc();
    // Discards the document; nothing is sent.
    void killDoc();
    bool hasContent() const;
    const Document& document() const { return doc_; }

private:
    double toInchesX(double units) const;
    double toInchesY(double units) const;
    double fromInchesX(double inches) const;
    double fromInchesY(double inches) const;
    QPointF cellsOf(QPointF inches) const;
    Page& currentPage();
    void resetDocument();

    std::shared_ptr<Device> device_;
    Document doc_;
    ScaleMode mode_ = ScaleMode::Characters;
    double unitsPerInchX_ = 12;
    double unitsPerInchY_ = 6;
    QPointF pos_;  // inches from the printable area's corner
    FontChoice font_;
};

// ---- the configured device --------------------------------------------------
using DeviceFactory = std::function<std::shared_ptr<Device>()>;
// Installs the factory every new Printer asks for its device; an empty one
// puts back the default (the configuration of configure()). Returns the
// previous factory.
DeviceFactory setDeviceFactory(DeviceFactory f);
std::shared_ptr<Device> currentDevice();

// The installation's choice: documents go to PDF files in `pdfFolder` when it
// is set, else to the printer named `printerName` (empty: the default
// printer); when the workstation has no printer at all, to PDF files in the
// folder "impresiones" beside the program. A document that goes to a PDF file
// tells the user which file it went to.
void configure(const QString& printerName, const QString& pdfFolder);

// The devices themselves.
std::shared_ptr<Device> printerDevice(const QString& printerName);

// Writes each document as a new PDF file in a folder (created when missing)
// and says where it went, in a message box: the user never looks for a
// printout that did not come out. `sinImpresora`: the folder stands in for
// a printer the workstation lacks, and the message says so.
class PdfFolder : public Device {
public:
    explicit PdfFolder(QString folder, bool sinImpresora = false)
        : folder_(std::move(folder)), sinImpresora_(sinImpresora) {}
    void send(const Document& doc) override;
    const QString& folder() const { return folder_; }
    QString lastFile() const { return lastFile_; }

private:
    QString folder_;
    QString lastFile_;
    bool sinImpresora_ = false;
};
// The file name a PDF folder gives a document: its name (accents dropped,
// every run of other characters than letters and digits one "-"), then the
// moment it was written, "yyyyMMdd-HHmmss".
QString nombreArchivoPdf(const QString& documento, const QDateTime& momento);
// What the user is told about a document written to `file`.
QString avisoArchivoPdf(const QString& file, bool sinImpresora);

}  // namespace kelba::print
