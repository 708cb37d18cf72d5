#pragma once
// Where a window opens: at its preferred size (at least the size its layout
// needs to show every control and caption whole), never larger than the
// screen's free area, centred on it.
#include <QSize>

class QWidget;

namespace kelba {

// `preferido`: the size the window would like (empty: its sizeHint).
void AbrirCentrada(QWidget* w, QSize preferido = {});

// The frame a window has: its border, its title-bar buttons and whether the
// taskbar lists it.
enum class Marco {
    Fijo,                   // a fixed dialog border, only the close box, not in the taskbar
    Redimensionable,        // a sizable border, only the close box, listed in the taskbar
    RedimensionableMinMax,  // a sizable border with minimise and maximise, listed in the taskbar
};
// Gives `w` its frame: a fixed one keeps `tamano`, a sizable one opens at it
// and the operator may make it larger.
void AplicarMarco(QWidget* w, Marco marco, QSize tamano);

// The width, at least `ancho`, at which the window's title bar shows its
// whole caption beside the window's icon and buttons (a fixed-size dialog
// with a long caption).
int AnchoConTitulo(const QWidget* w, int ancho);

}  // namespace kelba
