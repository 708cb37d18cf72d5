/*
 * Draws a one-line notice that scrolls from right to left. setTexto keeps the markup, strips it
 * into the words shown and starts or stops the timer. Each timer tick moves the text and asks for
 * a repaint.
 */
#include "widgets/marquesina.h"

#include <QPainter>
#include <QRegularExpression>
#include <QTimer>

namespace kelba {

Marquesina::Marquesina(QWidget* parent) : QWidget(parent), paso_(new QTimer(this)) {
    setMinimumHeight(60);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(255, 255, 224));
    setPalette(p);
    // Every 80 ms the text moves 2 px, which is about 25 px per second. A hidden strip does not
    // advance.
    paso_->setInterval(80);
    connect(paso_, &QTimer::timeout, this, [this] {
        if (!isVisible()) return;
        desplazamiento_ += 2;
        update();
    });
}

void Marquesina::setTexto(const QString& marcado) {
    marcado_ = marcado;
    // A long notice comes cut in pieces, each ended by "-" and the style tags
    // of the next line: the marquee joins them again.
    static const QRegularExpression corte(QStringLiteral("-(?:<[^>]*>)+ ?"));
    static const QRegularExpression etiqueta(QStringLiteral("<[^>]*>"));
    static const QRegularExpression blancos(QStringLiteral("\\s+"));
    QString t = marcado;
    t.replace(corte, QString());
    // Remaining tags become spaces, so words on either side of a tag stay apart.
    t.replace(etiqueta, QStringLiteral(" "));
    visible_ = t.replace(blancos, QStringLiteral(" ")).trimmed();
    desplazamiento_ = 0;
    if (visible_.isEmpty()) paso_->stop();
    else paso_->start();
    update();
}

void Marquesina::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QFont f = font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 1);
    p.setFont(f);
    p.setPen(QColor(160, 0, 0));
    // The cycle is the text width plus the strip width: the text enters at the right edge and
    // wraps only once it has fully left on the left. With a width of 300, a text of 500 and an
    // offset of 820, the cycle is 800 and x = 300 − 20 = 280.
    const int ancho = p.fontMetrics().horizontalAdvance(visible_) + width();
    const int x = width() - (ancho > 0 ? desplazamiento_ % ancho : 0);
    p.drawText(QRect(x, 0, ancho, height()), Qt::AlignVCenter | Qt::AlignLeft, visible_);
}

}  // namespace kelba
