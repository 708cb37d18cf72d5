/*
 * Keeps one process-wide table from window name to opener: registering inserts or replaces,
 * opening runs a copy of the opener it finds, and forgetting clears the table and then calls
 * OlvidarVentanasConducidas.
 */
#include "widgets/ventanas.h"

#include "platform/ui/ui.h"
#include "widgets/conduccion.h"

#include <QHash>

namespace kelba {

namespace {
QHash<QString, AbridorVentana>& registro() {
    // A function-local static is built on first use, so registrations made from any library's
    // start-up code never meet an unbuilt table.
    static QHash<QString, AbridorVentana> r;
    return r;
}
}  // namespace

void RegistrarVentana(const QString& nombre, AbridorVentana abrir) { registro().insert(nombre, std::move(abrir)); }

bool VentanaDisponible(const QString& nombre) { return registro().contains(nombre); }

bool AbrirVentana(const QString& nombre, QWidget* propietario, const QVariantList& argumentos) {
    const auto it = registro().constFind(nombre);
    if (it == registro().constEnd()) return false;
    // A copy: the opener may register windows of its own while it runs.
    const AbridorVentana abrir = it.value();
    abrir(propietario, argumentos);
    return true;
}

QStringList VentanasRegistradas() {
    QStringList out = registro().keys();
    out.sort();
    return out;
}

void OlvidarVentanas() {
    registro().clear();
    OlvidarVentanasConducidas();
}

void AvisarOpcionNoDisponible() {
    ui::MsgBox(kOpcionNoDisponible, ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Aviso"));
}

}  // namespace kelba
