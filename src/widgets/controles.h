#pragma once
// The unload step of windows that close the shared connection when they go;
// and the named-control maker every window uses.
#include "platform/ui/control.h"
#include "session/dataaccess.h"

#include <QDialog>

namespace kelba {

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
