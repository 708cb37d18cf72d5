#include "widgets/ventana.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace kelba {

void AbrirCentrada(QWidget* w, QSize preferido) {
    QScreen* pantalla = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    QSize tamano = (preferido.isEmpty() ? w->sizeHint() : preferido).expandedTo(w->minimumSizeHint());
    if (!pantalla) {
        w->resize(tamano);
        return;
    }
    const QRect libre = pantalla->availableGeometry();
    // Room for the window's frame and title bar.
    const QSize cabe = libre.size() - QSize(16, 48);
    tamano = tamano.boundedTo(cabe).expandedTo(w->minimumSizeHint());
    w->resize(tamano);
    w->move(libre.center() - QPoint(tamano.width() / 2, (tamano.height() + 32) / 2));
}

void AplicarMarco(QWidget* w, Marco marco, QSize tamano) {
    const Qt::WindowFlags botones = Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    if (marco == Marco::Fijo) {
        w->setWindowFlags(Qt::Dialog | botones);
        w->setFixedSize(tamano);
        return;
    }
    // A window of its own type, not a dialog: the window manager lists it in
    // the taskbar even while it has an owner.
    w->setWindowFlags(Qt::Window | botones |
                      (marco == Marco::RedimensionableMinMax ? Qt::WindowMinMaxButtonsHint : Qt::WindowFlags()));
    w->setMinimumSize(tamano);
    w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    w->resize(tamano);
}

int AnchoConTitulo(const QWidget* w, int ancho) {
    // The title bar's font is the window manager's, usually the application
    // font in bold: measured so, with room for the icon and three buttons.
    QFont f = QApplication::font();
    f.setBold(true);
    const int titulo = QFontMetrics(f).horizontalAdvance(w->windowTitle()) + 140;
    return qMax(ancho, titulo);
}

}  // namespace kelba
