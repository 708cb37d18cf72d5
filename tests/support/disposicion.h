#pragma once
// Whether a window shows every caption whole: no button, label, option or
// check box whose text is wider (or, for a caption that breaks into lines,
// taller) than the room it has, at the window's current size.
#include "widgets/boton_multilinea.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>

namespace kelba::test {

// Lays the window out at `tamano` (shown off screen) and checks its captions.
inline void ComprobarTextosCompletos(QWidget* w, const QString& donde) {
    w->show();
    QCoreApplication::processEvents();
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
        if (!b->isVisibleTo(w) || b->text().isEmpty()) continue;
        const QString texto = QString(b->text()).remove(QLatin1Char('&'));
        const QFontMetrics fm = b->fontMetrics();
        if (auto* m = dynamic_cast<BotonMultilinea*>(b)) {
            const QRect area = m->areaTexto();
            const QRect hace = fm.boundingRect(QRect(0, 0, area.width(), 100000), Qt::AlignCenter | Qt::TextWordWrap, texto);
            EXPECT_LE(hace.width(), area.width()) << donde.toStdString() << ": " << texto.toStdString();
            EXPECT_LE(hace.height(), area.height()) << donde.toStdString() << ": " << texto.toStdString();
            continue;
        }
        QStyleOptionButton o;
        o.initFrom(b);
        o.text = texto;
        const QSize contenido = fm.size(Qt::TextShowMnemonic, texto);
        QSize hace;
        if (qobject_cast<QPushButton*>(b))
            hace = b->style()->sizeFromContents(QStyle::CT_PushButton, &o, contenido, b);
        else if (qobject_cast<QRadioButton*>(b))
            hace = b->style()->sizeFromContents(QStyle::CT_RadioButton, &o, contenido, b);
        else if (qobject_cast<QCheckBox*>(b))
            hace = b->style()->sizeFromContents(QStyle::CT_CheckBox, &o, contenido, b);
        else
            hace = contenido;
        EXPECT_LE(hace.width(), b->width()) << donde.toStdString() << ": " << texto.toStdString();
    }
    for (QLabel* l : w->findChildren<QLabel*>()) {
        if (!l->isVisibleTo(w) || l->text().isEmpty() || l->wordWrap() || !l->pixmap().isNull()) continue;
        const int ancho = l->fontMetrics().horizontalAdvance(l->text());
        EXPECT_LE(ancho, l->contentsRect().width()) << donde.toStdString() << ": " << l->text().toStdString();
    }
}

// A window by its name and how it opens.
struct VentanaPorAbrir {
    const char* nombre;
    std::function<std::unique_ptr<QWidget>()> abrir;
};

// Opens each window in turn: every caption whole, the window within a
// 1024x768 screen.
inline void ComprobarVentanas(std::initializer_list<VentanaPorAbrir> ventanas) {
    for (const VentanaPorAbrir& v : ventanas) {
        const std::unique_ptr<QWidget> w = v.abrir();
        ComprobarTextosCompletos(w.get(), QString::fromLatin1(v.nombre));
        EXPECT_LE(w->width(), 1024) << v.nombre;
        EXPECT_LE(w->height(), 768) << v.nombre;
    }
}

}  // namespace kelba::test
