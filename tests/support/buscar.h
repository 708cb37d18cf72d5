#pragma once
// A student looked up in a window as its key router hands the look-up: his
// credential typed into the window's credential box and Enter (13) handed to
// that box's key handler (see test::pulsar).
#include <QLineEdit>
#include <QString>

namespace kelba::test {

// The box is the window's own: `txtcred`, `cred`, `txtcredencial`,
// `txticlave` or `txtalumno`, whichever has a key handler.
template <class W>
void buscar(W& w, const QString& cred) {
    int enter = 13;
    if constexpr (requires { w.txtcred_KeyPress(enter); }) {
        w.txtcred->setText(cred);
        w.txtcred_KeyPress(enter);
    } else if constexpr (requires { w.cred_KeyPress(enter); }) {
        w.cred->setText(cred);
        w.cred_KeyPress(enter);
    } else if constexpr (requires { w.txtcredencial_KeyPress(enter); }) {
        w.txtcredencial->setText(cred);
        w.txtcredencial_KeyPress(enter);
    } else if constexpr (requires { w.txticlave_KeyPress(enter); }) {
        w.txticlave->setText(cred);
        w.txticlave_KeyPress(enter);
    } else {
        w.txtalumno->setText(cred);
        w.txtalumno_KeyPress(enter);
    }
}

}  // namespace kelba::test
