#pragma once
// Small pieces the staff windows share: creating a control under the name the
// window gives it, and the unload step of windows that close the shared
// connection when they go.
#include "session/dataaccess.h"

#include <QDialog>
#include <utility>

namespace kelba {

// A control of `padre` with its objectName; `args` go before the parent, as
// the Qt constructors take them (a caption, a row and column count ...).
template <class W, class... A>
W* control(QWidget* padre, const char* nombre, A&&... args) {
    auto* w = new W(std::forward<A>(args)..., padre);
    w->setObjectName(QString::fromLatin1(nombre));
    return w;
}

// A window whose unload closes the connection, once, however it is closed.
class VentanaConexion : public QDialog {
public:
    using QDialog::QDialog;
    void done(int r) override {
        Form_Unload();
        QDialog::done(r);
    }
    void Form_Unload() {
        if (descargada_) return;
        descargada_ = true;
        CerrarConexion();
    }

private:
    bool descargada_ = false;
};

}  // namespace kelba
