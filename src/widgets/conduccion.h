#pragma once
// Windows driven on a student. The group cashier console opens a window by
// name and hands it a request; the window's driver runs the window's own
// public entry points (its look-up, and whatever the request asks for more),
// so the look-up and whatever it raises run inside the call, and only then
// shows it modally. Each subsystem registers how its own windows are driven,
// as it registers them by name (widgets/ventanas.h), under the request type
// it understands: `SobreAlumno` (the credential alone) or one of its own
// (the tuition cashier's). A window nobody registered under the request it
// is asked with is not available yet.
#include "platform/ui/ui.h"

#include <QHash>
#include <QString>
#include <functional>

class QWidget;

namespace kelba {

// The request every driven window understands.
struct SobreAlumno {
    QString credencial;  // empty: the window opens without a student
};

template <class Peticion>
using ConductorVentana = std::function<void(QWidget* propietario, const Peticion& peticion)>;

namespace conduccion_interno {
// Remembers how to forget one request type's registrations.
void AlOlvidar(std::function<void()> olvidar);

template <class Peticion>
QHash<QString, ConductorVentana<Peticion>>& conducidas() {
    static QHash<QString, ConductorVentana<Peticion>>* r = [] {
        auto* m = new QHash<QString, ConductorVentana<Peticion>>;
        AlOlvidar([m] { m->clear(); });
        return m;
    }();
    return *r;
}
}  // namespace conduccion_interno

// Registers (or replaces) how a window is driven with a `Peticion`.
template <class Peticion>
void RegistrarVentanaConducida(const QString& nombre, ConductorVentana<Peticion> conducir) {
    conduccion_interno::conducidas<Peticion>().insert(nombre, std::move(conducir));
}

// Drives a registered window; false (and nothing shown) when none is
// registered under that name for that request.
template <class Peticion>
bool ConducirVentana(const QString& nombre, QWidget* propietario, const Peticion& peticion) {
    const auto& r = conduccion_interno::conducidas<Peticion>();
    const auto it = r.constFind(nombre);
    if (it == r.constEnd()) return false;
    // A copy: the window may register others while it runs.
    const ConductorVentana<Peticion> conducir = it.value();
    conducir(propietario, peticion);
    return true;
}

// Forgets every driven window, of every request (tests; OlvidarVentanas
// forgets them too).
void OlvidarVentanasConducidas();

// The window driven by its credential alone through its public
// `buscar(credencial)` (the look-up its credential box runs on Enter), then
// shown modally.
template <class W>
void RegistrarVentanaConducidaPorCredencial(const QString& nombre) {
    RegistrarVentanaConducida<SobreAlumno>(nombre, [](QWidget* propietario, const SobreAlumno& s) {
        W w(propietario);
        if (!s.credencial.isEmpty()) w.buscar(s.credencial);
        ui::ShowModal(&w);
    });
}

}  // namespace kelba
