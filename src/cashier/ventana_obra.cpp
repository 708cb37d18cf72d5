#include "cashier/grabar_obra.h"
#include "session/dudas_propias.h"

#include <QUuid>
#include <utility>

// What a window takes of the one call besides the call itself: how its
// outcome's words are shown, the key of a capture and the window's identity.
namespace kelba::cashier {

void MostrarPalabras(Fin fin, const QString& palabras, bool dichas, ui::Icon icono, const QString& titulo,
                     const QList<Caja>& cajas, const QString& razon) {
    if (fin == Fin::Grabada || fin == Fin::YaGrabada || fin == Fin::Releer || fin == Fin::Desistida || dichas) return;
    if (cajas.isEmpty()) {
        ui::MsgBox(palabras, ui::Buttons::Ok, icono, titulo);
    } else {
        for (const Caja& c : cajas)
            ui::MsgBox(c.texto.contains(QLatin1String("%1")) ? c.texto.arg(razon) : c.texto, ui::Buttons::Ok, c.icono,
                       c.titulo.isEmpty() ? titulo : c.titulo);
    }
    ui::SetPointer(ui::Pointer::Default);
}

QString NuevaCaptura() { return QStringLiteral("captura ") + QUuid::createUuid().toString(QUuid::WithoutBraces); }

IdentidadVentana::IdentidadVentana() : numero_(dudas::NacerVentana()) {}
IdentidadVentana::~IdentidadVentana() { dudas::MorirVentana(numero_); }
IdentidadVentana::IdentidadVentana(IdentidadVentana&& o) noexcept : numero_(std::exchange(o.numero_, 0)) {}
IdentidadVentana& IdentidadVentana::operator=(IdentidadVentana&& o) noexcept {
    if (this != &o) {
        dudas::MorirVentana(numero_);
        numero_ = std::exchange(o.numero_, 0);
    }
    return *this;
}

}  // namespace kelba::cashier
