#include "widgets/conduccion.h"

#include <QHash>

namespace kelba {

namespace {
QHash<QString, ConductorVentana>& conducidas() {
    static QHash<QString, ConductorVentana> r;
    return r;
}
}  // namespace

void RegistrarVentanaConducida(const QString& nombre, ConductorVentana conducir) {
    conducidas().insert(nombre, std::move(conducir));
}

bool ConducirVentana(const QString& nombre, QWidget* propietario, const Conduccion& conduccion) {
    const auto it = conducidas().constFind(nombre);
    if (it == conducidas().constEnd()) return false;
    // A copy: the window may register others while it runs.
    const ConductorVentana conducir = it.value();
    conducir(propietario, conduccion);
    return true;
}

void OlvidarVentanasConducidas() { conducidas().clear(); }

}  // namespace kelba
