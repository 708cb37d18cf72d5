// The real devices: the workstation's printer and PDF files, both drawn by
// one renderer through QPrinter, and the choice between them.
#include "platform/file/write.h"
#include "platform/print/fonts.h"
#include "platform/print/print.h"
#include "platform/ui/ui.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace kelba::print {

namespace {

// Draws every page; the painter's origin is the printable area's corner.
void render(const Document& doc, QPrinter& printer) {
    // A painter that fails to start on the printer is reported as PrinterNotReady, like every
    // other failure in render.
    QPainter painter;
    if (!painter.begin(&printer)) throw PrinterNotReady(QStringLiteral("no se pudo abrir el documento"));
    // Items are placed in inches and multiplied by each axis's logical DPI to get device units.
    // The pen is therefore one hundredth of an inch wide.
    const double dx = printer.logicalDpiX();
    const double dy = printer.logicalDpiY();
    QPen pen(Qt::black);
    pen.setWidthF(dx * 0.01);
    pen.setCapStyle(Qt::FlatCap);

    for (int i = 0; i < doc.pages.size(); ++i) {
        // newPage is called between pages, never before the first.
        if (i > 0 && !printer.newPage()) {
            // The painter is ended before throwing so the printer's job is closed.
            painter.end();
            throw PrinterNotReady(QStringLiteral("no se pudo pasar a la página siguiente"));
        }
        const Page& page = doc.pages[i];
        for (const ImageItem& im : page.images) {
            // Embedded bytes take precedence over the file name. An image that cannot be loaded is
            // skipped without failing the document.
            const QImage img = im.data.isEmpty() ? QImage(im.file) : QImage::fromData(im.data);
            if (img.isNull()) continue;
            const QRectF box(im.inches.x() * dx, im.inches.y() * dy, im.inches.width() * dx, im.inches.height() * dy);
            // The image keeps its aspect ratio and is fitted to its box from the top-left corner.
            // Example: a 200×100 image in a one-inch box at 600 dpi is drawn 600×300.
            painter.drawImage(QRectF(box.topLeft(), QSizeF(img.size()).scaled(box.size(), Qt::KeepAspectRatio)), img);
        }
        painter.setPen(pen);
        for (const LineItem& l : page.lines) {
            const QPointF a(l.fromInches.x() * dx, l.fromInches.y() * dy);
            const QPointF b(l.toInches.x() * dx, l.toInches.y() * dy);
            // A filled box uses the two points as opposite corners. normalized() accepts them in
            // either order.
            if (l.filledBox)
                painter.fillRect(QRectF(a, b).normalized(), Qt::black);
            else
                painter.drawLine(a, b);
        }
        for (const TextItem& t : page.texts) {
            const FontChoice font{t.fontName, t.size, t.bold};
            // Text in a bar-code face is not drawn as text; its bars come from page.barcodes.
            if (mapFont(font).barcode) continue;  // drawn as bars below
            const QFont f = qfont(font);
            painter.setFont(f);
            const QFontMetricsF fm(f, &printer);
            // The item's position is the top of the text, and drawText places the baseline, so the
            // font's ascent is added.
            painter.drawText(QPointF(t.inches.x() * dx, t.inches.y() * dy + fm.ascent()), t.text);
        }
        for (const BarcodeItem& b : page.barcodes) {
            for (const QRectF& r : b.bars)
                painter.fillRect(QRectF(r.x() * dx, r.y() * dy, r.width() * dx, r.height() * dy), Qt::black);
            if (!b.humanReadable.isEmpty()) {
                const QFont f = qfont(FontChoice{QStringLiteral("Courier New"), b.humanReadableSize, false});
                painter.setFont(f);
                const QFontMetricsF fm(f, &printer);
                const double w = fm.horizontalAdvance(b.humanReadable);
                // The human-readable text is centred under the symbol: the box's centre minus half
                // the text's width.
                const double x = (b.inches.x() + b.inches.width() / 2) * dx - w / 2;
                painter.drawText(QPointF(x, b.inches.bottom() * dy + fm.ascent()), b.humanReadable);
            }
        }
    }
    if (!painter.end()) throw PrinterNotReady(QStringLiteral("el documento no se pudo terminar"));
}

// A device for one named printer, or the default printer when the name is empty. Each call builds
// a new QPrinter and looks the printer up again, so a printer removed meanwhile is noticed.
class SystemPrinter : public Device {
public:
    explicit SystemPrinter(QString name) : name_(std::move(name)) {}

    PageGeometry geometry() const override { return pageOf(QPageLayout::Portrait); }
    // The driver's own margins of the turned sheet, which need not be the
    // upright ones turned.
    PageGeometry landscapeGeometry() const override { return pageOf(QPageLayout::Landscape); }

    void send(const Document& doc) override {
        QPrinter p(QPrinter::HighResolution);
        if (!select(p))
            throw PrinterNotReady(name_.isEmpty() ? QStringLiteral("no hay impresora predeterminada")
                                                  : QStringLiteral("no existe la impresora ") + name_);
        // A positive printQuality sets the resolution; zero or less keeps the driver's.
        if (doc.printQuality > 0) p.setResolution(doc.printQuality);
        p.setPageOrientation(doc.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        // Not full-page, so the origin is the printable corner that render draws from.
        p.setFullPage(false);
        render(doc, p);
    }

private:
    bool select(QPrinter& p) const {
        const QPrinterInfo info = name_.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(name_);
        if (info.isNull()) return false;
        p.setPrinterName(info.printerName());
        return p.isValid();
    }

    PageGeometry pageOf(QPageLayout::Orientation o) const {
        // Used when no printer is found or the driver reports no printable area; for landscape it
        // is the default page turned.
        const PageGeometry fallback = o == QPageLayout::Landscape ? PageGeometry{}.turned() : PageGeometry{};
        QPrinter p(QPrinter::HighResolution);
        if (!select(p)) return fallback;
        p.setPageOrientation(o);
        const QPageLayout layout = p.pageLayout();
        PageGeometry g;
        g.paper = layout.fullRect(QPageLayout::Inch).size();
        g.printable = layout.paintRect(QPageLayout::Inch);
        if (g.printable.isEmpty()) return fallback;
        return g;
    }

    QString name_;
};

// One process-wide setting, changed only by configure() and read at each currentDevice() call.
struct Configuration {
    QString printerName;
    QString pdfFolder;
};

Configuration& configuration() {
    static Configuration c;
    return c;
}

DeviceFactory& factory() {
    static DeviceFactory f;
    return f;
}

// Order of choice: a configured PDF folder first. Then, when the workstation has no printers at
// all, an "impresiones" folder beside the executable, or in the current folder when no application
// object exists. Otherwise the configured printer, or the default one.
std::shared_ptr<Device> configuredDevice() {
    const Configuration& c = configuration();
    if (!c.pdfFolder.isEmpty()) return std::make_shared<PdfFolder>(c.pdfFolder);
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        const QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
        return std::make_shared<PdfFolder>(QDir(dir).filePath(QStringLiteral("impresiones")), true);
    }
    return printerDevice(c.printerName);
}

}  // namespace

void PdfFolder::send(const Document& doc) {
    // A folder that cannot be created fails the print before any PDF is attempted.
    if (!QDir().mkpath(folder_)) throw PrinterNotReady(QStringLiteral("no se pudo crear la carpeta ") + folder_);
    const QDir dir(folder_);
    const QString base = nombreArchivoPdf(doc.name, QDateTime::currentDateTime());
    QString pdf = dir.filePath(base + QStringLiteral(".pdf"));
    // An existing "base.pdf" leads to "base-2.pdf", then "base-3.pdf", and so on until a free name
    // is found.
    for (int n = 2; QFileInfo::exists(pdf); ++n) pdf = dir.filePath(QStringLiteral("%1-%2.pdf").arg(base).arg(n));

    const PageGeometry& g = doc.geometry;
    // writeWhole renders into a temporary file beside pdf. The file takes pdf's name only if the
    // lambda returns an empty text.
    const QString why = file::writeWhole(pdf, [&](const QString& target) -> QString {
        QPrinter p(QPrinter::HighResolution);
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(target);
        // The margins are the gaps between the printable rectangle and the paper's edges; for
        // example, the right margin is the paper width minus the printable right edge.
        const QMarginsF margins(g.printable.left(), g.printable.top(), g.paper.width() - g.printable.right(),
                                g.paper.height() - g.printable.bottom());
        // A page size is always given upright; the layout turns it.
        const QSizeF upright = doc.landscape ? g.paper.transposed() : g.paper;
        p.setPageLayout(QPageLayout(QPageSize(upright, QPageSize::Inch),
                                    doc.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, margins,
                                    QPageLayout::Inch));
        p.setFullPage(false);
        render(doc, p);
        // The PDF engine does not report a failed write: what it left tells.
        return file::isWholePdf(target) ? QString() : QStringLiteral("la escritura no se completó");
    });
    if (!why.isEmpty()) throw PrinterNotReady(QStringLiteral("no se pudo escribir %1: %2").arg(pdf, why));
    // Recorded only after a successful write.
    lastFile_ = pdf;
    ui::MsgBox(avisoArchivoPdf(QDir::toNativeSeparators(QFileInfo(pdf).absoluteFilePath()), sinImpresora_),
               ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Impresión"));
}

// Builds an ASCII file name from the document's name and a timestamp.
QString nombreArchivoPdf(const QString& documento, const QDateTime& momento) {
    QString limpio;
    bool guion = false;
    // NFD splits an accented letter into its base letter and a combining mark. The marks are
    // dropped, so "Año escolar" becomes "Ano-escolar".
    for (const QChar c : documento.normalized(QString::NormalizationForm_D)) {
        if (c.category() == QChar::Mark_NonSpacing) continue;  // the accent of a decomposed letter
        if (c.unicode() < 128 && c.isLetterOrNumber()) {
            // A hyphen goes in only before the next kept character. As a result, runs of other
            // characters collapse to a single hyphen, and none leads or trails.
            if (guion && !limpio.isEmpty()) limpio += QLatin1Char('-');
            limpio += c;
            guion = false;
        } else {
            guion = true;
        }
    }
    // A name with no ASCII letters or digits falls back to "documento".
    if (limpio.isEmpty()) limpio = QStringLiteral("documento");
    return limpio + QLatin1Char('-') + momento.toString(QStringLiteral("yyyyMMdd-HHmmss"));
}

QString avisoArchivoPdf(const QString& file, bool sinImpresora) {
    return (sinImpresora ? QStringLiteral("Esta estación no tiene impresora: el documento se guardó como PDF en\n")
                         : QStringLiteral("El documento se guardó como PDF en\n")) +
           file;
}

std::shared_ptr<Device> printerDevice(const QString& printerName) {
    return std::make_shared<SystemPrinter>(printerName);
}

// Returns the factory it replaces so the caller can put it back.
DeviceFactory setDeviceFactory(DeviceFactory f) {
    DeviceFactory previous = std::move(factory());
    factory() = std::move(f);
    return previous;
}

std::shared_ptr<Device> currentDevice() {
    // A set factory takes precedence over the configuration.
    if (factory()) return factory()();
    return configuredDevice();
}

void configure(const QString& printerName, const QString& pdfFolder) {
    Configuration& c = configuration();
    c.printerName = printerName;
    c.pdfFolder = pdfFolder;
}

}  // namespace kelba::print
