#pragma once
// Where a window opens: at its preferred size (at least the size its layout
// needs to show every control and caption whole), never larger than the
// screen's free area, centred on it.
#include <QSize>

class QWidget;

namespace kelba {

// `preferido`: the size the window would like (empty: its sizeHint).
void AbrirCentrada(QWidget* w, QSize preferido = {});

// The width, at least `ancho`, at which the window's title bar shows its
// whole caption beside the window's icon and buttons (a fixed-size dialog
// with a long caption).
int AnchoConTitulo(const QWidget* w, int ancho);

}  // namespace kelba
