#pragma once
// The faces documents ask for ("Courier New", "Courier10 BT Bold", ARIAL,
// "Book Antiqua", the Code 39 face) mapped onto the Liberation fonts, which
// are loaded from the files themselves so that every workstation and the
// headless tests measure the same widths.
#include "platform/print/print.h"

#include <QFont>

class QPaintDevice;

namespace kelba::print {

struct MappedFont {
    QString family;        // family to draw with
    bool bold = false;     // bold as drawn
    bool barcode = false;  // the Code 39 face: texts become bars
};

MappedFont mapFont(const FontChoice& font);
// The QFont to draw `font` with (sizes in points).
QFont qfont(const FontChoice& font);

// Measures in inches, independent of the screen.
double textWidthInches(const FontChoice& font, const QString& text);
double textHeightInches(const FontChoice& font);

// Loads the Liberation fonts once (needs the GUI application object).
void loadFonts();

}  // namespace kelba::print
