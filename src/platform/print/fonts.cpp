/*
 * Maps a requested face name onto one of three Liberation families, or flags it as the Code 39
 * bar-code face. It also builds the QFont to draw with and measures texts in inches. Fonts are
 * registered from files once, and qfont does that before building any font. Measurements use a
 * fixed-resolution off-screen image, so results do not depend on the screen. Bar-code faces are
 * measured from Code 39 module counts instead of font metrics.
 */
#include "platform/print/fonts.h"

#include "platform/print/code39.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>

namespace kelba::print {

namespace {

// Measures are taken at 100 pixels to the point, so that neither hinting nor
// the rounding of a size to whole pixels can change them.
constexpr double kMeasureDpi = 7200.0;

const QString kMono = QStringLiteral("Liberation Mono");
const QString kSans = QStringLiteral("Liberation Sans");
const QString kSerif = QStringLiteral("Liberation Serif");

// A 1×1 image set to kMeasureDpi. Metrics taken on it come in its pixels, so dividing by
// kMeasureDpi gives inches. It is built once, on first use.
const QImage& measureDevice() {
    static const QImage img = [] {
        QImage i(1, 1, QImage::Format_ARGB32);
        // 7200 / 0.0254 is about 283464.57 dots per metre, rounded to 283465.
        const int dpm = qRound(kMeasureDpi / 0.0254);
        i.setDotsPerMeterX(dpm);
        i.setDotsPerMeterY(dpm);
        return i;
    }();
    return img;
}

}  // namespace

void loadFonts() {
    // The lambda runs once per process. Fonts come from KELBA_FONT_DIR when set, else the system
    // Liberation folder. A file that fails to register is ignored.
    static const bool loaded = [] {
        QString dir = QString::fromUtf8(qgetenv("KELBA_FONT_DIR"));
        if (dir.isEmpty()) dir = QStringLiteral("/usr/share/fonts/truetype/liberation");
        const QDir d(dir);
        for (const QString& f : d.entryList({QStringLiteral("Liberation*.ttf")}, QDir::Files))
            QFontDatabase::addApplicationFont(d.filePath(f));
        return true;
    }();
    (void)loaded;
}

MappedFont mapFont(const FontChoice& font) {
    // Names are trimmed and lower-cased first, so "ARIAL" and " arial" map alike. Any name without
    // a known prefix, "Arial" for instance, falls to Liberation Sans.
    const QString n = font.name.trimmed().toLower();
    MappedFont m;
    m.bold = font.bold;
    if (n.startsWith(QLatin1String("c39"))) {
        m.family = kMono;
        m.barcode = true;
    } else if (n.startsWith(QLatin1String("courier"))) {
        m.family = kMono;
        // "Courier10 BT Bold" is a bold face in its own right.
        if (n.contains(QLatin1String("bold"))) m.bold = true;
    } else if (n.startsWith(QLatin1String("book antiqua"))) {
        m.family = kSerif;
    } else {
        m.family = kSans;
    }
    return m;
}

QFont qfont(const FontChoice& font) {
    loadFonts();
    const MappedFont m = mapFont(font);
    QFont f(m.family);
    // A size of zero or less is drawn at 1 point.
    f.setPointSizeF(font.size > 0 ? font.size : 1.0);
    f.setBold(m.bold);
    f.setItalic(false);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

double textWidthInches(const FontChoice& font, const QString& text) {
    // The bar-code width is the module count times the narrow bar width for this size; no font
    // metrics are used.
    if (mapFont(font).barcode) return code39Modules(text) * code39NarrowInches(font.size);
    const QFontMetricsF fm(qfont(font), &measureDevice());
    // The advance comes in 7200-per-inch pixels: 720 pixels gives 0.1 in.
    return fm.horizontalAdvance(text) / kMeasureDpi;
}

double textHeightInches(const FontChoice& font) {
    // A bar-code line is the point size in inches: 36 pt gives 0.5 in.
    if (mapFont(font).barcode) return font.size / 72.0;
    const QFontMetricsF fm(qfont(font), &measureDevice());
    return fm.height() / kMeasureDpi;
}

}  // namespace kelba::print
