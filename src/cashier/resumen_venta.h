#pragma once
// A walk-in's sale in the operator's eyes (its time, amount, cash and
// cashier), kept with its save's data so that the books tell it from another
// customer's sale of the same content (cashier::Obra::resumen).
#include "cashier/grabar_obra.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

namespace kelba::cashier {

// The key of the data under which a save keeps it.
inline const QString kClaveResumen = QStringLiteral("resumen");
// The key under which a save keeps the operator who took the money
// (Estacion::nombre): a paper printed again names him where it has no line
// for him.
inline const QString kClaveCajero = QStringLiteral("cajero");
// As the save keeps it, `cuando` its time.
QJsonObject ResumenEnDatos(const ResumenVenta& r, const QDateTime& cuando);
// "a las 10:31, por $85.00, con $100.00 de efectivo recibido, y la cobró
// ANA" (a deposit: "… y lo registró ANA"): what the books keep of it, or
// nothing where they keep none (a save of an earlier version).
QString ResumenDeDatos(const QJsonObject& datos, TipoObra::Mostrador mostrador = TipoObra::Mostrador::Venta);

// The call's words of a walk-in's work found recorded with what the one rung
// now holds, in its kind's words (TipoObra::mostrador: a sale, a deposit):
// whether it is the same (`datos`: the save's as the books keep them, its
// resumen named), what is said once it is taken for it, and once it is another.
QString TextoEsLaMisma(const TipoObra& tipo, const QString& que, const QString& folio, const QJsonObject& datos);
QString TextoLaMismaNoSeGraboAhora(const TipoObra& tipo, const QString& folio);
QString TextoAhoraSeGrabaLaOtra(const TipoObra& tipo);

}  // namespace kelba::cashier
