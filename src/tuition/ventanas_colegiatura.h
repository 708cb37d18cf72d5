#pragma once
#include "widgets/conduccion.h"

#include <optional>

namespace kelba {
// Registers the tuition windows that the consoles open by name.
void RegistrarVentanasColegiatura();
}  // namespace kelba

namespace kelba::tuition {
// How the group cashier console drives the tuition cashier `Form1`: on a
// student, with "Abono a Vacaciones" ticked before the look-up, and weeks
// charged after it.
struct Conduccion : SobreAlumno {
    bool vacaciones = false;
    std::optional<int> semanas;
};
}  // namespace kelba::tuition
