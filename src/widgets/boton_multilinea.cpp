#include "widgets/boton_multilinea.h"

#include <QFontMetrics>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace kelba {

BotonMultilinea::BotonMultilinea(const QString& texto, QWidget* padre) : QPushButton(texto, padre) {
    QSizePolicy p(QSizePolicy::Preferred, QSizePolicy::Preferred);
    p.setHeightForWidth(true);
    setSizePolicy(p);
}

QSize BotonMultilinea::marco() const {
    QStyleOptionButton o;
    initStyleOption(&o);
    o.text.clear();
    o.rect = QRect(0, 0, 200, 100);
    // What the frame takes around the contents, and the caption's own margin.
    const QRect contenido = style()->subElementRect(QStyle::SE_PushButtonContents, &o, this);
    return QSize(o.rect.width() - contenido.width() + 2 * kMargen, o.rect.height() - contenido.height() + 2 * kMargen);
}

QSize BotonMultilinea::tamanoTexto(int ancho) const {
    return fontMetrics()
        .boundingRect(QRect(0, 0, std::max(ancho, 1), 100000), Qt::AlignCenter | Qt::TextWordWrap, text())
        .size();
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
        palabra = std::max(palabra, fontMetrics().horizontalAdvance(w));
    return palabra + 2;  // rounding of the metrics
}

QSize BotonMultilinea::minimumSizeHint() const {
    const int ancho = palabraMasLarga() + marco().width();
    return {ancho, heightForWidth(ancho)};
}

QSize BotonMultilinea::sizeHint() const {
    // About two lines: half the caption's width, never less than its longest word.
    const int mitad = fontMetrics().horizontalAdvance(text()) / 2 + fontMetrics().averageCharWidth() * 4;
    const int ancho = std::max(palabraMasLarga(), mitad) + marco().width();
    return {ancho, heightForWidth(ancho)};
}

int BotonMultilinea::heightForWidth(int ancho) const {
    const QSize m = marco();
    return tamanoTexto(ancho - m.width()).height() + m.height();
}

void BotonMultilinea::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionButton o;
    initStyleOption(&o);
    o.text.clear();
    p.drawControl(QStyle::CE_PushButton, o);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    p.drawText(areaTexto(), Qt::AlignCenter | Qt::TextWordWrap, text());
}

}  // namespace kelba
