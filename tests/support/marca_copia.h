#pragma once
// A page printed again with its mark (print::markedAs: "COPIA"): the mark's
// lines lead its texts, and each is drawn where nothing else of the page is,
// no text, rule, bar code or picture under it.
#include "platform/print/print.h"

#include <gtest/gtest.h>

namespace kelba::test {

inline bool seEncima(const QRectF& a, const QRectF& b) {
    return a.left() < b.right() && b.left() < a.right() && a.top() < b.bottom() && b.top() < a.bottom();
}

// Whether `marca` leads the page's texts, whole (on as many lines as it
// took), and none of its lines is drawn over anything else of the page.
inline testing::AssertionResult MarcaLegible(const print::Page& p, const QString& marca) {
    qsizetype lineas = 0;
    QString leida;
    while (lineas < p.texts.size() && leida.size() < marca.size()) {
        leida += (lineas ? QStringLiteral(" ") : QString()) + p.texts[lineas].text;
        ++lineas;
    }
    if (leida != marca)
        return testing::AssertionFailure() << "the page does not begin with \"" << marca.toStdString() << "\": "
                                           << p.allTexts().join(QLatin1Char('|')).toStdString();
    for (qsizetype i = 0; i < lineas; ++i) {
        const QRectF suya = print::textBox(p.texts[i]);
        for (qsizetype j = lineas; j < p.texts.size(); ++j)
            if (seEncima(suya, print::textBox(p.texts[j])))
                return testing::AssertionFailure() << "\"" << p.texts[i].text.toStdString() << "\" is drawn over \""
                                                   << p.texts[j].text.toStdString() << "\"";
        for (const print::LineItem& l : p.lines) {
            // A rule is drawn a point wide.
            const QRectF regla = QRectF(l.fromInches, l.toInches).normalized().adjusted(-0.007, -0.007, 0.007, 0.007);
            if (seEncima(suya, regla))
                return testing::AssertionFailure() << "\"" << p.texts[i].text.toStdString() << "\" is drawn over a rule at "
                                                   << l.fromInches.y() << " in";
        }
        for (const print::BarcodeItem& b : p.barcodes)
            if (seEncima(suya, b.inches))
                return testing::AssertionFailure() << "\"" << p.texts[i].text.toStdString() << "\" is drawn over a bar code";
        for (const print::ImageItem& im : p.images)
            if (seEncima(suya, im.inches))
                return testing::AssertionFailure() << "\"" << p.texts[i].text.toStdString() << "\" is drawn over a picture";
    }
    return testing::AssertionSuccess();
}

}  // namespace kelba::test
