#pragma once
// What the products and manuals rules share: the refusal they throw (the
// window shows its text under its title, nothing recorded), and who reaches
// each write through the administrative menu, checked again by the write.
#include "core/negativa.h"
#include "session/estacion.h"

#include <QString>
#include <stdexcept>

namespace kelba::products {

// A refusal of a rule: nothing was written. `titulo` empty: the program's title.
class Rechazo : public Negativa {
public:
    explicit Rechazo(const QString& mensaje, const QString& titulo = {}) : Negativa(mensaje), titulo_(titulo) {}
    const QString& titulo() const { return titulo_; }

private:
    QString titulo_;
};

// Who reaches each write through the administrative menu's role filter
// ("Movimientos" is disabled below employee number 400 for every role but
// 900; from 400 on the manual stock-in and the deposits are hidden):
// the product sale and the manual hand-out: 900, or from 400 on any role the
// filter does not take "Movimientos" or the item from (14, 600, 650, 700, 8);
bool PuedeVenderProductos(const Estacion& e);
bool PuedeEgresarManuales(const Estacion& e);
// the product stock-in: 900, or 14 from 400 on;
bool PuedeIngresarProductos(const Estacion& e);
// the manual stock-in and the book deposits: 900 below 400.
bool PuedeIngresarManuales(const Estacion& e);
bool PuedeRegistrarDepositos(const Estacion& e);

inline const QString kSinPermiso = QStringLiteral("Tu puesto no tiene permiso para esta opción; no se grabó nada.");

}  // namespace kelba::products
