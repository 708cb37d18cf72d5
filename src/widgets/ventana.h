#pragma once
// Where a window opens: at its preferred size (at least the size its layout
// needs to show every control and caption whole), never larger than the
// screen's free area, centred on it.
#include <QSize>

class QWidget;

namespace kelba {

// `preferido`: the size the window would like (empty: its sizeHint).
void AbrirCentrada(QWidget* w, QSize preferido = {});

}  // namespace kelba
