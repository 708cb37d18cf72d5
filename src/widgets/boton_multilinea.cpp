/*
 * Draws a push button whose caption wraps at blanks, and sizes it so the wrapped caption fits. The
 * frame's share of the size is measured on each call by asking the style for the contents
 * rectangle of a text-less button laid in a fixed 200×100 rectangle. The wrapped caption's height
 * at a given width, plus that frame, gives heightForWidth, which both size hints use. Painting
 * lets the style draw the button without its text, then draws the caption itself in the contents
 * area shrunk by kMargen.
 */
#include "widgets/boton_multilinea.h"

#include <QFontMetrics>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace kelba {

namespace {
// The caption as drawn: the "&" that marks the shortcut taken out, "&&" as one "&".
QString sinAtajo(const QString& texto) {
    QString t;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        // A "&" with a character after it is skipped and that character kept, so "&Alta" gives
        // "Alta" and "&&" gives one "&"; a "&" at the very end has nothing after it and is kept.
        if (texto[i] == QLatin1Char('&') && i + 1 < texto.size()) ++i;
        t += texto[i];
    }
    return t;
}
}  // namespace

BotonMultilinea::BotonMultilinea(const QString& texto, QWidget* padre) : QPushButton(texto, padre) {
    QSizePolicy p(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Height-for-width lets the layout give the button as many lines as its width needs.
    p.setHeightForWidth(true);
    setSizePolicy(p);
}

QSize BotonMultilinea::marco() const {
    QStyleOptionButton o;
    initStyleOption(&o);
    o.text.clear();
    // With the text cleared, the contents rectangle differs from this fixed 200×100 rectangle only
    // by the style's frame, so the difference does not depend on the button's real size.
    o.rect = QRect(0, 0, 200, 100);
    // What the frame takes around the contents, and the caption's own margin.
    const QRect contenido = style()->subElementRect(QStyle::SE_PushButtonContents, &o, this);
    return QSize(o.rect.width() - contenido.width() + 2 * kMargen, o.rect.height() - contenido.height() + 2 * kMargen);
}

int BotonMultilinea::banderasTexto() const {
    QStyleOptionButton o;
    initStyleOption(&o);
    const bool subraya = style()->styleHint(QStyle::SH_UnderlineShortcut, &o, this);
    // The "&" is never drawn; its letter is underlined only where the style underlines shortcuts.
    return Qt::AlignCenter | Qt::TextWordWrap | (subraya ? Qt::TextShowMnemonic : Qt::TextHideMnemonic);
}

QSize BotonMultilinea::tamanoTexto(int ancho) const {
    // The width is kept at least 1 and the height left practically unbounded, so only the text
    // decides how many lines it takes.
    return fontMetrics().boundingRect(QRect(0, 0, std::max(ancho, 1), 100000), banderasTexto(), text()).size();
}

QRect BotonMultilinea::areaTexto() const {
    QStyleOptionButton o;
    initStyleOption(&o);
    const QRect r = style()->subElementRect(QStyle::SE_PushButtonContents, &o, this);
    return r.adjusted(kMargen, kMargen, -kMargen, -kMargen);
}

int BotonMultilinea::palabraMasLarga() const {
    int palabra = 0;
    for (const QString& w : text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
        palabra = std::max(palabra, fontMetrics().horizontalAdvance(sinAtajo(w)));
    return palabra + 2;  // rounding of the metrics
}

QSize BotonMultilinea::minimumSizeHint() const {
    // The longest word must fit on one line, so no word is ever split.
    const int ancho = palabraMasLarga() + marco().width();
    return {ancho, heightForWidth(ancho)};
}

QSize BotonMultilinea::sizeHint() const {
    // About two lines: half the caption's width, never less than its longest word.
    const int mitad = fontMetrics().horizontalAdvance(sinAtajo(text())) / 2 + fontMetrics().averageCharWidth() * 4;
    // Example: a caption 300 px wide with 7 px average characters gives 150 + 28 = 178; with a
    // longest word of 92 px the width is 178 plus the frame.
    const int ancho = std::max(palabraMasLarga(), mitad) + marco().width();
    return {ancho, heightForWidth(ancho)};
}

int BotonMultilinea::heightForWidth(int ancho) const {
    const QSize m = marco();
    // The caption gets the width less the frame, and the frame's height is added back.
    return tamanoTexto(ancho - m.width()).height() + m.height();
}

void BotonMultilinea::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionButton o;
    initStyleOption(&o);
    // Without text the style draws only the frame and state; the caption is drawn below so it can
    // wrap.
    o.text.clear();
    p.drawControl(QStyle::CE_PushButton, o);
    // The Disabled colour group greys the caption when the button is disabled.
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    p.drawText(areaTexto(), banderasTexto(), text());
}

}  // namespace kelba
