#pragma once
// Windows driven on a student. The group cashier console loads a cashier
// window, writes the selected student's credential into its `txtcred` and
// calls its public key handler with Enter (the look-up, and whatever it
// raises, runs inside the call), and only then shows it modally. Each
// subsystem registers how its own windows are driven, as it registers them
// by name (widgets/ventanas.h); a window nobody registered is not available
// yet.
#include "platform/ui/ui.h"

#include <QLineEdit>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace kelba {

struct Conduccion {
    QString credencial;          // empty: the window opens without a student
    bool vacaciones = false;     // tuition cashier: "Abono a Vacaciones" ticked before the look-up
    std::optional<int> semanas;  // tuition cashier: weeks typed (and Enter) after the look-up
};
using ConductorVentana = std::function<void(QWidget* propietario, const Conduccion& conduccion)>;

void RegistrarVentanaConducida(const QString& nombre, ConductorVentana conducir);
// Drives a registered window; false (and nothing shown) when none is registered.
bool ConducirVentana(const QString& nombre, QWidget* propietario, const Conduccion& conduccion);
// Forgets every driven window (tests; OlvidarVentanas forgets them too).
void OlvidarVentanasConducidas();

// The credential typed into `txtcred` and Enter on its public handler.
template <class W>
void BuscarCredencial(W& w, const QString& credencial) {
    if (credencial.isEmpty()) return;
    w.txtcred->setText(credencial);
    int tecla = 13;
    w.txtcred_KeyPress(tecla);
}
// The window driven by its credential alone, then shown modally.
template <class W>
void RegistrarVentanaConducidaPorCredencial(const QString& nombre) {
    RegistrarVentanaConducida(nombre, [](QWidget* propietario, const Conduccion& c) {
        W w(propietario);
        BuscarCredencial(w, c.credencial);
        ui::ShowModal(&w);
    });
}

}  // namespace kelba
