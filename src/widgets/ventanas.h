#pragma once
// Windows opened by name. The consoles open most windows of the system, yet
// they are built before many of them: each subsystem registers its own windows
// here, from a registration function of its own library that the program calls
// at start-up, so that no console library depends on the subsystems it opens.
// A window that no subsystem registered is not available yet.
#include "platform/ui/ui.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

class QWidget;

namespace kelba {

// Opens the window modally over `propietario` and returns when it closes.
// `argumentos` are those of the window's public preparation procedure
// (`Parametros`, `TipoCredencial`), in its order; empty for a window opened
// without preparation. Nothing is read back.
using AbridorVentana = std::function<void(QWidget* propietario, const QVariantList& argumentos)>;

// Registers (or replaces) the opener of a window, by the window's own name.
void RegistrarVentana(const QString& nombre, AbridorVentana abrir);
bool VentanaDisponible(const QString& nombre);
// The opener of a window that takes no preparation: created over the owner,
// shown modally, destroyed when it closes.
template <class W>
void RegistrarVentanaModal(const QString& nombre) {
    RegistrarVentana(nombre, [](QWidget* propietario, const QVariantList&) {
        W w(propietario);
        ui::ShowModal(&w);
    });
}
// Opens a registered window; false (and nothing shown) when none is registered.
bool AbrirVentana(const QString& nombre, QWidget* propietario, const QVariantList& argumentos = {});
// The registered names, sorted.
QStringList VentanasRegistradas();
// Forgets every registration (tests).
void OlvidarVentanas();

// The words a console shows for an option whose window is not built yet.
inline const QString kOpcionNoDisponible = QStringLiteral("Esta opción todavía no está disponible.");
void AvisarOpcionNoDisponible();

}  // namespace kelba
